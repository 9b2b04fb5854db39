#pragma once
// The keyframed animation sets of a .x file, held the way D3DX's animation controller holds
// them: quaternion, scale and translation keys per animated frame.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ComObject.h"
#include "platform/D3D9.h"
#include "platform/XFileScene.h"

struct D3DXKEY_QUATERNION {
    float Time;
    D3DXQUATERNION Value;
};

struct D3DXKEY_VECTOR3 {
    float Time;
    D3DXVECTOR3 Value;
};

class ID3DXKeyframedAnimationSet : public ComObject {
public:
    ID3DXKeyframedAnimationSet(XAnimationSet set, double ticksPerSecond);

    const char* GetName() const { return source.name.c_str(); }
    double GetSourceTicksPerSecond() const { return ticks; }
    UINT GetNumAnimations() const { return static_cast<UINT>(source.animations.size()); }
    // The first animation of the named frame.
    HRESULT GetAnimationIndexByName(const char* name, UINT* index) const;
    UINT GetNumRotationKeys(UINT animation) const;
    HRESULT GetRotationKeys(UINT animation, D3DXKEY_QUATERNION* keys) const;
    UINT GetNumScaleKeys(UINT animation) const;
    HRESULT GetScaleKeys(UINT animation, D3DXKEY_VECTOR3* keys) const;
    UINT GetNumTranslationKeys(UINT animation) const;
    HRESULT GetTranslationKeys(UINT animation, D3DXKEY_VECTOR3* keys) const;

private:
    XAnimationSet source;
    double ticks;
    std::unordered_map<std::string, UINT> firstAnimationOf;  // by frame name
};

class ID3DXAnimationController : public ComObject {
public:
    // Holds a reference of its own to each set.
    explicit ID3DXAnimationController(std::vector<ID3DXKeyframedAnimationSet*> animationSets);
    ~ID3DXAnimationController() override;

    UINT GetNumAnimationSets() const { return static_cast<UINT>(sets.size()); }
    // The set in file order, with one more reference.
    HRESULT GetAnimationSet(UINT index, ID3DXKeyframedAnimationSet** set);

private:
    std::vector<ID3DXKeyframedAnimationSet*> sets;
};
