#pragma once
#include <string_view>
#include <cstdint>

#include "platform/D3DXMath.h"

// Turns a kind name (the stage files' and the editor's vocabulary) or an object id into a placed,
// registered world object. Unknown kinds create nothing.
class ObjectFactory {
public:
    static void CreateByName(const D3DXMATRIX& world, std::string_view kind);
    static void CreateById(std::uint32_t id, const D3DXMATRIX& world);
    // The falling rain of a scene or an area.
    static void SpawnRain();
    // The kind name an object of this id is saved under; empty for objects that are not saved.
    static std::string_view NameOf(std::uint32_t id);
};
