#pragma once
// The kit's frames and mesh containers: D3DX's records with what the skinned mesh adds.
#include <memory>
#include <vector>

#include "platform/D3DXFrame.h"
#include "velokit/CTexture.h"

namespace Velokit {

struct D3DXFRAME_EX : D3DXFRAME {
    D3DXMATRIX offsetMatrix;  // bone offset: the inverse of the bind pose
    int index;  // position in CSkinMesh::frames
    D3DXMATRIX combinedMatrix;  // bind pose relative to the model root
    D3DXFRAME_EX* parent;
};

struct D3DXMESHCONTAINER_EX : D3DXMESHCONTAINER {
    std::unique_ptr<CTexture[]> textures;
    ID3DXMesh* origMesh = nullptr;  // source vertices of the skinning
    // The frame of skin bone b at index b; null where no frame carries the bone's name.
    std::vector<D3DXFRAME_EX*> bones;
    ID3DXMesh* skinnedMesh = nullptr;  // the blended copy that is drawn
    std::vector<D3DXATTRIBUTERANGE> attributeTable;
    DWORD attributeCount = 0;
};

}  // namespace Velokit
