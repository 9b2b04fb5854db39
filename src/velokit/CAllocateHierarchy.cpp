/*
 * Creates and destroys the frames and mesh containers of a D3DX hierarchy. CreateMeshContainer
 * checks the mesh and lets Fill add normals, adjacency, materials, textures and skin data. Each
 * mesh pointer in a container owns one reference, even where two point to the same mesh, and
 * DestroyMeshContainer releases them one by one. It also accepts a half-filled container, which is
 * how a failed creation is cleaned up.
 */
#include "velokit/CAllocateHierarchy.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Velokit {

namespace {

// A null name becomes an empty string, so a null result can only mean that memory ran out. The
// caller frees the copy with delete[].
char* CopyName(const char* name) {
    const char* text = name != nullptr ? name : "";
    char* copy = new (std::nothrow) char[std::strlen(text) + 1];
    if (copy != nullptr) std::strcpy(copy, text);
    return copy;
}

// Copies draw on the device of the mesh they copy.
HRESULT CloneOnSameDevice(ID3DXMesh* mesh, DWORD options, DWORD fvf, ID3DXMesh** clone) {
    IDirect3DDevice9* device = nullptr;
    mesh->GetDevice(&device);
    HRESULT result = mesh->CloneMeshFVF(options, fvf, device, clone);
    // GetDevice added a reference to the device, which has to be given back whether or not the
    // clone succeeded.
    if (device != nullptr) device->Release();
    return result;
}

HRESULT Fill(D3DXMESHCONTAINER_EX* container, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
             DWORD numMaterials, const DWORD* adjacency, ID3DXSkinInfo* skinInfo, const std::string& directory) {
    ID3DXMesh* mesh = meshData->pMesh;
    if ((mesh->GetFVF() & D3DFVF_NORMAL) == 0) {
        HRESULT result =
            CloneOnSameDevice(mesh, mesh->GetOptions(), mesh->GetFVF() | D3DFVF_NORMAL, &container->MeshData.pMesh);
        if (FAILED(result)) return result;
        D3DXComputeNormals(container->MeshData.pMesh, nullptr);
    } else {
        // The mesh stays the caller's as well, so the container takes its own reference; the clone
        // in the other branch already comes with one.
        container->MeshData.pMesh = mesh;
        mesh->AddRef();
    }
    ID3DXMesh* withNormals = container->MeshData.pMesh;
    DWORD faces = withNormals->GetNumFaces();
    // Three entries a face, one for each edge. The count is widened before multiplying so that it
    // cannot wrap in 32 bits.
    container->pAdjacency = new DWORD[std::size_t(faces) * 3];
    if (adjacency != nullptr) {
        std::memcpy(container->pAdjacency, adjacency, std::size_t(faces) * 3 * sizeof(DWORD));
    } else {
        std::fill_n(container->pAdjacency, std::size_t(faces) * 3, 0xFFFFFFFFu);  // no neighbours known
    }

    DWORD records = numMaterials > 0 ? numMaterials : 1;
    container->pMaterials = new D3DXMATERIAL[records]{};
    container->textures = std::make_unique<CTexture[]>(records);
    // Stays 0 for a mesh without materials although one slot exists, so the white material is
    // found in slot 0 and not through the count.
    container->NumMaterials = numMaterials;
    if (numMaterials == 0) {
        // One white material so that the subset still draws.
        container->pMaterials[0].MatD3D.Diffuse = {1, 1, 1, 0};
        container->pMaterials[0].MatD3D.Specular = container->pMaterials[0].MatD3D.Diffuse;
    }
    for (DWORD i = 0; i < numMaterials; ++i) {
        container->pMaterials[i].MatD3D = materials[i].MatD3D;
        container->pMaterials[i].MatD3D.Ambient = materials[i].MatD3D.Diffuse;
        // The incoming name belongs to the caller and is not copied; the loaded texture stands in
        // textures under the same index.
        container->pMaterials[i].pTextureFilename = nullptr;
        const char* texture = materials[i].pTextureFilename;
        container->textures[i].LoadFromFile(directory + (texture != nullptr ? texture : ""), false);
    }

    if (skinInfo == nullptr) {
        // Without a skin both pointers share one mesh and skinnedMesh stays null. The second
        // reference pays for the second Release on destruction.
        container->origMesh = withNormals;
        withNormals->AddRef();
        return S_OK;
    }
    container->pSkinInfo = skinInfo;
    skinInfo->AddRef();
    // The blend reads the vertices in the format they now have.
    skinInfo->SetFVF(withNormals->GetFVF());
    container->origMesh = withNormals;
    withNormals->AddRef();
    // The skinned copy is a separate mesh, so that origMesh keeps the unblended vertices. The
    // 32-bit flag is carried over because 16-bit indices cannot reach all vertices of a large
    // mesh.
    HRESULT result = CloneOnSameDevice(withNormals, D3DXMESH_MANAGED | (withNormals->GetOptions() & D3DXMESH_32BIT),
                                       withNormals->GetFVF(), &container->skinnedMesh);
    if (FAILED(result)) return result;
    // The first call, without a buffer, only asks for the number of entries; the second fills the
    // table once it has that size.
    container->skinnedMesh->GetAttributeTable(nullptr, &container->attributeCount);
    container->attributeTable.resize(container->attributeCount);
    container->skinnedMesh->GetAttributeTable(container->attributeTable.data(), &container->attributeCount);
    return S_OK;
}

}  // namespace

HRESULT CAllocateHierarchy::CreateFrame(const char* name, D3DXFRAME** newFrame) {
    auto* frame = new (std::nothrow) D3DXFRAME_EX{};
    if (frame == nullptr) return E_OUTOFMEMORY;
    frame->Name = CopyName(name);
    // On failure the frame is freed here and newFrame is left unwritten.
    if (frame->Name == nullptr) {
        delete frame;
        return E_OUTOFMEMORY;
    }
    D3DXMatrixIdentity(&frame->TransformationMatrix);
    D3DXMatrixIdentity(&frame->offsetMatrix);
    D3DXMatrixIdentity(&frame->combinedMatrix);
    frame->index = -1;
    *newFrame = frame;
    return S_OK;
}

HRESULT CAllocateHierarchy::CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
                                                const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE*,
                                                DWORD numMaterials, const DWORD* adjacency, ID3DXSkinInfo* skinInfo,
                                                D3DXMESHCONTAINER** newMeshContainer) {
    *newMeshContainer = nullptr;
    // Only a plain mesh is taken, no progressive or patch mesh. An FVF of 0 means the vertex
    // layout has no FVF code, which the cloning and the skin setup in Fill depend on.
    if (meshData == nullptr || meshData->Type != D3DXMESHTYPE_MESH || meshData->pMesh == nullptr ||
        meshData->pMesh->GetFVF() == 0) {
        return E_FAIL;
    }
    // The braces start the pointers at null, so DestroyMeshContainer can tell what Fill did not
    // reach.
    auto* container = new D3DXMESHCONTAINER_EX{};
    container->Name = CopyName(name);
    HRESULT result = container->Name != nullptr ? Fill(container, meshData, materials, numMaterials, adjacency,
                                                       skinInfo, directory)
                                                : E_OUTOFMEMORY;
    if (FAILED(result)) {
        DestroyMeshContainer(container);
        return result;
    }
    *newMeshContainer = container;
    return S_OK;
}

HRESULT CAllocateHierarchy::DestroyFrame(D3DXFRAME* frame) {
    // Deleted as the extended type that CreateFrame allocated. Only this one frame goes; its
    // children and siblings are not followed.
    auto* extended = static_cast<D3DXFRAME_EX*>(frame);
    delete[] extended->Name;
    delete extended;
    return S_OK;
}

HRESULT CAllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) {
    auto* container = static_cast<D3DXMESHCONTAINER_EX*>(meshContainer);
    delete[] container->Name;
    delete[] container->pAdjacency;
    delete[] container->pMaterials;
    for (ID3DXMesh* mesh : {container->skinnedMesh, container->MeshData.pMesh, container->origMesh}) {
        if (mesh != nullptr) mesh->Release();
    }
    if (container->pSkinInfo != nullptr) container->pSkinInfo->Release();
    delete container;
    return S_OK;
}

}  // namespace Velokit
