#pragma once
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// A world-space ray against a mesh placed by world: the nearest face it meets, both sides count.
// distance is in units of direction. On a hit, normal (when given) becomes the face's normal in
// world space, normalised; on a miss nothing is written. An empty or unloaded mesh never hits.
bool RayHitMesh(const std::weak_ptr<Velokit::CMesh>& mesh, const D3DXMATRIX& world, const D3DXVECTOR3& origin,
                const D3DXVECTOR3& direction, float* distance, D3DXVECTOR3* normal);
