#pragma once
#include <cstdint>
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// Where a player arriving with this id is put; he takes the whole placement as his world matrix.
class Entrance {
public:
    Entrance();
    Entrance(const D3DXMATRIX& placement, std::int32_t id);

    D3DXMATRIX world;
    std::weak_ptr<Velokit::CMesh> mesh;
    std::int32_t id;
};
