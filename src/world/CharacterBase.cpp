/*
 * Turning and wall handling shared by characters, both applied directly to the world matrix.
 * Turning changes only the rotation rows, and the wall push only the position row.
 */
#include "world/CharacterBase.h"

#include <algorithm>
#include <cmath>

#include "app/GameContext.h"
#include "platform/PortableMath.h"
#include "world/MoveMath.h"
#include "world/ObjectId.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453f;
}  // namespace

CharacterBase::CharacterBase() : moveSpeed(0), fallSpeed(0), height(0) {
    id |= ObjectId::CharacterGroup;
}

bool CharacterBase::RayTestFrom(const D3DXMATRIX*, const D3DXVECTOR3*, float*) { return false; }

void CharacterBase::TurnToward(D3DXVECTOR3* direction, float maxDegrees) {
    direction->y = 0;
    // Straight above or below gives no way to turn; the character keeps its facing.
    if (direction->x == 0 && direction->z == 0) return;
    D3DXVec3Normalize(direction, direction);
    D3DXVECTOR3 forward(world._31, world._32, world._33);
    D3DXVec3Normalize(&forward, &forward);
    // Rounding can push the product of two unit vectors just past 1, where the arc cosine has no
    // value.
    float cosine = std::clamp(D3DXVec3Dot(direction, &forward), -1.0f, 1.0f);
    float angle = PortableMath::Acos(cosine) * kDegreesPerRadian;
    if (angle <= 0.1f) return;

    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &forward, direction);
    D3DXVec3Normalize(&axis, &axis);
    float step = std::min(maxDegrees, angle) * kRadiansPerDegree;
    // For level vectors the axis points straight up or down, and that picks the side. Facing +z
    // with the target at +x gives axis y = 1 and a positive step; with 90 degrees to go and
    // maxDegrees 5, it turns 5.
    if (axis.y <= 0.9f) step = -step;
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, step);
    // The turn stands on the left, so it acts in the character's own space and leaves the position
    // alone.
    world = turn * world;
}

void CharacterBase::PushFromStageWall(const D3DXVECTOR3& along, float gap) {
    Stage* stage = GameContext::Instance().stage;
    if (stage == nullptr) return;
    D3DXVECTOR3 from = *GetPosition();
    D3DXVECTOR3 normal;
    D3DXVec3Normalize(&normal, &along);
    float distance = 0;
    // normal goes in as the ray's direction and comes back as the normal of the face that was hit.
    if (!stage->ground.RayTestNormal(&from, &normal, &distance) || std::fabs(normal.y) > 0.5f) return;
    D3DXVECTOR3 push;
    if (!WallPush(along, normal, distance, gap, push)) return;
    world._41 += push.x;
    world._42 += push.y;
    world._43 += push.z;
}
