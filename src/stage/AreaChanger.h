#pragma once
#include <cstdint>
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// An invisible trigger sphere that sends the player to another area; the editor shows its marker.
class AreaChanger {
public:
    AreaChanger();
    // From the area file: the radius is half the X scale of the placement.
    AreaChanger(const D3DXMATRIX& placement, std::int32_t destinationArea, std::int32_t destinationEntrance);

    D3DXVECTOR3 Position() const { return D3DXVECTOR3(world._41, world._42, world._43); }

    D3DXMATRIX world;
    std::int32_t destinationArea;
    std::int32_t destinationEntrance;
    // Negative: touched from anywhere.
    float radius;
    std::weak_ptr<Velokit::CMesh> mesh;
};
