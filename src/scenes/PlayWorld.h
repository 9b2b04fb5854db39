#pragma once
#include <cstdint>

// What the play events ask of the stage and the boy.
class PlayWorld {
public:
    static constexpr std::uint32_t Dead = 0x10;
    static constexpr std::uint32_t AtGoal = 0x20;

    // True when the boy touches an area changer; the stage then holds the change as pending.
    virtual bool CheckChangers() = 0;
    // The boy's state bits, 0 without a boy.
    virtual std::uint32_t PlayerState() const = 0;
    // With the screen black: the pending area replaces the current one, with a new boy.
    virtual void SwitchArea() = 0;

protected:
    ~PlayWorld() = default;
};
