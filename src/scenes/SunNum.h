#pragma once
#include "scenes/UserInterfaceBase.h"

// The sun mark and the number of sun materials gathered, bottom right.
class SunNum : public UserInterfaceBase {
public:
    SunNum();
    // Swells while the grow limit is above the scale's length.
    void Update() override;
    void Draw() override;

    Velokit::CTexture mark;
    float growLimit;
};
