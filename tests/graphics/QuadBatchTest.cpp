#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GraphicsFixture.h"
#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/QuadBatch.h"
#include "platform/QuadBatches.h"

namespace graphics_test {
namespace {

constexpr DWORD kBoardFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A 2 x 2 quad wound clockwise on screen, each corner with its own colour and texture place.
const BoardVertex kFan[4] = {{-1, 1, 0, 0xFF000001u, 0, 0},
                             {1, 1, 0, 0xFF000002u, 1, 0},
                             {1, -1, 0, 0xFF000003u, 1, 1},
                             {-1, -1, 0, 0xFF000004u, 0, 1}};
const BoardVertex kStrip[4] = {kFan[0], kFan[1], kFan[3], kFan[2]};

DrawState UnlitState() {
    DrawState state{};
    state.fvf = kBoardFvf;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    state.world = identity;
    state.texture = 7;
    return state;
}

DrawGeometry QuadOf(const BoardVertex (&v)[4], D3DPRIMITIVETYPE type = D3DPT_TRIANGLEFAN) {
    return DrawGeometry{static_cast<DWORD>(type), v, 4, sizeof(BoardVertex), nullptr, 0, 0, 0};
}

const BoardVertex* Corners(const QuadBatch& batch) {
    return static_cast<const BoardVertex*>(batch.Geometry().vertices);
}

// Twice the signed area of the triangle in x and y: negative when clockwise.
float Winding(const BoardVertex& a, const BoardVertex& b, const BoardVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

TEST(QuadBatch, QuadsOfOneStateBecomeOneTriangleListEachMovedByItsOwnWorld) {
    QuadBatch batch;
    DrawState state = UnlitState();
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 10, 20, 30);
    D3DXMATRIX turned;
    D3DXMatrixRotationY(&turned, D3DX_PI / 2);
    D3DXMATRIX scaled;
    D3DXMatrixScaling(&scaled, 3, 3, 3);
    const D3DXMATRIX worlds[3] = {moved, turned * moved, scaled};
    for (const D3DXMATRIX& world : worlds) {
        state.world = world;
        ASSERT_TRUE(batch.Join(state, QuadOf(kFan)));
    }
    DrawGeometry list = batch.Geometry();
    EXPECT_EQ(list.primitiveType, static_cast<DWORD>(D3DPT_TRIANGLELIST));
    ASSERT_EQ(list.vertexCount, 18u);
    EXPECT_EQ(list.stride, sizeof(BoardVertex));
    EXPECT_EQ(list.indices, nullptr);
    EXPECT_EQ(list.vertexBuffer, 0u);
    // The joined draw has no world of its own, and the rest of the state is the quads'.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(D3DXMATRIX(batch.State().world), identity);
    EXPECT_EQ(batch.State().texture, 7u);
    EXPECT_EQ(batch.State().fvf, kBoardFvf);

    const BoardVertex* out = Corners(batch);
    for (int quad = 0; quad < 3; ++quad) {
        for (int i = 0; i < 6; ++i) {
            const BoardVertex& v = out[quad * 6 + i];
            // The corner it came from, known by its colour; colour and texture place unchanged.
            int corner = static_cast<int>(v.color & 0xF) - 1;
            ASSERT_GE(corner, 0);
            ASSERT_LT(corner, 4);
            EXPECT_EQ(v.u, kFan[corner].u);
            EXPECT_EQ(v.v, kFan[corner].v);
            D3DXVECTOR3 expected;
            D3DXVECTOR3 local(kFan[corner].x, kFan[corner].y, kFan[corner].z);
            D3DXVec3TransformCoord(&expected, &local, &worlds[quad]);
            EXPECT_NEAR(v.x, expected.x, 1e-4) << quad << "/" << i;
            EXPECT_NEAR(v.y, expected.y, 1e-4) << quad << "/" << i;
            EXPECT_NEAR(v.z, expected.z, 1e-4) << quad << "/" << i;
        }
    }
}

// The two triangles cover the quad once, wound as the original (so culled alike), and each
// begins with the corner GL takes a flat colour from in the original primitive: corners 1 and
// 2 of a fan, 0 and 1 of a strip.
TEST(QuadBatch, TrianglesCoverTheQuadWoundAndFlatShadedAsTheFanOrStripWas) {
    const struct {
        const char* name;
        const BoardVertex (&vertices)[4];
        D3DPRIMITIVETYPE type;
        D3DCOLOR firstColors[2];
    } cases[] = {
        {"fan", kFan, D3DPT_TRIANGLEFAN, {kFan[1].color, kFan[2].color}},
        {"strip", kStrip, D3DPT_TRIANGLESTRIP, {kStrip[0].color, kStrip[1].color}},
    };
    for (const auto& c : cases) {
        QuadBatch batch;
        ASSERT_TRUE(batch.Join(UnlitState(), QuadOf(c.vertices, c.type))) << c.name;
        const BoardVertex* t = Corners(batch);
        float area = 0;
        for (int triangle = 0; triangle < 2; ++triangle) {
            const BoardVertex* v = t + triangle * 3;
            float winding = Winding(v[0], v[1], v[2]);
            EXPECT_LT(winding, 0) << c.name << " triangle " << triangle << " turned round";
            area -= winding / 2;
            EXPECT_EQ(v[0].color, c.firstColors[triangle]) << c.name << " triangle " << triangle;
        }
        EXPECT_FLOAT_EQ(area, 4) << c.name;
    }
}

TEST(QuadBatch, RefusesDrawsItCannotDrawTheSame) {
    static const BoardVertex kTriangle[3] = {kFan[0], kFan[1], kFan[2]};
    static const BoardVertex kFive[5] = {kFan[0], kFan[1], kFan[2], kFan[3], kFan[0]};
    static const std::uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    const struct {
        const char* name;
        void (*change)(DrawState&, DrawGeometry&);
    } cases[] = {
        {"lit", [](DrawState& s, DrawGeometry&) { s.renderStates[D3DRS_LIGHTING] = 1; }},
        {"effect", [](DrawState& s, DrawGeometry&) { s.effectProgram = 3; }},
        {"no position", [](DrawState& s, DrawGeometry&) { s.fvf = D3DFVF_DIFFUSE | D3DFVF_TEX1; }},
        {"projective world", [](DrawState& s, DrawGeometry&) { s.world._34 = 1; }},
        {"kept buffer", [](DrawState&, DrawGeometry& g) { g.vertexBuffer = 5; }},
        {"indexed",
         [](DrawState&, DrawGeometry& g) {
             g.indices = kIndices;
             g.indexCount = 6;
             g.indexSize = 2;
         }},
        {"list", [](DrawState&, DrawGeometry& g) { g.primitiveType = D3DPT_TRIANGLELIST; }},
        {"one triangle",
         [](DrawState&, DrawGeometry& g) {
             g.vertices = kTriangle;
             g.vertexCount = 3;
         }},
        {"three triangles",
         [](DrawState&, DrawGeometry& g) {
             g.vertices = kFive;
             g.vertexCount = 5;
         }},
        {"wide vertices", [](DrawState&, DrawGeometry& g) { g.stride = 96; }},
    };
    static std::uint8_t wide[4 * 96] = {};
    for (const auto& c : cases) {
        DrawState state = UnlitState();
        DrawGeometry quad = QuadOf(kFan);
        c.change(state, quad);
        if (quad.stride == 96) quad.vertices = wide;
        QuadBatch batch;
        EXPECT_FALSE(batch.Join(state, quad)) << c.name;
        EXPECT_TRUE(batch.Empty()) << c.name;
    }
}

// An inverted view, as a billboard's, leaves the world's w a hair off 1: such a quad still joins,
// its corners divided by that w as the GPU would (here a plain 0.5, to show it).
TEST(QuadBatch, AWorldWithItsOwnWJoinsDividedByIt) {
    DrawState state = UnlitState();
    state.world._41 = 4;
    QuadBatch exact;
    ASSERT_TRUE(exact.Join(state, QuadOf(kFan)));
    state.world._44 = 0.5f;
    QuadBatch batch;
    ASSERT_TRUE(batch.Join(state, QuadOf(kFan)));
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(Corners(batch)[i].x, Corners(exact)[i].x * 2) << i;
        EXPECT_FLOAT_EQ(Corners(batch)[i].y, Corners(exact)[i].y * 2) << i;
    }
    state.world._44 = 0;
    EXPECT_FALSE(QuadBatch().Join(state, QuadOf(kFan))) << "no w to divide by";
}

TEST(QuadBatch, AnotherStateOrAFullBatchIsRefusedUntilCleared) {
    const struct {
        const char* name;
        void (*change)(DrawState&, DrawGeometry&);
        bool joins;
    } cases[] = {
        {"world only", [](DrawState& s, DrawGeometry&) { s.world._41 = 4; }, true},
        {"texture", [](DrawState& s, DrawGeometry&) { s.texture = 8; }, false},
        {"blend", [](DrawState& s, DrawGeometry&) { s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE; }, false},
        {"view", [](DrawState& s, DrawGeometry&) { s.view._43 = 1; }, false},
        {"sampler", [](DrawState& s, DrawGeometry&) { s.samplerStates[D3DSAMP_MAGFILTER] = 1; }, false},
        {"stage", [](DrawState& s, DrawGeometry&) { s.stageStates[D3DTSS_COLOROP] = 2; }, false},
        {"vertex format", [](DrawState& s, DrawGeometry&) { s.fvf = D3DFVF_XYZ | D3DFVF_TEX1; }, false},
        {"stride", [](DrawState&, DrawGeometry& g) { g.stride = 28; }, false},
    };
    static std::uint8_t widened[4 * 28] = {};
    for (const auto& c : cases) {
        QuadBatch batch;
        ASSERT_TRUE(batch.Join(UnlitState(), QuadOf(kFan)));
        DrawState state = UnlitState();
        DrawGeometry quad = QuadOf(kFan);
        c.change(state, quad);
        if (quad.stride == 28) quad.vertices = widened;
        EXPECT_EQ(batch.Join(state, quad), c.joins) << c.name;
        EXPECT_EQ(batch.Geometry().vertexCount, c.joins ? 12u : 6u) << c.name;
        batch.Clear();
        EXPECT_TRUE(batch.Empty());
        EXPECT_TRUE(batch.Join(state, quad)) << c.name << " after clearing";
        EXPECT_EQ(batch.State().texture, state.texture) << c.name;
    }

    QuadBatch batch;
    int joined = 0;
    while (batch.Join(UnlitState(), QuadOf(kFan)) && joined < 100000) ++joined;
    EXPECT_EQ(joined, 1024);
    EXPECT_EQ(batch.Geometry().vertexCount, 1024u * 6);
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

// Quads of two states (two textures) drawn in turn, as clouds draw their rain and splashes one
// cloud after another, under TestCamera.
DrawState SeenState(unsigned texture, float x, float y) {
    DrawState state = UnlitState();
    state.texture = texture;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    TestCamera(view, projection);
    state.view = view;
    state.projection = projection;
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, x, y, 0);
    state.world = world;
    return state;
}

// The batches held, oldest first, as texture and quad count each; drops them all.
std::vector<std::pair<unsigned, unsigned>> Held(QuadBatches& batches) {
    std::vector<std::pair<unsigned, unsigned>> out;
    while (!batches.Empty()) {
        out.emplace_back(batches.Oldest().State().texture, batches.Oldest().Geometry().vertexCount / 6);
        batches.DropOldest();
    }
    return out;
}

// A quad joins the last batch of its state when no quad of a batch after it can share a pixel
// with it; else it starts a batch of its own, drawn after the others.
TEST(QuadBatches, AQuadJoinsAnEarlierBatchOnlyWhereNoLaterOneCanShareAPixel) {
    using Batches = std::vector<std::pair<unsigned, unsigned>>;
    struct Quad {
        unsigned texture;
        float x, y, z;
        bool deep;  // standing along z, 4 deep, instead of facing the eye
    };
    // The z = 0 plane is 35.6 x 20 units in the view; the quads are 2 wide and 1 tall.
    const struct {
        const char* name;
        std::vector<Quad> quads;
        Batches expected;
    } cases[] = {
        {"one state", {{1, -10, 0, 0, false}, {1, 10, 0, 0, false}, {1, 0, 0, 0, false}}, {{1, 3}}},
        {"two states apart",
         {{1, -8, 0, 0, false}, {2, -4, 0, 0, false}, {1, 4, 0, 0, false}, {2, 8, 0, 0, false}},
         {{1, 2}, {2, 2}}},
        {"over the other state's quad",
         {{1, -8, 0, 0, false}, {2, -4, 0, 0, false}, {1, -4.5f, 0, 0, false}},
         {{1, 1}, {2, 1}, {1, 1}}},
        {"a hair apart counts as over",
         {{1, -8, 0, 0, false}, {2, -4, 0, 0, false}, {1, -1.95f, 0, 0, false}},
         {{1, 1}, {2, 1}, {1, 1}}},
        {"joins the last batch of its state",
         {{1, -8, 0, 0, false}, {2, -8, 0, 0, false}, {1, -8, 0, 0, false}, {2, 8, 0, 0, false},
          {1, 4, 0, 0, false}},
         {{1, 1}, {2, 2}, {1, 2}}},
        {"three states, the third far off",
         {{1, -8, 0, 0, false}, {2, -4, 0, 0, false}, {3, 8, 4, 0, false}, {1, 0, 0, 0, false},
          {3, 8, -4, 0, false}},
         {{1, 2}, {2, 1}, {3, 2}}},
        // Through the eye's plane, a quad may land anywhere on the screen.
        {"through the eye", {{1, -8, 0, 0, false}, {2, 0, 0, -10, true}, {1, 8, 0, 0, false}},
         {{1, 1}, {2, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        QuadBatches batches;
        for (const Quad& q : c.quads) {
            DrawState state = SeenState(q.texture, q.x, q.y);
            state.world._43 = q.z;
            BoardVertex v[4];
            for (int i = 0; i < 4; ++i) {
                v[i] = kFan[i];
                v[i].y *= 0.5f;
                if (q.deep) v[i].z = v[i].y * 4;
            }
            ASSERT_TRUE(batches.Join(state, QuadOf(v))) << c.name;
        }
        EXPECT_EQ(Held(batches), c.expected) << c.name;
    }
}

TEST(QuadBatches, MoreStatesThanBatchesOrAFullBatchWaitForTheOldestToBeDrawn) {
    // Eight states in two rows far apart fill every batch; a ninth has no room until the oldest goes.
    auto at = [](unsigned t) { return SeenState(t, -6 + 4.0f * ((t - 1) % 4), t <= 4 ? 4.0f : -4.0f); };
    QuadBatches batches;
    for (unsigned t = 1; t <= 8; ++t) ASSERT_TRUE(batches.Join(at(t), QuadOf(kFan)));
    EXPECT_FALSE(batches.Join(SeenState(9, 0, 0), QuadOf(kFan)));
    EXPECT_EQ(batches.Oldest().State().texture, 1u);
    batches.DropOldest();
    EXPECT_TRUE(batches.Join(SeenState(9, 0, 0), QuadOf(kFan)));
    EXPECT_TRUE(batches.Join(at(2), QuadOf(kFan)));
    auto held = Held(batches);
    ASSERT_EQ(held.size(), 8u);
    EXPECT_EQ(held.front(), std::make_pair(2u, 2u));
    EXPECT_EQ(held.back(), std::make_pair(9u, 1u));

    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(batches.Join(SeenState(1, 0, 0), QuadOf(kFan)));
    ASSERT_TRUE(batches.Join(SeenState(1, 0, 0), QuadOf(kFan)));
    EXPECT_EQ(Held(batches), (std::vector<std::pair<unsigned, unsigned>>{{1, 1024}, {1, 1}}));
}

}  // namespace
}  // namespace graphics_test
