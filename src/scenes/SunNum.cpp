/*
 * Draws the sun mark and, beside it, the gathered count read afresh from the game context every
 * frame. Digits are cut one by one from a strip of cells 60 pixels wide.
 */
#include "scenes/SunNum.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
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
    // The starting scale has a length of about 1.06, above the limit of 0.75, so it stays put.
    // From a scale of 0 it would grow to 0.6 each way.
    if (growLimit > std::sqrt(scaleX * scaleX + scaleY * scaleY)) {
        scaleX += 0.1f;
        scaleY += 0.1f;
    }
}

void SunNum::Draw() {
    DrawMark();
    DrawNumber(*GameContext::Instance().sunCount);
}

void SunNum::DrawMark() {
    D3DXVECTOR2 scale(scaleX + 0.5f, scaleY + 0.5f);
    GraphicsDevice::Instance().DrawSprite(&mark, D3DXVECTOR2(x - 55, y - 17), nullptr, &scale);
}

void SunNum::DrawNumber(int value) {
    char digits[12];
    // Negating as unsigned is defined even for the lowest int. The sign is dropped: -7 shows as 7.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    const char* end = std::to_chars(std::begin(digits), std::end(digits), magnitude).ptr;
    D3DXVECTOR2 scale(scaleX, scaleY);
    int i = 1;
    for (const char* digit = digits; digit != end; ++digit, ++i) {
        // The digit's cell of the strip.
        texture.rect.left = (*digit - '0') * 60;
        texture.rect.right = texture.rect.left + 60;
        // The step shrinks with the scale: at 0.75 the digits stand 45 pixels apart, the first at
        // 1095.
        GraphicsDevice::Instance().DrawSprite(&texture, D3DXVECTOR2(x + 60 * static_cast<float>(i) * scaleX, y),
                                              nullptr, &scale);
    }
}
