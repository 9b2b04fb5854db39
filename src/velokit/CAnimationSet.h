#pragma once
// One animation set copied out of the file: a table of keys per frame of the skinned mesh.
#include <memory>
#include <string>
#include <vector>

#include "platform/D3DXMath.h"

namespace Velokit {

struct RotationKey {
    float time;  // in ticks
    D3DXQUATERNION value;
};

struct VectorKey {
    float time;
    D3DXVECTOR3 value;
};

// Keys of one frame, in ascending time; all empty when the set does not move the frame.
struct CBoneKeyframes {
    std::vector<RotationKey> rotationKeys;
    std::vector<VectorKey> scaleKeys;
    std::vector<VectorKey> translationKeys;
};

struct CAnimationSet {
    std::string name;
    double ticksPerSecond = 60.0;
    double period = 0;  // the last key's time + 1, in ticks
    std::vector<std::unique_ptr<CBoneKeyframes>> boneKeys;  // entry i: frame i of the mesh
};

}  // namespace Velokit
