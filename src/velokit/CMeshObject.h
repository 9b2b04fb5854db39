#pragma once
// One on-screen instance of a skinned mesh: a tree of bone nodes mirroring its frames, with
// this instance's pose.
#include <memory>
#include <string>
#include <vector>

#include "velokit/CAnimator.h"
#include "velokit/CSkinMesh.h"

namespace Velokit {

class CMeshObject {
public:
    struct BoneNode {
        BoneNode();
        D3DXFRAME_EX* frame = nullptr;
        BoneNode* parentNode = nullptr;
        std::vector<BoneNode*> children;  // owned by nodes
        int depth = 0;
        D3DXMATRIX local;  // relative to the parent: the frame's, until the animator writes it
        D3DXMATRIX combined;  // in the world after the last UpdateMatrices
        D3DXMATRIX skin;  // the frame's offset x combined
    };

    bool SetMesh(const std::shared_ptr<CSkinMesh>& mesh);
    void BindAnimator(CAnimator& animator);
    void UpdateMatrices(BoneNode* node, const D3DXMATRIX& parentMatrix);
    void Draw(const D3DXMATRIX& world);
    BoneNode* FindBone(const std::string& name) const;

    std::shared_ptr<CSkinMesh> skinMesh;
    std::vector<std::unique_ptr<BoneNode>> nodes;  // node i mirrors frame i; node 0 is the root

private:
    void Build(BoneNode* node, D3DXFRAME_EX* frame, int depth);

    // The skinning matrix of each skin bone of the container being drawn, reused between draws.
    std::vector<const D3DXMATRIX*> boneMatrices;
};

}  // namespace Velokit
