/*
 * Loads a static model with its materials and textures, draws it, and tests rays against it. Load
 * releases the old contents first, then derives the face normals, the radius and the two heights
 * from a clone of the mesh. The mesh and adjacency pointers are owned here and given back by
 * Release, which also runs on destruction.
 */
#include "velokit/CMesh.h"

#include <algorithm>
#include <cstring>

#include "app/GraphicsDevice.h"
#include "velokit/MeshPath.h"

namespace Velokit {

CMesh::~CMesh() { Release(); }

bool CMesh::Load(IDirect3DDevice9* device, const std::string& path) {
    Release();
    MeshPath parts(path);
    fileName = parts.FileName();
    ID3DXBuffer* materialBuffer = nullptr;
    DWORD count = 0;
    if (FAILED(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_MANAGED, device, &adjacency, &materialBuffer, nullptr, &count,
                                 &mesh))) {
        return false;
    }
    materialCount = static_cast<int>(count);
    textures = std::make_unique<CTexture[]>(count);
    const auto* loaded = static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer());
    for (DWORD i = 0; i < count; ++i) {
        D3DMATERIAL9 material = loaded[i].MatD3D;
        // Ambient light then tints the surface with the same colour as direct light.
        material.Ambient = material.Diffuse;
        materials.push_back(material);
        const char* texture = loaded[i].pTextureFilename;
        // The result is not checked, so a texture that cannot be loaded does not make the mesh
        // fail.
        textures[i].LoadFromFile(parts.directory + (texture != nullptr ? texture : ""), false);
    }
    materialBuffer->Release();
    ComputeFaceData();
    return true;
}

void CMesh::Draw() {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    if (mesh == nullptr || device == nullptr) return;
    // The material index doubles as the subset number, so materials and textures must keep the
    // file's order.
    for (int i = 0; i < materialCount; ++i) {
        device->SetMaterial(&materials[i]);
        device->SetTexture(0, textures[i].texture);
        mesh->DrawSubset(static_cast<DWORD>(i));
    }
}

void CMesh::Release() {
    textures.reset();
    materials.clear();
    materialCount = 0;
    if (adjacency != nullptr) adjacency->Release();
    adjacency = nullptr;
    if (mesh != nullptr) mesh->Release();
    mesh = nullptr;
    fileName.clear();
    faceNormals.clear();
    boundingRadius = 0;
    lowest = 0;
    lowestOnSides = 0;
}

void CMesh::ComputeFaceData() {
    // A clone in a known format puts the positions where we can read them.
    ID3DXMesh* clone = nullptr;
    if (FAILED(mesh->CloneMeshFVF(mesh->GetOptions() | D3DXMESH_MANAGED | D3DXMESH_NPATCHES,
                                  D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, nullptr, &clone))) {
        // Load still succeeds in this case, with no face normals and with the radius and heights
        // at 0.
        return;
    }
    boundingRadius = 0;
    DWORD faces = clone->GetNumFaces();
    faceNormals.reserve(faces);
    for (DWORD f = 0; f < faces; ++f) {
        const D3DXVECTOR3& p = clone->Position(clone->Index(3 * f));
        const D3DXVECTOR3& q = clone->Position(clone->Index(3 * f + 1));
        const D3DXVECTOR3& r = clone->Position(clone->Index(3 * f + 2));
        // The radius is measured from the model's origin, not from the middle of its box, and
        // covers only vertices that a face uses.
        for (const D3DXVECTOR3* corner : {&p, &q, &r}) boundingRadius = std::max(D3DXVec3Length(corner), boundingRadius);
        D3DXVECTOR3 edge1 = q - p, edge2 = r - p, normal;
        // The winding order sets the side the normal points to: corners (0,0,0), (1,0,0), (0,1,0)
        // give (0,0,1).
        D3DXVec3Cross(&normal, &edge1, &edge2);
        D3DXVec3Normalize(&normal, &normal);
        faceNormals.push_back(normal);
    }
    MeasureHeights(*clone);
    clone->Release();
}

void CMesh::MeasureHeights(const ID3DXMesh& positions) {
    DWORD count = positions.GetNumVertices();
    if (count == 0) return;
    D3DXVECTOR3 low = positions.Position(0);
    D3DXVECTOR3 high = low;
    for (DWORD i = 1; i < count; ++i) {
        const D3DXVECTOR3& p = positions.Position(i);
        low = D3DXVECTOR3(std::min(p.x, low.x), std::min(p.y, low.y), std::min(p.z, low.z));
        high = D3DXVECTOR3(std::max(p.x, high.x), std::max(p.y, high.y), std::max(p.z, high.z));
    }
    lowest = low.y;
    // Starts at the top and is lowered in a second pass, because the sides are known only after
    // the whole box is. A ground with its rim at 0 and a pit down to -5 gives lowest -5 and
    // lowestOnSides 0.
    lowestOnSides = high.y;
    for (DWORD i = 0; i < count; ++i) {
        const D3DXVECTOR3& p = positions.Position(i);
        // Exact comparison works because the box limits are copies of vertex coordinates.
        bool onSide = p.x == low.x || p.x == high.x || p.z == low.z || p.z == high.z;
        if (onSide) lowestOnSides = std::min(p.y, lowestOnSides);
    }
}

bool IntersectMesh(const CMesh& mesh, const D3DXMATRIX& world, const D3DXVECTOR3& origin,
                   const D3DXVECTOR3& direction, float* distance, DWORD* faceIndex) {
    if (mesh.mesh == nullptr) return false;
    D3DXMATRIX inverse;
    // A flattened placement has no model space to test in.
    if (D3DXMatrixInverse(&inverse, nullptr, &world) == nullptr) return false;
    D3DXVECTOR3 localOrigin, localDirection;
    D3DXVec3TransformCoord(&localOrigin, &origin, &inverse);
    // Left unnormalized so that distance keeps the units of the world direction: under a scale of
    // 2, (0,0,1) becomes (0,0,0.5), and a face 10 away is still met at 10.
    D3DXVec3TransformNormal(&localDirection, &direction, &inverse);
    BOOL hit = 0;
    D3DXIntersect(mesh.mesh, &localOrigin, &localDirection, &hit, faceIndex, nullptr, nullptr, distance, nullptr,
                  nullptr);
    return hit == 1;
}

}  // namespace Velokit
