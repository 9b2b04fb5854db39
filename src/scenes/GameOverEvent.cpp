/*
 * Dims the screen while a caption slides up, waits for Enter, then darkens fully and asks for
 * scene 1. Enter counts only once the dimming is done.
 */
#include "scenes/GameOverEvent.h"

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "scenes/ScreenPicture.h"

GameOverEvent::GameOverEvent(IEventChanger* eventChanger, int request)
    : EventBase(eventChanger, request), confirmed(false), captionY(720) {
    GameContext::Instance().player->control = 0;
}

void GameOverEvent::Initialize() {
    dim.Start(0, 150, 6.375f);
    dim.LoadImage();
    blackout.Start(0, 255, 5.1f);
    blackout.LoadImage();
    LoadScreenPicture(caption, "Resources/Texture/gameOver.png");
    captionY = 720;
}

void GameOverEvent::Update() {
    dim.Update();
    if (!confirmed && dim.IsDone() && KeyInput::Instance().IsPressed(VK_RETURN)) {
        confirmed = true;
        // The rest of the darkening takes as long as the blackout.
        dim.target = 255;
        // A blackout from 0 to 255 at 5.1 takes 50 updates; from alpha 150 the dimming needs 105 /
        // 50 = 2.1 each.
        dim.speed = (255 - dim.alpha) / 50;
    }
    if (confirmed) {
        blackout.Update();
        if (blackout.IsDone()) sceneRequest = 1;
    }
    // From 720 to 400 takes 32 updates.
    if (captionY > 400) captionY -= 10;
}

void GameOverEvent::Draw() {
    dim.Draw();
    DrawPicture(caption, 0, captionY, 0xFFFFFFFFu);
    blackout.Draw();
}
