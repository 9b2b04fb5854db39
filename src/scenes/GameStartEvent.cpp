/*
 * Uncovers the picture from full black, then hands over to event 0; that call deletes this event,
 * so it comes last.
 */
#include "scenes/GameStartEvent.h"

#include "app/GameContext.h"

void GameStartEvent::Initialize() {
    GameContext::Instance().player->control = 0;
    fade.Start(255, 0, 5.1f);
    fade.LoadImage();
}

void GameStartEvent::Update() {
    fade.Update();
    if (fade.IsDone()) {
        changer->ChangeEvent(0);
    }
}

void GameStartEvent::Draw() {
    fade.Draw();
}
