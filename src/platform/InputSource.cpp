/*
 * Supplies one frame of keyboard, mouse and pad state, taken either from a script or from SDL's
 * view of the devices. BeginFrame sets the frame and window that the later calls work from, Sample
 * gathers what must be taken once a frame, and Read then assembles the keys from that stored
 * state. The order matters: a scripted Read answers for the frame last begun, and a live one
 * merges the presses last sampled.
 */
#include "platform/InputSource.h"

#include <SDL.h>

#include <cstring>

#include "platform/Gamepads.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

InputSource& InputSource::Instance() {
    static InputSource source;
    return source;
}

void InputSource::UseScript(const InputScript& newScript) {
    script = newScript;
    scripted = true;
}

void InputSource::BeginFrame(int newFrame, HWND newWindow) {
    frame = newFrame;
    window = newWindow;
    // Runs ahead of the window test below, so a scripted pad also plays when there is no window.
    if (scripted && script.UsesPad()) {
        bool plugged = script.PadPluggedAt(frame);
        if (plugged && !scriptPad.IsPlugged()) {
            scriptPad.Plug();
        } else if (!plugged && scriptPad.IsPlugged()) {
            scriptPad.Unplug();
        }
        GamepadState pad;
        script.PadAt(frame, pad);
        scriptPad.Set(pad);
    }
    if (!scripted || window == nullptr) {
        return;
    }
    for (int delta : script.WheelAt(frame)) {
        // The wheel delta travels in the high word. Going through WORD stops a negative delta from
        // filling the bits above it: -120 becomes 0xFF88, then 0xFF880000.
        WPARAM w = static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16;
        window->Post(MSG{window, WM_MOUSEWHEEL, w, 0});
    }
    if (script.CloseAt(frame)) {
        window->Post(MSG{window, WM_CLOSE, 0, 0});
    }
    if (script.FocusLostAt(frame)) {
        window->Post(MSG{window, WM_KILLFOCUS, 0, 0});
    }
    int width = 0;
    int height = 0;
    if (script.ResizeAt(frame, width, height)) {
        window->SetSize(width, height);
    }
}

// Pads need no display. A run without a window and without a scripted pad reads none,
// so that logic tests never see a pad on the desk.
bool InputSource::ReadsPads() const {
    return scripted ? script.UsesPad() : window != nullptr && !window->IsHeadless();
}

void InputSource::Sample() {
    if (ReadsPads()) {
        Gamepads::Instance().Sample(scripted);
    }
    std::memset(presses, 0, sizeof presses);
    if (!scripted && window != nullptr) window->TakePresses(presses);
}

void InputSource::SetKeyMap(const BYTE* map) {
    mapped = map != nullptr;
    if (mapped) std::memcpy(keyMap, map, sizeof keyMap);
}

void InputSource::Read(InputFrame& out) const {
    ReadDevices(out);
    if (mapped && (!scripted || script.AsksForBindings())) {
        // Mapping reads from a copy, since two keys may trade places: in place, the second would
        // read the first's new value.
        BYTE keys[256];
        std::memcpy(keys, out.keys, sizeof keys);
        for (int k = 0; k < 256; ++k) out.keys[k] = keys[keyMap[k]];
    }
    if (ReadsPads()) {
        // Added after the mapping, so the key map never moves a pad's keys.
        Gamepads::Instance().AddKeys(out.keys);
    }
}

void InputSource::ReadDevices(InputFrame& out) const {
    if (scripted) {
        script.StateAt(frame, out);
        return;
    }
    std::memset(out.keys, 0, sizeof out.keys);
    out.mouseX = 0;
    out.mouseY = 0;
    if (window == nullptr || window->IsHeadless()) {
        return;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        int vk = VirtualKeyFromScancode(scancode);
        if (vk != 0 && state[scancode]) {
            out.keys[vk] = 0x80;
        }
    }
    // A key tapped and let go between two frames is up in SDL's state by now; its recorded press
    // still shows it down once.
    for (int vk = 0; vk < 256; ++vk) out.keys[vk] |= presses[vk];
    // As Windows does: either Ctrl key holds VK_CONTROL as well as its own code.
    if (state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL]) out.keys[VK_CONTROL] = 0x80;
    // Follows the merge of presses, so that a quick Alt+Enter is cleared too.
    if (state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT]) {
        out.keys[VK_RETURN] = 0;  // Alt+Enter switches full screen; it does not start or confirm
    }
    int x = 0;
    int y = 0;
    Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    POINT origin = window->ClientOrigin();
    POINT client = window->ToClient(POINT{x - origin.x, y - origin.y});
    out.mouseX = client.x;
    out.mouseY = client.y;
    if (buttons & SDL_BUTTON_LMASK) out.keys[VK_LBUTTON] = 0x80;
    if (buttons & SDL_BUTTON_RMASK) out.keys[VK_RBUTTON] = 0x80;
    if (buttons & SDL_BUTTON_MMASK) out.keys[VK_MBUTTON] = 0x80;
}
