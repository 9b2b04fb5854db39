#pragma once
// D3DX's triangle mesh: vertex, index and attribute buffers in memory, drawn through the device
// and answered ray tests by a ray scene of its own (MeshRayScene).
#include <memory>
#include <vector>

#include "platform/ComObject.h"
#include "platform/D3D9.h"
#include "platform/D3DXMath.h"

class ClipVolume;
class MeshRayScene;

constexpr DWORD D3DFVF_POSITION_MASK = 0x400E;
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
constexpr DWORD D3DXMESH_MANAGED = D3DXMESH_VB_MANAGED | D3DXMESH_IB_MANAGED;
constexpr DWORD D3DXMESH_NPATCHES = 0x4000;
constexpr DWORD D3DLOCK_READONLY = 0x10;

struct D3DXATTRIBUTERANGE {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
};

// A material as the loaders hand it out; the name is null when the material has no texture.
struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename;
};

// Where the parts of a vertex lie for a vertex format; size 0 means a format we cannot hold.
struct VertexLayout {
    explicit VertexLayout(DWORD fvf);
    DWORD size = 0;
    int normal = -1;
    int diffuse = -1;
    int texture = -1;
    DWORD textureCount = 0;
};

class ID3DXMesh : public ComObject {
public:
    struct Hit {
        DWORD face;
        float u;
        float v;
        float distance;
    };

    ID3DXMesh(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9* device);
    ~ID3DXMesh() override;

    DWORD GetNumFaces() const { return faceCount; }
    DWORD GetNumVertices() const { return vertexCount; }
    DWORD GetFVF() const { return fvf; }
    DWORD GetNumBytesPerVertex() const { return layout.size; }
    DWORD GetOptions() const { return options; }
    HRESULT GetDevice(IDirect3DDevice9** out);

    HRESULT LockVertexBuffer(DWORD flags, void** data);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(DWORD flags, void** data);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data);
    HRESULT UnlockAttributeBuffer();
    // With a null table only the size is returned.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const;
    HRESULT CloneMeshFVF(DWORD cloneOptions, DWORD cloneFvf, IDirect3DDevice9* cloneDevice, ID3DXMesh** clone) const;
    // Draws the faces of one attribute with the device's current states.
    HRESULT DrawSubset(DWORD attribId) { return DrawSubset(attribId, nullptr); }
    // Not D3DX: the same, leaving out the runs of faces that `seen` (the transform the vertices
    // go through) cannot show; null leaves out nothing.
    HRESULT DrawSubset(DWORD attribId, const ClipVolume* seen);

    // Not D3DX: read access for the ray scene and the helpers.
    DWORD Index(DWORD corner) const;
    const D3DXVECTOR3& Position(DWORD vertex) const;
    const VertexLayout& Layout() const { return layout; }
    // Not D3DX: the nearest hit along origin + t * direction, t >= 0, both faces.
    bool Intersect(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, Hit* hit);
    // Not D3DX: build the ray scene now rather than at the first ray test.
    void PrepareRayScene();
    // Not D3DX: make the GPU's copy now, as the mesh is loaded, rather than in the middle of a
    // frame at its first draw. A write before the first draw drops it; that draw makes it anew.
    void PrepareGpuCopy() {
        if (device != nullptr) KeepOnGpu();
    }

private:
    void BuildAttributeTable();
    // A write after the first draw: the mesh changes as it plays and streams from memory from now on.
    void Written(DWORD lockFlags);
    // Makes the GPU's copy at the first draw; false when the mesh draws from memory.
    bool KeepOnGpu();
    void FreeGpuCopy();
    void BuildPieces();
    void DrawSeenPieces(DWORD attribId, const ClipVolume& seen, D3DFORMAT indexFormat);

    DWORD faceCount;
    DWORD vertexCount;
    DWORD options;
    DWORD fvf;
    VertexLayout layout;
    IDirect3DDevice9* device;
    std::vector<unsigned char> vertices;
    std::vector<unsigned char> indices;
    std::vector<DWORD> attributes;
    std::vector<D3DXATTRIBUTERANGE> attributeTable;
    std::unique_ptr<MeshRayScene> rayScene;
    bool raySceneStale = true;
    // The GPU's copy of the vertices and indices (0: none), made once at the first draw.
    unsigned gpuVertices = 0;
    unsigned gpuIndices = 0;
    bool gpuCopyTried = false;
    bool drawn = false;
    bool changesWhilePlaying = false;
    // The faces of the GPU's copy in runs of one attribute, each with the box round its corners,
    // so that a draw can leave out what lies outside the picture.
    struct Piece {
        DWORD attribId;
        DWORD faceStart;
        DWORD faceCount;
        D3DXVECTOR3 low;
        D3DXVECTOR3 high;
    };
    std::vector<Piece> pieces;
};

HRESULT D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** mesh);
// Vertex normals as the normalised sum of the normals of the faces around each vertex.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD* adjacency);
// hit is 1 for a hit; distance is in units of the direction; allHits is not kept (null on return).
HRESULT D3DXIntersect(ID3DXMesh* mesh, const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, BOOL* hit,
                      DWORD* faceIndex, float* u, float* v, float* distance, class ID3DXBuffer** allHits,
                      DWORD* countOfHits);
