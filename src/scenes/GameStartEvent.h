#pragma once
#include "scenes/EventBase.h"
#include "scenes/ScreenFade.h"

// The opening of a play: the picture fades in from black, then free play begins.
class GameStartEvent : public EventBase {
public:
    using EventBase::EventBase;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* Name() const override { return "GameStartEvent"; }

private:
    ScreenFade fade;
};
