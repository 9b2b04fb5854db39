#include "scenes/LifeBar.h"

LifeBar::LifeBar() {
    x = 5;
    y = 640;
}

void LifeBar::Draw() {}
