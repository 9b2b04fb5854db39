/*
 * Samples the keys and three mouse buttons and turns each up or down state into edges through
 * Step, which compares it with the Held bit left by the previous sample. A second update in the
 * same frame would clear the edges of the first.
 */
#include "app/KeyInput.h"

#include <new>

#include "app/ZeroFilled.h"

KeyInput& KeyInput::Instance() {
    static KeyInput& input = *CreateZeroFilled<KeyInput>();
    return input;
}

// One step of the flag word from the sampled up or down state.
static std::uint32_t Step(std::uint32_t flags, bool down) {
    // Edges last one sample: a key down for two samples gives Pressed with Held, then Held alone,
    // then Released on the first sample up.
    flags &= ~(KeyInput::Pressed | KeyInput::Released);
    if (down) {
        if (!(flags & KeyInput::Held)) {
            flags |= KeyInput::Pressed | KeyInput::Held;
        }
    } else if (flags & KeyInput::Held) {
        flags = (flags & ~KeyInput::Held) | KeyInput::Released;
    }
    return flags;
}

void KeyInput::UpdateKeyboard() {
    GetKeyboardState(keyboard);
    for (int k = 0; k < 256; ++k) {
        keyFlags[k] = Step(keyFlags[k], (keyboard[k] & 0x80) != 0);
    }
}

void KeyInput::UpdateMouse(HWND window) {
    previousMousePosition = mousePosition;
    POINT cursor = mousePosition;
    // When the cursor cannot be read the old position stays and the delta is zero.
    if (GetCursorPos(&cursor) && ScreenToClient(window, &cursor)) {
        mousePosition = cursor;
    }
    mouseDelta = POINT{mousePosition.x - previousMousePosition.x, mousePosition.y - previousMousePosition.y};
    const int buttons[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    for (int i = 0; i < 3; ++i) {
        bool down = (GetAsyncKeyState(buttons[i]) & 0x8000) != 0;
        // Taken before Step sets Held, so the position is stored only on the sample where the
        // button goes down.
        bool wasHeld = (buttonFlags[i] & Held) != 0;
        buttonFlags[i] = Step(buttonFlags[i], down);
        if (down && !wasHeld) {
            buttonDownPosition[i] = mousePosition;
        }
    }
}
