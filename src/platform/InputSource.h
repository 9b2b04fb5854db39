#pragma once
// Where keyboard, mouse and gamepad state come from: the real devices, or a script that
// ignores them (and may play a gamepad of its own).
#include "platform/InputScript.h"
#include "platform/VirtualGamepad.h"
#include "platform/Win32.h"

class InputSource {
public:
    static InputSource& Instance();

    void UseScript(const InputScript& script);
    bool IsScripted() const { return scripted; }
    const InputScript& Script() const { return script; }
    // Before frame N's messages are pumped: the script's wheel and close messages for N
    // are posted to the window.
    void BeginFrame(int frame, HWND window);
    // Once a frame, as the keyboard is taken: polls the gamepads and takes the window's
    // presses since the last frame.
    void Sample();
    // Keys and buttons (0x80 down) and the cursor in client coordinates of the window; the
    // keyboard's keys through the key map, then the gamepads' buttons and sticks as the keys
    // they stand for.
    void Read(InputFrame& out) const;
    // Key k reads as the key map[k] does (256 entries); null: every key as itself. A script's
    // keys are mapped only when it asks for it ("use bindings").
    void SetKeyMap(const BYTE* map);

private:
    bool ReadsPads() const;
    void ReadDevices(InputFrame& out) const;

    bool scripted = false;
    InputScript script;
    int frame = 0;
    HWND window = nullptr;
    VirtualGamepad scriptPad;
    // Keys and buttons pressed since the frame before (0x80), down this frame even if let go.
    BYTE presses[256] = {};
    BYTE keyMap[256] = {};
    bool mapped = false;
};
