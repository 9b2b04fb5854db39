/*
 * Loads an .x file into a frame hierarchy, prepares it for skinning and draws its mesh containers.
 * Load runs in a fixed order: Walk flattens the tree into frames and containers, BindPose
 * accumulates the bind matrices, and BindBones matches skin bones to frames by name. The remaining
 * offsets and the animation sets come last, because they build on those results. The vectors hold
 * plain pointers into the D3DX hierarchy, which Release destroys through its root, frames[0].
 * DrawContainer stands apart from the class and takes its matrices from the caller.
 */
#include "velokit/CSkinMesh.h"

#include <cstring>

#include "app/GraphicsDevice.h"
#include "velokit/CAllocateHierarchy.h"
#include "velokit/ExtractAnimationSets.h"
#include "velokit/MeshPath.h"

namespace Velokit {

CSkinMesh::~CSkinMesh() { Release(); }

bool CSkinMesh::Load(const std::string& path) {
    Release();
    MeshPath parts(path);
    directory = parts.directory;
    fileName = parts.FileName();
    CAllocateHierarchy allocator(directory);
    D3DXFRAME* root = nullptr;
    ID3DXAnimationController* controller = nullptr;
    D3DXLoadMeshHierarchyFromX(path.c_str(), D3DXMESH_MANAGED, GraphicsDevice::Instance().Device(), &allocator, nullptr,
                               &root, &controller);
    // The result is judged by the root alone. On failure frames stays empty, while directory and
    // fileName keep the requested path.
    if (root == nullptr) return false;
    Walk(static_cast<D3DXFRAME_EX*>(root), nullptr);
    D3DXMATRIX identity;
    // Needs Walk to have filled frames; the identity makes the root's own transformation the start
    // of the chain.
    BindPose(frames[0], *D3DXMatrixIdentity(&identity));
    BindBones();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        D3DXFRAME_EX* frame = frames[i];
        frame->index = static_cast<int>(i);
        // Frames that BindBones gave no offset get the inverse of their bind pose, so offset times
        // bind pose is identity. A frame bound at (0, 10, 0) without rotation gets a translation
        // of (0, -10, 0). This must follow both BindPose and BindBones.
        if (D3DXMatrixIsIdentity(&frame->offsetMatrix)) {
            D3DXMatrixInverse(&frame->offsetMatrix, nullptr, &frame->combinedMatrix);
        }
    }
    // A model without animation still loads; its animationSets stays empty.
    if (controller != nullptr) {
        ExtractAnimationSets(controller, frames, animationSets);
        controller->Release();
    }
    return true;
}

// Destroying from the root frees the frames and their containers through the allocator, so the
// vectors are cleared at once to leave no dangling pointers. With frames empty nothing is
// destroyed, which makes repeated calls harmless.
void CSkinMesh::Release() {
    if (!frames.empty()) {
        CAllocateHierarchy allocator;
        D3DXFrameDestroy(frames[0], &allocator);
    }
    frames.clear();
    containers.clear();
    animationSets.clear();
    directory.clear();
    fileName.clear();
}

// Siblings are handled by the loop and children by recursion, so a parent precedes its children in
// frames. A root with children A and B, where A has child C, gives root, A, C, B.
void CSkinMesh::Walk(D3DXFRAME_EX* frame, D3DXFRAME_EX* parent) {
    for (; frame != nullptr; frame = static_cast<D3DXFRAME_EX*>(frame->pFrameSibling)) {
        frame->parent = parent;
        frames.push_back(frame);
        for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c != nullptr; c = c->pNextMeshContainer) {
            containers.push_back(static_cast<D3DXMESHCONTAINER_EX*>(c));
        }
        Walk(static_cast<D3DXFRAME_EX*>(frame->pFrameFirstChild), frame);
    }
}

void CSkinMesh::BindPose(D3DXFRAME_EX* frame, const D3DXMATRIX& parentMatrix) {
    for (; frame != nullptr; frame = static_cast<D3DXFRAME_EX*>(frame->pFrameSibling)) {
        // Row-vector order: the local transformation applies first, then the parent's. Siblings
        // share parentMatrix, and children receive the finished product.
        frame->combinedMatrix = frame->TransformationMatrix * parentMatrix;
        BindPose(static_cast<D3DXFRAME_EX*>(frame->pFrameFirstChild), frame->combinedMatrix);
    }
}

void CSkinMesh::BindBones() {
    for (D3DXMESHCONTAINER_EX* container : containers) {
        ID3DXSkinInfo* skin = container->pSkinInfo;
        if (skin == nullptr) continue;
        container->bones.clear();
        for (DWORD b = 0; b < skin->GetNumBones(); ++b) {
            // A bone no frame carries keeps its place with no frame, so later bones keep theirs.
            D3DXFRAME_EX* found = nullptr;
            for (D3DXFRAME_EX* frame : frames) {
                // The first frame in depth-first order with the bone's name wins. If several
                // containers use the same frame, the offset from the last of them stays.
                if (std::strcmp(frame->Name, skin->GetBoneName(b)) == 0) {
                    found = frame;
                    break;
                }
            }
            container->bones.push_back(found);
            if (found != nullptr) found->offsetMatrix = *skin->GetBoneOffsetMatrix(b);
        }
    }
}

void DrawContainer(D3DXMESHCONTAINER_EX* container, const D3DXMATRIX* const* boneMatrices, const D3DXMATRIX& world) {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    if (container->pSkinInfo == nullptr) {
        if (device == nullptr) return;
        device->SetTransform(D3DTS_WORLD, &world);
        for (DWORD i = 0; i < container->NumMaterials; ++i) {
            device->SetMaterial(&container->pMaterials[i].MatD3D);
            device->SetTexture(0, container->textures[i].texture);
            container->MeshData.pMesh->DrawSubset(i);
        }
        return;
    }
    // One buffer for every draw; it grows to the largest bone count and stays.
    static std::vector<D3DXMATRIX> boneBuffer;
    DWORD boneCount = container->pSkinInfo->GetNumBones();
    if (boneBuffer.size() < boneCount) boneBuffer.resize(boneCount);
    // UpdateSkinnedMesh takes one contiguous array, so the matrices are gathered here;
    // boneMatrices must hold a valid pointer for every skin bone.
    for (DWORD b = 0; b < boneCount; ++b) boneBuffer[b] = *boneMatrices[b];
    void* source = nullptr;
    void* destination = nullptr;
    container->origMesh->LockVertexBuffer(D3DLOCK_READONLY, &source);
    container->skinnedMesh->LockVertexBuffer(0, &destination);
    container->pSkinInfo->UpdateSkinnedMesh(boneBuffer.data(), nullptr, source, destination);
    container->skinnedMesh->UnlockVertexBuffer();
    container->origMesh->UnlockVertexBuffer();
    if (device == nullptr) return;
    D3DXMATRIX identity;
    // The bone matrices already carry the vertices to their final place, so the world argument is
    // not applied to a skinned container.
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&identity));
    for (const D3DXATTRIBUTERANGE& range : container->attributeTable) {
        DWORD material = range.AttribId;
        // Faces may name a material the container does not have; they draw with the first.
        if (material >= std::max<DWORD>(container->NumMaterials, 1)) material = 0;
        device->SetMaterial(&container->pMaterials[material].MatD3D);
        device->SetTexture(0, container->textures[material].texture);
        // The subset keeps its original id even when the material was replaced: with two
        // materials, id 5 takes material 0 but still draws subset 5.
        container->skinnedMesh->DrawSubset(range.AttribId);
    }
}

}  // namespace Velokit
