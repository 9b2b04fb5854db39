#pragma once
#include "scenes/EventBase.h"
#include "scenes/ScreenFade.h"

// The boy reached the goal: the screen fades to white and the result follows.
class GameClearEvent : public EventBase {
public:
    using EventBase::EventBase;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* Name() const override { return "GameClearEvent"; }

private:
    ScreenFade fade;
};
