#pragma once
#include "scenes/EventBase.h"
#include "scenes/ScreenFade.h"

// The result screen opens out of the goal's white, then the gathering begins.
class ResultBeginEvent : public EventBase {
public:
    using EventBase::EventBase;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* Name() const override { return "ResultBeginEvent"; }

private:
    ScreenFade fade;
};
