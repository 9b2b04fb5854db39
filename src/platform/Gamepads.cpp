#include "platform/Gamepads.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FilePath.h"
#include "platform/Messages.h"
#include "platform/UserFolders.h"

Gamepads& Gamepads::Instance() {
    static Gamepads gamepads;
    return gamepads;
}

bool Gamepads::Start(bool onlyVirtual) {
    if (started && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // The display was shut down under us (SDL_Quit): the old handles are gone.
        started = false;
        count = 0;
    }
    if (started || failed) {
        return started;
    }
    // A script's pad is pressed with nobody at the window, focused or not.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, onlyVirtual ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ReportLine(TranslateFormat("Gamepads are not available: %s", {SDL_GetError()}));
        failed = true;
        return false;
    }
    started = true;
    AddMappings();
    return true;
}

// Layouts for pads SDL does not know, in the file other SDL games read: the data folder's, then
// the player's own, whose lines win.
void Gamepads::AddMappings() {
    std::vector<std::string> files = {kMappingFile};
    std::string user = UserDataFolder();
    if (!user.empty()) files.push_back(user + "/" + kMappingFile);
    for (const std::string& file : files) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(PathFromUtf8(file), missing)) continue;
        if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
            ReportLine(TranslateFormat("The gamepad layouts in %s cannot be read: %s", {file, SDL_GetError()}));
        }
    }
}

void Gamepads::CloseDetached() {
    for (int i = 0; i < count;) {
        if (SDL_GameControllerGetAttached(pads[i])) {
            ++i;
            continue;
        }
        SDL_GameControllerClose(pads[i]);
        pads[i] = pads[count - 1];
        states[i] = states[count - 1];
        --count;
    }
}

void Gamepads::OpenNew(bool onlyVirtual) {
    int joysticks = SDL_NumJoysticks();
    for (int device = 0; device < joysticks && count < kMaxPads; ++device) {
        if (!SDL_IsGameController(device) || (onlyVirtual && !SDL_JoystickIsVirtual(device))) {
            continue;
        }
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        bool open = false;
        for (int i = 0; i < count && !open; ++i) {
            open = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id;
        }
        if (open) {
            continue;
        }
        if (SDL_GameController* pad = SDL_GameControllerOpen(device)) {
            pads[count] = pad;
            states[count] = GamepadState{};
            ++count;
        }
    }
}

void Gamepads::Sample(bool onlyVirtual) {
    if (!Start(onlyVirtual)) {
        return;
    }
    SDL_GameControllerUpdate();
    CloseDetached();
    OpenNew(onlyVirtual);
    for (int i = 0; i < count; ++i) {
        for (int b = 0; b < GamepadState::kButtons; ++b) {
            states[i].buttons[b] =
                SDL_GameControllerGetButton(pads[i], static_cast<SDL_GameControllerButton>(b)) != 0;
        }
        for (int a = 0; a < GamepadState::kAxes; ++a) {
            states[i].axes[a] = SDL_GameControllerGetAxis(pads[i], static_cast<SDL_GameControllerAxis>(a));
        }
    }
    // The pads are read as state; their events would only pile up in the queue.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

void Gamepads::AddKeys(BYTE* keys) const {
    for (int i = 0; i < count; ++i) {
        AddGamepadKeys(states[i], keys);
    }
}
