#include "stage/MeshRay.h"

#include "platform/ID3DXMesh.h"

bool RayHitMesh(const std::weak_ptr<Velokit::CMesh>& mesh, const D3DXMATRIX& world, const D3DXVECTOR3& origin,
                const D3DXVECTOR3& direction, float* distance, D3DXVECTOR3* normal) {
    std::shared_ptr<Velokit::CMesh> locked = mesh.lock();
    if (locked == nullptr || locked->mesh == nullptr) return false;
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &world) == nullptr) return false;
    D3DXVECTOR3 localOrigin, localDirection;
    D3DXVec3TransformCoord(&localOrigin, &origin, &inverse);
    D3DXVec3TransformNormal(&localDirection, &direction, &inverse);

    BOOL hit = 0;
    DWORD face = 0;
    float found = 0;
    if (FAILED(D3DXIntersect(locked->mesh, &localOrigin, &localDirection, &hit, &face, nullptr, nullptr, &found,
                             nullptr, nullptr)) ||
        hit != 1) {
        return false;
    }
    *distance = found;
    if (normal != nullptr && face < locked->faceNormals.size()) {
        D3DXVec3TransformNormal(normal, &locked->faceNormals[face], &world);
        D3DXVec3Normalize(normal, normal);
    }
    return true;
}
