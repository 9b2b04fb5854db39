#pragma once
#include <cstdint>
#include <string>

#include "items/MeshObstacle.h"

// A fixed piece of scenery, such as a house.
class UnMoveObstacle : public MeshObstacle {
public:
    // The radius is the mesh's own bounding radius, whatever the placement's scale.
    void Place(const D3DXMATRIX* placement, const std::string& meshPath, std::uint32_t idBits);
    void Draw() override;
};
