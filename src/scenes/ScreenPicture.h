#pragma once
#include "platform/D3DTypes.h"
#include "platform/D3DXFont.h"
#include "velokit/CTexture.h"

// Loads a picture of the screens at its own size. A missing or broken file is reported once
// and leaves the record empty, which draws nothing.
bool LoadScreenPicture(Velokit::CTexture& picture, const char* path);
// Inside the open sprite batch: the whole picture at its own size with its top-left corner at
// (x, y), stretched sideways by scaleX, tinted by colour.
void DrawPicture(const Velokit::CTexture& picture, float x, float y, D3DCOLOR color, float scaleX = 1);
// Inside the open sprite batch: a rectangle filled with colour, cut from a plain white picture
// (the fade picture) at least as large.
void DrawFilled(const Velokit::CTexture& white, int x, int y, int width, int height, D3DCOLOR color);
// Inside the open sprite batch: text with a soft shadow under it, its top-left corner at (x, y),
// or its top-right corner there with alignRight. Returns the width the text takes.
int DrawShadowedText(ID3DXFont* font, const char* text, int x, int y, D3DCOLOR color, bool alignRight = false);
// The width and height of text in font.
void MeasureText(ID3DXFont* font, const char* text, int& width, int& height);
