// The .x reader takes files from anywhere: whatever the bytes, a load fails cleanly or gives a
// mesh whose every index is in range.
#include <cstddef>
#include <cstdint>

#include "platform/D3DXLoadMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    if (FAILED(D3DXLoadMeshFromXInMemory(data, static_cast<DWORD>(size), D3DXMESH_MANAGED, nullptr, &adjacency,
                                         &materials, nullptr, &materialCount, &mesh))) {
        return 0;
    }
    for (DWORD corner = 0; corner < mesh->GetNumFaces() * 3; ++corner) {
        if (mesh->Index(corner) >= mesh->GetNumVertices()) __builtin_trap();
    }
    D3DXVECTOR3 origin(0, 100, 0), down(0, -1, 0);
    BOOL hit = 0;
    float distance = 0;
    D3DXIntersect(mesh, &origin, &down, &hit, nullptr, nullptr, nullptr, &distance, nullptr, nullptr);
    mesh->Release();
    adjacency->Release();
    materials->Release();
    return 0;
}
