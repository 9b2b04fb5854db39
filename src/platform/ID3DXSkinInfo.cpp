/*
 * Keeps, for each bone, the vertices it moves and their weights, and blends a vertex buffer on the
 * CPU from one matrix per bone. Influences are set bone by bone, but the blend needs them by
 * vertex, so UpdateSkinnedMesh regroups them first whenever they have changed. Names and offset
 * matrices are merely stored for the caller: the blend does not apply the offsets, so they must
 * already be part of the transforms passed in.
 */
#include "platform/ID3DXSkinInfo.h"

#include <cstring>

ID3DXSkinInfo::ID3DXSkinInfo(DWORD numVertices, DWORD format, DWORD numBones)
    : vertexCount(numVertices), fvf(format), layout(format), bones(numBones) {
    // A bone whose offset is not set then leaves vertices where they are.
    for (Bone& bone : bones) D3DXMatrixIdentity(&bone.offset);
}

// A refused format leaves the old one in place. The influences name vertices by number, so they
// stay valid when the layout changes.
HRESULT ID3DXSkinInfo::SetFVF(DWORD format) {
    VertexLayout next(format);
    if (next.size == 0) return D3DERR_INVALIDCALL;
    fvf = format;
    layout = next;
    return S_OK;
}

HRESULT ID3DXSkinInfo::SetBoneName(DWORD bone, const char* name) {
    if (bone >= bones.size() || name == nullptr) return D3DERR_INVALIDCALL;
    bones[bone].name = name;
    return S_OK;
}

const char* ID3DXSkinInfo::GetBoneName(DWORD bone) const {
    // The pointer leads into the stored string, so renaming the bone can make it invalid.
    return bone < bones.size() ? bones[bone].name.c_str() : nullptr;
}

HRESULT ID3DXSkinInfo::SetBoneOffsetMatrix(DWORD bone, const D3DXMATRIX* offset) {
    if (bone >= bones.size() || offset == nullptr) return D3DERR_INVALIDCALL;
    bones[bone].offset = *offset;
    return S_OK;
}

D3DXMATRIX* ID3DXSkinInfo::GetBoneOffsetMatrix(DWORD bone) {
    // Gives the stored matrix itself, so writing through the pointer changes the bone.
    return bone < bones.size() ? &bones[bone].offset : nullptr;
}

// Replaces the bone's earlier influences rather than adding to them; a count of 0 clears them.
HRESULT ID3DXSkinInfo::SetBoneInfluence(DWORD bone, DWORD count, const DWORD* vertices, const float* weights) {
    if (bone >= bones.size() || (count > 0 && (vertices == nullptr || weights == nullptr))) return D3DERR_INVALIDCALL;
    // All vertices are checked before anything is stored, so a refused call leaves the bone as it
    // was. BuildVertexInfluences uses these numbers as indices without checking again.
    for (DWORD i = 0; i < count; ++i) {
        if (vertices[i] >= vertexCount) return D3DERR_INVALIDCALL;
    }
    bones[bone].vertices.assign(vertices, vertices + count);
    bones[bone].weights.assign(weights, weights + count);
    influencesStale = true;
    return S_OK;
}

DWORD ID3DXSkinInfo::GetNumBoneInfluences(DWORD bone) const {
    return bone < bones.size() ? static_cast<DWORD>(bones[bone].vertices.size()) : 0;
}

// Both arrays must have room for GetNumBoneInfluences entries.
HRESULT ID3DXSkinInfo::GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) const {
    if (bone >= bones.size() || vertices == nullptr || weights == nullptr) return D3DERR_INVALIDCALL;
    std::copy(bones[bone].vertices.begin(), bones[bone].vertices.end(), vertices);
    std::copy(bones[bone].weights.begin(), bones[bone].weights.end(), weights);
    return S_OK;
}

void ID3DXSkinInfo::BuildVertexInfluences() {
    // Regrouped by vertex once, so a blend walks the vertices in order.
    influenceStart.assign(vertexCount + 1, 0);
    for (const Bone& bone : bones) {
        // Counts go one slot up, so that the running sum turns them into starts. With three
        // vertices, bone 0 moving 0 and 2 and bone 1 moving 2, the counts 0, 1, 0, 2 become the
        // starts 0, 1, 1, 3.
        for (DWORD v : bone.vertices) ++influenceStart[v + 1];
    }
    for (DWORD v = 0; v < vertexCount; ++v) influenceStart[v + 1] += influenceStart[v];
    influences.resize(influenceStart[vertexCount]);
    // The next free slot of each vertex. It is a copy because filling moves the slots on, while
    // the blend still needs the starts.
    std::vector<DWORD> fill(influenceStart.begin(), influenceStart.end() - 1);
    for (DWORD b = 0; b < bones.size(); ++b) {
        for (std::size_t i = 0; i < bones[b].vertices.size(); ++i) {
            influences[fill[bones[b].vertices[i]]++] = {b, bones[b].weights[i]};
        }
    }
    influencesStale = false;
}

// The transforms are indexed by bone number, so there must be one for each bone with influences.
// Source and destination must not overlap and must both have the current layout.
HRESULT ID3DXSkinInfo::UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms, const D3DXMATRIX* boneInvTransposeTransforms,
                                         const void* source, void* destination) {
    if (boneTransforms == nullptr || source == nullptr || destination == nullptr) return D3DERR_INVALIDCALL;
    if (influencesStale) BuildVertexInfluences();
    // Without inverse transposes the bone transforms serve for normals too, which keeps their
    // direction right for rotations and uniform scaling.
    const D3DXMATRIX* normalTransforms = boneInvTransposeTransforms != nullptr ? boneInvTransposeTransforms : boneTransforms;
    const auto* from = static_cast<const unsigned char*>(source);
    auto* to = static_cast<unsigned char*>(destination);
    // Copying everything first carries over colours, texture coordinates and the vertices no bone
    // moves; the loop then overwrites positions and normals alone.
    std::memcpy(to, from, std::size_t(vertexCount) * layout.size);
    for (DWORD v = 0; v < vertexCount; ++v) {
        DWORD first = influenceStart[v], last = influenceStart[v + 1];
        if (first == last) continue;
        const unsigned char* in = from + std::size_t(v) * layout.size;
        unsigned char* out = to + std::size_t(v) * layout.size;
        D3DXVECTOR3 position, normal, sumPosition, sumNormal;
        std::memcpy(&position, in, 12);
        if (layout.normal >= 0) std::memcpy(&normal, in + layout.normal, 12);
        for (DWORD i = first; i < last; ++i) {
            const Influence& influence = influences[i];
            D3DXVECTOR3 moved;
            D3DXVec3TransformCoord(&moved, &position, &boneTransforms[influence.bone]);
            // Weights are used as given and not scaled to add up to 1. If two bones take x to 4
            // and 8 with weights 0.75 and 0.25, the result is 3 + 2 = 5.
            sumPosition += moved * influence.weight;
            if (layout.normal >= 0) {
                // Normals are directions, so the translation of the matrix is left out.
                D3DXVec3TransformNormal(&moved, &normal, &normalTransforms[influence.bone]);
                sumNormal += moved * influence.weight;
            }
        }
        std::memcpy(out, &sumPosition, 12);
        if (layout.normal >= 0) std::memcpy(out + layout.normal, &sumNormal, 12);
    }
    return S_OK;
}

HRESULT D3DXCreateSkinInfoFVF(DWORD numVertices, DWORD fvf, DWORD numBones, ID3DXSkinInfo** skinInfo) {
    if (skinInfo == nullptr || VertexLayout(fvf).size == 0) return D3DERR_INVALIDCALL;
    *skinInfo = new ID3DXSkinInfo(numVertices, fvf, numBones);
    return S_OK;
}
