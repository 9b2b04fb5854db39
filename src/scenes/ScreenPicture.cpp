#include "scenes/ScreenPicture.h"

#include <cstdio>

#include "app/GraphicsDevice.h"

bool LoadScreenPicture(Velokit::CTexture& picture, const char* path) {
    if (picture.LoadFromFile(path, true)) return true;
    std::fprintf(stderr, "Cannot load the picture %s; it is left out.\n", path);
    return false;
}

void DrawPicture(const Velokit::CTexture& picture, float x, float y, D3DCOLOR color, float scaleX) {
    if (picture.texture == nullptr) return;
    D3DXMATRIX placed;
    D3DXMatrixScaling(&placed, scaleX, 1, 1);
    placed._41 = x;
    placed._42 = y;
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    sprite->SetTransform(&placed);
    sprite->Draw(picture.texture, &picture.rect, nullptr, nullptr, color);
}
