/*
 * Maps virtual-key codes to and from script names, turns SDL scancodes into codes, and finds an
 * on-screen label for a code. Both name directions share one 256-slot table indexed by code and
 * built on first use, so a code's name leads back to the same code. Scancodes take a separate path
 * of computed runs and a small table. The label lookup joins the two: it searches for a scancode
 * that yields the code, asks SDL what that key is called, and otherwise uses the table's name.
 */
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <array>
#include <string>

#include "platform/Win32.h"

namespace {

struct NamedKey {
    std::string_view name;
    int vk;
};

// Each vk indexes the name table directly, so it must lie in 0 to 255, and a repeated code would
// keep just its last name. Letters, digits, numpad digits and F keys are filled in by NameTable.
constexpr NamedKey kNamedKeys[] = {
    {"Return", VK_RETURN},      {"Escape", VK_ESCAPE},       {"Space", VK_SPACE},       {"Left", VK_LEFT},
    {"Up", VK_UP},              {"Right", VK_RIGHT},         {"Down", VK_DOWN},         {"LButton", VK_LBUTTON},
    {"RButton", VK_RBUTTON},    {"MButton", VK_MBUTTON},     {"Backspace", 0x08},       {"Tab", 0x09},
    {"Pause", VK_PAUSE},        {"PageUp", 0x21},            {"PageDown", 0x22},        {"End", 0x23},
    {"Home", 0x24},             {"Insert", 0x2D},            {"Delete", 0x2E},          {"Multiply", 0x6A},
    {"Add", 0x6B},              {"Subtract", 0x6D},          {"Decimal", 0x6E},         {"Divide", 0x6F},
    {"LShift", 0xA0},           {"RShift", 0xA1},            {"LCtrl", 0xA2},           {"RCtrl", 0xA3},
    {"LAlt", 0xA4},             {"RAlt", 0xA5},              {"Semicolon", 0xBA},       {"Equals", 0xBB},
    {"Comma", 0xBC},            {"Minus", 0xBD},             {"Period", 0xBE},          {"Slash", 0xBF},
    {"Backquote", 0xC0},        {"LeftBracket", 0xDB},       {"Backslash", 0xDC},       {"RightBracket", 0xDD},
    {"Quote", 0xDE},            {"PadA", VK_GAMEPAD_A},      {"PadB", VK_GAMEPAD_B},    {"PadMenu", VK_GAMEPAD_MENU},
    {"Control", VK_CONTROL},
};

struct ScancodeKey {
    int scancode;
    int vk;
};

// Scancodes outside the runs that VirtualKeyFromScancode computes. The two 0 keys are listed
// because SDL places 0 after 9, so counting up from 1 would miss them. Return and keypad Enter
// share one code.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_0, '0'},           {SDL_SCANCODE_RETURN, VK_RETURN},  {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE}, {SDL_SCANCODE_SPACE, VK_SPACE},   {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},         {SDL_SCANCODE_RIGHT, VK_RIGHT},   {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_BACKSPACE, 0x08},   {SDL_SCANCODE_TAB, 0x09},         {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_PAGEUP, 0x21},      {SDL_SCANCODE_PAGEDOWN, 0x22},    {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},        {SDL_SCANCODE_INSERT, 0x2D},      {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_KP_0, 0x60},        {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_MINUS, 0x6D},    {SDL_SCANCODE_KP_PERIOD, 0x6E},   {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_LSHIFT, 0xA0},      {SDL_SCANCODE_RSHIFT, 0xA1},      {SDL_SCANCODE_LCTRL, 0xA2},
    {SDL_SCANCODE_RCTRL, 0xA3},       {SDL_SCANCODE_LALT, 0xA4},        {SDL_SCANCODE_RALT, 0xA5},
    {SDL_SCANCODE_SEMICOLON, 0xBA},   {SDL_SCANCODE_EQUALS, 0xBB},      {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},       {SDL_SCANCODE_PERIOD, 0xBE},      {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},       {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},
};

const std::array<std::string, 256>& NameTable() {
    // Built once, then constant; the views VirtualKeyName hands out point into these strings, so
    // the table must stay static.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> names;
        for (const auto& key : kNamedKeys) {
            names[key.vk] = std::string(key.name);
        }
        for (char c = 'A'; c <= 'Z'; ++c) {
            names[static_cast<unsigned char>(c)] = std::string(1, c);
        }
        for (char c = '0'; c <= '9'; ++c) {
            names[static_cast<unsigned char>(c)] = std::string(1, c);
            // For '7' the two lines fill 0x37 with "7" and 0x67 with "Numpad7".
            names[0x60 + (c - '0')] = "Numpad" + std::string(1, c);
        }
        for (int f = 0; f < 12; ++f) {
            names[VK_F1 + f] = "F" + std::to_string(f + 1);
        }
        return names;
    }();
    return table;
}

}  // namespace

int VirtualKeyFromName(std::string_view name) {
    const auto& names = NameTable();
    for (int vk = 0; vk < 256; ++vk) {
        // The match is exact, case included. Skipping unnamed slots makes an empty name give -1
        // instead of the first code without a name.
        if (!names[vk].empty() && names[vk] == name) {
            return vk;
        }
    }
    return -1;
}

std::string_view VirtualKeyName(int vk) {
    if (vk < 0 || vk > 255) {
        return {};
    }
    return NameTable()[vk];
}

int VirtualKeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // Keypad 3 is two past keypad 1, so it gives 0x63, the slot NameTable calls "Numpad3".
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return 0x61 + (scancode - SDL_SCANCODE_KP_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    }
    for (const ScancodeKey& key : kScancodeKeys) {
        if (key.scancode == scancode) return key.vk;
    }
    return 0;
}

// Return keeps its table name, and so do codes that no scancode yields, such as mouse buttons, pad
// buttons and VK_CONTROL. Just the first matching scancode is asked; if SDL has no label for it,
// the table's name is used. A code with neither gives an empty string.
std::string VirtualKeyLabel(int vk) {
    // The label the key bears in the keyboard's own layout (an AZERTY key at Q's place says A).
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && vk != VK_RETURN) {
        for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
            if (VirtualKeyFromScancode(scancode) != vk) continue;
            const char* label = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
            if (label != nullptr && *label != '\0') return label;
            break;
        }
    }
    return std::string(VirtualKeyName(vk));
}
