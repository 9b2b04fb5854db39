#pragma once
#include "scenes/EventBase.h"
#include "scenes/PlayWorld.h"
#include "scenes/ScreenFade.h"

// Fades to black, switches to the pending area, fades back in.
class ChangeAreaEvent : public EventBase {
public:
    ChangeAreaEvent(IEventChanger* eventChanger, int request, PlayWorld& playWorld)
        : EventBase(eventChanger, request), world(playWorld) {}
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* Name() const override { return "ChangeAreaEvent"; }

private:
    PlayWorld& world;
    ScreenFade fade;
};
