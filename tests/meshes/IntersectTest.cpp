/*
 * Compares D3DXIntersect with a plain test of every triangle, and checks its answers after a
 * vertex change, on a miss and without a mesh. Shapes are written as .x text and read by the mesh
 * loader, so they take the same path as model files. Thousands of seeded random rays are cast at
 * each shape, and rays whose answer is ambiguous are left out. Counts at the end make sure that
 * enough rays hit and were compared for the result to mean something.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "BruteForceRay.h"
#include "Fixtures.h"

namespace {

// Writes a sphere as rings + 1 circles of vertices from pole to pole, joined by quads. For 24
// rings and 32 segments that is 800 vertices and 768 quads. At a pole the whole circle falls on
// practically one point, so the quads there have an edge of almost no length.
std::string SphereText(int rings, int segments, float radius) {
    std::ostringstream text;
    text << "xof 0303txt 0032\nMesh Sphere {\n" << (rings + 1) * segments << ";\n";
    for (int r = 0; r <= rings; ++r) {
        float theta = D3DX_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            float phi = 2 * D3DX_PI * s / segments;
            text << radius * std::sin(theta) * std::cos(phi) << ";" << radius * std::cos(theta) << ";"
                 << radius * std::sin(theta) * std::sin(phi) << ";,\n";
        }
    }
    text << ";\n" << rings * segments << ";\n";
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The remainder joins the last segment to the first: with 32 segments, s = 31 is
            // followed by 0. Without it the seam would take vertices from the next ring.
            int a = r * segments + s, b = r * segments + (s + 1) % segments;
            text << "4;" << a << "," << b << "," << b + segments << "," << a + segments << ";,\n";
        }
    }
    text << ";\n}\n";
    return text.str();
}

// Writes loose triangles that share no vertices and may cut through each other. The generator
// belongs to the caller and moves on with each coordinate, so changing the number of triangles
// also changes the rays drawn later.
std::string SoupText(std::mt19937& random, int triangles) {
    std::uniform_real_distribution<float> coordinate(-10, 10);
    std::ostringstream text;
    text << "xof 0303txt 0032\nMesh Soup {\n" << triangles * 3 << ";\n";
    for (int i = 0; i < triangles * 3; ++i) {
        text << coordinate(random) << ";" << coordinate(random) << ";" << coordinate(random) << ";,\n";
    }
    text << ";\n" << triangles << ";\n";
    for (int i = 0; i < triangles; ++i) text << "3;" << 3 * i << "," << 3 * i + 1 << "," << 3 * i + 2 << ";,\n";
    text << ";\n}\n";
    return text.str();
}

// The ray scene answers what testing every triangle answers: nearest hit, face, barycentrics, distance.
TEST(D3DXIntersect, MatchesBruteForceOnRandomRays) {
    // The fixed seed repeats the same rays from run to run.
    std::mt19937 random(1234);
    struct Case {
        const char* name;
        std::string text;
        float reach;
    };
    const Case cases[] = {
        {"sphere", SphereText(24, 32, 5.0f), 8},
        {"ground", GroundText(40, 40, 1.0f), 50},
        {"triangle soup", SoupText(random, 300), 15},
    };
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3DXMesh* mesh = MeshFromText(c.text);
        ASSERT_NE(mesh, nullptr);
        int hits = 0, compared = 0, sameFace = 0;
        for (int i = 0; i < 3000; ++i) {
            D3DXVECTOR3 origin(unit(random) * c.reach, unit(random) * c.reach, unit(random) * c.reach);
            // Aim near the mesh with directions of varied length.
            D3DXVECTOR3 target(unit(random) * c.reach * 0.5f, unit(random) * 3, unit(random) * c.reach * 0.5f);
            // The factor runs from 0.25 to 2.25, so directions are not of unit length and may stop
            // short of the target or pass it.
            D3DXVECTOR3 direction = (target - origin) * (0.25f + 2 * std::fabs(unit(random)));
            BruteForceHit expected = BruteForceIntersect(*mesh, origin, direction);
            if (expected.hit && expected.edgeMargin < 1e-4f) continue;  // grazing an edge: either face is right
            BOOL hit = 0;
            DWORD face = 0;
            float u = 0, v = 0, distance = 0;
            ASSERT_EQ(D3DXIntersect(mesh, &origin, &direction, &hit, &face, &u, &v, &distance, nullptr, nullptr), S_OK);
            ++compared;
            ASSERT_EQ(hit != 0, expected.hit) << "ray " << i;
            // On a miss there is no distance or face to compare.
            if (!expected.hit) continue;
            ++hits;
            // The tolerance grows with the distance, as float error does.
            EXPECT_NEAR(distance, expected.distance, 1e-4f * (1 + expected.distance)) << "ray " << i;
            // Two faces at the same distance (a shared edge seen end on) may answer either way.
            if (face != expected.face) continue;
            ++sameFace;
            EXPECT_NEAR(u, expected.u, 1e-3f) << "ray " << i;
            EXPECT_NEAR(v, expected.v, 1e-3f) << "ray " << i;
        }
        // The face may differ on at most about one hit in a hundred: with 600 hits, more than 594
        // must agree. The other two limits catch a run in which nearly all rays miss or are
        // skipped.
        EXPECT_GT(sameFace, hits * 99 / 100);
        EXPECT_GT(compared, 2500);
        EXPECT_GT(hits, 500);
        mesh->Release();
    }
}

// The first ray makes the mesh ready for queries; the vertices are then raised by 10 through the
// lock. A stale copy would give the same distance twice, a difference of 0 instead of 10.
TEST(D3DXIntersect, RebuildsWhenVerticesMove) {
    ID3DXMesh* mesh = MeshFromText(GroundText(4, 4, 1.0f));
    ASSERT_NE(mesh, nullptr);
    D3DXVECTOR3 origin(1.5f, 100, 1.5f), down(0, -1, 0);
    BOOL hit = 0;
    float before = 0, after = 0;
    // Outputs the caller does not need may be null.
    D3DXIntersect(mesh, &origin, &down, &hit, nullptr, nullptr, nullptr, &before, nullptr, nullptr);
    ASSERT_TRUE(hit);
    unsigned char* vertices = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    for (DWORD i = 0; i < mesh->GetNumVertices(); ++i) {
        reinterpret_cast<D3DXVECTOR3*>(vertices + i * mesh->GetNumBytesPerVertex())->y += 10;
    }
    mesh->UnlockVertexBuffer();
    D3DXIntersect(mesh, &origin, &down, &hit, nullptr, nullptr, nullptr, &after, nullptr, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(before - after, 10.0f, 1e-4f);
    mesh->Release();
}

TEST(D3DXIntersect, RefusesMissingMeshAndLeavesOutputsOnMiss) {
    D3DXVECTOR3 origin(0, 0, 0), direction(1, 0, 0);
    // Starts at neither 0 nor 1, so the 0 expected after the first miss must have been written by
    // the call.
    BOOL hit = 7;
    EXPECT_TRUE(FAILED(D3DXIntersect(nullptr, &origin, &direction, &hit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)));
    ID3DXMesh* mesh = MeshFromText(GroundText(2, 2, 1.0f));
    ASSERT_NE(mesh, nullptr);
    D3DXVECTOR3 above(0.5f, 10, 0.5f), up(0, 1, 0), still(0, 0, 0);
    float distance = -3;
    DWORD count = 9;
    // A miss is a success, not an error: hit and count are set to 0, while distance keeps its old
    // value. Callers must therefore look at hit before they use the distance.
    EXPECT_EQ(D3DXIntersect(mesh, &above, &up, &hit, nullptr, nullptr, nullptr, &distance, nullptr, &count), S_OK);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(distance, -3);
    // A direction of no length counts as a miss and does not fail.
    EXPECT_EQ(D3DXIntersect(mesh, &above, &still, &hit, nullptr, nullptr, nullptr, &distance, nullptr, nullptr), S_OK);
    EXPECT_EQ(hit, 0);
    mesh->Release();
}

}  // namespace
