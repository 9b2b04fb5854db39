#pragma once
#include "scenes/EventBase.h"
#include "scenes/ScreenFade.h"

// The result screen fades to black and asks for the title.
class ResultEndEvent : public EventBase {
public:
    using EventBase::EventBase;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* Name() const override { return "ResultEndEvent"; }

private:
    ScreenFade fade;
};
