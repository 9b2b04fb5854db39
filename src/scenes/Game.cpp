/*
 * Runs the play frame by frame: input, objects, HUD, sky, camera and then the current event, whose
 * scene request is read last. A pause is only asked for in Update or FocusLost; Draw starts it
 * once the frame is complete, because the picture kept for the paused frames is read from the back
 * buffer. While paused, Update and Draw serve just the menus, until Resume or a change of scene.
 */
#include "scenes/Game.h"

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "app/PlayerSettings.h"
#include "player/PlayerBoy.h"
#include "scenes/HudFactory.h"
#include "sound/SoundManager.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"
#include "world/SeeThrough.h"

// The HUD, the objects and the stage belong to the shared context and outlast this scene, so what
// the play put there is cleared here.
Game::~Game() {
    PlayerSettings::Instance().LeavePlay();
    GameContext& context = GameContext::Instance();
    context.hud->Clear();
    context.objects->ClearAll();
    context.stage->ClearAreaObjects();
    context.player->boy = nullptr;
}

void Game::Initialize() {
    GameContext& context = GameContext::Instance();
    SoundManager::Instance().StopAll();
    events.Initialize();
    HudFactory::Create("lifeBar");
    HudFactory::Create("sunNum");
    HudFactory::Create("hintLine");
    ObjectFactory::SpawnRain();
    context.stage->Start();
    *context.sunCount = 0;
    context.player->boy = nullptr;
    context.player->control = 1;
    context.player->Spawn();
    // The third row of the boy's world matrix is his local z axis, so the camera starts out
    // looking the way he faces. Spawn must have set boy before this.
    const D3DXMATRIX& start = context.player->boy->world;
    context.camera->LookAlong(D3DXVECTOR3(start._31, start._32, start._33));
    SoundManager::Instance().PlayMusic(SoundManager::PlayRain);
    PlayerSettings::Instance().EnterPlay();
    ShowCursor(0);
}

void Game::Update() {
    if (paused) {
        UpdatePause();
        return;
    }
    const KeyInput& keys = KeyInput::Instance();
    GameContext& context = GameContext::Instance();
    if (keys.IsPressed(VK_ESCAPE) && !context.PausesOnEscape()) {
        changer->ChangeScene(1);
        return;
    }
    if (context.PausesOnEscape() &&
        (keys.IsPressed(VK_ESCAPE) || keys.IsPressed(VK_PAUSE) || keys.IsPressed(VK_GAMEPAD_MENU))) {
        pauseAsked = true;
    }
    if (context.player->control == 1 && context.player->boy != nullptr) context.player->boy->HandleInput();
    context.objects->UpdateAll();
    context.hud->UpdateAll();
    // The sky turns a fortieth of a degree a frame.
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.000436325f);
    // turn stands on the left, so it acts before the sky's own matrix and spins the sky about its
    // own y axis.
    context.stage->sky.world = turn * context.stage->sky.world;
    // Looked up after the objects have updated; the camera and SeeThrough get null when he is not
    // found.
    ObjectBase* boy = context.FindObject(ObjectId::Player);
    context.camera->UpdateKeys();
    context.camera->UpdateFollow(boy != nullptr ? boy->GetPosition() : nullptr);
    SeeThrough::Update(*context.objects, context.camera->Position(), boy != nullptr ? boy->GetPosition() : nullptr);
    events.Update();
    // events.Update may have replaced the event, so Current is asked afresh; ChangeEvent hands an
    // open request on to the new event.
    int request = events.Current()->SceneRequest();
    if (request >= 1 && request <= 3) {
        changer->ChangeScene(request);
    }
}

void Game::Draw() {
    if (paused) {
        BeginScreenPass();
        frozen.Draw();
        if (options.IsOpen()) {
            options.Draw();
        } else {
            pauseMenu.Draw();
        }
        EndScreenPass();
        return;
    }
    DrawStageWorld();
    GameContext::Instance().hud->DrawAll();
    BeginScreenPass();
    events.Draw();
    EndScreenPass();
    if (pauseAsked) Pause();
}

void Game::FocusLost() {
    if (!paused) pauseAsked = true;
}

void Game::Pause() {
    pauseAsked = false;
    paused = true;
    frozen.Take();
    pauseMenu.Open();
    SoundManager::Instance().PauseAll();
    // The menus read every key as itself.
    PlayerSettings::Instance().LeavePlay();
}

void Game::Resume() {
    paused = false;
    frozen.Release();
    SoundManager::Instance().ResumeAll();
    PlayerSettings::Instance().EnterPlay();
    ShowCursor(0);
}

void Game::UpdatePause() {
    const KeyInput& keys = KeyInput::Instance();
    if (keys.MouseDelta().x != 0 || keys.MouseDelta().y != 0) ShowCursor(1);
    if (options.IsOpen()) {
        options.Update();
        // The options closed in this very update; the pause menu takes input again from the next
        // frame.
        if (!options.IsOpen()) pauseMenu.Refresh();
        return;
    }
    switch (pauseMenu.Update()) {
    case PauseMenu::Choice::None: break;
    case PauseMenu::Choice::Resume: Resume(); break;
    case PauseMenu::Choice::Options: options.Open(); break;
    // As Escape left a play before there was a pause.
    case PauseMenu::Choice::BackToTitle: changer->ChangeScene(1); break;
    }
}
