#include "velokit/Camera.h"

#include <algorithm>
#include <cmath>

#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "platform/PortableMath.h"
#include "velokit/MatrixOps.h"

namespace Velokit {

namespace {

constexpr float kKeyTurn = 3.0f;
constexpr float kMouseTurn = 0.3f;
constexpr float kFreeFlyPitchLimit = 75.0f;
constexpr float kFarthestPullBack = -40.0f;
// Low behind the boy: the horizon and what stands on it are in the picture.
constexpr float kLookAheadPitch = -30.0f;
// Beyond the near plane's reach, a margin for the rounding of ray tests.
constexpr float kClearanceMargin = 0.25f;
// The eye never comes nearer the boy's centre than this, whatever stands behind him.
constexpr float kNearestToTarget = 2.0f;
// A face met almost edge-on would send the eye all the way in: slants beyond this count as this.
constexpr float kSteepestSlant = 0.2f;

D3DXVECTOR3 Flattened(const D3DXVECTOR3& v) {
    D3DXVECTOR3 flat(v.x, 0, v.z);
    D3DXVec3Normalize(&flat, &flat);
    return flat;
}

}  // namespace

Camera::Camera() {
    D3DXMatrixIdentity(&world);
    SetPosition(D3DXVECTOR3(0, 30, -20));
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

void Camera::SetPosition(const D3DXVECTOR3& eye) { SetRow(world, 3, eye); }

void Camera::RebuildRotation() {
    D3DXMatrixRotationY(&world, yaw * kDegreesToRadians);
    PreRotateX(world, pitch);
}

void Camera::InitFollow(const D3DXVECTOR3& target) {
    pitch = -30;
    yaw = 0;
    RebuildRotation();
    SetPosition(target);
    PreTranslate(world, 0, -5, -10);
    LookAt(world, target);
    ApplyView();
}

void Camera::UpdateKeys() {
    const KeyInput& keys = KeyInput::Instance();
    // The pitch stays between -45 and 15 degrees.
    auto tilt = [this](float sign) {
        pitch = sign < 0 ? std::max(pitch - kKeyTurn, -45.0f) : std::min(pitch + kKeyTurn, 15.0f);
    };
    if (keys.IsHeld('W')) tilt(-pitchSign);
    if (keys.IsHeld('S')) tilt(pitchSign);
    if (keys.IsHeld('A')) yaw -= turnSign * kKeyTurn;
    if (keys.IsHeld('D')) yaw += turnSign * kKeyTurn;
    pullIn = std::max(pullIn - 1.0f, 0.0f);
}

void Camera::UpdateFollow(const D3DXVECTOR3* target) {
    if (target == nullptr) return;
    RebuildRotation();
    SetPosition(*target);
    PreTranslate(world, 0, 10, -20);
    LookAt(world, *target);
    PreTranslate(world, 0, 5, -10);
    D3DXVECTOR3 toEye = Position() - *target;
    float orbit = D3DXVec3Length(&toEye);
    D3DXVec3Normalize(&toEye, &toEye);
    // The eye comes in along its line to the boy, not along its own axis: the boy then stays
    // where the orbit puts him in the picture, only nearer, and the eye never looks past him.
    pullIn = std::min(std::max(pullIn, NeededPullIn(*target, toEye, orbit)), orbit - kNearestToTarget);
    SetPosition(*target + toEye * (orbit - pullIn));
    KeepClearOfScenery();
    ApplyView();
}

float Camera::NearPlaneReach() const {
    // A left-handed perspective holds the near plane's distance in its depth terms, and the
    // near plane's half width and height in its first two scales.
    if (projection._33 == 0) return 0;
    float nearPlane = -projection._43 / projection._33;
    float halfWidth = nearPlane / projection._11;
    float halfHeight = nearPlane / projection._22;
    return std::sqrt(nearPlane * nearPlane + halfWidth * halfWidth + halfHeight * halfHeight);
}

float Camera::Clearance() const { return NearPlaneReach() + kClearanceMargin; }

// A face met at a slant lies nearer to the eye than the distance along the ray: the eye stops
// where its distance from the face's plane is the clearance.
float Camera::NeededPullIn(const D3DXVECTOR3& target, const D3DXVECTOR3& toEye, float orbit) const {
    if (sightBlocker == nullptr) return 0;
    float hit = 0;
    D3DXVECTOR3 normal;
    float clearance = Clearance();
    if (!sightBlocker->NearestHit(target, toEye, &hit, &normal)) return 0;
    float facing = std::max(std::fabs(D3DXVec3Dot(&toEye, &normal)), kSteepestSlant);
    float free = hit - clearance / facing;
    return std::max(orbit - free, 0.0f);
}

void Camera::KeepClearOfScenery() {
    if (sightBlocker == nullptr) return;
    float clearance = Clearance();
    for (int round = 0; round < 2; ++round) {
        bool moved = false;
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {1.0f, -1.0f}) {
                D3DXVECTOR3 probe = Row(world, axis) * sign;
                float hit = 0;
                D3DXVECTOR3 normal;
                if (!sightBlocker->NearestHit(Position(), probe, &hit, &normal) || hit >= clearance) continue;
                SetPosition(Position() - probe * (clearance - hit));
                moved = true;
            }
        }
        if (!moved) return;
    }
}

void Camera::PullBack(const D3DXMATRIX* targetWorld) {
    float step = 5.0f;
    if (targetWorld != nullptr) {
        D3DXVECTOR3 xAxis = Row(*targetWorld, 0);
        float scale = D3DXVec3Length(&xAxis);
        step = pullIn > -25.0f * scale ? 0.25f : 0.0f;
    }
    if (pullIn > kFarthestPullBack) {
        // The last step stops at the limit rather than passing it.
        step = std::min(step, pullIn - kFarthestPullBack);
        pullIn -= step;
        SetPosition(Position() - Forward() * step);
    }
    ApplyView();
}

void Camera::LookAlong(const D3DXVECTOR3& facing) {
    D3DXVECTOR3 flat = Flattened(facing);
    if (flat == D3DXVECTOR3(0, 0, 0)) return;
    yaw = std::atan2(flat.x, flat.z) * kRadiansToDegrees;
    if (yaw < 0) yaw += 360.0f;
    pitch = kLookAheadPitch;
    pullIn = 0;
}

// Both axes are measured flat: the camera looks down at the boy, and a pitched forward axis
// would otherwise count the pitch as a turn.
void Camera::TurnYawToward(const D3DXVECTOR3& direction) {
    D3DXVECTOR3 d = Flattened(direction);
    D3DXVECTOR3 f = Flattened(Forward());
    float angle = PortableMath::Acos(std::clamp(D3DXVec3Dot(&f, &d), -1.0f, 1.0f)) * kRadiansToDegrees;
    if (angle <= 0.1f) return;
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &f, &d);
    D3DXVec3Normalize(&axis, &axis);
    yaw += axis.y > 0.9f ? angle : -angle;
}

void Camera::UpdateFreeFly() {
    const KeyInput& keys = KeyInput::Instance();
    if (keys.IsButtonHeld(1)) {
        POINT delta = keys.MouseDelta();
        pitch = std::clamp(pitch + delta.y * kMouseTurn, -kFreeFlyPitchLimit, kFreeFlyPitchLimit);
        yaw += delta.x * kMouseTurn;
    }
    if (keys.IsHeld(VK_UP)) pitch = std::max(pitch - kKeyTurn, -kFreeFlyPitchLimit);
    if (keys.IsHeld(VK_DOWN)) pitch = std::min(pitch + kKeyTurn, kFreeFlyPitchLimit);
    if (keys.IsHeld(VK_LEFT)) yaw -= kKeyTurn;
    if (keys.IsHeld(VK_RIGHT)) yaw += kKeyTurn;

    D3DXVECTOR3 move;
    if (keys.IsHeld('W')) move += Forward();
    if (keys.IsHeld('S')) move -= Forward();
    if (keys.IsHeld('D')) move += Row(world, 0);
    if (keys.IsHeld('A')) move -= Row(world, 0);
    D3DXVECTOR3 eye = Position() + Flattened(move);
    if (keys.IsHeld('Q')) eye.y += 1.0f;
    if (keys.IsHeld('E')) eye.y -= 1.0f;

    RebuildRotation();
    SetPosition(eye);
}

void Camera::ApplyView() {
    D3DXMatrixInverse(&view, nullptr, &world);
    GraphicsDevice::Instance().Device()->SetTransform(D3DTS_VIEW, &view);
}

}  // namespace Velokit
