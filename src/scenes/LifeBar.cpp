/*
 * Draws the life meter from three pictures: the full red bar, the blue bar sized to the remaining
 * life, and the meter picture last, over both.
 */
#include "scenes/LifeBar.h"

#include <algorithm>

#include "app/GameContext.h"
#include "scenes/ScreenPicture.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

LifeBar::LifeBar() {
    LoadScreenPicture(texture, "Resources/Texture/hitPointMeter.png");
    LoadScreenPicture(redBar, "Resources/Texture/lifeBarRed.png");
    LoadScreenPicture(blueBar, "Resources/Texture/lifeBarBlue.png");
    x = 5;
    y = 640;
}

void LifeBar::Draw() {
    const ObjectBase* player = GameContext::Instance().FindObject(ObjectId::Player);
    if (player == nullptr) return;
    // Life below 0 or above 100 would mirror or overrun the bar.
    float ratio = std::clamp(static_cast<float>(player->life) / 100, 0.0f, 1.0f);
    DrawPicture(redBar, x + 23, y + 14, 0xFFFFFFFFu);
    // Life 40 gives a ratio of 0.4, so red stays visible on the other 60 percent.
    DrawPicture(blueBar, x + 23, y + 14, 0xFFFFFFFFu, ratio);
    DrawPicture(texture, x, y, 0xFFFFFFFFu);
}
