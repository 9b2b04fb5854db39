/*
 * Scales a picture to fit an outer area and maps points of that area back into the picture.
 */
#include "platform/Letterbox.h"

#include <cmath>
#include <cstdint>

Letterbox Letterbox::Fit(int pictureWidth, int pictureHeight, int outerWidth, int outerHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || outerWidth <= 0 || outerHeight <= 0) {
        return Letterbox{0, 0, pictureWidth, pictureHeight};
    }
    std::int64_t pw = pictureWidth, ph = pictureHeight, ow = outerWidth, oh = outerHeight;
    int width = outerWidth;
    int height = outerHeight;
    // Cross-multiplied to compare shapes without fractions: 800x600 in 1920x1080 gives 1152000 >
    // 864000, so the width becomes 1440 with bars of 240.
    if (ow * ph < oh * pw) {
        height = static_cast<int>((ow * ph * 2 + pw) / (pw * 2));  // rounded; bars above and below
    } else if (ow * ph > oh * pw) {
        width = static_cast<int>((oh * pw * 2 + ph) / (ph * 2));  // bars left and right
    }
    return Letterbox{(outerWidth - width) / 2, (outerHeight - height) / 2, width, height};
}

POINT Letterbox::ToPicture(POINT outer, int pictureWidth, int pictureHeight) const {
    // Pixel centres map to the picture pixel they fall in.
    double u = (outer.x - x + 0.5) * pictureWidth / width;
    double v = (outer.y - y + 0.5) * pictureHeight / height;
    // Floor, not truncation: a point just left of the picture gives -1, where a plain cast would
    // give 0.
    return POINT{static_cast<LONG>(std::floor(u)), static_cast<LONG>(std::floor(v))};
}
