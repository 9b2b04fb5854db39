#pragma once
// Names of the keys and buttons that scripts and recordings use, by virtual-key code.
#include <string>
#include <string_view>

// -1 when the name is none of Return, Escape, Space, Left, Up, Right, Down, A to Z, 0 to 9,
// F1 to F12, Control (either Ctrl key), LButton, RButton, MButton and the other keys' names
// (Numpad0, LShift, Comma, PadA...).
int VirtualKeyFromName(std::string_view name);
// Empty for a code without a name.
std::string_view VirtualKeyName(int vk);
// The virtual-key code for an SDL scancode, or 0.
int VirtualKeyFromScancode(int scancode);
// What to call the key on screen: its label in the keyboard's layout where the display knows
// it, else its name.
std::string VirtualKeyLabel(int vk);
