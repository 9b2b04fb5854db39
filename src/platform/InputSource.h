#pragma once
// Where keyboard and mouse state come from: the real devices, or a script that ignores them.
#include "platform/InputScript.h"
#include "platform/Win32.h"

class InputSource {
public:
    static InputSource& Instance();

    void UseScript(const InputScript& script);
    bool IsScripted() const { return scripted; }
    // Before frame N's messages are pumped: the script's wheel and close messages for N
    // are posted to the window.
    void BeginFrame(int frame, HWND window);
    // Keys and buttons (0x80 down) and the cursor in client coordinates of the window.
    void Read(InputFrame& out) const;

private:
    bool scripted = false;
    InputScript script;
    int frame = 0;
    HWND window = nullptr;
};
