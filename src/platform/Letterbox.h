#pragma once
// Where the game's fixed-size picture sits in a window of any size: as large as fits with
// its shape kept, centred, black bars around the rest. Presentation and the mouse both
// go through this one rule.
#include "platform/Win32.h"

struct Letterbox {
    // The picture's place in the outer area, top-left origin, in the outer area's units.
    int x;
    int y;
    int width;
    int height;

    static Letterbox Fit(int pictureWidth, int pictureHeight, int outerWidth, int outerHeight);
    // A point of the outer area in picture coordinates; over a bar it lies outside the
    // picture (negative, or past its size), never clamped.
    POINT ToPicture(POINT outer, int pictureWidth, int pictureHeight) const;
};
