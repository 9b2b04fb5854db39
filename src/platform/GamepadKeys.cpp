#include "platform/GamepadKeys.h"

#include <SDL_gamecontroller.h>

namespace {

struct ButtonKey {
    int button;
    int vk;
};

// A, B and Start also hold keys of their own, which only a pad presses: the menus take them
// for confirm, back and pause, apart from the keys the play reads.
constexpr ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, VK_SPACE},
    {SDL_CONTROLLER_BUTTON_X, 'Z'},
    {SDL_CONTROLLER_BUTTON_B, 'X'},
    {SDL_CONTROLLER_BUTTON_START, VK_RETURN},
    {SDL_CONTROLLER_BUTTON_A, VK_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, VK_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_START, VK_GAMEPAD_MENU},
    {SDL_CONTROLLER_BUTTON_BACK, VK_ESCAPE},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'Q'},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'E'},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
};

struct StickKeys {
    int axisX, axisY;
    int left, right, up, down;
};

constexpr StickKeys kStickKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN},
    {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, 'A', 'D', 'W', 'S'},
};

}  // namespace

void AddGamepadKeys(const GamepadState& pad, BYTE* keys) {
    for (const ButtonKey& entry : kButtonKeys) {
        if (pad.buttons[entry.button]) {
            keys[entry.vk] = 0x80;
        }
    }
    for (const StickKeys& stick : kStickKeys) {
        int x = pad.axes[stick.axisX];
        int y = pad.axes[stick.axisY];
        // Each direction counts once the stick leans that way past the dead zone, so
        // a diagonal holds two keys, as two arrows would.
        if (x < -kStickDeadZone) keys[stick.left] = 0x80;
        if (x > kStickDeadZone) keys[stick.right] = 0x80;
        if (y < -kStickDeadZone) keys[stick.up] = 0x80;
        if (y > kStickDeadZone) keys[stick.down] = 0x80;
    }
}
