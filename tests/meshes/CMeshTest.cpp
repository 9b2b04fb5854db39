/*
 * Loads small meshes and checks what is derived from them: radius, normals, lowest points,
 * materials and texture paths, along with ray hits and path splitting. Load reads the geometry
 * with or without a device; the texture checks use the headless one. IntersectMesh then works on a
 * loaded mesh and a world matrix. A failed Load or a Release leaves the mesh empty, and on an
 * empty mesh a ray query has to miss.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fixtures.h"
#include "HeadlessDevice.h"
#include "velokit/CMesh.h"
#include "velokit/MeshPath.h"

using Velokit::CMesh;

namespace {

TEST(CMesh, CubeHasRadiusRootThreeAndAxisNormals) {
    CMesh cube;
    ASSERT_TRUE(cube.Load(nullptr, FixturePath("Cube/cube.x")));
    EXPECT_EQ(cube.fileName, "cube.x");
    // The corners lie at 1 or -1 on each axis, and the radius is the distance from the origin to
    // the farthest of them.
    EXPECT_NEAR(cube.boundingRadius, std::sqrt(3.0f), 1e-6f);
    // Six quads fanned into twelve triangles; every corner meets three sides, so 8 x 3 vertices.
    EXPECT_EQ(cube.mesh->GetNumFaces(), 12u);
    EXPECT_EQ(cube.mesh->GetNumVertices(), 24u);
    ASSERT_EQ(cube.faceNormals.size(), 12u);
    for (DWORD f = 0; f < 12; ++f) {
        const D3DXVECTOR3& n = cube.faceNormals[f];
        // For a normal of length 1 the absolute parts add up to 1 only when it points along an
        // axis.
        EXPECT_FLOAT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f) << "face " << f;
        // Outward: the normal points the way of the face's corners.
        D3DXVECTOR3 corner = cube.mesh->Position(cube.mesh->Index(3 * f));
        // The corner is one unit out along the face's own axis, so an outward normal gives 1 and
        // an inward one would give -1.
        EXPECT_FLOAT_EQ(D3DXVec3Dot(&n, &corner), 1.0f) << "face " << f;
    }
}

using CMeshOnDevice = HeadlessDeviceTest;

TEST_F(CMeshOnDevice, MaterialsTakeDiffuseAsAmbientAndTexturesFromTheMeshDirectory) {
    CMesh cube;
    ASSERT_TRUE(cube.Load(Device(), FixturePath("Cube/cube.x")));
    ASSERT_EQ(cube.materialCount, 2);
    ASSERT_EQ(cube.materials.size(), 2u);
    EXPECT_FLOAT_EQ(cube.materials[0].Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(cube.materials[0].Ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(cube.materials[0].Power, 8.0f);
    EXPECT_FLOAT_EQ(cube.materials[1].Ambient.r, 0.8f);
    EXPECT_EQ(cube.textures[0].path, FixturePath("Cube/cubeSide.png"));
    // Where a material ends up without a texture, the path is just the directory and the texture
    // stays null, so drawing code has to expect null here.
    EXPECT_EQ(cube.textures[1].path, FixturePath("Cube/"));
    ASSERT_NE(cube.textures[0].texture, nullptr);
    EXPECT_EQ(cube.textures[0].info.Width, 2u);
    EXPECT_EQ(cube.textures[1].texture, nullptr);

    // Faces come sorted by material: one attribute range per material.
    DWORD ranges = 0;
    // The first call asks for the number of ranges alone. The assertion then keeps the second call
    // from writing past the two entries of the table.
    cube.mesh->GetAttributeTable(nullptr, &ranges);
    ASSERT_EQ(ranges, 2u);
    D3DXATTRIBUTERANGE table[2];
    cube.mesh->GetAttributeTable(table, &ranges);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceCount, 6u);
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 6u);
}

TEST(CMesh, MeshWithoutMaterialsLoadsWithNone) {
    CMesh square;
    ASSERT_TRUE(square.Load(nullptr, FixturePath("plain.x")));
    EXPECT_EQ(square.materialCount, 0);
    EXPECT_TRUE(square.materials.empty());
    EXPECT_EQ(square.mesh->GetNumFaces(), 2u);
    EXPECT_EQ(square.mesh->GetFVF(), D3DFVF_XYZ);
    // The root of 8 is the distance of a corner that lies 2 out along two axes.
    EXPECT_NEAR(square.boundingRadius, std::sqrt(8.0f), 1e-6f);
}

// A ground hides what lies under its lowest point, and can be seen past over the lowest point
// of its sides: both are kept, the second from the vertices on the sides of its box alone.
TEST(CMesh, GroundKnowsItsLowestPointAndTheLowestOfItsSides) {
    CMesh bowl;
    ASSERT_TRUE(bowl.Load(nullptr, FixturePath("bowl.x")));
    EXPECT_EQ(bowl.lowest, -3.0f);
    EXPECT_EQ(bowl.lowestOnSides, 1.5f);
    // Release also puts the derived heights back to 0, so an emptied mesh does not keep those of
    // its last ground.
    bowl.Release();
    EXPECT_EQ(bowl.lowest, 0.0f);
    EXPECT_EQ(bowl.lowestOnSides, 0.0f);
}

TEST(CMesh, FailedLoadLeavesAnEmptyMeshThatNeverHits) {
    CMesh missing;
    // The first path is a directory, the second does not exist; both have to fail without leaving
    // anything behind.
    EXPECT_FALSE(missing.Load(nullptr, FixturePath("Cube")));
    EXPECT_FALSE(missing.Load(nullptr, FixturePath("nothing-here.x")));
    EXPECT_EQ(missing.mesh, nullptr);
    EXPECT_EQ(missing.materialCount, 0);
    EXPECT_EQ(missing.boundingRadius, 0.0f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // A value no ray here could give: if it is still there afterwards, a miss has not written to
    // the distance.
    float distance = 123;
    EXPECT_FALSE(Velokit::IntersectMesh(missing, identity, {0, 0, -5}, {0, 0, 1}, &distance));
    EXPECT_EQ(distance, 123);
}

TEST(CMesh, IntersectMeshWorksInWorldUnits) {
    CMesh cube;
    ASSERT_TRUE(cube.Load(nullptr, FixturePath("Cube/cube.x")));
    D3DXMATRIX scale, move, world;
    D3DXMatrixScaling(&scale, 2, 2, 2);
    D3DXMatrixTranslation(&move, 10, 0, 0);
    // Row vectors apply the left matrix first, so the cube is doubled and then moved. The other
    // order would double the move too and centre it on 20.
    world = scale * move;  // the cube now spans 8..12 on X
    struct Case {
        const char* name;
        D3DXVECTOR3 origin;
        D3DXVECTOR3 direction;
        bool hit;
        float distance;
    };
    // The distance counts in lengths of the direction: the face at 8 is 8 steps away for a unit
    // ray and 4 for one of length 2. From the centre at 10 the far side at 12 gives 2, as the side
    // at 8 lies behind. From height 10 down to the top at 2 is 8, and a ray at height 3 passes
    // over.
    const Case cases[] = {
        {"from the left, unit direction", {0, 0, 0}, {1, 0, 0}, true, 8.0f},
        {"direction of length 2 counts in its own units", {0, 0, 0}, {2, 0, 0}, true, 4.0f},
        {"from inside meets the far side first", {10, 0, 0}, {1, 0, 0}, true, 2.0f},
        {"from above", {11, 10, 1}, {0, -1, 0}, true, 8.0f},
        {"passing beside", {0, 3, 0}, {1, 0, 0}, false, -1.0f},
        {"pointing away", {0, 0, 0}, {-1, 0, 0}, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        EXPECT_EQ(Velokit::IntersectMesh(cube, world, c.origin, c.direction, &distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
    D3DXMATRIX flat;
    // A scale of 0 on Y leaves the matrix without an inverse, so the ray cannot be taken into mesh
    // space and the query has to report a miss.
    D3DXMatrixScaling(&flat, 1, 0, 1);
    float distance = -1.0f;
    EXPECT_FALSE(Velokit::IntersectMesh(cube, flat, {0, 5, 0}, {0, -1, 0}, &distance));
}

TEST(MeshPath, SplitsDirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // The last separator of either kind ends the directory, which keeps it, so a name can be
    // appended directly. Only the last dot starts the extension, which leaves Boy.xed as the name.
    // A drive letter is dropped, and missing parts come back empty.
    const Case cases[] = {
        {"Resources/Mesh/Boy/Boy.xed.x", "Resources/Mesh/Boy/", "Boy.xed", ".x"},
        {"Resources\\Mesh\\House.x", "Resources\\Mesh\\", "House", ".x"},
        {"mixed/dir\\file.x", "mixed/dir\\", "file", ".x"},
        {"plain.x", "", "plain", ".x"},
        {"C:\\Game\\sky.x", "\\Game\\", "sky", ".x"},
        {"C:sky.x", "", "sky", ".x"},
        {"noextension", "", "noextension", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Velokit::MeshPath parts(c.path);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
    }
}

}  // namespace
