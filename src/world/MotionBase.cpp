/*
 * Timing and blending for part poses. Restart records the start poses and sets the transition
 * flag; on each frame the parts are posed with BlendedPose and StepTransition then moves on, until
 * it clears the flag and sets time back to 0 for the motion itself. All phases share the one time
 * counter, so a frame should step only one of them.
 */
#include "world/MotionBase.h"

#include "velokit/MatrixOps.h"

D3DXQUATERNION MotionBase::Turn(const AxisTurn& turn) {
    D3DXVECTOR3 axis(turn.x, turn.y, turn.z);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, turn.degrees * Velokit::kDegreesToRadians);
    return q;
}

D3DXQUATERNION MotionBase::SwayAt(const Sway& sway, float t) {
    D3DXQUATERNION from = Turn(sway.from);
    D3DXQUATERNION to = Turn(sway.to);
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &from, &to, t);
    return q;
}

void MotionBase::BeginTransition(const D3DXMATRIX* world, Parts& parts) {
    D3DXMATRIX inverseWorld;
    D3DXMatrixInverse(&inverseWorld, nullptr, world);
    startPoses.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Removing the owner's world matrix keeps its own turning and moving out of the blend;
        // only the rotation is kept.
        D3DXMATRIX relative = parts[i] * inverseWorld;
        D3DXQuaternionRotationMatrix(&startPoses[i], &relative);
    }
}

bool MotionBase::Restart(std::uint32_t id, const D3DXMATRIX* world, Parts& parts) {
    // The flag bit does not disturb this test, so asking again for a motion still blending in does
    // not restart it.
    if ((motion & id) == id) return false;
    reverse = false;
    finished = false;
    time = 0;
    motion = id | Transiting;
    BeginTransition(world, parts);
    return true;
}

D3DXQUATERNION MotionBase::BlendedPose(std::size_t i) const {
    D3DXQUATERNION q;
    // duration must be above zero here; Restart leaves it to the caller to set.
    D3DXQuaternionSlerp(&q, &startPoses[i], &targetPoses[i], time / duration);
    return q;
}

void MotionBase::StepTransition() {
    // With duration 10 the parts are posed at times 0 to 10, and the call that finds time at 10
    // ends the blend.
    if (time < duration) {
        time += 1;
        return;
    }
    motion &= ~Transiting;
    time = 0;
}

float MotionBase::PingPong(float period) {
    if (reverse) {
        time -= 1;
        if (time <= 0) reverse = false;
    } else {
        time += 1;
        if (time >= period) reverse = true;
    }
    // The phase is taken after the step: from time 0, period 4 gives 0.25, 0.5, 0.75, 1, 0.75 and
    // so on down to 0.
    return time / period;
}

bool MotionBase::StepOneWay(float length) {
    if (time < length) {
        time += 1;
        return false;
    }
    return true;
}
