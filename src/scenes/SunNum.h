#pragma once
#include "scenes/UserInterfaceBase.h"

// The sun mark and the number of sun materials gathered, bottom right.
class SunNum : public UserInterfaceBase {
public:
    SunNum();
    // Swells while the grow limit is above the scale's length.
    void Update() override;
    void Draw() override;
    void DrawMark();
    // The value's decimal digits, the first one cell to the right of x.
    void DrawNumber(int value);

    Velokit::CTexture mark;
    float growLimit;
};
