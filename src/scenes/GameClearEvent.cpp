/*
 * Covers the screen in white, then asks for scene 3, which Game::Update picks up in the same
 * frame.
 */
#include "scenes/GameClearEvent.h"

#include "app/GameContext.h"

void GameClearEvent::Initialize() {
    GameContext::Instance().player->control = 0;
    fade.Start(0, 255, 5.1f);
    fade.LoadImage();
    fade.SetTint(255, 255, 255);
}

void GameClearEvent::Update() {
    fade.Update();
    if (fade.IsDone()) sceneRequest = 3;
}

void GameClearEvent::Draw() {
    fade.Draw();
}
