#pragma once
#include "scenes/GameEventMgr.h"
#include "scenes/SceneBase.h"
#include "scenes/StagePlayWorld.h"

// Scene 2: a play of the stage, from the opening fade to game over or the goal.
class Game : public SceneBase {
public:
    explicit Game(ISceneChanger* sceneChanger) : SceneBase(2, sceneChanger), events(world) {}
    ~Game() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const EventBase* CurrentEvent() const override { return events.Current(); }

private:
    StagePlayWorld world;
    GameEventMgr events;
};
