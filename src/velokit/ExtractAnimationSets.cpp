/*
 * Turns the keyframed sets of a D3DX controller into records that no longer need the controller.
 * Each set kept gets one key record per frame, in the order of frames, so a frame's index also
 * finds its keys. CopyKeys fills a record and raises a maximum time shared by the whole set, from
 * which the period follows. The controller remains the caller's to release.
 */
#include "velokit/ExtractAnimationSets.h"

#include <algorithm>
#include <cstring>

namespace Velokit {

namespace {

template <typename Key>
void CopyVectorKeys(const std::vector<D3DXKEY_VECTOR3>& from, std::vector<Key>& to, float& maxTime) {
    for (const D3DXKEY_VECTOR3& key : from) {
        to.push_back({key.Time, key.Value});
        maxTime = std::max(maxTime, key.Time);
    }
}

void CopyKeys(const ID3DXKeyframedAnimationSet& set, UINT animation, CBoneKeyframes& keys, float& maxTime) {
    std::vector<D3DXKEY_QUATERNION> rotations(set.GetNumRotationKeys(animation));
    set.GetRotationKeys(animation, rotations.data());
    for (const D3DXKEY_QUATERNION& key : rotations) {
        D3DXQUATERNION value = key.Value;
        // Negating w alone inverts a unit quaternion, because q and -q are the same rotation: (0,
        // 0, 0.707, 0.707), 90 degrees about Z, becomes 90 degrees the other way.
        value.w = -value.w;  // the file holds the inverse rotation
        keys.rotationKeys.push_back({key.Time, value});
        maxTime = std::max(maxTime, key.Time);
    }
    std::vector<D3DXKEY_VECTOR3> vectors(set.GetNumScaleKeys(animation));
    set.GetScaleKeys(animation, vectors.data());
    CopyVectorKeys(vectors, keys.scaleKeys, maxTime);
    vectors.resize(set.GetNumTranslationKeys(animation));
    set.GetTranslationKeys(animation, vectors.data());
    CopyVectorKeys(vectors, keys.translationKeys, maxTime);
}

}  // namespace

void ExtractAnimationSets(ID3DXAnimationController* controller, const std::vector<D3DXFRAME_EX*>& frames,
                          std::vector<std::shared_ptr<CAnimationSet>>& sets) {
    if (controller == nullptr) return;
    for (UINT s = 0; s < controller->GetNumAnimationSets(); ++s) {
        ID3DXKeyframedAnimationSet* source = nullptr;
        if (FAILED(controller->GetAnimationSet(s, &source))) continue;
        if (std::strncmp(source->GetName(), "//", 2) == 0) {
            // GetAnimationSet hands out a reference, so a skipped set must be released here as
            // well.
            source->Release();
            continue;
        }
        auto set = std::make_shared<CAnimationSet>();
        set->name = source->GetName();
        set->ticksPerSecond = source->GetSourceTicksPerSecond();
        float maxTime = 0;
        for (D3DXFRAME_EX* frame : frames) {
            // Added before the name lookup, so a frame the set does not animate keeps an empty
            // record and later frames keep their index.
            set->boneKeys.push_back(std::make_unique<CBoneKeyframes>());
            UINT animation = 0;
            if (SUCCEEDED(source->GetAnimationIndexByName(frame->Name, &animation))) {
                CopyKeys(*source, animation, *set->boneKeys.back(), maxTime);
            }
        }
        source->Release();
        // One time unit past the last key of any frame: a last key at 40 gives 41, and a set
        // without keys gives 1.
        set->period = maxTime + 1.0f;
        sets.push_back(std::move(set));
    }
}

}  // namespace Velokit
