/*
 * Finds where a ray meets a placed mesh, writing the results only after a hit.
 */
#include "stage/MeshRay.h"

bool RayHitMesh(const std::weak_ptr<Velokit::CMesh>& mesh, const D3DXMATRIX& world, const D3DXVECTOR3& origin,
                const D3DXVECTOR3& direction, float* distance, D3DXVECTOR3* normal) {
    std::shared_ptr<Velokit::CMesh> locked = mesh.lock();
    DWORD face = 0;
    float found = 0;
    if (locked == nullptr || !Velokit::IntersectMesh(*locked, world, origin, direction, &found, &face)) {
        return false;
    }
    *distance = found;
    // A face without a stored normal still counts as a hit but leaves normal untouched.
    // Normalising again undoes the scale in world.
    if (normal != nullptr && face < locked->faceNormals.size()) {
        D3DXVec3TransformNormal(normal, &locked->faceNormals[face], &world);
        D3DXVec3Normalize(normal, normal);
    }
    return true;
}
