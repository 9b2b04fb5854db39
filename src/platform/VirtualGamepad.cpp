/*
 * Plugs in a game controller made of software through SDL, so that its input arrives as a real
 * one's would. Plug must succeed before Set has any effect, and the joystick pointer doubles as
 * the sign of being plugged in, which makes repeated calls of Plug or Unplug harmless.
 */
#include "platform/VirtualGamepad.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Messages.h"

bool VirtualGamepad::Plug() {
    if (joystick != nullptr) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ReportLine(TranslateFormat("No virtual gamepad: %s", {SDL_GetError()}));
        return false;
    }
    // A virtual game controller's buttons and axes are numbered as SDL_GameController's.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0 || (joystick = SDL_JoystickOpen(device)) == nullptr) {
        ReportLine(TranslateFormat("No virtual gamepad: %s", {SDL_GetError()}));
        // Gives back the initialisation made above, as SDL counts these for each subsystem.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return false;
    }
    return true;
}

void VirtualGamepad::Unplug() {
    if (joystick == nullptr) {
        return;
    }
    // Once SDL has been shut down the joystick is gone with it, so the pointer is only forgotten.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        // Device indices shift as others are plugged in or out, so the device is found again by
        // its instance id.
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) {
                SDL_JoystickDetachVirtual(device);
                break;
            }
        }
        SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    joystick = nullptr;
}

void VirtualGamepad::Set(const GamepadState& state) {
    if (joystick == nullptr) {
        return;
    }
    for (int b = 0; b < GamepadState::kButtons; ++b) {
        // The state's own index serves as SDL's button number, so both must keep the same order.
        SDL_JoystickSetVirtualButton(joystick, b, state.buttons[b] ? SDL_PRESSED : SDL_RELEASED);
    }
    for (int a = 0; a < GamepadState::kAxes; ++a) {
        SDL_JoystickSetVirtualAxis(joystick, a, state.axes[a]);
    }
}
