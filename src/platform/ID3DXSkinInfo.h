#pragma once
// Which bones move which vertices by how much, and the blend of the vertices on the CPU.
#include <string>
#include <vector>

#include "platform/ComObject.h"
#include "platform/D3DXMath.h"
#include "platform/ID3DXMesh.h"

class ID3DXSkinInfo : public ComObject {
public:
    ID3DXSkinInfo(DWORD numVertices, DWORD fvf, DWORD numBones);

    DWORD GetNumBones() const { return static_cast<DWORD>(bones.size()); }
    DWORD GetFVF() const { return fvf; }
    HRESULT SetFVF(DWORD format);
    HRESULT SetBoneName(DWORD bone, const char* name);
    const char* GetBoneName(DWORD bone) const;
    HRESULT SetBoneOffsetMatrix(DWORD bone, const D3DXMATRIX* offset);
    D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone);
    // Vertices past the mesh are refused.
    HRESULT SetBoneInfluence(DWORD bone, DWORD count, const DWORD* vertices, const float* weights);
    DWORD GetNumBoneInfluences(DWORD bone) const;
    HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) const;

    // Each vertex becomes the weighted sum of its bones' transforms of it (normals by the
    // inverse transposes when given); a vertex no bone moves is copied as it is.
    HRESULT UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms, const D3DXMATRIX* boneInvTransposeTransforms,
                              const void* source, void* destination);

private:
    struct Bone {
        std::string name;
        D3DXMATRIX offset;
        std::vector<DWORD> vertices;
        std::vector<float> weights;
    };
    struct Influence {
        DWORD bone;
        float weight;
    };
    void BuildVertexInfluences();

    DWORD vertexCount;
    DWORD fvf;
    VertexLayout layout;
    std::vector<Bone> bones;
    // The influences of vertex v are influences[influenceStart[v] .. influenceStart[v + 1]).
    std::vector<DWORD> influenceStart;
    std::vector<Influence> influences;
    bool influencesStale = true;
};

HRESULT D3DXCreateSkinInfoFVF(DWORD numVertices, DWORD fvf, DWORD numBones, ID3DXSkinInfo** skinInfo);
