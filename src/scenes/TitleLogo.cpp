#include "scenes/TitleLogo.h"

void TitleLogo::Leave() {
    alpha -= 4;
    if (alpha < 0) alpha = 0;
    x1 -= 1;
    x2 += 1;
    y3 += 1;
}
