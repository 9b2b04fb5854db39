#pragma once
#include <string_view>

// Creates HUD widgets by name and appends them to the HUD list.
class HudFactory {
public:
    // "lifeBar" or "sunNum"; any other name creates nothing.
    static void Create(std::string_view name);
};
