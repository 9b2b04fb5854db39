#pragma once
#include <cstdint>
#include <span>

#include "world/MotionBase.h"

// Poses a rain-man's body, head and skirt. The head sits 3 above the body and the skirt hangs
// 2.5 below it; each part turns by its own sway, some with fixed turns before it or with a
// twist that grows with the phase counter. The two moods differ only in their tables.
class RainyManMotion : public MotionBase {
public:
    static constexpr std::uint32_t Idle = 0x001;
    static constexpr std::uint32_t Move = 0x002;
    // Every attack, the turn-over and the flinch hold this bit.
    static constexpr std::uint32_t Attack = 0x100;
    static constexpr std::uint32_t WindUp = 0x104;
    static constexpr std::uint32_t FollowThrough = 0x108;
    static constexpr std::uint32_t TurnOver = 0x110;
    static constexpr std::uint32_t Flinch = 0x180;
    static constexpr int kParts = 3;
    static constexpr int kNormal = 1;
    static constexpr int kCautious = 2;

    // What a one-way motion does when it has run its length.
    enum class End { None, Finish, ToFollowThrough, ToIdle };

    // One part's pose: up to two fixed turns, then a twist of time x twist.degrees about the
    // twist's axis, then the sway at the phase.
    struct PartPose {
        AxisTurn firsts[2];
        AxisTurn twist;
        Sway sway;
    };

    struct Procedure {
        std::uint32_t id;
        float blendFrames;
        bool pingPong;
        // The ping-pong's period or the one-way motion's length.
        float length;
        End end;
        // Body, head, skirt.
        PartPose parts[kParts];
    };

    // Starts in Idle, with no blend.
    explicit RainyManMotion(int kind);

    void Update(const D3DXMATRIX* world, Parts& parts) override;
    void Change(std::uint32_t id, const D3DXMATRIX* world, Parts& parts) override;
    void Transition(const D3DXMATRIX* world, Parts& parts) override;

    // 1 normal, 2 cautious.
    int kind;

protected:
    // The mood's motions.
    virtual std::span<const Procedure> Procedures() const = 0;

private:
    const Procedure* Find(std::uint32_t id) const;
};
