/*
 * Gathers meshes into one list of vertices and triangles and turns that into a single D3DX mesh.
 * Add places a mesh with its transform, splits vertices whose corners disagree on the normal, and
 * cuts polygons into triangles. Create then writes the gathered arrays into the buffers of a new
 * mesh, with faces grouped by attribute, and makes the adjacency and material buffers on request.
 * The per-vertex arrays run in parallel, so whatever adds a vertex must add to every one of them.
 */
#include "platform/XMeshBuilder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace {

// Marks an edge without a neighbour in the adjacency, and in Add a vertex that has no normal yet.
constexpr DWORD kNoFace = 0xFFFFFFFFu;

// The order of the pair matters: (1, 2) and (2, 1) give different keys. The edge search in Create
// relies on that to tell an edge's two directions apart.
std::uint64_t PairKey(DWORD a, DWORD b) { return (std::uint64_t(a) << 32) | b; }

}  // namespace

// Both bases are taken before anything is appended, and shift this mesh's numbers past those of
// earlier meshes. With two materials already present, face material 1 becomes attribute 3. One
// mesh without normals switches normals off for the whole result.
void XMeshBuilder::Add(const XMesh& mesh, const D3DXMATRIX& transform) {
    bool hasNormals = mesh.normalFaces.Count() > 0;
    allHaveNormals = allHaveNormals && hasNormals;
    anyHasTextureCoords = anyHasTextureCoords || !mesh.textureCoords.empty();
    DWORD base = static_cast<DWORD>(positions.size());
    DWORD attributeBase = static_cast<DWORD>(materialList.size());

    // The file's vertices keep their numbers; a corner whose normal differs from the one its
    // vertex already has gets a new vertex at the end.
    std::vector<DWORD> normalOf(mesh.positions.size(), kNoFace);
    // Maps a position and normal pair to the vertex made for it, so corners with the same pair
    // share one vertex. It lives for this call, so vertices are not shared between meshes.
    std::unordered_map<std::uint64_t, DWORD> extra;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &mesh.positions[i], &transform);
        positions.push_back(p);
        // A placeholder until the first corner that uses this vertex brings a normal.
        normals.emplace_back();
        textureCoords.push_back(mesh.textureCoords.empty() ? D3DXVECTOR2() : mesh.textureCoords[i]);
        // original keeps the vertex number within its own mesh, while points keeps the number in
        // the combined list.
        original.push_back(static_cast<DWORD>(i));
        points.push_back(base + static_cast<DWORD>(i));
    }
    // The result is normalised again because a scaling transform changes the length.
    auto placedNormal = [&](DWORD normal) {
        D3DXVECTOR3 n;
        D3DXVec3TransformNormal(&n, &mesh.normals[normal], &transform);
        return *D3DXVec3Normalize(&n, &n);
    };
    auto vertexFor = [&](DWORD position, DWORD normal) -> DWORD {
        if (!hasNormals) return base + position;
        if (normalOf[position] == kNoFace) {
            normalOf[position] = normal;
            normals[base + position] = placedNormal(normal);
        }
        // Normals are compared by value as well as by index, so a file that repeats the same
        // normal under several numbers doesn't split vertices needlessly.
        if (normalOf[position] == normal || mesh.normals[normalOf[position]] == mesh.normals[normal]) {
            return base + position;
        }
        // If vertex 5 first met normal 2, a corner with a different normal 9 gets a new vertex at
        // the end, and the next corner with 5 and 9 finds it again. try_emplace leaves an existing
        // entry alone, so the size passed here matters only for a new pair.
        auto [slot, added] = extra.try_emplace(PairKey(position, normal), static_cast<DWORD>(positions.size()));
        if (added) {
            positions.push_back(positions[base + position]);
            normals.push_back(placedNormal(normal));
            textureCoords.push_back(textureCoords[base + position]);
            original.push_back(position);
            // The copy refers back to the file's vertex, so adjacency still sees one point where
            // the normals differ.
            points.push_back(base + position);
        }
        return slot->second;
    };
    // Cuts each polygon into a fan around its first corner: corners 0, 1, 2, 3 give triangles 0,
    // 1, 2 and 0, 2, 3. The winding is kept, and n corners give n - 2 triangles with one attribute
    // each.
    for (DWORD f = 0; f < mesh.faces.Count(); ++f) {
        const DWORD* corners = &mesh.faces.faceCorners[mesh.faces.faceStart[f]];
        const DWORD* normalCorners = hasNormals ? &mesh.normalFaces.faceCorners[mesh.normalFaces.faceStart[f]] : nullptr;
        auto corner = [&](DWORD k) { return vertexFor(corners[k], hasNormals ? normalCorners[k] : 0); };
        DWORD first = corner(0);
        DWORD previous = corner(1);
        DWORD attribute = attributeBase + (mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials[f]);
        for (DWORD k = 2; k < mesh.faces.Size(f); ++k) {
            DWORD next = corner(k);
            triangles.insert(triangles.end(), {first, previous, next});
            attributes.push_back(attribute);
            previous = next;
        }
    }
    materialList.insert(materialList.end(), mesh.materials.begin(), mesh.materials.end());
}

// Leaves the gathered arrays unchanged. If the mesh can't be created, it returns before touching
// adjacency, materials or materialCount.
HRESULT XMeshBuilder::Create(DWORD options, IDirect3DDevice9* device, ID3DXMesh** mesh, ID3DXBuffer** adjacency,
                             ID3DXBuffer** materials, DWORD* materialCount) const {
    DWORD faceCount = FaceCount();
    DWORD vertexCount = static_cast<DWORD>(positions.size());
    // Big grounds would not fit 16-bit indices; give them 32-bit ones rather than fail.
    if (vertexCount > 0x10000) options |= D3DXMESH_32BIT;
    // Normals go in only if every mesh had them, but texture coordinates go in if any did; meshes
    // without them carry the default coordinates stored by Add.
    DWORD fvf = D3DFVF_XYZ | (allHaveNormals ? D3DFVF_NORMAL : 0) | (anyHasTextureCoords ? D3DFVF_TEX1 : 0);
    HRESULT result = D3DXCreateMeshFVF(faceCount, vertexCount, options, fvf, device, mesh);
    if (FAILED(result)) return result;

    const VertexLayout& layout = (*mesh)->Layout();
    unsigned char* vertexData = nullptr;
    (*mesh)->LockVertexBuffer(0, reinterpret_cast<void**>(&vertexData));
    // A negative layout offset means the mesh has no such element. The sizes are three floats for
    // positions and normals and two for texture coordinates.
    for (DWORD i = 0; i < vertexCount; ++i) {
        unsigned char* vertex = vertexData + std::size_t(i) * layout.size;
        std::memcpy(vertex, &positions[i], 12);
        if (layout.normal >= 0) std::memcpy(vertex + layout.normal, &normals[i], 12);
        if (layout.texture >= 0) std::memcpy(vertex + layout.texture, &textureCoords[i], 8);
    }
    (*mesh)->UnlockVertexBuffer();

    // Sorts face numbers, not the faces, so that each attribute's faces lie together. Attributes
    // 1, 0, 1, 0 give the order 1, 3, 0, 2, with the original sequence kept inside an attribute.
    std::vector<DWORD> order(faceCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) { return attributes[a] < attributes[b]; });
    void* indexData = nullptr;
    DWORD* attributeData = nullptr;
    (*mesh)->LockIndexBuffer(0, &indexData);
    (*mesh)->LockAttributeBuffer(0, &attributeData);
    // Read from options after the 32-bit flag may have been added, so it matches the mesh just
    // created. The narrow cast below loses nothing, as at most 65536 vertices need indices up to
    // 65535.
    bool wide = (options & D3DXMESH_32BIT) != 0;
    for (DWORD f = 0; f < faceCount; ++f) {
        for (DWORD k = 0; k < 3; ++k) {
            DWORD index = triangles[3 * order[f] + k];
            if (wide) {
                static_cast<DWORD*>(indexData)[3 * f + k] = index;
            } else {
                static_cast<WORD*>(indexData)[3 * f + k] = static_cast<WORD>(index);
            }
        }
        attributeData[f] = attributes[order[f]];
    }
    (*mesh)->UnlockAttributeBuffer();
    (*mesh)->UnlockIndexBuffer();

    if (adjacency != nullptr) {
        // Faces that share an edge between the same two file vertices of one mesh are neighbours.
        D3DXCreateBuffer(faceCount * 3 * sizeof(DWORD), adjacency);
        auto* neighbours = static_cast<DWORD*>((*adjacency)->GetBufferPointer());
        std::unordered_map<std::uint64_t, DWORD> edgeOwner;
        // Reads indices back from the finished mesh, so the face numbers are those after sorting.
        // Going through points joins vertices that were split for their normals.
        auto point = [&](DWORD f, DWORD k) { return points[(*mesh)->Index(3 * f + k)]; };
        for (DWORD f = 0; f < faceCount; ++f) {
            for (DWORD k = 0; k < 3; ++k) {
                neighbours[3 * f + k] = kNoFace;
                // Records the first face that runs along this directed edge; a later face with the
                // same direction doesn't replace it.
                edgeOwner.try_emplace(PairKey(point(f, k), point(f, (k + 1) % 3)), f);
            }
        }
        for (DWORD f = 0; f < faceCount; ++f) {
            for (DWORD k = 0; k < 3; ++k) {
                // Neighbours with the same winding cross a shared edge in opposite directions: 0,
                // 1, 2 has the edge 1 to 2, and 2, 1, 3 has 2 to 1. Hence the reversed lookup. A
                // face with a repeated point could find itself, which the test on f excludes.
                auto found = edgeOwner.find(PairKey(point(f, (k + 1) % 3), point(f, k)));
                if (found != edgeOwner.end() && found->second != f) neighbours[3 * f + k] = found->second;
            }
        }
    }
    if (materials != nullptr) *materials = CreateMaterialBuffer(materialList);
    if (materialCount != nullptr) *materialCount = static_cast<DWORD>(materialList.size());
    return S_OK;
}

// The texture names point into the same buffer, so they stay valid just as long as it does and
// must not be freed on their own.
ID3DXBuffer* CreateMaterialBuffer(const std::vector<XMaterial>& materials) {
    // The records first, then their texture names, all in one buffer as D3DX hands them out.
    std::size_t size = materials.size() * sizeof(D3DXMATERIAL);
    // The extra byte is the terminator. Size and copy loop must agree on it and on skipping empty
    // names, or the names would run past the buffer.
    for (const XMaterial& material : materials) size += material.textureFile.empty() ? 0 : material.textureFile.size() + 1;
    ID3DXBuffer* buffer = nullptr;
    D3DXCreateBuffer(static_cast<DWORD>(size), &buffer);
    auto* records = static_cast<D3DXMATERIAL*>(buffer->GetBufferPointer());
    char* names = reinterpret_cast<char*>(records + materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const XMaterial& from = materials[i];
        D3DXMATERIAL& to = records[i];
        to.MatD3D = D3DMATERIAL9{from.faceColor, {0, 0, 0, 0}, from.specular, from.emissive, from.power};
        // A material without a texture has a null name, not an empty string.
        to.pTextureFilename = nullptr;
        if (!from.textureFile.empty()) {
            std::memcpy(names, from.textureFile.c_str(), from.textureFile.size() + 1);
            to.pTextureFilename = names;
            names += from.textureFile.size() + 1;
        }
    }
    return buffer;
}
