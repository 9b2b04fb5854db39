#pragma once
// How a gamepad plays: its buttons and sticks read as the keys the game already knows.
#include "platform/Win32.h"

// Button and axis numbers are SDL_GameController's, the axes from -32768 to 32767 (y down).
struct GamepadState {
    static constexpr int kButtons = 15;
    static constexpr int kAxes = 6;
    bool buttons[kButtons];
    short axes[kAxes];
};

// A stick closer to its centre than this reads as let go, so a worn pad does not walk.
constexpr int kStickDeadZone = 12000;

// Marks the keys the pad holds down (0x80) in a 256-entry keyboard snapshot.
void AddGamepadKeys(const GamepadState& pad, BYTE* keys256);
