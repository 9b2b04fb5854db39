#pragma once
// Turns the polygons of a .x mesh into D3DX's triangle mesh: one vertex per distinct corner
// (split where a corner's normal differs), polygons fanned, faces kept sorted by material.
#include <vector>

#include "platform/ID3DXBuffer.h"
#include "platform/ID3DXMesh.h"
#include "platform/XFileScene.h"

class XMeshBuilder {
public:
    // Appends a mesh, its positions and normals carried through transform.
    void Add(const XMesh& mesh, const D3DXMATRIX& transform);

    // Null adjacency or materials outputs are skipped.
    HRESULT Create(DWORD options, IDirect3DDevice9* device, ID3DXMesh** mesh, ID3DXBuffer** adjacency,
                   ID3DXBuffer** materials, DWORD* materialCount) const;

    // Vertex i of the built mesh came from vertex Original(i) of the .x mesh.
    const std::vector<DWORD>& Original() const { return original; }
    const std::vector<XMaterial>& Materials() const { return materialList; }
    DWORD FaceCount() const { return static_cast<DWORD>(attributes.size()); }

private:
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;
    std::vector<D3DXVECTOR2> textureCoords;
    std::vector<DWORD> original;
    std::vector<DWORD> points;  // the file vertex of each built vertex, numbered across all meshes added
    std::vector<DWORD> triangles;
    std::vector<DWORD> attributes;
    std::vector<XMaterial> materialList;
    bool allHaveNormals = true;
    bool anyHasTextureCoords = false;
};

ID3DXBuffer* CreateMaterialBuffer(const std::vector<XMaterial>& materials);
