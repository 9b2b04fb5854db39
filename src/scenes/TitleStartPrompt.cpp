/*
 * Keeps one opacity and a visible flag, which either the endless pulse or the flickering exit
 * steps once a frame.
 */
#include "scenes/TitleStartPrompt.h"

#include "scenes/ScreenPicture.h"

void TitleStartPrompt::Load(const char* path) {
    LoadScreenPicture(texture, path);
    x = 640 - static_cast<float>(texture.info.Width) / 2;
    // Puts the picture's middle at 560: a height of 60 gives y = 530.
    y = 360 - static_cast<float>(texture.info.Height) / 2 + 200;
}

void TitleStartPrompt::Update() {
    if (started) {
        FlickerOut();
    } else {
        Pulse();
    }
}

void TitleStartPrompt::Pulse() {
    alpha += rising ? 5 : -5;
    if (alpha >= 255) {
        rising = false;
    } else if (alpha <= 0) {
        rising = true;
    }
}

void TitleStartPrompt::FlickerOut() {
    alpha -= 5;
    if (alpha < 0) alpha = 0;
    // Opacity falls by 5, so it is even every second frame: 250 toggles, 245 does not, 240 does.
    if (alpha % 2 == 0) visible = !visible;
}

void TitleStartPrompt::Start() {
    started = true;
    alpha = 255;
}

void TitleStartPrompt::Draw() const {
    DrawWithAlpha(alpha);
}

void TitleStartPrompt::DrawWithAlpha(int shownAlpha) const {
    if (visible) DrawPicture(texture, x, y, D3DCOLOR_ARGB(static_cast<unsigned>(shownAlpha), 255, 255, 255));
}
