/*
 * Holds a triangle mesh as byte buffers of vertices, indices and per-face attributes, draws it
 * through a Direct3D 9 device and answers ray tests. Unlocking the index or attribute buffer
 * rebuilds the attribute table, whose ranges steer the draws and the splitting into pieces. A draw
 * may use a GPU copy of the vertices and indices, and a lock for writing drops that copy. Ray
 * tests go through a scene built on demand, which vertex and index unlocks mark stale. Writers
 * therefore have to finish with the matching unlock before the mesh is drawn or tested.
 */
#include "platform/ID3DXMesh.h"

#include <algorithm>
#include <cstring>

#include "platform/D3D9.h"
#include "platform/ClipVolume.h"
#include "platform/ID3DXBuffer.h"
#include "platform/MeshRayScene.h"

// Walks the parts in the fixed order position, normal, diffuse, texture coordinates and adds up
// their offsets. Position, normal, diffuse and one texture set give normal 12, diffuse 24, texture
// 28 and size 36. A refused format returns early with size still 0, which is what callers test.
VertexLayout::VertexLayout(DWORD fvf) {
    constexpr DWORD known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEXCOUNT_MASK;
    // Texture sets of other than two floats set bits outside the known mask, so they are refused
    // here and the 8 bytes per set below hold.
    if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || (fvf & ~known) != 0) return;
    DWORD offset = 3 * sizeof(float);
    if (fvf & D3DFVF_NORMAL) {
        normal = static_cast<int>(offset);
        offset += 3 * sizeof(float);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        diffuse = static_cast<int>(offset);
        offset += sizeof(DWORD);
    }
    textureCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (textureCount > 8) return;
    if (textureCount > 0) texture = static_cast<int>(offset);
    offset += textureCount * 2 * sizeof(float);
    size = offset;
}

// The buffers are sized from layout, so layout has to stay declared before them in the class. They
// start zeroed: until indices are written, each face names vertex 0 three times and has attribute
// 0.
ID3DXMesh::ID3DXMesh(DWORD numFaces, DWORD numVertices, DWORD meshOptions, DWORD meshFvf, IDirect3DDevice9* owner)
    : faceCount(numFaces), vertexCount(numVertices), options(meshOptions), fvf(meshFvf), layout(meshFvf),
      device(owner), vertices(std::size_t(numVertices) * layout.size),
      indices(std::size_t(numFaces) * 3 * ((meshOptions & D3DXMESH_32BIT) ? 4 : 2)), attributes(numFaces) {
    // The mesh holds its own reference to the device, given back in the destructor.
    if (device != nullptr) device->AddRef();
    BuildAttributeTable();
}

ID3DXMesh::~ID3DXMesh() {
    // The GPU buffers are deleted through the device, so this has to come before its release.
    FreeGpuCopy();
    if (device != nullptr) device->Release();
}

HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9** out) {
    if (out == nullptr || device == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and has to release it.
    device->AddRef();
    *out = device;
    return S_OK;
}

// Hands out the mesh's own memory, not a copy. A lock without D3DLOCK_READONLY counts as a write
// whether or not the caller changes anything.
HRESULT ID3DXMesh::LockVertexBuffer(DWORD flags, void** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    Written(flags);
    *data = vertices.data();
    return S_OK;
}

HRESULT ID3DXMesh::UnlockVertexBuffer() {
    // The flags of the lock are not remembered, so even a read-only lock makes the next ray test
    // rebuild its scene.
    raySceneStale = true;
    return S_OK;
}

HRESULT ID3DXMesh::LockIndexBuffer(DWORD flags, void** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    Written(flags);
    *data = indices.data();
    return S_OK;
}

HRESULT ID3DXMesh::UnlockIndexBuffer() {
    raySceneStale = true;
    // The vertex ranges in the table come from the indices, so new indices need a new table.
    BuildAttributeTable();
    return S_OK;
}

// Does not go through Written: attributes are not part of the GPU copy, so that copy stays usable
// when they change.
HRESULT ID3DXMesh::LockAttributeBuffer(DWORD, DWORD** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = attributes.data();
    return S_OK;
}

HRESULT ID3DXMesh::UnlockAttributeBuffer() {
    BuildAttributeTable();
    // Pieces do not cross attribute ranges, so a live GPU copy needs them cut anew from the new
    // table.
    if (gpuIndices != 0) BuildPieces();
    return S_OK;
}

// The size is output and not read as a capacity, so the table passed in must have room for all
// ranges. Call first with a null table to learn how many there are.
HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const {
    if (size == nullptr) return D3DERR_INVALIDCALL;
    if (table != nullptr) std::copy(attributeTable.begin(), attributeTable.end(), table);
    *size = static_cast<DWORD>(attributeTable.size());
    return S_OK;
}

// Reads the index at corner 3 * face + k and widens 16-bit ones, so callers need not know the
// width. The corner must be below three times the face count; it is not checked.
DWORD ID3DXMesh::Index(DWORD corner) const {
    if (options & D3DXMESH_32BIT) {
        DWORD value;
        std::memcpy(&value, &indices[std::size_t(corner) * 4], sizeof value);
        return value;
    }
    WORD value;
    std::memcpy(&value, &indices[std::size_t(corner) * 2], sizeof value);
    return value;
}

const D3DXVECTOR3& ID3DXMesh::Position(DWORD vertex) const {
    // Relies on the position being the first part of the vertex in each accepted format. The
    // vertex number is not checked here.
    return *reinterpret_cast<const D3DXVECTOR3*>(&vertices[std::size_t(vertex) * layout.size]);
}

// Faces with attributes 0, 1, 0 give three ranges, not two. DrawSubset copes by going through the
// whole table, but sorted faces need fewer draws.
void ID3DXMesh::BuildAttributeTable() {
    // One range per run of faces with the same attribute, the loader keeps faces sorted by it.
    attributeTable.clear();
    for (DWORD f = 0; f < faceCount; ++f) {
        // Starting values that any index below the vertex count replaces or equals.
        DWORD low = vertexCount, high = 0;
        for (DWORD k = 0; k < 3; ++k) {
            DWORD index = Index(3 * f + k);
            low = std::min(low, index);
            high = std::max(high, index);
        }
        if (attributeTable.empty() || attributeTable.back().AttribId != attributes[f]) {
            // The new range has no vertices and no faces yet; the lines below widen it to take in
            // this face.
            attributeTable.push_back({attributes[f], f, 0, low, 0});
        }
        D3DXATTRIBUTERANGE& range = attributeTable.back();
        // The end has to be taken before VertexStart moves, or it would shift along with it. Say a
        // range covers vertices 4 to 6 (start 4, count 3) and the next face uses 2, 5 and 7: the
        // end becomes max(7, 8) = 8, the start 2 and the count 6.
        DWORD end = std::max(range.VertexStart + range.VertexCount, high + 1);
        range.VertexStart = std::min(range.VertexStart, low);
        range.VertexCount = end - range.VertexStart;
        ++range.FaceCount;
    }
}

// Converts each vertex to the new format and each index to the new width, leaving this mesh as it
// is. Parts that the target has and this mesh lacks stay zero, as the new buffers start zeroed.
HRESULT ID3DXMesh::CloneMeshFVF(DWORD cloneOptions, DWORD cloneFvf, IDirect3DDevice9* cloneDevice,
                                ID3DXMesh** clone) const {
    if (clone == nullptr) return D3DERR_INVALIDCALL;
    VertexLayout target(cloneFvf);
    if (target.size == 0) return D3DERR_INVALIDCALL;
    // 16-bit indices reach 65535, so 0x10000 vertices is the most they can address.
    if (!(cloneOptions & D3DXMESH_32BIT) && vertexCount > 0x10000) return D3DERR_INVALIDCALL;
    auto* copy = new ID3DXMesh(faceCount, vertexCount, cloneOptions, cloneFvf, cloneDevice);
    for (DWORD i = 0; i < vertexCount; ++i) {
        const unsigned char* from = &vertices[std::size_t(i) * layout.size];
        unsigned char* to = &copy->vertices[std::size_t(i) * target.size];
        std::memcpy(to, from, 3 * sizeof(float));
        if (target.normal >= 0 && layout.normal >= 0) std::memcpy(to + target.normal, from + layout.normal, 12);
        if (target.diffuse >= 0 && layout.diffuse >= 0) std::memcpy(to + target.diffuse, from + layout.diffuse, 4);
        DWORD sets = std::min(target.textureCount, layout.textureCount);
        // Copies the sets both formats have, 8 bytes each. With none in common an offset may be
        // -1, hence the test.
        if (sets > 0) std::memcpy(to + target.texture, from + layout.texture, sets * 8);
    }
    for (DWORD corner = 0; corner < faceCount * 3; ++corner) {
        DWORD index = Index(corner);
        if (cloneOptions & D3DXMESH_32BIT) {
            std::memcpy(&copy->indices[std::size_t(corner) * 4], &index, 4);
        } else {
            WORD narrow = static_cast<WORD>(index);
            std::memcpy(&copy->indices[std::size_t(corner) * 2], &narrow, 2);
        }
    }
    copy->attributes = attributes;
    // The constructor built the table from zeroed indices and attributes, so it has to be built
    // again from the copied ones.
    copy->BuildAttributeTable();
    *clone = copy;
    return S_OK;
}

// Called by the vertex and index locks before they hand out memory. A write before the first draw
// clears gpuCopyTried, so the copy is made again later. A write after it leaves gpuCopyTried set
// and sets changesWhilePlaying, and the mesh stays in memory for good.
void ID3DXMesh::Written(DWORD lockFlags) {
    if ((lockFlags & D3DLOCK_READONLY) != 0 || !gpuCopyTried) return;
    // Before its first draw the mesh is still being made, not changing as it plays.
    changesWhilePlaying = drawn;
    gpuCopyTried = drawn;
    FreeGpuCopy();
}

// Tries once and remembers that it tried, so a mesh that failed is not checked again at each draw.
// The device must not be null; both callers test it first.
bool ID3DXMesh::KeepOnGpu() {
    if (!gpuCopyTried && !changesWhilePlaying) {
        gpuCopyTried = true;
        // An index past the vertices would have the GPU read outside the copy: such a mesh
        // stays in memory, where each draw is checked.
        bool indicesValid = true;
        for (DWORD corner = 0; corner < faceCount * 3 && indicesValid; ++corner) {
            indicesValid = Index(corner) < vertexCount;
        }
        if (indicesValid && !vertices.empty() && !indices.empty()) {
            RenderBackend& backend = device->Backend();
            gpuVertices = backend.CreateBuffer(vertices.data(), vertices.size());
            // The index buffer is asked for only when the vertex buffer exists. If it then fails,
            // FreeGpuCopy deletes the lone vertex buffer, so the two handles are either both set
            // or both 0.
            gpuIndices = gpuVertices != 0 ? backend.CreateBuffer(indices.data(), indices.size()) : 0;
            if (gpuIndices == 0) FreeGpuCopy();
            // Reads positions through the indices without a check, which the validation above has
            // made possible.
            if (gpuIndices != 0) BuildPieces();
        }
    }
    return gpuIndices != 0;
}

namespace {

// Small enough that a ground of long rows of faces leaves out most of what is behind the
// camera, large enough that testing the pieces costs far less than drawing them.
constexpr DWORD kPieceFaces = 64;

}  // namespace

// Cuts each attribute range into runs of at most kPieceFaces faces: a range of 150 faces gives
// pieces of 64, 64 and 22. Pieces come out in face order, which DrawSeenPieces needs to join
// neighbours.
void ID3DXMesh::BuildPieces() {
    pieces.clear();
    for (const D3DXATTRIBUTERANGE& range : attributeTable) {
        for (DWORD start = range.FaceStart; start < range.FaceStart + range.FaceCount; start += kPieceFaces) {
            // The box starts as the first corner on both sides, so the loop below can only grow it
            // and needs no extreme starting values.
            Piece piece{range.AttribId, start, std::min(kPieceFaces, range.FaceStart + range.FaceCount - start),
                        Position(Index(start * 3)), Position(Index(start * 3))};
            for (DWORD corner = start * 3; corner < (start + piece.faceCount) * 3; ++corner) {
                const D3DXVECTOR3& p = Position(Index(corner));
                piece.low = D3DXVECTOR3(std::min(piece.low.x, p.x), std::min(piece.low.y, p.y), std::min(piece.low.z, p.z));
                piece.high =
                    D3DXVECTOR3(std::max(piece.high.x, p.x), std::max(piece.high.y, p.y), std::max(piece.high.z, p.z));
            }
            pieces.push_back(piece);
        }
    }
    // As many runs as pieces at most: drawing never allocates.
    runs.reserve(pieces.size());
}

// Neighbouring pieces that show are drawn together. Drawn without blending, what a face leaves
// is the same in any order: the runs then go nearest the eye first, so that the depth test
// spares the pixels of those behind, which a software renderer then does not shade. Blended,
// they keep the order of their faces.
void ID3DXMesh::DrawSeenPieces(DWORD attribId, const ClipVolume& seen, D3DFORMAT indexFormat) {
    runs.clear();
    for (const Piece& piece : pieces) {
        if (piece.attribId != attribId || !seen.MayShow(piece.low, piece.high)) continue;
        // A piece that starts where the last run ends extends it; a hidden piece between them
        // leaves a gap. With pieces at 0, 64, 128 and 192 and the third hidden, the runs are faces
        // 0 to 127 and those from 192 on, so two draws instead of three.
        if (runs.empty() || piece.faceStart != runs.back().faceEnd) {
            runs.push_back(Run{piece.faceStart, piece.faceStart, piece.low, piece.high, 0});
        }
        Run& run = runs.back();
        run.faceEnd = piece.faceStart + piece.faceCount;
        run.low = D3DXVECTOR3(std::min(run.low.x, piece.low.x), std::min(run.low.y, piece.low.y),
                              std::min(run.low.z, piece.low.z));
        run.high = D3DXVECTOR3(std::max(run.high.x, piece.high.x), std::max(run.high.y, piece.high.y),
                               std::max(run.high.z, piece.high.z));
    }
    DWORD blending = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    D3DXVECTOR3 eye;
    if (blending == 0 && runs.size() > 1 && seen.Viewer(eye)) {
        for (Run& run : runs) {
            // Measured to the middle of the run's box. Squared lengths sort like the lengths
            // themselves, so no root is needed.
            D3DXVECTOR3 away = (run.low + run.high) * 0.5f - eye;
            run.distance = D3DXVec3LengthSq(&away);
        }
        // Ties keep the faces' order; std::sort, unlike a stable sort, needs no memory of its own.
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.faceStart < b.faceStart);
        });
    }
    for (const Run& run : runs) {
        // The device takes the first index, three per face, and a count of triangles.
        device->DrawKeptTriangles(gpuVertices, vertexCount, layout.size, gpuIndices, indexFormat, run.faceStart * 3,
                                  run.faceEnd - run.faceStart);
    }
}

void ID3DXMesh::FreeGpuCopy() {
    // Without a device no copy was made, so there is nothing to delete.
    if (device == nullptr) return;
    if (gpuVertices != 0) device->Backend().DeleteBuffer(gpuVertices);
    if (gpuIndices != 0) device->Backend().DeleteBuffer(gpuIndices);
    // Zeroed handles make a second call do nothing and make KeepOnGpu report that the mesh draws
    // from memory.
    gpuVertices = gpuIndices = 0;
}

// Takes one of three ways: the pieces that may show, whole ranges from the GPU copy, or whole
// ranges streamed from memory. The clip volume has a say in the first alone. An attribute no face
// has draws nothing and still returns S_OK.
HRESULT ID3DXMesh::DrawSubset(DWORD attribId, const ClipVolume* seen) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    device->SetFVF(fvf);
    bool wide = (options & D3DXMESH_32BIT) != 0;
    D3DFORMAT indexFormat = wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
    bool kept = KeepOnGpu();
    // From here on a write counts as the mesh changing while it plays.
    drawn = true;
    if (kept && seen != nullptr) {
        DrawSeenPieces(attribId, *seen, indexFormat);
        return S_OK;
    }
    for (const D3DXATTRIBUTERANGE& range : attributeTable) {
        if (range.AttribId != attribId || range.VertexCount == 0) continue;
        if (kept) {
            device->DrawKeptTriangles(gpuVertices, vertexCount, layout.size, gpuIndices, indexFormat,
                                      range.FaceStart * 3, range.FaceCount);
            continue;
        }
        // The index data is handed over from the range's first face: face 10 with 16-bit indices
        // starts at byte 10 * 3 * 2 = 60. The vertices are passed from their beginning, since the
        // indices count from vertex 0.
        const unsigned char* first = &indices[std::size_t(range.FaceStart) * 3 * (wide ? 4 : 2)];
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, range.VertexStart, range.VertexCount, range.FaceCount, first,
                                       indexFormat, vertices.data(), layout.size);
    }
    return S_OK;
}

bool ID3DXMesh::Intersect(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, Hit* hit) {
    // The flag starts out true, so the scene exists by the time it is used below.
    if (raySceneStale) PrepareRayScene();
    return rayScene->Intersect(origin, direction, hit);
}

// Replaces any earlier scene with one made from the present buffers, so call it after the last
// unlock or the work is done twice.
void ID3DXMesh::PrepareRayScene() {
    rayScene = std::make_unique<MeshRayScene>(*this);
    raySceneStale = false;
}

HRESULT D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** mesh) {
    // Arguments are checked here because the constructor has no way to report failure. A null
    // device is accepted: such a mesh can be filled and ray tested, but DrawSubset refuses it.
    if (mesh == nullptr || VertexLayout(fvf).size == 0) return D3DERR_INVALIDCALL;
    if (!(options & D3DXMESH_32BIT) && numVertices > 0x10000) return D3DERR_INVALIDCALL;
    *mesh = new ID3DXMesh(numFaces, numVertices, options, fvf, device);
    return S_OK;
}

// The adjacency is ignored. Faces share a normal where they share a vertex index, so vertices at
// the same place with different indices keep separate normals.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD*) {
    if (mesh == nullptr || mesh->Layout().normal < 0) return D3DERR_INVALIDCALL;
    DWORD vertexCount = mesh->GetNumVertices();
    std::vector<D3DXVECTOR3> sums(vertexCount);
    for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
        DWORD corner[3] = {mesh->Index(3 * f), mesh->Index(3 * f + 1), mesh->Index(3 * f + 2)};
        // A face that names a vertex past the end is left out rather than read outside the
        // buffers.
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) continue;
        D3DXVECTOR3 edge1 = mesh->Position(corner[1]) - mesh->Position(corner[0]);
        D3DXVECTOR3 edge2 = mesh->Position(corner[2]) - mesh->Position(corner[0]);
        D3DXVECTOR3 normal;
        // For corners (0,0,0), (2,0,0) and (0,2,0) this gives (0,0,4), whose length is twice the
        // area of 2.
        D3DXVec3Cross(&normal, &edge1, &edge2);
        // The unnormalised cross product weighs each face by its area.
        for (DWORD c : corner) sums[c] += normal;
    }
    unsigned char* data = nullptr;
    // Writing through the lock and unlock drops the GPU copy and marks the ray scene stale, which
    // direct writes to the bytes would not do.
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&data));
    for (DWORD i = 0; i < vertexCount; ++i) {
        D3DXVec3Normalize(&sums[i], &sums[i]);
        std::memcpy(data + std::size_t(i) * mesh->GetNumBytesPerVertex() + mesh->Layout().normal, &sums[i], 12);
    }
    mesh->UnlockVertexBuffer();
    return S_OK;
}

// Reports the nearest hit alone, so the count is 0 or 1. A miss is also S_OK: callers must look at
// hit, as the face, u, v and distance are then left untouched.
HRESULT D3DXIntersect(ID3DXMesh* mesh, const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, BOOL* hit,
                      DWORD* faceIndex, float* u, float* v, float* distance, ID3DXBuffer** allHits,
                      DWORD* countOfHits) {
    if (mesh == nullptr || rayPos == nullptr || rayDir == nullptr || hit == nullptr) return D3DERR_INVALIDCALL;
    ID3DXMesh::Hit found{};
    *hit = mesh->Intersect(*rayPos, *rayDir, &found) ? 1 : 0;
    if (allHits != nullptr) *allHits = nullptr;
    if (countOfHits != nullptr) *countOfHits = *hit ? 1 : 0;
    if (!*hit) return S_OK;
    if (faceIndex != nullptr) *faceIndex = found.face;
    if (u != nullptr) *u = found.u;
    if (v != nullptr) *v = found.v;
    if (distance != nullptr) *distance = found.distance;
    return S_OK;
}
