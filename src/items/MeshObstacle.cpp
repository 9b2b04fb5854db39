#include "items/MeshObstacle.h"

#include "stage/MeshRay.h"

bool MeshObstacle::RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* outDistance) {
    return RayHitMesh(mesh, world, *origin, *direction, outDistance, nullptr);
}

bool MeshObstacle::RayTestFrom(const D3DXMATRIX* from, const D3DXVECTOR3* direction, float* outDistance) {
    return RayHitMesh(mesh, world, D3DXVECTOR3(from->_41, from->_42, from->_43), *direction, outDistance, nullptr);
}

bool MeshObstacle::Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3* direction, float* outDistance) {
    if (!OverlapsSphere(pointRadius, point)) return false;
    return RayHitMesh(mesh, world, *point, *direction, outDistance, direction);
}
