#pragma once
// Where the designer's things meet the ground of the area being edited.
#include <optional>

#include "platform/D3DXMath.h"

namespace Velokit {
class Camera;
}

namespace EditGround {

// The height of the ground's top at (x, z); none where there is no ground.
std::optional<float> HeightAt(float x, float z);

// Where the eye's centre ray meets the ground, or where it meets none the point 15 ahead of the
// eye; on the ground's top there when there is ground.
D3DXVECTOR3 AimPoint(const Velokit::Camera& camera);

// An unturned placement of the given size that stands height above the ground at point.
D3DXMATRIX PlacementAt(const D3DXVECTOR3& point, float height, float size);

}  // namespace EditGround
