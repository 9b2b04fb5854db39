#pragma once
// Writes DirectX .x text files: plain meshes, and one skinned model with its frame tree
// and keyframed animation sets.
#include <string>
#include <vector>

#include "MeshData.h"

struct Bone {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for the root
    Vec3 offset;      // bind-pose position relative to the parent
};

struct BoneTrack {
    int bone = 0;
    std::vector<Quat> rotations;  // one key a tick, from tick 0
    std::vector<Vec3> positions;  // one key a tick, from tick 0
};

struct AnimationSet {
    std::string name;
    std::vector<BoneTrack> tracks;
};

struct SkinnedModel {
    Mesh mesh;
    std::vector<Bone> bones;  // parents come before their children
    std::vector<AnimationSet> sets;
    int ticksPerSecond = 60;
};

std::string StaticMeshText(const Mesh& mesh, const std::string& name);
std::string SkinnedModelText(const SkinnedModel& model);
// Bind-pose transform of each bone in model space.
std::vector<Mat4> BindPose(const std::vector<Bone>& bones);
