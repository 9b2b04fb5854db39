#pragma once
#include "scenes/EventBase.h"
#include "scenes/PlayWorld.h"

// Free play: watches for an area changer, the boy's death and the goal, in that order.
class NoneGameEvent : public EventBase {
public:
    NoneGameEvent(IEventChanger* eventChanger, int request, PlayWorld& playWorld)
        : EventBase(eventChanger, request), world(playWorld) {}
    void Initialize() override;
    void Update() override;
    const char* Name() const override { return "NoneGameEvent"; }

private:
    PlayWorld& world;
};
