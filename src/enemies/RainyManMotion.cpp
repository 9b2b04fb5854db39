#include "enemies/RainyManMotion.h"

namespace {

// Part i hangs from the body at this offset.
constexpr float kHeadRise = 3.0f;
constexpr float kSkirtDrop = -2.5f;
// During a blend the skirt hangs this far to the side.
constexpr float kBlendSkirtSide = 0.7f;

D3DXQUATERNION Times(const D3DXQUATERNION& first, const D3DXQUATERNION& then) {
    D3DXQUATERNION q;
    D3DXQuaternionMultiply(&q, &first, &then);
    return q;
}

// The fixed turns and the twist, in their order; a turn of 0 degrees is none.
D3DXQUATERNION Before(const RainyManMotion::PartPose& pose, float time) {
    D3DXQUATERNION q;
    D3DXQuaternionIdentity(&q);
    for (const AxisTurn& first : pose.firsts) {
        if (first.degrees != 0) q = Times(q, MotionBase::Turn(first));
    }
    if (pose.twist.degrees != 0) {
        AxisTurn twist = pose.twist;
        twist.degrees *= time;
        q = Times(q, MotionBase::Turn(twist));
    }
    return q;
}

// The body on the owner's world, the head and the skirt on the body.
void Pose(const D3DXMATRIX* world, MotionBase::Parts& parts, const D3DXQUATERNION q[], float skirtSide) {
    D3DXMATRIX turn;
    D3DXMATRIX offset;
    D3DXMatrixRotationQuaternion(&turn, &q[0]);
    parts[0] = turn * *world;
    D3DXMatrixRotationQuaternion(&turn, &q[1]);
    D3DXMatrixTranslation(&offset, 0, kHeadRise, 0);
    parts[1] = turn * offset * parts[0];
    D3DXMatrixRotationQuaternion(&turn, &q[2]);
    D3DXMatrixTranslation(&offset, skirtSide, kSkirtDrop, 0);
    parts[2] = turn * offset * parts[0];
}

}  // namespace

RainyManMotion::RainyManMotion(int moodKind) : kind(moodKind) {
    motion = Idle;
    D3DXQUATERNION identity;
    D3DXQuaternionIdentity(&identity);
    targetPoses.assign(kParts, identity);
    startPoses.assign(kParts, identity);
}

const RainyManMotion::Procedure* RainyManMotion::Find(std::uint32_t id) const {
    for (const Procedure& procedure : Procedures()) {
        if (procedure.id == id) return &procedure;
    }
    return nullptr;
}

void RainyManMotion::Update(const D3DXMATRIX* world, Parts& parts) {
    if (motion & Transiting) {
        Transition(world, parts);
        return;
    }
    const Procedure* procedure = Find(motion);
    if (procedure == nullptr) return;
    float t = procedure->pingPong ? PingPong(procedure->length) : OneWayPhase(procedure->length);
    D3DXQUATERNION q[kParts];
    for (int i = 0; i < kParts; ++i) {
        const PartPose& pose = procedure->parts[i];
        q[i] = Times(Before(pose, time), SwayAt(pose.sway, t));
    }
    Pose(world, parts, q, 0);
    if (procedure->pingPong || !StepOneWay(procedure->length)) return;
    switch (procedure->end) {
        case End::Finish: finished = true; break;
        case End::ToFollowThrough: Change(FollowThrough, world, parts); break;
        case End::ToIdle: Change(Idle, world, parts); break;
        case End::None: break;
    }
}

void RainyManMotion::Change(std::uint32_t id, const D3DXMATRIX* world, Parts& parts) {
    const Procedure* procedure = Find(id);
    if (procedure == nullptr || !Restart(id, world, parts)) return;
    duration = procedure->blendFrames;
    // A blend ends in the motion's first pose: its fixed turns and the sway's start, untwisted.
    for (int i = 0; i < kParts; ++i) {
        const PartPose& pose = procedure->parts[i];
        targetPoses[i] = Times(Before(pose, 0), Turn(pose.sway.from));
    }
}

void RainyManMotion::Transition(const D3DXMATRIX* world, Parts& parts) {
    D3DXQUATERNION q[kParts];
    for (int i = 0; i < kParts; ++i) q[i] = BlendedPose(i);
    Pose(world, parts, q, kBlendSkirtSide);
    StepTransition();
}
