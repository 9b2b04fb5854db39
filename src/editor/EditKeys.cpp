/*
 * Turns this frame's key presses and holds into changed numbers, list indexes and answers about
 * the keyboard, reading KeyInput on each call and keeping no state.
 */
#include "editor/EditKeys.h"

#include <algorithm>

#include "app/KeyInput.h"

namespace EditKeys {

namespace {

bool IsMouseButton(int vk) {
    return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON;
}

}  // namespace

// With both keys pressed, down goes first: 5 stays 5, but 0 becomes 1.
void StepCount(std::int32_t& value, int down, int up) {
    const KeyInput& keys = KeyInput::Instance();
    if (keys.IsPressed(down)) value = std::max(value - 1, 0);
    if (keys.IsPressed(up)) value += 1;
}

bool EitherPressed(int first, int second) {
    const KeyInput& keys = KeyInput::Instance();
    return keys.IsPressed(first) || keys.IsPressed(second);
}

// For 3 entries, forward from 2 gives 0 with wrap and 2 without. An index of 5 becomes 2 and
// ignores the keys this frame.
int Step(int index, int count, int back, int forward, bool wrap) {
    const KeyInput& keys = KeyInput::Instance();
    int last = count - 1;
    if (index > last) return last;
    if (keys.IsPressed(back)) index = index > 0 ? index - 1 : (wrap ? last : 0);
    if (keys.IsPressed(forward)) index = index < last ? index + 1 : (wrap ? 0 : last);
    return index;
}

// The lowest code wins: Enter (13) before Escape (27).
int PressedKey() {
    const KeyInput& keys = KeyInput::Instance();
    for (int vk = 1; vk < 256; ++vk) {
        if (!IsMouseButton(vk) && keys.IsPressed(vk)) return vk;
    }
    return 0;
}

bool Holding() {
    const KeyInput& keys = KeyInput::Instance();
    bool held = false;
    for (int vk = 1; vk < 256; ++vk) {
        if (IsMouseButton(vk)) continue;
        // One new press outweighs every held key.
        if (keys.IsPressed(vk)) return false;
        held = held || keys.IsHeld(vk);
    }
    return held;
}

}  // namespace EditKeys
