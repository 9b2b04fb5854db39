// The drawn ground in chunks with a level of detail: the land stays whole and where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "GroundChunks.h"

namespace {

// Where the land's faces meet: each edge of a face, by the positions of its two ends (the
// chunked mesh numbers its vertices anew), with the number of faces that have it.
std::map<std::pair<std::array<float, 2>, std::array<float, 2>>, int> EdgeUse(const Mesh& mesh, int faces) {
    std::map<std::pair<std::array<float, 2>, std::array<float, 2>>, int> use;
    for (int f = 0; f < faces; ++f) {
        for (int k = 0; k < 3; ++k) {
            const Vec3& a = mesh.vertices[mesh.faces[f][k]].p;
            const Vec3& b = mesh.vertices[mesh.faces[f][(k + 1) % 3]].p;
            std::array<float, 2> p{a.x, a.z};
            std::array<float, 2> q{b.x, b.z};
            ++use[std::minmax(p, q)];
        }
    }
    return use;
}

// Height of the land's face under (x, z), or NaN; faces wound upward only.
float LandHeight(const Mesh& mesh, const std::vector<int>& faces, float x, float z) {
    for (int f : faces) {
        Vec3 a = mesh.vertices[mesh.faces[f][0]].p, b = mesh.vertices[mesh.faces[f][1]].p,
             c = mesh.vertices[mesh.faces[f][2]].p;
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-9f) continue;
        float la = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        float lb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        float lc = 1 - la - lb;
        if (la >= -1e-4f && lb >= -1e-4f && lc >= -1e-4f) return la * a.y + lb * b.y + lc * c.y;
    }
    return NAN;
}

// The land faces of the chunked mesh: those whose material is grass, path or rock and whose
// corners all lie on the full land (walls, trees and boulders stand above it).
std::vector<int> LandFaces(const Mesh& chunked, const GroundPair& full) {
    std::vector<int> all(full.terrainFaces);
    for (int f = 0; f < full.terrainFaces; ++f) all[f] = f;
    std::vector<int> land;
    for (int f = 0; f < static_cast<int>(chunked.faces.size()); ++f) {
        bool onLand = true;
        for (int k : chunked.faces[f]) {
            const Vec3& p = chunked.vertices[k].p;
            float h = LandHeight(full.ground, all, p.x, p.z);
            onLand = onLand && !std::isnan(h) && std::fabs(h - p.y) < 1e-3f;
        }
        if (onLand) land.push_back(f);
    }
    return land;
}

class GroundChunks : public ::testing::TestWithParam<int> {};

TEST_P(GroundChunks, TheLandHasNoCrackStaysCloseToTheFullOneAndDrawsFewerFaces) {
    const GroundPair full = MakeGround(GetParam());
    const Mesh chunked = ChunkGround(full);
    ASSERT_EQ(chunked.materials.size(), full.ground.materials.size());
    ASSERT_EQ(chunked.faces.size(), chunked.faceMaterial.size());
    EXPECT_LT(chunked.faces.size(), full.ground.faces.size());
    // Walls, trees and boulders are all kept: the faces beyond the land are the same number.
    std::vector<int> land = LandFaces(chunked, full);
    EXPECT_EQ(chunked.faces.size() - land.size(), full.ground.faces.size() - full.terrainFaces);

    // Every edge inside the area is shared by two faces, as in the full land: a coarse chunk
    // next to a finer one takes in its points. (The full land itself leaves an edge open where
    // the path's round end is cut across a grid line, with the cut's point on the line.)
    Mesh landOnly = chunked;
    landOnly.faces.clear();
    for (int f : land) landOnly.faces.push_back(chunked.faces[f]);
    const auto fullUse = EdgeUse(full.ground, full.terrainFaces);
    const float rim = kAreaSize / 2;
    for (const auto& [edge, count] : EdgeUse(landOnly, static_cast<int>(landOnly.faces.size()))) {
        bool onRim = (edge.first[0] == edge.second[0] && std::fabs(edge.first[0]) == rim) ||
                     (edge.first[1] == edge.second[1] && std::fabs(edge.first[1]) == rim);
        auto before = fullUse.find(edge);
        bool openBefore = before != fullUse.end() && before->second == 1;
        EXPECT_EQ(count, onRim || openBefore ? 1 : 2) << "edge " << edge.first[0] << "," << edge.first[1] << " to "
                                                      << edge.second[0] << "," << edge.second[1];
    }

    // The land stands within a unit of the full land everywhere, and exactly where the boy walks.
    std::vector<int> allFull(full.terrainFaces);
    for (int f = 0; f < full.terrainFaces; ++f) allFull[f] = f;
    std::vector<int> allLand(landOnly.faces.size());
    for (std::size_t f = 0; f < allLand.size(); ++f) allLand[f] = static_cast<int>(f);
    float largest = 0;
    for (float z = -315; z <= 315; z += 7) {
        for (float x = -315; x <= 315; x += 7) {
            float drawn = LandHeight(landOnly, allLand, x, z);
            float exact = LandHeight(full.ground, allFull, x, z);
            ASSERT_FALSE(std::isnan(drawn)) << "no land at " << x << "," << z;
            largest = std::max(largest, std::fabs(drawn - exact));
        }
    }
    EXPECT_LT(largest, 1.0f);
    for (float z : {-260.0f, 262.0f}) {
        EXPECT_NEAR(LandHeight(landOnly, allLand, 0, z), LandHeight(full.ground, allFull, 0, z), 1e-4f);
    }
    // Every face still faces up.
    for (const auto& f : landOnly.faces) {
        Vec3 a = landOnly.vertices[f[0]].p;
        EXPECT_GT(Cross(landOnly.vertices[f[1]].p - a, landOnly.vertices[f[2]].p - a).y, 0);
    }
}

// Faces come chunk by chunk: consecutive faces lie near one another, so that the game's runs of
// faces are small patches it can leave out whole.
TEST_P(GroundChunks, FacesComeChunkByChunk) {
    const Mesh chunked = ChunkGround(MakeGround(GetParam()));
    int jumps = 0;
    for (std::size_t f = 1; f < chunked.faces.size(); ++f) {
        Vec3 a = chunked.vertices[chunked.faces[f - 1][0]].p;
        Vec3 b = chunked.vertices[chunked.faces[f][0]].p;
        if (std::hypot(a.x - b.x, a.z - b.z) > 90) ++jumps;
    }
    // A jump at most from one chunk to the next: the area has 9 x 9 chunks.
    EXPECT_LE(jumps, 81);
}

INSTANTIATE_TEST_SUITE_P(Areas, GroundChunks, ::testing::Values(0, 1, 2));

}  // namespace
