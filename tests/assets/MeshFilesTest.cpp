// The meshes read back with an independent .x reader (Assimp) and hold what the game needs.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "ResourcePaths.h"

namespace {

// Frees the scene through Assimp's own release call when a test ends, also when an ASSERT returns
// early. unique_ptr skips its deleter for null, so a failed import needs no cleanup.
struct SceneDeleter {
    void operator()(const aiScene* s) const { aiReleaseImport(s); }
};
using Scene = std::unique_ptr<const aiScene, SceneDeleter>;

// Flag 0 asks for no post-processing, so faces are not triangulated and HeightAt has to split them
// itself. A failed import gives a null Scene, which callers must test before they dereference it.
Scene Load(const std::string& path) { return Scene(aiImportFile((ResourceDir() + path).c_str(), 0)); }

// Depth-first search that returns the first match, or null. The starting node must not be null, as
// its name is read at once, and the result belongs to the scene and dies with it.
const aiNode* FindNode(const aiNode* node, const std::string& name) {
    if (name == node->mName.C_Str()) return node;
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        if (const aiNode* found = FindNode(node->mChildren[i], name)) return found;
    }
    return nullptr;
}

// Vertex counts as the file declares them (Assimp itself unshares vertices per face).
std::vector<long> DeclaredVertexCounts(const std::string& path) {
    std::ifstream in(ResourceDir() + path);
    std::vector<long> counts;
    std::string word;
    // Whole words are compared, so a longer word such as MeshNormals does not count. A file that
    // cannot be opened yields an empty list.
    while (in >> word) {
        if (word == "Mesh") {
            // Expects the name and brace to be set apart by spaces: "Mesh Body { 120;" puts Body
            // in name, the brace in brace and 120 in n.
            std::string name, brace;
            long n = 0;
            char semicolon = 0;
            in >> name >> brace >> n >> semicolon;
            counts.push_back(n);
        }
    }
    return counts;
}

// Height of the highest face under (x, z) of the file's left-handed space, or NaN.
// Assimp hands the mesh over right-handed, with Z mirrored.
double HeightAt(const aiMesh* m, double x, double fileZ) {
    // A file z of -260 is looked up at 260 in Assimp's mesh.
    double z = -fileZ;
    // NaN stands for "no face here", since 0 is a real ground height.
    double best = NAN;
    for (unsigned f = 0; f < m->mNumFaces; ++f) {
        const aiFace& face = m->mFaces[f];
        // Splits the polygon into a fan round its first corner: a quad 0 1 2 3 gives 0 1 2 and 0 2
        // 3.
        for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
            aiVector3D a = m->mVertices[face.mIndices[0]], b = m->mVertices[face.mIndices[k]],
                       c = m->mVertices[face.mIndices[k + 1]];
            double d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            // d is twice the triangle's signed area seen from above. A vertical face has none, and
            // dividing by it would blow up the weights.
            if (std::fabs(d) < 1e-9) continue;
            // Barycentric weights in the XZ plane. With a (0,0), b (1,0) and c (0,1), the point
            // (0.25, 0.25) gives d = 1, l1 = 0.5, l2 = 0.25 and l3 = 0.25.
            double l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            double l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            double l3 = 1 - l1 - l2;
            // The small negative margin keeps a point on a shared edge from slipping between both
            // triangles through rounding.
            if (l1 < -1e-6 || l2 < -1e-6 || l3 < -1e-6) continue;
            double y = l1 * a.y + l2 * b.y + l3 * c.y;
            // The NaN test has to be there: a comparison with NaN is false, so best would never
            // take its first value.
            if (std::isnan(best) || y > best) best = y;
        }
    }
    return best;
}

}  // namespace

TEST(MeshFiles, EveryMeshLoadsWithFacesAndMaterials) {
    for (const std::string& path : MeshPaths()) {
        Scene scene = Load(path);
        ASSERT_TRUE(scene) << path << ": " << aiGetErrorString();
        ASSERT_GE(scene->mNumMeshes, 1u) << path;
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
            EXPECT_GT(scene->mMeshes[i]->mNumFaces, 0u) << path;
        }
        // The game's meshes index their vertices with 16 bits.
        for (long n : DeclaredVertexCounts(path)) {
            EXPECT_GT(n, 0) << path;
            EXPECT_LT(n, 65536) << path;
        }
        EXPECT_GE(scene->mNumMaterials, 1u) << path;
    }
}

TEST(MeshFiles, BoyHasTheNamedFramesAndNineSetsInOrder) {
    Scene scene = Load("Mesh/Boy/Boy.xed.x");
    ASSERT_TRUE(scene) << aiGetErrorString();
    for (const char* frame : {"Center", "Upper2", "Head", "RightFist"}) {
        EXPECT_NE(FindNode(scene->mRootNode, frame), nullptr) << frame;
    }
    // Summed over all meshes, because Assimp may split the body into several; a bone used by two
    // of them counts twice.
    unsigned bones = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        bones += scene->mMeshes[i]->mNumBones;
    }
    std::vector<long> vertices = DeclaredVertexCounts("Mesh/Boy/Boy.xed.x");
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_GT(vertices[0], 1500);
    EXPECT_LT(vertices[0], 3000);
    EXPECT_GT(bones, 10u);
    // An ASSERT, because the loops below index the animations up to 8.
    ASSERT_EQ(scene->mNumAnimations, 9u);
    EXPECT_STREQ(scene->mAnimations[0]->mName.C_Str(), "CloseSkylidStand");
    for (unsigned i = 0; i < 9; ++i) {
        const aiAnimation* a = scene->mAnimations[i];
        EXPECT_EQ(a->mTicksPerSecond, 60.0) << a->mName.C_Str();
        EXPECT_GT(a->mNumChannels, 10u) << a->mName.C_Str();
    }
    // Moving sets (1, 5, 8) reach the footfall ticks 0 and 15 and loop after 30.
    for (unsigned i : {1u, 5u, 8u}) {
        // Assimp's duration is the time of the last key, so a set keyed at ticks 0 to 29 reports
        // 29 although it fills 30 frames.
        EXPECT_EQ(scene->mAnimations[i]->mDuration, 29.0) << scene->mAnimations[i]->mName.C_Str();
    }
}

// The drawn ground is the collision ground with fewer faces far from the path: the same surface
// to within a unit, and exactly where the boy arrives and leaves.
TEST(MeshFiles, TheDrawnGroundStandsOnTheCollisionGround) {
    for (int area = 0; area < 3; ++area) {
        Scene drawn = Load("Mesh/Ground/Ground" + std::to_string(area) + ".x");
        Scene hit = Load("Mesh/Ground/CollisionGround" + std::to_string(area) + ".x");
        ASSERT_TRUE(drawn && hit);
        ASSERT_EQ(hit->mNumMeshes, 1u);
        // The drawn ground may come as several meshes, so the highest hit over all of them counts;
        // NaN if none lies under the point.
        auto drawnHeight = [&](double x, double z) {
            double best = NAN;
            for (unsigned i = 0; i < drawn->mNumMeshes; ++i) {
                double h = HeightAt(drawn->mMeshes[i], x, z);
                if (!std::isnan(h) && (std::isnan(best) || h > best)) best = h;
            }
            return best;
        };
        // A grid of 5 by 5 points. A hole in either ground gives NaN, which EXPECT_NEAR also
        // reports as a failure.
        for (double x = -250; x <= 250; x += 125) {
            for (double z = -250; z <= 250; z += 125) {
                EXPECT_NEAR(HeightAt(hit->mMeshes[0], x, z), drawnHeight(x, z), 1.0) << area << " at " << x << "," << z;
            }
        }
        for (double z : {-260.0, 262.0}) {
            EXPECT_NEAR(HeightAt(hit->mMeshes[0], 0, z), drawnHeight(0, z), 1e-3) << area << " at " << z;
        }
        EXPECT_LT(DeclaredVertexCounts("Mesh/Ground/Ground" + std::to_string(area) + ".x")[0],
                  DeclaredVertexCounts("Mesh/Ground/CollisionGround" + std::to_string(area) + ".x")[0]);
    }
}

TEST(MeshFiles, AreasAreLevelAtTheirEntrancesAndWalledRoundTheEdge) {
    struct Spot {
        double x, z;
    };
    for (int area = 0; area < 3; ++area) {
        Scene hit = Load("Mesh/Ground/CollisionGround" + std::to_string(area) + ".x");
        ASSERT_TRUE(hit);
        const aiMesh* m = hit->mMeshes[0];
        // Where the boy arrives and where he leaves: level ground, a step at most.
        for (Spot s : {Spot{0, -260}, Spot{0, 262}}) {
            double h = HeightAt(m, s.x, s.z);
            ASSERT_FALSE(std::isnan(h)) << area;
            // Four neighbours 8 units away may differ by 1.5 at most from the height at the spot
            // itself.
            for (Spot d : {Spot{8, 0}, Spot{-8, 0}, Spot{0, 8}, Spot{0, -8}}) {
                EXPECT_NEAR(HeightAt(m, s.x + d.x, s.z + d.z), h, 1.5) << area << " near " << s.z;
            }
        }
        double entrance = HeightAt(m, 0, -260);
        EXPECT_NEAR(entrance, 0.0, 0.5) << area;
        // The rim stands higher than the boy can jump (about 20).
        for (int i = 0; i < 16; ++i) {
            double a = i * 3.14159265 / 8;
            double x = 310 * std::cos(a), z = 310 * std::sin(a);
            // Pushes the point from the circle out to a square of half-width 310 by scaling its
            // larger coordinate to 310. Direction 2, at 45 degrees, goes from about (219, 219) to
            // (310, 310), while direction 0 stays at (310, 0).
            double edge = std::max(std::fabs(x), std::fabs(z));
            x *= 310 / edge;
            z *= 310 / edge;
            // Compares with the ground 15 percent further in on the same line, at 263.5 for
            // direction 0, so the rise is measured locally and not from height zero.
            double inside = HeightAt(m, x * 0.85, z * 0.85);
            EXPECT_GT(HeightAt(m, x, z) - inside, 25.0) << area << " direction " << i;
        }
    }
}
