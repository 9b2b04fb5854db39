#include "platform/VirtualKeys.h"

#include <SDL_scancode.h>

#include <array>
#include <string>

#include "platform/Win32.h"

namespace {

struct NamedKey {
    std::string_view name;
    int vk;
};

constexpr NamedKey kSpecialKeys[] = {
    {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Space", VK_SPACE}, {"Left", VK_LEFT},
    {"Up", VK_UP},         {"Right", VK_RIGHT},   {"Down", VK_DOWN},   {"LButton", VK_LBUTTON},
    {"RButton", VK_RBUTTON}, {"MButton", VK_MBUTTON}, {"Control", VK_CONTROL},
};

const std::array<std::string, 256>& NameTable() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> names;
        for (const auto& key : kSpecialKeys) {
            names[key.vk] = std::string(key.name);
        }
        for (char c = 'A'; c <= 'Z'; ++c) {
            names[static_cast<unsigned char>(c)] = std::string(1, c);
        }
        for (char c = '0'; c <= '9'; ++c) {
            names[static_cast<unsigned char>(c)] = std::string(1, c);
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
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    }
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_LSHIFT: return 0xA0;
    case SDL_SCANCODE_RSHIFT: return 0xA1;
    case SDL_SCANCODE_LCTRL: return 0xA2;
    case SDL_SCANCODE_RCTRL: return 0xA3;
    case SDL_SCANCODE_DELETE: return 0x2E;
    default: return 0;
    }
}
