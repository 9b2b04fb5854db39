#include "scenes/LifeBar.h"

#include "scenes/ScreenPicture.h"

LifeBar::LifeBar() {
    LoadScreenPicture(texture, "Resources/Texture/hitPointMeter.png");
    LoadScreenPicture(redBar, "Resources/Texture/lifeBarRed.png");
    LoadScreenPicture(blueBar, "Resources/Texture/lifeBarBlue.png");
    x = 5;
    y = 640;
}

void LifeBar::Draw() {}
