#pragma once
#include "scenes/EventMgrBase.h"
#include "scenes/PlayWorld.h"

// Owns the play's current event, starting with the opening fade-in.
class GameEventMgr : public EventMgrBase {
public:
    explicit GameEventMgr(PlayWorld& world);
    // 0 free play, 1 area change, 2 game over, 3 goal; any other number only re-initialises.
    void ChangeEvent(int event) override;

private:
    PlayWorld& world;
};
