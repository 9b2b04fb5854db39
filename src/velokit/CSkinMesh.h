#pragma once
// The kit's animated model: the frames in their bind pose, the skinned mesh containers and the
// animation sets of one .x file. Shared and read-only; the pose of an instance lives elsewhere.
#include <memory>
#include <string>
#include <vector>

#include "velokit/D3DXFrameEx.h"

namespace Velokit {

struct CAnimationSet;

class CSkinMesh {
public:
    CSkinMesh() = default;
    ~CSkinMesh();
    CSkinMesh(const CSkinMesh&) = delete;
    CSkinMesh& operator=(const CSkinMesh&) = delete;

    bool Load(const std::string& path);
    void Release();

    std::string directory;
    std::string fileName;
    std::vector<D3DXFRAME_EX*> frames;  // depth first, the root first
    std::vector<D3DXMESHCONTAINER_EX*> containers;
    std::vector<std::shared_ptr<CAnimationSet>> animationSets;

private:
    void Walk(D3DXFRAME_EX* frame, D3DXFRAME_EX* parent);
    void BindPose(D3DXFRAME_EX* frame, const D3DXMATRIX& parentMatrix);
    void BindBones();
};

// One container with the given skinning matrix per skin bone; world places rigid containers.
void DrawContainer(D3DXMESHCONTAINER_EX* container, const D3DXMATRIX* const* boneMatrices, const D3DXMATRIX& world);

}  // namespace Velokit
