#include "scenes/ScreenPicture.h"

#include <cstdio>

bool LoadScreenPicture(Velokit::CTexture& picture, const char* path) {
    if (picture.LoadFromFile(path, true)) return true;
    std::fprintf(stderr, "Cannot load the picture %s; it is left out.\n", path);
    return false;
}
