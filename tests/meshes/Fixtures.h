#pragma once
// Paths of the .x fixtures and a few helpers the mesh tests share.
#include <string>

#include "platform/D3DXLoadMesh.h"

inline std::string FixturePath(const std::string& name) {
    return std::string(DRIZZLE_SOURCE_DIR) + "/tests/meshes/fixtures/" + name;
}

// A mesh read from .x text in memory, or null when the reader refuses it.
inline ID3DXMesh* MeshFromText(const std::string& text, DWORD* materialCount = nullptr) {
    ID3DXMesh* mesh = nullptr;
    DWORD count = 0;
    ID3DXBuffer* materials = nullptr;
    if (FAILED(D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED, nullptr,
                                         nullptr, &materials, nullptr, &count, &mesh))) {
        return nullptr;
    }
    materials->Release();
    if (materialCount != nullptr) *materialCount = count;
    return mesh;
}
