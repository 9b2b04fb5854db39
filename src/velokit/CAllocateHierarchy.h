#pragma once
// Makes the kit's frames and mesh containers for D3DX's hierarchy loader.
#include <string>

#include "velokit/D3DXFrameEx.h"

namespace Velokit {

class CAllocateHierarchy : public ID3DXAllocateHierarchy {
public:
    explicit CAllocateHierarchy(std::string textureDirectory = "") : directory(std::move(textureDirectory)) {}
    virtual ~CAllocateHierarchy() = default;

    HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) override;
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                const D3DXEFFECTINSTANCE* effectInstances, DWORD numMaterials, const DWORD* adjacency,
                                ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** newMeshContainer) override;
    HRESULT DestroyFrame(D3DXFRAME* frame) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) override;

    std::string directory;  // prefixed to every material texture name
};

}  // namespace Velokit
