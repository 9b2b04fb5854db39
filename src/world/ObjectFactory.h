#pragma once
#include <string_view>
#include <cstdint>

#include "platform/D3DXMath.h"

class ObjectBase;

// Turns a kind name (the stage files' and the editor's vocabulary) or an object id into a placed,
// registered world object. Unknown kinds create nothing and give null.
class ObjectFactory {
public:
    static ObjectBase* CreateByName(const D3DXMATRIX& world, std::string_view kind);
    static ObjectBase* CreateById(std::uint32_t id, const D3DXMATRIX& world);
    static bool Knows(std::string_view kind);
    // The falling rain of a scene or an area.
    static void SpawnRain();
    // The kind name an object of this id is saved under; empty for objects that are not saved.
    static std::string_view NameOf(std::uint32_t id);
};
