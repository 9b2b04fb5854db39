/*
 * Creates the boy and hands him on between areas. Succeed only makes the new boy and copies life
 * and the HoldsSkylid bits; a Spawn after it keeps him, initializes him and registers him.
 */
#include "app/PlayerSlot.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "player/PlayerBoy.h"

void PlayerSlot::Spawn() {
    if (boy == nullptr) boy = CreateZeroFilled<PlayerBoy>();
    boy->Initialize();
    GameContext::Instance().objects->Add(boy);
}

void PlayerSlot::Succeed() {
    PlayerBoy* next = CreateZeroFilled<PlayerBoy>();
    if (boy != nullptr) {
        next->life = boy->life;
        next->state |= boy->state & PlayerBoy::HoldsSkylid;
    }
    boy = next;
}
