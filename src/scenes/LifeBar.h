#pragma once
#include "scenes/UserInterfaceBase.h"

// The boy's life, bottom left: blue over red in proportion to what is left.
class LifeBar : public UserInterfaceBase {
public:
    LifeBar();
    void Draw() override;

    Velokit::CTexture blueBar;
    Velokit::CTexture redBar;
};
