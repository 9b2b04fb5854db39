/*
 * Checks cloning and attribute tables of meshes held in memory, with no graphics device. The first
 * test converts a loaded cube to other vertex formats and compares what both formats share; the
 * second writes faces and attribute ids by hand and reads back the derived ranges. Buffers are
 * reached through lock and unlock pairs, and each mesh obtained is released by its test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"

namespace {

TEST(ID3DXMesh, CloneCarriesEveryPartTheNewFormatHas) {
    ID3DXMesh* cube = nullptr;
    std::string path = FixturePath("Cube/cube.x");
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr, nullptr, &cube), S_OK);
    ASSERT_EQ(cube->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // 12 bytes of position, 12 of normal and 8 of texture coordinates. The offsets 24 and 32
    // further down depend on this layout.
    ASSERT_EQ(cube->GetNumBytesPerVertex(), 32u);
    struct Case {
        const char* name;
        DWORD options;
        DWORD fvf;
        DWORD size;
    };
    const Case cases[] = {
        {"positions only", D3DXMESH_MANAGED, D3DFVF_XYZ, 12},
        {"colour added", D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
        {"32-bit indices", D3DXMESH_MANAGED | D3DXMESH_32BIT, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3DXMesh* clone = nullptr;
        ASSERT_EQ(cube->CloneMeshFVF(c.options, c.fvf, nullptr, &clone), S_OK);
        EXPECT_EQ(clone->GetNumBytesPerVertex(), c.size);
        EXPECT_EQ(clone->GetNumFaces(), cube->GetNumFaces());
        ASSERT_EQ(clone->GetNumVertices(), cube->GetNumVertices());
        // Index gives the vertex number of a corner, so 16-bit and 32-bit index buffers can be
        // compared directly.
        for (DWORD corner = 0; corner < cube->GetNumFaces() * 3; ++corner) EXPECT_EQ(clone->Index(corner), cube->Index(corner));
        const unsigned char* from = nullptr;
        const unsigned char* to = nullptr;
        cube->LockVertexBuffer(D3DLOCK_READONLY, (void**)&from);
        clone->LockVertexBuffer(D3DLOCK_READONLY, (void**)&to);
        for (DWORD i = 0; i < cube->GetNumVertices(); ++i) {
            EXPECT_EQ(std::memcmp(from + 32 * i, to + c.size * i, 12), 0) << "position " << i;
            // A negative offset means the format has no texture coordinates, as with positions
            // only. With a colour added the pair follows 12 + 4 bytes, while in the cube it starts
            // at 24.
            if (clone->Layout().texture >= 0) {
                EXPECT_EQ(std::memcmp(from + 24 + 32 * i, to + clone->Layout().texture + c.size * i, 8), 0) << "uv " << i;
            }
        }
        clone->UnlockVertexBuffer();
        cube->UnlockVertexBuffer();
        DWORD ranges = 0, cloneRanges = 0;
        // With a null table only the number of ranges comes back.
        cube->GetAttributeTable(nullptr, &ranges);
        clone->GetAttributeTable(nullptr, &cloneRanges);
        EXPECT_EQ(cloneRanges, ranges);
        clone->Release();
    }
    ID3DXMesh* refused = nullptr;
    // A refused format must leave the output pointer null, so there is nothing to release.
    EXPECT_TRUE(FAILED(cube->CloneMeshFVF(D3DXMESH_MANAGED, 0x004, nullptr, &refused)));
    EXPECT_EQ(refused, nullptr);
    cube->Release();
}

TEST(ID3DXMesh, AttributeTableFollowsTheAttributeBuffer) {
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(4, 6, D3DXMESH_MANAGED, D3DFVF_XYZ, nullptr, &mesh), S_OK);
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(0, (void**)&indices);
    // Each face shares two vertices with the one before. Faces 2 and 3 use vertices 2 to 5, hence
    // a start of 2 and a count of 4 in the second range. WORD fits because the mesh was created
    // without the 32-bit option.
    const WORD corners[12] = {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5};
    std::memcpy(indices, corners, sizeof corners);
    mesh->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    const DWORD ids[4] = {0, 0, 2, 2};
    std::memcpy(attributes, ids, sizeof ids);
    mesh->UnlockAttributeBuffer();
    D3DXATTRIBUTERANGE table[2];
    DWORD count = 0;
    mesh->GetAttributeTable(table, &count);
    ASSERT_EQ(count, 2u);
    // Id 1 has no faces and gets no range, so a position in the table is not the attribute id.
    EXPECT_EQ(table[1].AttribId, 2u);
    EXPECT_EQ(table[1].FaceStart, 2u);
    EXPECT_EQ(table[1].FaceCount, 2u);
    EXPECT_EQ(table[1].VertexStart, 2u);
    EXPECT_EQ(table[1].VertexCount, 4u);
    EXPECT_EQ(table[0].VertexCount, 4u);
    // Without a device there is nothing to draw on.
    EXPECT_TRUE(FAILED(mesh->DrawSubset(0)));
    mesh->Release();
}

}  // namespace
