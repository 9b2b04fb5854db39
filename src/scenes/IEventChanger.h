#pragma once

// Replaces the current event; the old one is gone when this returns.
class IEventChanger {
public:
    virtual void ChangeEvent(int event) = 0;

protected:
    ~IEventChanger() = default;
};
