/*
 * Hands control to the player, then each frame asks for event 1, 2 or 3 by the first condition
 * that holds.
 */
#include "scenes/NoneGameEvent.h"

#include "app/GameContext.h"

void NoneGameEvent::Initialize() {
    GameContext::Instance().player->control = 1;
}

void NoneGameEvent::Update() {
    if (world.CheckChangers()) {
        changer->ChangeEvent(1);
    } else if (world.PlayerState() & PlayWorld::Dead) {
        changer->ChangeEvent(2);
    } else if (world.PlayerState() & PlayWorld::AtGoal) {
        changer->ChangeEvent(3);
    }
}
