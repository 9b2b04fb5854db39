#include "editor/EditGround.h"

#include "app/GameContext.h"
#include "velokit/Camera.h"

namespace EditGround {

namespace {

// Above any ground an area has, so that the ray finds its top, and near enough that the height
// keeps its decimals.
constexpr float kAbove = 1000.0f;
constexpr float kAhead = 15.0f;

const StageGround& Ground() {
    return GameContext::Instance().stage->ground;
}

}  // namespace

std::optional<float> HeightAt(float x, float z) {
    D3DXVECTOR3 origin(x, kAbove, z), normal;
    float distance = 0;
    if (!Ground().RayDown(&origin, &distance, &normal)) return std::nullopt;
    return kAbove - distance;
}

D3DXVECTOR3 AimPoint(const Velokit::Camera& camera) {
    D3DXVECTOR3 eye = camera.Position(), forward = camera.Forward();
    D3DXVec3Normalize(&forward, &forward);
    float distance = 0;
    D3DXVECTOR3 point = Ground().RayTest(&eye, &forward, &distance) ? eye + forward * distance : eye + forward * kAhead;
    // On the ground's top there, as the height above the ground is measured.
    if (std::optional<float> ground = HeightAt(point.x, point.z)) point.y = *ground;
    return point;
}

D3DXMATRIX PlacementAt(const D3DXVECTOR3& point, float height, float size) {
    D3DXMATRIX placement;
    D3DXMatrixScaling(&placement, size, size, size);
    placement._41 = point.x;
    placement._42 = point.y + height;
    placement._43 = point.z;
    return placement;
}

}  // namespace EditGround
