/*
 * Turns tables of axis turns into the matrices of a cloud's ten puffs. The motion bit picks a
 * procedure, its phase blends a puff's pair of turns, and Pose joins the result with the puff's
 * offset. Change does not switch at once: it sets target turns, Transition blends toward them, and
 * then the motion's own phase runs. Ping-pong motions go on until changed; of the one-way motions,
 * Arrive passes into Hover, and Scatter raises finished, on which the cloud removes itself.
 */
#include "enemies/RainCloudMotion.h"

#include <array>

namespace {

using Offsets = float[RainCloudMotion::kPuffs][3];

// Used by five of the six procedures and by the blend into each of them, Scatter included.
constexpr Offsets kOffsets = {{-4, 0, 2}, {4, 0, -2},   {-2, 0, 4},   {2, 0, -4},  {0, 2.3f, 0},
                              {-2, -2.3f, -2}, {2, 2.5f, 2}, {3, 0, 2.5f}, {-3, 0, -2.5f}, {1.2f, 0, 1.85f}};
// Dispersing, the puffs are pulled in around the centre.
constexpr Offsets kScatterOffsets = {{0, 0, 1},  {0, 0, -1},     {1, 0, 0},       {-1, 0, 0},     {0, -1, 0},
                                     {0, 1, 0}, {1, 1.5f, 1}, {0.5f, 0, 1.5f}, {-0.5f, 0, -1.5f}, {0.2f, 0, 0.85f}};

using Table = Sway[RainCloudMotion::kPuffs];

// Hovering and travelling: the gentle wobble.
constexpr Table kSwayTable = {
    {{0, 1, 0.5f, 0.5f}, {0, -1, 1, 0.5f}},   {{0, -1, 0.5f, 0.5f}, {0, 1, -1, 0.5f}},
    {{0, 0, 1, 0.5f}, {1, 0, -1, 0.5f}},      {{0, 0, -1, 0.5f}, {-1, 0, 1, 0.5f}},
    {{1, 0, 0, 0.5f}, {-1, 1, 0, 0.5f}},      {{0, -1, 0, 0.5f}, {1, -1, 0, 0.5f}},
    {{0, 1, 0, 0.5f}, {0, -1, 0, 0.5f}},      {{-1, 0, 0, 0.3f}, {1, 0, -1, 0.3f}},
    {{1, 0, 0, 0.35f}, {-1, 0, 1, 0.3f}},     {{1, 0, -1, 0.5f}, {-1, 0.5f, 0.75f, 0.5f}},
};
// Sinking: the wobble, with three puffs barely swinging back.
constexpr Table kSinkTable = {
    {{0, 1, 0.5f, 0.5f}, {0, -1, 1, 0.1f}},   {{0, -1, 0.5f, 0.5f}, {0, 1, -1, 0.5f}},
    {{0, 0, 1, 0.5f}, {1, 0, -1, 0.5f}},      {{0, 0, -1, 0.5f}, {-1, 0, 1, 0.5f}},
    {{1, 0, 0, 0.5f}, {-1, 1, 0, 0.5f}},      {{0, -1, 0, 0.5f}, {1, -1, 0, 0.1f}},
    {{0, 1, 0, 0.5f}, {0, -1, 0, 0.1f}},      {{-1, 0, 0, 0.3f}, {1, 0, -1, 0.3f}},
    {{1, 0, 0, 0.35f}, {-1, 0, 1, 0.3f}},     {{1, 0, -1, 0.5f}, {-1, 0.5f, 0.75f, 0.5f}},
};
// Charging: a fast shiver about each wobble axis and back the other way.
constexpr Table kChargeTable = {
    {{0, 1, 0.5f, 1.5f}, {0, -1, -0.5f, 1.5f}},  {{0, -1, 0.5f, 1.5f}, {0, 1, -0.5f, 1.5f}},
    {{0, 0, 1, 1.5f}, {0, 0, -1, 1.5f}},         {{0, 0, -1, 1.5f}, {0, 0, 1, 1.5f}},
    {{1, 0, 0, 1.5f}, {-1, 0, 0, 1.5f}},         {{0, -1, 0, 1.5f}, {0, 1, 0, 1.5f}},
    {{0, 1, 0, 1.5f}, {0, -1, 0, 1.5f}},         {{-1, 0, 0, 1.3f}, {1, 0, 0, 1.3f}},
    {{1, 0, 0, 1.35f}, {-1, 0, 0, 1.35f}},       {{1, 0, -1, 1.5f}, {-1, 0, 1, 1.5f}},
};
// A called cloud gathers from wide turns into the wobble.
constexpr Table kArriveTable = {
    {{-1, 1, -1, 15.5f}, {1, 0, 0.5f, 0.5f}},      {{-1, -1, 1, 15.5f}, {-1, 0, -0.5f, 0.5f}},
    {{-1, -1, -1, 15.5f}, {0.5f, 0, 1, 0.5f}},     {{0, 1, 1, 15.5f}, {-0.5f, 0, -1, 0.5f}},
    {{1, -1, 1, 15.5f}, {-1, 0, 0, 0.5f}},         {{1, 1, -1, 15.5f}, {-1, -0.2f, 1, 0.5f}},
    {{-1, 1, 1, 15.5f}, {1, -0.5f, -1, 0.5f}},     {{1, -1, -1, 15.5f}, {-0.3f, 0, 1, 0.5f}},
    {{0, -1, 1, 15.3f}, {1, 0, -0.3f, 0.3f}},      {{-1, -0.2f, 0.3f, 15.2f}, {-0.3f, 0, 1, 0.2f}},
};
// A dispersing cloud flings its puffs apart.
constexpr Table kScatterTable = {
    {{0, -1, -1, 5}, {-1, 1, -1, 15}},   {{0, -1, 1, 5}, {-1, -1, 1, 15}},  {{1, 0, 1, 5}, {-1, -1, -1, 15}},
    {{-1, 0, 1, 5}, {0, 1, 1, 15}},      {{-1, 0, 1, 7.5f}, {1, -1, 1, 20}}, {{1, 0, 1, 5}, {1, -1, -1, 15}},
    {{1, 1, 1, 5}, {-1, 1, 1, 15}},      {{-1, 1, 1, 5}, {1, -1, -1, 15}},  {{1, 1, -1, 5}, {0, -1, 1, 15}},
    {{-1, 1, 1, 5}, {-1, -0.2f, 0.3f, 15}},
};

// Where a change's blend ends. Mostly the motion's own first pose; but two puffs of Hover and one
// of Sink blend toward a slightly different axis and jump the difference, and an arrival blends
// toward the wobble it ends in, not its own wide first turns.
using Targets = std::array<AxisTurn, RainCloudMotion::kPuffs>;

// Collects the first turn of each puff's pair, so that a blend ending there meets the motion where
// its phase begins.
constexpr Targets FirstTurns(const Table& table) {
    Targets targets{};
    for (int i = 0; i < RainCloudMotion::kPuffs; ++i) targets[i] = table[i].from;
    return targets;
}

constexpr Targets kSwayTargets = FirstTurns(kSwayTable);
constexpr Targets kChargeTargets = FirstTurns(kChargeTable);
constexpr Targets kScatterTargets = FirstTurns(kScatterTable);
// Two puffs also differ in angle from the sway they lead into: puff 7 blends to 0.5 and starts at
// 0.3, puff 8 blends to 0.5 and starts at 0.35. The same holds for Sink below.
constexpr Targets kHoverTargets = {{{0, 1, 0, 0.5f},  {0, -1, 0.5f, 0.5f}, {0, 0, 1, 0.5f},  {0, 0, -1, 0.5f},
                                   {1, 0, 0, 0.5f},  {0, -1, 0, 0.5f},    {0, 1, 0, 0.5f},  {-1, 0, 0, 0.5f},
                                   {1, 0, 0, 0.5f},  {1, -1, -1, 0.5f}}};
constexpr Targets kSinkTargets = {{{0, 1, 0.5f, 0.5f}, {0, -1, 0.5f, 0.5f}, {0, 0, 1, 0.5f},  {0, 0, -1, 0.5f},
                                  {1, 0, 0, 0.5f},    {0, -1, 0, 0.5f},    {0, 1, 0, 0.5f},  {-1, 0, 0, 0.5f},
                                  {1, 0, 0, 0.5f},    {1, -1, -1, 0.5f}}};

// The recipe for one motion. The pointers refer to the constant tables above, so procedures can
// share them: Hover and Travel use the same sways and differ in their blend length and targets.
struct Procedure {
    std::uint32_t id;
    // Length of the blend into this motion, whichever motion came before: 9.5 for Travel, 5.5 for
    // Scatter.
    float blendFrames;
    bool pingPong;
    // The ping-pong's period or the one-way motion's length.
    float length;
    const Table* sways;
    const Offsets* offsets;
    // Used by Change for the blend alone; once the motion runs, its poses come from the sways.
    const Targets* targets;
};

// In the order the lowest motion bit picks them.
constexpr Procedure kProcedures[] = {
    {RainCloudMotion::Hover, 12.5f, true, 30, &kSwayTable, &kOffsets, &kHoverTargets},
    {RainCloudMotion::Travel, 9.5f, true, 30, &kSwayTable, &kOffsets, &kSwayTargets},
    {RainCloudMotion::Sink, 20.5f, true, 60, &kSinkTable, &kOffsets, &kSinkTargets},
    {RainCloudMotion::Charge, 20.5f, true, 10, &kChargeTable, &kOffsets, &kChargeTargets},
    {RainCloudMotion::Arrive, 12.0f, false, 70, &kArriveTable, &kOffsets, &kSwayTargets},
    {RainCloudMotion::Scatter, 5.5f, false, 15, &kScatterTable, &kScatterOffsets, &kScatterTargets},
};

// Takes the first row whose bit is set, so the motion may carry further bits. With no matching bit
// it falls back to the first row, Hover.
const Procedure& ProcedureOf(std::uint32_t motion) {
    for (const Procedure& procedure : kProcedures) {
        if (motion & procedure.id) return procedure;
    }
    return kProcedures[0];
}

void Pose(const D3DXMATRIX* world, MotionBase::Parts& parts, const Offsets& offsets, int puff,
          const D3DXQUATERNION& q) {
    D3DXMATRIX offset;
    D3DXMatrixTranslation(&offset, offsets[puff][0], offsets[puff][1], offsets[puff][2]);
    D3DXMATRIX turn;
    D3DXMatrixRotationQuaternion(&turn, &q);
    // The world matrix applies first, then the offset, then the turn. The offset is therefore not
    // swung round by the cloud's facing, and the turn acts on the puff's place in the world: with
    // the cloud at (10, 0, 0), puff 0 stands at (6, 0, 2) before it is turned. The same angle
    // moves a puff farther the farther it lies from the turn's axis, so reordering the product
    // changes the wobble.
    parts[puff] = *world * offset * turn;
}

}  // namespace

RainCloudMotion::RainCloudMotion(std::uint32_t firstMotion) {
    motion = firstMotion;
    D3DXQUATERNION identity;
    D3DXQuaternionIdentity(&identity);
    // The list needs its ten entries from the start, because Change writes into it by index.
    targetPoses.assign(kPuffs, identity);
    startPoses.assign(kPuffs, identity);
}

void RainCloudMotion::Update(const D3DXMATRIX* world, Parts& parts) {
    // The motion's own phase stands still during a blend and is first asked for once the blend is
    // over.
    if (motion & Transiting) {
        Transition(world, parts);
        return;
    }
    const Procedure& procedure = ProcedureOf(motion);
    float t = procedure.pingPong ? PingPong(procedure.length) : OneWayPhase(procedure.length);
    for (int i = 0; i < kPuffs; ++i) Pose(world, parts, *procedure.offsets, i, SwayAt((*procedure.sways)[i], t));
    // Ping-pong motions leave here and do not finish by themselves. A one-way motion is posed
    // before it is stepped, so its last pose is already in the parts when the change or the finish
    // comes.
    if (procedure.pingPong || !StepOneWay(procedure.length)) return;
    if (procedure.id == Arrive) {
        Change(Hover, world, parts);
    } else {
        finished = true;
    }
}

void RainCloudMotion::Change(std::uint32_t id, const D3DXMATRIX* world, Parts& parts) {
    // When Restart declines, the duration and the targets in use must stay untouched, so nothing
    // below may run.
    if (!Restart(id, world, parts)) return;
    const Procedure& procedure = ProcedureOf(id);
    duration = procedure.blendFrames;
    for (int i = 0; i < kPuffs; ++i) targetPoses[i] = Turn((*procedure.targets)[i]);
}

// Poses with kOffsets even on the way into Scatter. The pulled-in offsets take effect when the
// blend is over: puff 0 then goes from (-4, 0, 2) to (0, 0, 1).
void RainCloudMotion::Transition(const D3DXMATRIX* world, Parts& parts) {
    for (int i = 0; i < kPuffs; ++i) Pose(world, parts, kOffsets, i, BlendedPose(i));
    StepTransition();
}
