#pragma once
// A gamepad made inside the process through SDL's virtual joystick, played by a script:
// the game reads it through the same controller layer as a pad on the desk.
#include "platform/GamepadKeys.h"

struct _SDL_Joystick;

class VirtualGamepad {
public:
    ~VirtualGamepad() { Unplug(); }

    bool Plug();
    void Unplug();
    bool IsPlugged() const { return joystick != nullptr; }
    // Holds the given buttons and sticks from now on.
    void Set(const GamepadState& state);

private:
    _SDL_Joystick* joystick = nullptr;
};
