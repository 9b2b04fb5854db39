/*
 * Gives each instance of a shared skinned mesh its own pose. SetMesh builds a node tree from the
 * mesh's frames, BindAnimator hands the nodes' local matrices to an animator, UpdateMatrices turns
 * these into skinning matrices, and Draw passes those on for each container. After the animator
 * has written a pose, UpdateMatrices must run from the root before Draw, or the old pose is drawn.
 */
#include "velokit/CMeshObject.h"

#include <cstring>

namespace Velokit {

CMeshObject::BoneNode::BoneNode() {
    D3DXMatrixIdentity(&local);
    D3DXMatrixIdentity(&combined);
    D3DXMatrixIdentity(&skin);
}

bool CMeshObject::SetMesh(const std::shared_ptr<CSkinMesh>& mesh) {
    nodes.clear();
    skinMesh.reset();
    if (mesh == nullptr) return false;
    skinMesh = mesh;
    if (mesh->frames.empty() || mesh->frames[0] == nullptr) return false;
    nodes.push_back(std::make_unique<BoneNode>());
    Build(nodes[0].get(), mesh->frames[0], 0);
    for (auto& node : nodes) {
        node->local = node->frame->TransformationMatrix;
        node->combined = node->frame->combinedMatrix;
    }
    return true;
}

void CMeshObject::Build(BoneNode* node, D3DXFRAME_EX* frame, int depth) {
    node->frame = frame;
    node->depth = depth;
    for (auto* child = static_cast<D3DXFRAME_EX*>(frame->pFrameFirstChild); child != nullptr;
         child = static_cast<D3DXFRAME_EX*>(child->pFrameSibling)) {
        // Nodes are added parent first, then each child with its whole subtree, and this order
        // must match the frames' index, which Draw uses to look nodes up. Growing the vector moves
        // only the owning pointers, so node and childNode stay valid.
        nodes.push_back(std::make_unique<BoneNode>());
        BoneNode* childNode = nodes.back().get();
        childNode->parentNode = node;
        node->children.push_back(childNode);
        Build(childNode, child, depth + 1);
    }
}

void CMeshObject::BindAnimator(CAnimator& animator) {
    animator.Reset();
    if (skinMesh != nullptr) animator.animationSets = skinMesh->animationSets;
    animator.bindings.clear();
    // Binding i drives node i. The root alone is not blended, so in a cross-fade it follows the
    // new track as soon as the old weight drops below 1.
    for (std::size_t i = 0; i < nodes.size(); ++i) animator.AddBinding(&nodes[i]->local, i != 0);
}

void CMeshObject::UpdateMatrices(BoneNode* node, const D3DXMATRIX& parentMatrix) {
    node->combined = node->local * parentMatrix;
    node->skin = node->frame->offsetMatrix * node->combined;
    // The parent's combined matrix has to be complete before its children use it.
    for (BoneNode* child : node->children) UpdateMatrices(child, node->combined);
}

void CMeshObject::Draw(const D3DXMATRIX& world) {
    if (skinMesh == nullptr) return;
    static const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    for (D3DXMESHCONTAINER_EX* container : skinMesh->containers) {
        boneMatrices.clear();
        for (D3DXFRAME_EX* bone : container->bones) {
            // A bone that no frame carries stays where the file put it.
            bool hasNode = bone != nullptr && bone->index >= 0 && static_cast<std::size_t>(bone->index) < nodes.size();
            boneMatrices.push_back(hasNode ? &nodes[bone->index]->skin : &identity);
        }
        DrawContainer(container, boneMatrices.data(), world);
    }
}

CMeshObject::BoneNode* CMeshObject::FindBone(const std::string& name) const {
    for (const auto& node : nodes) {
        if (name == node->frame->Name) return node.get();
    }
    return nullptr;
}

}  // namespace Velokit
