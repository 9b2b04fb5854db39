#pragma once
// What stands on an area's ground and is part of its mesh: trees, boulders, standing stones,
// fences, and each area's landmark, the thing the boy sees from where he comes in.
#include <cstdint>
#include <functional>

#include "MeshData.h"

// The ground's height at (x, z).
using HeightAt = std::function<float(float x, float z)>;
// Whether a prop of this footprint radius may stand at (x, z).
using KeepsClearAt = std::function<bool(float x, float z, float radius)>;

// The materials the props are built of, as added to the ground's builder.
struct SceneryMaterials {
    int bark, needles, leaves, deadWood, rock, stone, plaster, roof, wood;
};

// How many of each kind are scattered over an area.
struct SceneryMix {
    int firs, broadleaves, deadTrees, boulders, standingStones;
    std::uint32_t seed;
};

// Scattered away from the path, the plots and the rim, none on a steep slope.
void AddScattered(MeshBuilder& b, const SceneryMix& mix, const SceneryMaterials& m, const HeightAt& height,
                  const KeepsClearAt& clear);

// The landmarks stand on the lowest ground under them, their front turned toward `facing`.
void AddWindmill(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x, float z, float size,
                 Vec3 facing);
void AddBellTower(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x, float z, float size,
                  Vec3 facing);
void AddStandingStone(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x, float z,
                      float size, float turn);
// A post-and-rail fence from a to b, its top rail at the height of the boy's middle so that he
// walks along it and not over it.
void AddFence(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x0, float z0, float x1,
              float z1);
