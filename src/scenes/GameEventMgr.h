#pragma once
#include "scenes/EventBase.h"
#include "scenes/EventTask.h"
#include "scenes/IEventChanger.h"
#include "scenes/PlayWorld.h"

// Owns the play's current event, starting with the opening fade-in.
class GameEventMgr : public EventTask, public IEventChanger {
public:
    explicit GameEventMgr(PlayWorld& world);
    ~GameEventMgr() override;
    GameEventMgr(const GameEventMgr&) = delete;
    GameEventMgr& operator=(const GameEventMgr&) = delete;

    void Initialize() override;
    void Update() override;
    void Draw() override;
    void Unused() override;
    // 0 free play, 1 area change, 2 game over, 3 goal; any other number only re-initialises.
    void ChangeEvent(int event) override;

    const EventBase* Current() const { return current; }

private:
    PlayWorld& world;
    EventBase* current;
};
