/*
 * Builds the parts of a run that the game reaches through this one record, and takes them down
 * again. Initialize needs a GraphicsDevice that is already up, since it sets the light and the
 * projection on it. FindObject sends a bit mask to one of the object manager's groups. Finalize
 * removes the scene before the objects, stage and camera, and nulls each pointer it deletes, so a
 * second call does nothing.
 */
#include "app/GameContext.h"

#include <ctime>

#include "app/GameRandom.h"
#include "app/GraphicsDevice.h"
#include "app/ZeroFilled.h"
#include "scenes/Title.h"
#include "stage/SceneryBlocker.h"
#include "world/ObjectId.h"

GameContext& GameContext::Instance() {
    static GameContext& context = *CreateZeroFilled<GameContext>();
    return context;
}

void GameContext::Initialize() {
    quitRequested = false;
    GameRandom::Seed(seedOverride ? *seedOverride : static_cast<std::uint32_t>(std::time(nullptr)));
    // These two discarded draws shift the whole sequence, so dropping one would change what a
    // given seed plays.
    GameRandom::Next();
    GameRandom::Next();

    camera = new Velokit::Camera();
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    graphics.SetDirectionalLight(D3DXVECTOR3(0, -1, 0), D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1.0f},
                                 D3DCOLORVALUE{0.65f, 0.65f, 0.65f, 0.85f}, D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 0.5f});
    float aspect = static_cast<float>(graphics.BackBufferWidth()) / static_cast<float>(graphics.BackBufferHeight());
    // The 60 degrees are the view's height; its width follows from the aspect, 1280 / 720 = 1.78
    // for instance.
    D3DXMatrixPerspectiveFovLH(&camera->projection, D3DX_PI / 3.0f, aspect, 0.1f, 3000.0f);
    graphics.Device()->SetTransform(D3DTS_PROJECTION, &camera->projection);

    objects = new ObjectManager();
    hud = new HudList();
    stage = new Stage();
    camera->SetSightBlocker(&SceneryBlocker::Instance());
    sunCount = new std::int32_t(0);
    sceneManager = new SceneMgr();
    if (startInEditor) {
        sceneManager->ChangeScene(4);
    } else {
        sceneManager->SetCurrent(new Title(sceneManager));
        sceneManager->Initialize();
    }
    player = new PlayerSlot();
}

ObjectBase* GameContext::FindObject(std::uint32_t mask) const {
    // A mask with bits of several groups is looked up only in the first that matches in this
    // order; one that names no group gives null.
    if (mask & ObjectId::CharacterGroup) return objects->FindCharacter(mask);
    if (mask & ObjectId::ObstacleGroup) return objects->FindObstacle(mask);
    if (mask & ObjectId::ItemGroup) return objects->FindItem(mask);
    if (mask & ObjectId::DamageGroup) return objects->FindDamage(mask);
    if (mask & ObjectId::EffectGroup) return objects->FindEffect(mask);
    return nullptr;
}

void GameContext::Finalize() {
    if (sceneManager != nullptr) {
        sceneManager->DeleteCurrent();
        delete sceneManager;
        sceneManager = nullptr;
    }
    delete stage;
    stage = nullptr;
    delete camera;
    camera = nullptr;
    delete objects;
    objects = nullptr;
    delete hud;
    hud = nullptr;
    delete sunCount;
    sunCount = nullptr;
    if (player != nullptr) {
        player->boy = nullptr;
        delete player;
        player = nullptr;
    }
}
