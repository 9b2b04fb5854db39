#pragma once
// An Embree scene over one mesh's triangles, answering nearest-hit ray queries.
#include <embree3/rtcore.h>

#include "platform/ID3DXMesh.h"

class MeshRayScene {
public:
    explicit MeshRayScene(const ID3DXMesh& mesh);
    ~MeshRayScene();
    MeshRayScene(const MeshRayScene&) = delete;
    MeshRayScene& operator=(const MeshRayScene&) = delete;

    bool Intersect(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, ID3DXMesh::Hit* hit) const;

private:
    RTCScene scene = nullptr;
};
