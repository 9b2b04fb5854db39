#include "scenes/StagePlayWorld.h"

bool StagePlayWorld::CheckChangers() {
    return false;
}

std::uint32_t StagePlayWorld::PlayerState() const {
    return 0;
}

void StagePlayWorld::SwitchArea() {}
