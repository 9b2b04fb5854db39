#pragma once
#include "velokit/CTexture.h"

// Loads a picture of the screens at its own size. A missing or broken file is reported once
// and leaves the record empty, which draws nothing.
bool LoadScreenPicture(Velokit::CTexture& picture, const char* path);
