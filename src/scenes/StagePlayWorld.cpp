#include "scenes/StagePlayWorld.h"

#include "app/GameContext.h"

bool StagePlayWorld::CheckChangers() {
    return GameContext::Instance().stage->CheckChangers();
}

std::uint32_t StagePlayWorld::PlayerState() const {
    return 0;
}

void StagePlayWorld::SwitchArea() {
    GameContext::Instance().stage->ChangeArea();
}
