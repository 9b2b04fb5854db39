#pragma once
// Every gamepad SDL knows a layout for, opened as it is plugged in and closed as it goes.
#include "platform/GamepadKeys.h"

struct _SDL_GameController;

class Gamepads {
public:
    // Read for layouts of pads beyond SDL's own, from the data folder and the player's folder.
    static constexpr const char* kMappingFile = "gamecontrollerdb.txt";

    static Gamepads& Instance();

    // Once a frame: notices pads plugged in or pulled out and reads the rest. A scripted
    // run reads only the pad its script plugs in, never one on the desk.
    void Sample(bool onlyVirtual);
    // Adds the keys the open pads hold; a pad pulled out holds none, so its keys come up.
    void AddKeys(BYTE* keys256) const;
    int Count() const { return count; }

private:
    static constexpr int kMaxPads = 8;

    bool Start(bool onlyVirtual);
    void AddMappings();
    void CloseDetached();
    void OpenNew(bool onlyVirtual);

    bool started = false;
    bool failed = false;
    _SDL_GameController* pads[kMaxPads] = {};
    GamepadState states[kMaxPads] = {};
    int count = 0;
};
