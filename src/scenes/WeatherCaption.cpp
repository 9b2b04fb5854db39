/*
 * Shows one quarter of a picture, picked by grade, and lets it drop and bounce to rest. Show picks
 * the grade and starts the fall; Fall, called once a frame, does the rest.
 */
#include "scenes/WeatherCaption.h"

#include <cmath>

#include "scenes/ScreenPicture.h"
#include "sound/SoundManager.h"

namespace {
constexpr float kRestY = 200;
}  // namespace

WeatherCaption::WeatherCaption() {
    LoadScreenPicture(texture, "Resources/Texture/weatherResult.png");
    x = 640 - static_cast<float>(texture.info.Width) / 2;
    y = -120;
    velocity = 0;
    shown = false;
    settled = false;
    drumPlayed = false;
    grade = 1;
}

void WeatherCaption::Show(float cloudsLeft) {
    // The bounds belong to the cloudier grade: exactly 0.75 is grade 1.
    if (cloudsLeft < 0.1f) {
        grade = 4;
    } else if (cloudsLeft < 0.2f) {
        grade = 3;
    } else if (cloudsLeft < 0.75f) {
        grade = 2;
    } else {
        grade = 1;
    }
    // Grade 1 is the top quarter of the picture, grade 4 the bottom one.
    LONG height = static_cast<LONG>(texture.info.Height);
    // Multiplying before dividing makes neighbouring quarters meet: with a height of 400, grade 3
    // spans 200 to 300.
    texture.rect.top = height * (grade - 1) / 4;
    texture.rect.bottom = height * grade / 4;
    shown = true;
    velocity = 10;
}

void WeatherCaption::Fall() {
    if (!shown || settled) return;
    velocity += 2;
    y += velocity;
    if (y <= kRestY) return;
    y = kRestY;
    // Each landing turns the speed round and halves it. The first comes in the 14th frame at 38
    // and rebounds at 19; later ones come at 19, 8.5, 3.75 and 0.125, and the last rebound is slow
    // enough to settle.
    velocity = -0.5f * velocity;
    if (std::fabs(velocity) < 0.1f) {
        velocity = 0;
        settled = true;
    }
    if (!drumPlayed) {
        drumPlayed = true;
        SoundManager::Instance().PlayEffect(SoundManager::ResultDrum);
    }
}

void WeatherCaption::Draw() const {
    if (shown) DrawPicture(texture, x, y, D3DCOLOR_ARGB(255, 255, 255, 255));
}
