// The .x reader takes files from anywhere: whatever the bytes, a load fails cleanly or gives
// meshes whose every index is in range, a hierarchy that blends and frees, and keys to copy.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/D3DXLoadMesh.h"
#include "velokit/CAllocateHierarchy.h"
#include "velokit/CSkinMesh.h"
#include "velokit/ExtractAnimationSets.h"

namespace {

// Each face owns three consecutive indices, so the corners run to three times the face count. An
// index equal to the vertex count is already out of range.
void CheckIndices(ID3DXMesh* mesh) {
    for (DWORD corner = 0; corner < mesh->GetNumFaces() * 3; ++corner) {
        if (mesh->Index(corner) >= mesh->GetNumVertices()) __builtin_trap();
    }
}

// A refused load returns before anything is touched or released; after a successful one the mesh
// and both buffers are released here.
void LoadStatic(const std::uint8_t* data, std::size_t size) {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    if (FAILED(D3DXLoadMeshFromXInMemory(data, static_cast<DWORD>(size), D3DXMESH_MANAGED, nullptr, &adjacency,
                                         &materials, nullptr, &materialCount, &mesh))) {
        return;
    }
    CheckIndices(mesh);
    // A ray from 100 up, straight down, makes the intersection read the mesh's vertices through
    // its indices. Whether it hits is not checked, and it runs only after the indices are known to
    // be in range.
    D3DXVECTOR3 origin(0, 100, 0), down(0, -1, 0);
    BOOL hit = 0;
    float distance = 0;
    D3DXIntersect(mesh, &origin, &down, &hit, nullptr, nullptr, nullptr, &distance, nullptr, nullptr);
    mesh->Release();
    adjacency->Release();
    materials->Release();
}

// Siblings are walked in a loop and children by recursion, so the stack grows with the depth of
// the tree, not its width. The casts hold because the hierarchy was built through
// CAllocateHierarchy.
void Collect(D3DXFRAME* frame, std::vector<Velokit::D3DXFRAME_EX*>& frames,
             std::vector<Velokit::D3DXMESHCONTAINER_EX*>& containers) {
    for (; frame != nullptr; frame = frame->pFrameSibling) {
        frames.push_back(static_cast<Velokit::D3DXFRAME_EX*>(frame));
        for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c != nullptr; c = c->pNextMeshContainer) {
            containers.push_back(static_cast<Velokit::D3DXMESHCONTAINER_EX*>(c));
        }
        Collect(frame->pFrameFirstChild, frames, containers);
    }
}

void LoadHierarchy(const std::uint8_t* data, std::size_t size) {
    Velokit::CAllocateHierarchy allocator;
    D3DXFRAME* root = nullptr;
    ID3DXAnimationController* controller = nullptr;
    if (FAILED(D3DXLoadMeshHierarchyFromXInMemory(data, static_cast<DWORD>(size), D3DXMESH_MANAGED, nullptr,
                                                  &allocator, nullptr, &root, &controller))) {
        return;
    }
    std::vector<Velokit::D3DXFRAME_EX*> frames;
    std::vector<Velokit::D3DXMESHCONTAINER_EX*> containers;
    Collect(root, frames, containers);
    for (Velokit::D3DXMESHCONTAINER_EX* container : containers) {
        CheckIndices(container->MeshData.pMesh);
        if (container->pSkinInfo == nullptr) continue;
        // With no device the draw only blends.
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // One pointer for each bone the skin names, all to the same identity matrix, which must
        // outlive the draw.
        std::vector<const D3DXMATRIX*> bones(container->pSkinInfo->GetNumBones(), &identity);
        Velokit::DrawContainer(container, bones.data(), identity);
    }
    std::vector<std::shared_ptr<Velokit::CAnimationSet>> sets;
    Velokit::ExtractAnimationSets(controller, frames, sets);
    // The frame tree goes last: the extraction above works on the collected frame pointers, which
    // dangle once the tree is destroyed. A file may load without a controller, hence the null
    // check.
    if (controller != nullptr) controller->Release();
    D3DXFrameDestroy(root, &allocator);
}

}  // namespace

// The same bytes go through both loaders, since a file one refuses may still get far into the
// other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadStatic(data, size);
    LoadHierarchy(data, size);
    return 0;
}
