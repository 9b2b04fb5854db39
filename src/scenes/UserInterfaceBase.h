#pragma once
#include "velokit/CTexture.h"

// A HUD widget: the HUD list updates and draws them in order.
class UserInterfaceBase {
public:
    virtual ~UserInterfaceBase() = default;
    virtual void Initialize() {}
    virtual void Update() {}
    virtual void Draw() = 0;
    virtual void Unused() {}

    Velokit::CTexture texture;
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
};
