#pragma once
#include "platform/D3DTypes.h"
#include "velokit/CTexture.h"

// Loads a picture of the screens at its own size. A missing or broken file is reported once
// and leaves the record empty, which draws nothing.
bool LoadScreenPicture(Velokit::CTexture& picture, const char* path);
// Inside the open sprite batch: the whole picture at its own size with its top-left corner at
// (x, y), stretched sideways by scaleX, tinted by colour.
void DrawPicture(const Velokit::CTexture& picture, float x, float y, D3DCOLOR color, float scaleX = 1);
