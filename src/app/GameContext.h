#pragma once
#include <cstdint>
#include <optional>

#include "app/HudList.h"
#include "app/PlayerSlot.h"
#include "scenes/SceneMgr.h"
#include "stage/Stage.h"
#include "velokit/Camera.h"
#include "world/ObjectManager.h"

class ObjectBase;

// The process-wide record through which every part of the game reaches the others.
class GameContext {
public:
    static GameContext& Instance();

    void Initialize();
    void Finalize();
    // Seeds the random source with this instead of the clock (replays and tests).
    void SetSeedOverride(std::optional<std::uint32_t> seed) { seedOverride = seed; }
    // Opens the level editor in the title's place (--editor).
    void SetStartInEditor(bool editor) { startInEditor = editor; }
    // Escape in play opens the pause; without it Escape leaves the play at once, as scripts
    // that do not ask for the pause have it.
    void SetPauseOnEscape(bool pause) { pauseOnEscape = pause; }
    bool PausesOnEscape() const { return pauseOnEscape; }
    // The last registered object holding every bit of mask, looked up in the group mask names.
    ObjectBase* FindObject(std::uint32_t mask) const;
    const ObjectManager::ObjectList& GroupFor(std::uint32_t mask) const { return objects->GroupFor(mask); }

    SceneMgr* sceneManager;
    ObjectManager* objects;
    HudList* hud;
    Velokit::Camera* camera;
    Stage* stage;
    std::int32_t* sunCount;
    PlayerSlot* player;
    bool quitRequested;

private:
    std::optional<std::uint32_t> seedOverride;
    bool startInEditor;
    bool pauseOnEscape;
};
