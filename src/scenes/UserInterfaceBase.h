#pragma once
// A HUD widget: the HUD list updates and draws them in order.

class UserInterfaceBase {
public:
    virtual ~UserInterfaceBase() = default;
    virtual void Initialize() {}
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Unused() {}
};
