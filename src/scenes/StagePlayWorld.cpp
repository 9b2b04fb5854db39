#include "scenes/StagePlayWorld.h"

#include "app/GameContext.h"
#include "player/PlayerBoy.h"
#include "world/ObjectFactory.h"

bool StagePlayWorld::CheckChangers() {
    return GameContext::Instance().stage->CheckChangers();
}

std::uint32_t StagePlayWorld::PlayerState() const {
    const PlayerBoy* boy = GameContext::Instance().player->boy;
    return boy != nullptr ? boy->state : 0;
}

void StagePlayWorld::SwitchArea() {
    GameContext& context = GameContext::Instance();
    if (!context.stage->changePending) return;
    context.player->Succeed();
    context.stage->ChangeArea();
    context.player->Spawn();
    PlayerBoy& boy = *context.player->boy;
    // The light gathered in earlier areas still counts: the new boy goes on from the play's total.
    boy.count = *context.sunCount;
    const D3DXMATRIX& world = boy.world;
    context.camera->LookAlong(D3DXVECTOR3(world._31, world._32, world._33));
    // Clearing the old area took its rain with it.
    ObjectFactory::SpawnRain();
}
