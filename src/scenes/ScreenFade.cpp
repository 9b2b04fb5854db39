/*
 * Steps an opacity toward a target and draws a tinted picture with it. Start must come before
 * Update, as it also fixes the direction that Update and IsDone go by.
 */
#include "scenes/ScreenFade.h"

#include "scenes/ScreenPicture.h"

void ScreenFade::Start(float from, float to, float stepPerFrame) {
    alpha = from;
    target = to;
    speed = stepPerFrame;
    // Equal values count as fading in, which IsDone reports as finished at once.
    fadingOut = to < from;
}

void ScreenFade::SetTint(float r, float g, float b) {
    red = r;
    green = g;
    blue = b;
}

void ScreenFade::LoadImage() {
    LoadScreenPicture(image, "Resources/Texture/fadeImage.png");
}

void ScreenFade::Update() {
    if (!fadingOut && alpha < target) {
        alpha += speed;
        // The last step may overshoot; clamping makes the fade end exactly on its target.
        if (alpha >= target) alpha = target;
    } else if (fadingOut && alpha > target) {
        alpha -= speed;
        if (alpha <= target) alpha = target;
    }
}

bool ScreenFade::IsDone() const {
    return fadingOut ? alpha <= target : alpha >= target;
}

void ScreenFade::Draw() const {
    // A clear fade covers the whole screen for nothing.
    if (alpha < 1) return;
    DrawPicture(image, 0, 0,
                D3DCOLOR_ARGB(static_cast<unsigned>(alpha), static_cast<unsigned>(red), static_cast<unsigned>(green),
                              static_cast<unsigned>(blue)));
}
