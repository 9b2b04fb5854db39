#include "scenes/Game.h"

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "player/PlayerBoy.h"
#include "scenes/HudFactory.h"
#include "sound/SoundManager.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"
#include "world/SeeThrough.h"

Game::~Game() {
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
    const D3DXMATRIX& start = context.player->boy->world;
    context.camera->LookAlong(D3DXVECTOR3(start._31, start._32, start._33));
    SoundManager::Instance().PlayMusic(SoundManager::PlayRain);
}

void Game::Update() {
    if (KeyInput::Instance().IsPressed(VK_ESCAPE)) {
        changer->ChangeScene(1);
        return;
    }
    GameContext& context = GameContext::Instance();
    if (context.player->control == 1 && context.player->boy != nullptr) context.player->boy->HandleInput();
    context.objects->UpdateAll();
    context.hud->UpdateAll();
    // The sky turns a fortieth of a degree a frame.
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.000436325f);
    context.stage->sky.world = turn * context.stage->sky.world;
    ObjectBase* boy = context.FindObject(ObjectId::Player);
    context.camera->UpdateKeys();
    context.camera->UpdateFollow(boy != nullptr ? boy->GetPosition() : nullptr);
    SeeThrough::Update(*context.objects, context.camera->Position(), boy != nullptr ? boy->GetPosition() : nullptr);
    events.Update();
    int request = events.Current()->SceneRequest();
    if (request >= 1 && request <= 3) {
        changer->ChangeScene(request);
    }
}

void Game::Draw() {
    DrawStageWorld();
    GameContext::Instance().hud->DrawAll();
    BeginScreenPass();
    events.Draw();
    EndScreenPass();
}
