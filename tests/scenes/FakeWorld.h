#pragma once
#include "scenes/PlayWorld.h"

// A stage and boy the test steers: a changer touch, the boy's bits, and the switches seen.
class FakeWorld : public PlayWorld {
public:
    bool CheckChangers() override { return touching; }
    std::uint32_t PlayerState() const override { return state; }
    void SwitchArea() override { ++switches; }

    bool touching = false;
    std::uint32_t state = 0;
    int switches = 0;
};
