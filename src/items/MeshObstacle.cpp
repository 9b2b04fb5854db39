/*
 * Answers ray, sight and sphere questions by casting a ray at the mesh under the world matrix. The
 * sphere test rejects by radius first, then casts from the sphere's centre, so its distance is
 * measured from there.
 */
#include "items/MeshObstacle.h"

#include "stage/MeshRay.h"

bool MeshObstacle::RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* outDistance) {
    return RayHitMesh(mesh, world, *origin, *direction, outDistance, nullptr);
}

bool MeshObstacle::RayTestNormal(const D3DXVECTOR3* origin, D3DXVECTOR3* direction, float* outDistance) {
    // The normal replaces the ray's direction; a caller that still needs the ray must pass a copy.
    return RayHitMesh(mesh, world, *origin, *direction, outDistance, direction);
}

bool MeshObstacle::RayTestFrom(const D3DXMATRIX* from, const D3DXVECTOR3* direction, float* outDistance) {
    return RayHitMesh(mesh, world, D3DXVECTOR3(from->_41, from->_42, from->_43), *direction, outDistance, nullptr);
}

bool MeshObstacle::BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point) {
    D3DXVECTOR3 toPoint = point - eye;
    float length = D3DXVec3Length(&toPoint);
    if (length <= 0) return false;
    toPoint /= length;
    float hit = 0;
    // The direction has unit length, so hit is a true distance: with the point 10 away, a face at
    // 12 does not block.
    return RayTest(&eye, &toPoint, &hit) && hit < length;
}

bool MeshObstacle::Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3* direction, float* outDistance) {
    if (!OverlapsSphere(pointRadius, point)) return false;
    return RayHitMesh(mesh, world, *point, *direction, outDistance, direction);
}
