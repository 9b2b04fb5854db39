#pragma once
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// The area's ground: a mesh that is drawn and an invisible one that rays are tested against.
class StageGround {
public:
    StageGround();

    // Straight down from origin; on a hit the distance and the face's normal are written.
    bool RayDown(const D3DXVECTOR3* origin, float* distanceOut, D3DXVECTOR3* normalOut) const;
    bool RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* distanceOut) const;
    // On a hit the direction is replaced by the face's normal.
    bool RayTestNormal(const D3DXVECTOR3* origin, D3DXVECTOR3* directionInOut, float* distanceOut) const;
    void Draw() const;
    // The height below which the drawn ground hides everything from an eye above it: its lowest
    // point, while the eye is lower than the lowest point of its sides, over which it could see
    // past the ground's end. Minus infinity when nothing is hidden for sure.
    float HidesBelow(const D3DXVECTOR3& eye) const;

    std::weak_ptr<Velokit::CMesh> mesh;
    std::weak_ptr<Velokit::CMesh> collisionMesh;
    D3DXMATRIX world;
};
