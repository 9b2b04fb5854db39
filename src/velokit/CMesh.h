#pragma once
// A static model from one .x file: the mesh, its materials, a normal per face and its radius.
#include <memory>
#include <string>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3DXLoadMesh.h"
#include "velokit/CTexture.h"

namespace Velokit {

class CMesh {
public:
    CMesh() = default;
    ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    bool Load(IDirect3DDevice9* device, const std::string& path);
    // Every subset with the device's current world transform and states.
    void Draw();
    void Release();

    ID3DXMesh* mesh = nullptr;
    std::vector<D3DMATERIAL9> materials;
    // Each material's texture, looked for in the mesh's directory; an empty record when missing.
    std::unique_ptr<CTexture[]> textures;
    int materialCount = 0;
    ID3DXBuffer* adjacency = nullptr;
    std::string fileName;
    std::vector<D3DXVECTOR3> faceNormals;
    float boundingRadius = 0;
    // In the mesh's own space: the lowest height of any vertex, and of any on the sides of the
    // box round it in x and z, where a ground ends.
    float lowest = 0;
    float lowestOnSides = 0;

private:
    void ComputeFaceData();
    void MeasureHeights(const ID3DXMesh& positions);
};

// A ray in world space against the mesh placed by world; distance is in units of direction,
// faceIndex (when given) names the face it meets.
bool IntersectMesh(const CMesh& mesh, const D3DXMATRIX& world, const D3DXVECTOR3& origin,
                   const D3DXVECTOR3& direction, float* distance,
                   DWORD* faceIndex = nullptr);

}  // namespace Velokit
