#pragma once
#include "scenes/FrozenPicture.h"
#include "scenes/GameEventMgr.h"
#include "scenes/OptionsScreen.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneBase.h"
#include "scenes/StagePlayWorld.h"

// Scene 2: a play of the stage, from the opening fade to game over or the goal. Escape (a pad's
// Start, the Pause key) or a loss of the window's focus pauses it, everything held as it was.
class Game : public SceneBase {
public:
    explicit Game(ISceneChanger* sceneChanger) : SceneBase(2, sceneChanger), events(world) {}
    ~Game() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const EventBase* CurrentEvent() const override { return events.Current(); }
    void FocusLost() override;
    const char* MenuShown() const override { return !paused ? nullptr : options.IsOpen() ? "options" : "pause"; }
    bool IsPaused() const { return paused; }

private:
    void Pause();
    void Resume();
    // A frame of the pause; "Back to title" switches scenes as the last step.
    void UpdatePause();

    StagePlayWorld world;
    GameEventMgr events;
    // Asked for in an update; the pause holds from the next frame on, once this frame's picture
    // has been drawn and kept.
    bool pauseAsked = false;
    bool paused = false;
    FrozenPicture frozen;
    PauseMenu pauseMenu;
    OptionsScreen options;
};
