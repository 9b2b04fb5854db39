/*
 * Drives the skinning object through its interface: bones are given vertex weights, then a small
 * vertex array is blended by one matrix per bone and compared with results worked out by hand. The
 * influences must be set before the blend, because they decide which matrices reach which vertex.
 * A second test covers the data kept for each bone (name and offset matrix) and the vertex format,
 * including refused values and indices past the end.
 */
#include <gtest/gtest.h>

#include "platform/ID3DXSkinInfo.h"

namespace {

// Must match the format flags passed at creation, because the blend works on raw memory: position,
// normal, then one pair of texture coordinates, 32 bytes in all.
struct Vertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    float u, v;
};

TEST(ID3DXSkinInfo, BlendsPositionsAndNormalsByWeightAndLeavesUnweightedVerticesAlone) {
    ID3DXSkinInfo* skin = nullptr;
    ASSERT_EQ(D3DXCreateSkinInfoFVF(3, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 2, &skin), S_OK);
    // Bone 0 holds vertex 0 fully and a quarter of vertex 1; bone 1 holds the other three quarters
    // of vertex 1. Vertex 2 is left without a bone.
    const DWORD first[] = {0, 1}, second[] = {1};
    const float firstWeights[] = {1.0f, 0.25f}, secondWeights[] = {0.75f};
    ASSERT_EQ(skin->SetBoneInfluence(0, 2, first, firstWeights), S_OK);
    ASSERT_EQ(skin->SetBoneInfluence(1, 1, second, secondWeights), S_OK);
    // With three vertices the last valid index is 2. The refused call must leave bone 1 as it was,
    // since the blend below still counts on its 0.75.
    const DWORD outside[] = {3};
    EXPECT_TRUE(FAILED(skin->SetBoneInfluence(1, 1, outside, secondWeights)));
    EXPECT_EQ(skin->GetNumBoneInfluences(0), 2u);
    DWORD vertices[2];
    float weights[2];
    ASSERT_EQ(skin->GetBoneInfluence(0, vertices, weights), S_OK);
    EXPECT_EQ(vertices[1], 1u);
    EXPECT_EQ(weights[1], 0.25f);

    const Vertex source[3] = {{{1, 0, 0}, {1, 0, 0}, 0.5f, 0.5f}, {{0, 1, 0}, {0, 1, 0}, 1, 1}, {{0, 0, 1}, {0, 0, 1}, 0, 1}};
    D3DXMATRIX bones[2];
    D3DXMatrixRotationZ(&bones[0], D3DX_PI / 2);  // X to Y, Y to -X
    D3DXMatrixTranslation(&bones[1], 0, 0, 8);
    Vertex out[3];
    ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, source, out), S_OK);
    struct Case {
        int vertex;
        D3DXVECTOR3 position;
        D3DXVECTOR3 normal;
    };
    // Vertex 1 starts at (0, 1, 0). The turn gives (-1, 0, 0), times 0.25; the move gives (0, 1,
    // 8), times 0.75; the sum is (-0.25, 0.75, 6). The blended normal is not scaled back to unit
    // length: its length is about 0.79.
    const Case cases[] = {
        {0, {0, 1, 0}, {0, 1, 0}},                  // one bone, full weight
        {1, {-0.25f, 0.75f, 6}, {-0.25f, 0.75f, 0}},  // a quarter turned, three quarters moved (normals do not move)
        {2, {0, 0, 1}, {0, 0, 1}},                  // no bone: copied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        const Vertex& v = out[c.vertex];
        // The cosine of a float pi / 2 is not exactly zero, so the turned values need a tolerance.
        // Texture coordinates are copied and compare exactly.
        EXPECT_NEAR(v.position.x, c.position.x, 1e-6f);
        EXPECT_NEAR(v.position.y, c.position.y, 1e-6f);
        EXPECT_NEAR(v.position.z, c.position.z, 1e-6f);
        EXPECT_NEAR(v.normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(v.normal.y, c.normal.y, 1e-6f);
        EXPECT_NEAR(v.normal.z, c.normal.z, 1e-6f);
        EXPECT_EQ(v.u, source[c.vertex].u);
        EXPECT_EQ(v.v, source[c.vertex].v);
    }

    // Given inverse transposes, normals use them instead: a squash along X widens the normal.
    D3DXMATRIX squash[2], inverseTransposes[2];
    D3DXMatrixScaling(&squash[0], 0.5f, 1, 1);
    D3DXMatrixIdentity(&squash[1]);
    D3DXMatrixScaling(&inverseTransposes[0], 2, 1, 1);
    D3DXMatrixIdentity(&inverseTransposes[1]);
    ASSERT_EQ(skin->UpdateSkinnedMesh(squash, inverseTransposes, source, out), S_OK);
    // Vertex 0 hangs on bone 0 alone, so its x of 1 is halved in the position and doubled in the
    // normal, which again stays unnormalised.
    EXPECT_FLOAT_EQ(out[0].position.x, 0.5f);
    EXPECT_FLOAT_EQ(out[0].normal.x, 2.0f);
    skin->Release();
}

TEST(ID3DXSkinInfo, NamesOffsetsAndFormatAreKeptPerBone) {
    ID3DXSkinInfo* skin = nullptr;
    EXPECT_TRUE(FAILED(D3DXCreateSkinInfoFVF(1, 0x1000, 1, &skin)));
    ASSERT_EQ(D3DXCreateSkinInfoFVF(1, D3DFVF_XYZ, 2, &skin), S_OK);
    EXPECT_STREQ(skin->GetBoneName(0), "");
    ASSERT_EQ(skin->SetBoneName(1, "Arm"), S_OK);
    EXPECT_STREQ(skin->GetBoneName(1), "Arm");
    // The object has two bones, so index 2 is the first one outside. The getters answer it with
    // null, and callers must check for that.
    EXPECT_EQ(skin->GetBoneName(2), nullptr);
    // A bone whose offset was never set has the identity, so it can be used in a product without a
    // special case.
    EXPECT_TRUE(D3DXMatrixIsIdentity(skin->GetBoneOffsetMatrix(0)));
    D3DXMATRIX offset;
    D3DXMatrixTranslation(&offset, 1, 2, 3);
    ASSERT_EQ(skin->SetBoneOffsetMatrix(1, &offset), S_OK);
    EXPECT_EQ(*skin->GetBoneOffsetMatrix(1), offset);
    EXPECT_EQ(skin->GetBoneOffsetMatrix(2), nullptr);
    EXPECT_EQ(skin->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL), S_OK);
    EXPECT_EQ(skin->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_TRUE(FAILED(skin->SetFVF(0)));
    skin->Release();
}

}  // namespace
