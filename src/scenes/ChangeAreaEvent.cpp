/*
 * Covers the screen, switches the area unseen, then uncovers it.
 */
#include "scenes/ChangeAreaEvent.h"

#include "app/GameContext.h"

void ChangeAreaEvent::Initialize() {
    fade.Start(0, 255, 5.1f);
    fade.LoadImage();
    GameContext::Instance().player->control = 0;
}

void ChangeAreaEvent::Update() {
    fade.Update();
    if (!fade.IsDone()) return;
    if (!fade.fadingOut) {
        world.SwitchArea();
        fade.Start(255, 0, 5.1f);
    } else {
        // This event is deleted inside the call, so nothing may follow it.
        changer->ChangeEvent(0);
    }
}

void ChangeAreaEvent::Draw() {
    fade.Draw();
}
