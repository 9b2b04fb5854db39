/*
 * Answers questions about keys and mouse from stored flag words, without asking the system again.
 * UpdateKeyboard and UpdateMouse refill the words, so the answers stay the same between two
 * samples; the wheel is not sampled but set from outside through SetWheelDelta.
 */
#pragma once
// Keyboard and mouse state, sampled once a frame, with press and release edges.
#include <cstdint>

#include "platform/Win32.h"

class KeyInput {
public:
    // Bits of one flag word: a fresh press reads 3 (Pressed and Held), a key kept down 2, a
    // release 4.
    static constexpr std::uint32_t Pressed = 1;
    static constexpr std::uint32_t Held = 2;
    static constexpr std::uint32_t Released = 4;

    static KeyInput& Instance();

    void UpdateKeyboard();
    void UpdateMouse(HWND window);

    // The mask keeps the index inside the 256 entries, so key 256 reads as key 0.
    bool IsPressed(int key) const { return keyFlags[key & 0xFF] & Pressed; }
    bool IsHeld(int key) const { return keyFlags[key & 0xFF] & Held; }
    bool IsReleased(int key) const { return keyFlags[key & 0xFF] & Released; }
    // Buttons are 0 left, 1 right and 2 middle; unlike keys the index is not masked and must be in
    // that range.
    bool IsButtonPressed(int button) const { return buttonFlags[button] & Pressed; }
    bool IsButtonHeld(int button) const { return buttonFlags[button] & Held; }
    bool IsButtonReleased(int button) const { return buttonFlags[button] & Released; }
    std::uint32_t KeyFlags(int key) const { return keyFlags[key & 0xFF]; }
    std::uint32_t ButtonFlags(int button) const { return buttonFlags[button]; }

    POINT MousePosition() const { return mousePosition; }
    POINT PreviousMousePosition() const { return previousMousePosition; }
    POINT MouseDelta() const { return mouseDelta; }
    POINT ButtonDownPosition(int button) const { return buttonDownPosition[button]; }
    int WheelDelta() const { return wheelDelta; }
    void SetWheelDelta(int delta) { wheelDelta = delta; }
    const BYTE* Keyboard() const { return keyboard; }

private:
    BYTE keyboard[256];
    std::uint32_t keyFlags[256];
    POINT mousePosition;
    POINT previousMousePosition;
    POINT buttonDownPosition[3];
    std::uint32_t buttonFlags[3];
    int wheelDelta;
    POINT mouseDelta;
};
