#include "scenes/SunNum.h"

#include <cmath>

#include "scenes/ScreenPicture.h"

SunNum::SunNum() : growLimit(0.75f) {
    LoadScreenPicture(texture, "Resources/Texture/newNumber.png");
    LoadScreenPicture(mark, "Resources/Texture/sunMark.png");
    x = 1050;
    y = 640;
    scaleX = 0.75f;
    scaleY = 0.75f;
}

void SunNum::Update() {
    if (growLimit > std::sqrt(scaleX * scaleX + scaleY * scaleY)) {
        scaleX += 0.1f;
        scaleY += 0.1f;
    }
}

void SunNum::Draw() {}
