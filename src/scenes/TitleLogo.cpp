/*
 * Places three pictures and, once Leave is called each frame, moves them apart while one shared
 * opacity falls.
 */
#include "scenes/TitleLogo.h"

#include "scenes/ScreenPicture.h"

void TitleLogo::Load() {
    LoadScreenPicture(line1, "Resources/Texture/titleName1.png");
    LoadScreenPicture(line2, "Resources/Texture/titleName2.png");
    LoadScreenPicture(version, "Resources/Texture/version.png");
    x1 = 640 - static_cast<float>(line1.info.Width) / 2;
    y1 = 25;
    x2 = 640 - static_cast<float>(line2.info.Width) / 2;
    y2 = 250;
    x3 = 840;
    y3 = 625;
    alpha = 255;
}

void TitleLogo::Leave() {
    alpha -= 4;
    // The 64th step from 255 gives -1, which would wrap to full opacity in the colour's byte.
    if (alpha < 0) alpha = 0;
    x1 -= 1;
    x2 += 1;
    y3 += 1;
}

void TitleLogo::Draw() const {
    D3DCOLOR color = D3DCOLOR_ARGB(static_cast<unsigned>(alpha), 255, 255, 255);
    DrawPicture(line1, x1, y1, color);
    DrawPicture(line2, x2, y2, color);
    DrawPicture(version, x3, y3, color);
}
