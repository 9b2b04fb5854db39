/*
 * Passes the frame's calls on to the one scene it holds and does nothing while there is none.
 * Scenes call ChangeScene from inside their own Update, which deletes them, so a caller must not
 * touch its members once the call returns.
 */
#include "scenes/SceneMgr.h"

#include "app/ZeroFilled.h"
#include "editor/Edit.h"
#include "scenes/Game.h"
#include "scenes/Result.h"
#include "scenes/Title.h"

void SceneMgr::Initialize() {
    if (current != nullptr) current->Initialize();
}

void SceneMgr::Update() {
    if (current != nullptr) current->Update();
}

void SceneMgr::Draw() {
    if (current != nullptr) current->Draw();
}

void SceneMgr::Unused() {
    if (current != nullptr) current->Unused();
}

// Null for a number that names no scene.
static SceneBase* CreateScene(int sceneNumber, ISceneChanger* changer) {
    switch (sceneNumber) {
    case 1: return CreateZeroFilled<Title>(changer);
    case 2: return CreateZeroFilled<Game>(changer);
    case 3: return CreateZeroFilled<Result>(changer);
    case 4: return CreateZeroFilled<Edit>(changer);
    default: return nullptr;
    }
}

void SceneMgr::ChangeScene(int sceneNumber) {
    if (sceneNumber >= 1 && sceneNumber <= 4) {
        // The old scene empties the world before the new one fills it.
        delete current;
        // Cleared so that nothing reached while the new scene is built finds the deleted one.
        current = nullptr;
        current = CreateScene(sceneNumber, this);
    }
    // A number outside 1 to 4 keeps the current scene and initializes it again.
    if (current != nullptr) current->Initialize();
}

void SceneMgr::DeleteCurrent() {
    delete current;
    current = nullptr;
}
