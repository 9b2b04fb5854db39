#include "scenes/StagePlayWorld.h"

#include "app/GameContext.h"
#include "player/PlayerBoy.h"

bool StagePlayWorld::CheckChangers() {
    return GameContext::Instance().stage->CheckChangers();
}

std::uint32_t StagePlayWorld::PlayerState() const {
    const PlayerBoy* boy = GameContext::Instance().player->boy;
    return boy != nullptr ? boy->state : 0;
}

void StagePlayWorld::SwitchArea() {
    GameContext& context = GameContext::Instance();
    context.player->Succeed();
    context.stage->ChangeArea();
    context.player->Spawn();
    const D3DXMATRIX& world = context.player->boy->world;
    context.camera->TurnYawToward(D3DXVECTOR3(world._31, world._32, world._33));
}
