/*
 * Turns .x text, from a file or from memory, into a tree of frames and mesh containers that the
 * caller's allocator creates. Both entry points lead to LoadHierarchy, which parses the text into
 * an XScene, lets HierarchyBuilder walk its frames and then wraps the animation sets in a
 * controller. HierarchyBuilder recurses from siblings to frame to children, and each level
 * destroys what it built when a step fails, so the caller gets a whole tree or null.
 * D3DXFrameDestroy does that cleanup and also frees a finished tree; it needs the allocator that
 * made it.
 */
#include "platform/D3DXFrame.h"

#include <cstdio>

#include "platform/D3DXLoadMesh.h"
#include "platform/Messages.h"
#include "platform/XFileReader.h"

namespace {

// The skin of a built mesh: the file's vertex numbers carried to every vertex split from them.
HRESULT CreateSkin(const XMesh& source, const XMeshBuilder& builder, ID3DXMesh* mesh, ID3DXSkinInfo** skin) {
    DWORD boneCount = static_cast<DWORD>(source.skins.size());
    HRESULT result = D3DXCreateSkinInfoFVF(mesh->GetNumVertices(), mesh->GetFVF(), boneCount, skin);
    if (FAILED(result)) return result;
    // Original() gives, for each built vertex, the file vertex it came from; copies is the
    // reverse. If file vertex 5 was split into built vertices 5 and 9, copies[5] is {5, 9}. This
    // holds only while the builder contains this one mesh, as in BuildContainer.
    std::vector<std::vector<DWORD>> copies(source.positions.size());
    const std::vector<DWORD>& original = builder.Original();
    for (DWORD v = 0; v < original.size(); ++v) copies[original[v]].push_back(v);
    std::vector<DWORD> vertices;
    std::vector<float> weights;
    for (DWORD b = 0; b < boneCount; ++b) {
        const XSkinWeights& bone = source.skins[b];
        vertices.clear();
        weights.clear();
        // Each influence is repeated for every copy: weight 0.5 on file vertex 5 becomes (5, 0.5)
        // and (9, 0.5), so the split vertices move together and no seam opens. The loop relies on
        // weights being as long as vertices and on indices below the file's vertex count.
        for (std::size_t i = 0; i < bone.vertices.size(); ++i) {
            for (DWORD copy : copies[bone.vertices[i]]) {
                vertices.push_back(copy);
                weights.push_back(bone.weights[i]);
            }
        }
        (*skin)->SetBoneName(b, bone.boneName.c_str());
        (*skin)->SetBoneOffsetMatrix(b, &bone.offset);
        (*skin)->SetBoneInfluence(b, static_cast<DWORD>(vertices.size()), vertices.data(), weights.data());
    }
    return S_OK;
}

// Holds what stays the same during the recursion. It owns neither the device nor the allocator, so
// both must outlive it.
class HierarchyBuilder {
public:
    HierarchyBuilder(DWORD meshOptions, IDirect3DDevice9* meshDevice, ID3DXAllocateHierarchy* frameAllocator)
        : options(meshOptions), device(meshDevice), allocator(frameAllocator) {}

    // Builds frames in file order; on failure whatever was built is destroyed again.
    HRESULT BuildSiblings(const std::vector<XFrame>& frames, D3DXFRAME** first) {
        *first = nullptr;
        // link points at the pointer to fill next, first the caller's and then the pFrameSibling
        // of the latest frame, so the first frame needs no special case.
        D3DXFRAME** link = first;
        for (const XFrame& source : frames) {
            D3DXFRAME* frame = nullptr;
            HRESULT result = BuildFrame(source, &frame);
            if (FAILED(result)) {
                // Frees the earlier siblings with all below them. The frame that failed is not in
                // the chain, as BuildFrame has already destroyed it.
                D3DXFrameDestroy(*first, allocator);
                *first = nullptr;
                return result;
            }
            *link = frame;
            link = &frame->pFrameSibling;
        }
        return S_OK;
    }

private:
    // Creates one frame, then its meshes, then its children. On failure the frame is destroyed
    // with whatever hangs from it, and out is null or untouched.
    HRESULT BuildFrame(const XFrame& source, D3DXFRAME** out) {
        D3DXFRAME* frame = nullptr;
        HRESULT result = allocator->CreateFrame(source.name.c_str(), &frame);
        if (FAILED(result)) return result;
        // An allocator may report success and still hand back nothing.
        if (frame == nullptr) return E_FAIL;
        frame->TransformationMatrix = source.transform;
        // The links must be null before anything below can fail, because D3DXFrameDestroy follows
        // them.
        frame->pMeshContainer = nullptr;
        frame->pFrameSibling = nullptr;
        frame->pFrameFirstChild = nullptr;
        *out = frame;
        D3DXMESHCONTAINER** link = &frame->pMeshContainer;
        for (const XMesh& mesh : source.meshes) {
            D3DXMESHCONTAINER* container = nullptr;
            result = BuildContainer(mesh, &container);
            if (FAILED(result)) break;
            *link = container;
            link = &container->pNextMeshContainer;
        }
        // A failing BuildSiblings leaves pFrameFirstChild null, so the destroy below does not meet
        // the freed children again.
        if (SUCCEEDED(result)) result = BuildSiblings(source.children, &frame->pFrameFirstChild);
        if (FAILED(result)) {
            D3DXFrameDestroy(frame, allocator);
            *out = nullptr;
        }
        return result;
    }

    // Builds one mesh and passes it to the allocator. The identity matrix leaves the vertices in
    // the frame's own space, since the frame keeps its transform in TransformationMatrix;
    // D3DXLoadMeshFromX instead applies the transforms to the vertices.
    HRESULT BuildContainer(const XMesh& source, D3DXMESHCONTAINER** out) {
        XMeshBuilder builder;
        D3DXMATRIX identity;
        builder.Add(source, *D3DXMatrixIdentity(&identity));
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer* adjacency = nullptr;
        ID3DXBuffer* materials = nullptr;
        ID3DXSkinInfo* skin = nullptr;
        DWORD materialCount = 0;
        HRESULT result = builder.Create(options, device, &mesh, &adjacency, &materials, &materialCount);
        if (FAILED(result)) return result;
        mesh->PrepareRayScene();
        // A skinned mesh is drawn from a copy that its bones rewrite every frame, never itself.
        if (source.skins.empty()) mesh->PrepareGpuCopy();
        if (!source.skins.empty()) result = CreateSkin(source, builder, mesh, &skin);
        if (SUCCEEDED(result)) {
            D3DXMESHDATA data{D3DXMESHTYPE_MESH, mesh};
            // The material and adjacency pointers lead into buffers released a few lines down, so
            // an allocator that wants to keep the data has to copy it. skin is null for a mesh
            // without bones.
            result = allocator->CreateMeshContainer(
                source.name.c_str(), &data, static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer()), nullptr,
                materialCount, static_cast<const DWORD*>(adjacency->GetBufferPointer()), skin, out);
            if (SUCCEEDED(result) && *out == nullptr) result = E_FAIL;
            // Ends the list here until BuildFrame links another container, whatever the allocator
            // left in the field.
            if (SUCCEEDED(result)) (*out)->pNextMeshContainer = nullptr;
        }
        // The allocator took references to what it keeps.
        if (skin != nullptr) skin->Release();
        // Reached on success and on failure alike, so our own references are dropped either way.
        materials->Release();
        adjacency->Release();
        mesh->Release();
        return result;
    }

    DWORD options;
    IDirect3DDevice9* device;
    ID3DXAllocateHierarchy* allocator;
};

// Shared by both loaders; sourceName only labels messages. The outputs are cleared first, so a
// later failure leaves them null.
HRESULT LoadHierarchy(std::string_view text, const std::string& sourceName, DWORD options, IDirect3DDevice9* device,
                      ID3DXAllocateHierarchy* allocator, D3DXFRAME** root, ID3DXAnimationController** controller) {
    if (allocator == nullptr || root == nullptr) return D3DERR_INVALIDCALL;
    *root = nullptr;
    if (controller != nullptr) *controller = nullptr;
    XScene scene;
    // The reader reports bad text by throwing; it becomes an HRESULT here, as callers expect from
    // D3DX.
    try {
        scene = ReadXScene(text, sourceName);
    } catch (const XFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return E_FAIL;
    }
    if (scene.frames.empty()) {
        ReportLine(TranslateFormat("%s: no frame and no mesh", {sourceName}));
        return E_FAIL;
    }
    HRESULT result = HierarchyBuilder(options, device, allocator).BuildSiblings(scene.frames, root);
    if (FAILED(result)) {
        ReportLine(TranslateFormat("%s: the hierarchy could not be built", {sourceName}));
        return result;
    }
    // A file without animation sets is no error: the controller just stays null.
    if (controller != nullptr && !scene.animationSets.empty()) {
        std::vector<ID3DXKeyframedAnimationSet*> sets;
        for (XAnimationSet& set : scene.animationSets) {
            // The set's keys are moved, not copied, so scene.animationSets must not be read after
            // this loop.
            sets.push_back(new ID3DXKeyframedAnimationSet(std::move(set), scene.ticksPerSecond));
        }
        *controller = new ID3DXAnimationController(sets);
        // Drops the references from new, leaving the sets to the controller.
        for (ID3DXKeyframedAnimationSet* set : sets) set->Release();
    }
    return S_OK;
}

}  // namespace

HRESULT D3DXLoadMeshHierarchyFromX(const char* fileName, DWORD options, IDirect3DDevice9* device,
                                   ID3DXAllocateHierarchy* allocator, void*, D3DXFRAME** root,
                                   ID3DXAnimationController** controller) {
    std::string text;
    if (fileName == nullptr || !ReadXFileText(fileName, &text)) return E_FAIL;
    return LoadHierarchy(text, fileName, options, device, allocator, root, controller);
}

HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                           ID3DXAllocateHierarchy* allocator, void*, D3DXFRAME** root,
                                           ID3DXAnimationController** controller) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    // The length is passed along, so the data needs no NUL at its end.
    return LoadHierarchy(std::string_view(static_cast<const char*>(data), size), "(memory)", options, device, allocator,
                         root, controller);
}

// A null root is fine and does nothing, which is also how the recursion ends at a frame without
// children.
HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocator) {
    if (allocator == nullptr) return D3DERR_INVALIDCALL;
    // Siblings in a loop: a file may hold thousands side by side, but only a few levels deep.
    while (root != nullptr) {
        // Read before the frame is destroyed, as its memory may be gone afterwards; the same goes
        // for next below.
        D3DXFRAME* sibling = root->pFrameSibling;
        D3DXMESHCONTAINER* container = root->pMeshContainer;
        while (container != nullptr) {
            D3DXMESHCONTAINER* next = container->pNextMeshContainer;
            allocator->DestroyMeshContainer(container);
            container = next;
        }
        // Children go first, while the frame that points to them still exists.
        D3DXFrameDestroy(root->pFrameFirstChild, allocator);
        allocator->DestroyFrame(root);
        root = sibling;
    }
    return S_OK;
}
