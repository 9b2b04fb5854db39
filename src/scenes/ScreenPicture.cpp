/*
 * Loads, places and draws the pictures and texts of the screens through the one shared sprite. The
 * sprite keeps its last transform, so each drawing function sets its own before it draws and none
 * relies on what an earlier one left. A missing texture or font draws nothing.
 */
#include "scenes/ScreenPicture.h"

#include <algorithm>
#include <cstdio>

#include "app/GraphicsDevice.h"
#include "platform/Messages.h"

bool LoadScreenPicture(Velokit::CTexture& picture, const char* path) {
    if (picture.LoadFromFile(path, true)) return true;
    ReportLine(TranslateFormat("Cannot load the picture %s; it is left out.", {path}));
    return false;
}

void DrawFilled(const Velokit::CTexture& white, int x, int y, int width, int height, D3DCOLOR color) {
    if (white.texture == nullptr || width <= 0 || height <= 0) return;
    D3DXMATRIX placed;
    D3DXMatrixTranslation(&placed, static_cast<float>(x), static_cast<float>(y), 0);
    // The part is drawn unscaled, so a size beyond the white picture is cut to it: 300 wide from a
    // picture 200 wide fills 200.
    RECT part{0, 0, std::min<LONG>(width, white.rect.right), std::min<LONG>(height, white.rect.bottom)};
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    sprite->SetTransform(&placed);
    sprite->Draw(white.texture, &part, nullptr, nullptr, color);
}

void MeasureText(ID3DXFont* font, const char* text, int& width, int& height) {
    RECT extent{0, 0, 0, 0};
    // DT_CALCRECT only grows the rectangle to fit the text and draws nothing. Without a font the
    // extent stays 0 by 0.
    if (font != nullptr) font->DrawTextA(nullptr, text, -1, &extent, DT_CALCRECT, 0);
    width = extent.right - extent.left;
    height = extent.bottom - extent.top;
}

int DrawShadowedText(ID3DXFont* font, const char* text, int x, int y, D3DCOLOR color, bool alignRight) {
    if (font == nullptr) return 0;
    int width = 0;
    int height = 0;
    MeasureText(font, text, width, height);
    // With alignRight, x = 600 and a width of 80 put the left edge at 520.
    int left = alignRight ? x - width : x;
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sprite->SetTransform(&identity);
    // The shadow is three quarters as opaque as the text.
    D3DCOLOR shadow = D3DCOLOR_ARGB((color >> 24) * 3 / 4, 0, 0, 0);
    // The rectangles have no size and serve as a corner only; DT_NOCLIP lets the text run past
    // them.
    RECT under{left + 2, y + 2, left + 2, y + 2};
    font->DrawTextA(sprite, text, -1, &under, DT_LEFT | DT_NOCLIP, shadow);
    RECT place{left, y, left, y};
    font->DrawTextA(sprite, text, -1, &place, DT_LEFT | DT_NOCLIP, color);
    return width;
}

void DrawPicture(const Velokit::CTexture& picture, float x, float y, D3DCOLOR color, float scaleX) {
    if (picture.texture == nullptr) return;
    D3DXMATRIX placed;
    D3DXMatrixScaling(&placed, scaleX, 1, 1);
    // Written in after the scaling, so scaleX stretches the picture but not its position.
    placed._41 = x;
    placed._42 = y;
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    sprite->SetTransform(&placed);
    sprite->Draw(picture.texture, &picture.rect, nullptr, nullptr, color);
}
