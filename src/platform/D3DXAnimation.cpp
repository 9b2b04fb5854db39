/*
 * Serves parsed animation data through D3DX-style calls. A caller takes a set from the controller,
 * finds an animation by frame name, asks for a key count, allocates that many keys and has them
 * copied out. The sets are reference counted, and the controller holds its own reference to each
 * one.
 */
#include "platform/D3DXAnimation.h"

namespace {

// No capacity is passed, so the target must have room for the number the matching GetNum call
// returned. Rebuilding each key field by field lets the parsed and public key types differ in
// layout.
template <typename Key, typename Value>
HRESULT CopyKeys(const std::vector<XKey<Value>>& from, Key* to) {
    if (to == nullptr) return D3DERR_INVALIDCALL;
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = Key{from[i].time, from[i].value};
    return S_OK;
}

}  // namespace

ID3DXKeyframedAnimationSet::ID3DXKeyframedAnimationSet(XAnimationSet set, double ticksPerSecond)
    : source(std::move(set)), ticks(ticksPerSecond) {
    for (std::size_t i = 0; i < source.animations.size(); ++i) {
        // try_emplace leaves an existing entry alone, so when a frame name occurs twice the lower
        // index wins.
        firstAnimationOf.try_emplace(source.animations[i].frameName, static_cast<UINT>(i));
    }
}

HRESULT ID3DXKeyframedAnimationSet::GetAnimationIndexByName(const char* name, UINT* index) const {
    if (name == nullptr || index == nullptr) return D3DERR_INVALIDCALL;
    auto found = firstAnimationOf.find(name);
    if (found == firstAnimationOf.end()) return D3DERR_INVALIDCALL;
    *index = found->second;
    return S_OK;
}

UINT ID3DXKeyframedAnimationSet::GetNumRotationKeys(UINT animation) const {
    // An index out of range reports 0 keys here, whereas GetRotationKeys answers it with an error.
    return animation < source.animations.size() ? static_cast<UINT>(source.animations[animation].rotations.size()) : 0;
}

HRESULT ID3DXKeyframedAnimationSet::GetRotationKeys(UINT animation, D3DXKEY_QUATERNION* keys) const {
    if (animation >= source.animations.size()) return D3DERR_INVALIDCALL;
    return CopyKeys(source.animations[animation].rotations, keys);
}

UINT ID3DXKeyframedAnimationSet::GetNumScaleKeys(UINT animation) const {
    return animation < source.animations.size() ? static_cast<UINT>(source.animations[animation].scales.size()) : 0;
}

HRESULT ID3DXKeyframedAnimationSet::GetScaleKeys(UINT animation, D3DXKEY_VECTOR3* keys) const {
    if (animation >= source.animations.size()) return D3DERR_INVALIDCALL;
    return CopyKeys(source.animations[animation].scales, keys);
}

UINT ID3DXKeyframedAnimationSet::GetNumTranslationKeys(UINT animation) const {
    return animation < source.animations.size() ? static_cast<UINT>(source.animations[animation].translations.size())
                                                : 0;
}

HRESULT ID3DXKeyframedAnimationSet::GetTranslationKeys(UINT animation, D3DXKEY_VECTOR3* keys) const {
    if (animation >= source.animations.size()) return D3DERR_INVALIDCALL;
    return CopyKeys(source.animations[animation].translations, keys);
}

ID3DXAnimationController::ID3DXAnimationController(std::vector<ID3DXKeyframedAnimationSet*> animationSets)
    : sets(std::move(animationSets)) {
    for (ID3DXKeyframedAnimationSet* set : sets) set->AddRef();
}

ID3DXAnimationController::~ID3DXAnimationController() {
    for (ID3DXKeyframedAnimationSet* set : sets) set->Release();
}

HRESULT ID3DXAnimationController::GetAnimationSet(UINT index, ID3DXKeyframedAnimationSet** set) {
    if (index >= sets.size() || set == nullptr) return D3DERR_INVALIDCALL;
    // This reference belongs to the caller, who must release it; the set then outlives the
    // controller if need be.
    sets[index]->AddRef();
    *set = sets[index];
    return S_OK;
}
