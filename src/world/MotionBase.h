#pragma once
#include <cstdint>
#include <vector>

#include "platform/D3DXMath.h"

// A turn of a part: about the axis (normalised when used) by the angle in degrees.
struct AxisTurn {
    float x, y, z;
    float degrees;
};

// A part's swing between two turns, taken at a phase from 0 (from) to 1 (to).
struct Sway {
    AxisTurn from;
    AxisTurn to;
};

// The procedural pose controller of clouds and rain-men. Each part's pose is a quaternion blended
// between two turns by a phase; a change of motion first blends from the pose the parts have
// to the new motion's first pose over a fixed number of frames. Parts are the owner's part
// matrices; world is the owner's world matrix.
class MotionBase {
public:
    using Parts = std::vector<D3DXMATRIX>;

    // Added to motion while a change's blend runs.
    static constexpr std::uint32_t Transiting = 0x1000;

    virtual ~MotionBase() = default;
    // Poses the parts: the blend while Transiting is set, otherwise the current motion.
    virtual void Update(const D3DXMATRIX* world, Parts& parts) = 0;
    // Starts the blend into motion id; nothing when that motion already runs.
    virtual void Change(std::uint32_t id, const D3DXMATRIX* world, Parts& parts) = 0;
    // The parts' present turns, taken relative to world, become the start poses.
    virtual void BeginTransition(const D3DXMATRIX* world, Parts& parts);
    virtual void Transition(const D3DXMATRIX* world, Parts& parts) = 0;

    // The current motion id, with Transiting while a change's blend runs.
    std::uint32_t motion = 0;
    // A ping-pong phase is counting down.
    bool reverse = false;
    // A one-way motion has ended.
    bool finished = false;
    float time = 0;
    // Frames of the current change's blend.
    float duration = 0;
    std::vector<D3DXQUATERNION> targetPoses;
    std::vector<D3DXQUATERNION> startPoses;

    static D3DXQUATERNION Turn(const AxisTurn& turn);
    static D3DXQUATERNION SwayAt(const Sway& sway, float t);

protected:
    // The shared start of Change: false (and nothing done) when every bit of id is already in
    // motion; otherwise the counters are reset, Transiting is set and the start poses are taken.
    // The caller then sets duration and targetPoses for id.
    bool Restart(std::uint32_t id, const D3DXMATRIX* world, Parts& parts);
    // The blend's phase, start poses to target poses, for part i.
    D3DXQUATERNION BlendedPose(std::size_t i) const;
    // After the blend's parts are posed: one frame on, or the blend ends and the motion runs.
    void StepTransition();
    // Counts time up to period and back down again; the phase from 0 to 1.
    float PingPong(float period);
    // The phase of a one-way motion of that length, before the parts are posed.
    float OneWayPhase(float length) const { return time / length; }
    // After the parts are posed: one frame on; true once the motion has run its length and the
    // caller's end action is due.
    bool StepOneWay(float length);
};
