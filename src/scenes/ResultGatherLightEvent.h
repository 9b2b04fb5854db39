#pragma once
#include <cstdint>

#include "scenes/EventBase.h"

// One light grain for each sun material gathered in the play appears around the sun and flies
// into it, slowly at first and then faster: the wait shrinks by 0.9 frames a grain, down to
// one grain a frame.
class ResultGatherLightEvent : public EventBase {
public:
    using EventBase::EventBase;
    void Update() override;
    const char* Name() const override { return "ResultGatherLightEvent"; }

    std::int32_t spawned;
    std::int32_t timer;

private:
    void Spawn();
};
