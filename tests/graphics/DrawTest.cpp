/*
 * Draws small shapes through the Direct3D 9 interface and reads the frame back to compare pixels
 * with values worked out by hand. The tests cover projection, the vertex stream, the joining of
 * boards into fewer draws, culling, textures, blending, lighting, refused calls, stencil and
 * depth. Most follow one path: set the camera and states, clear to blue, draw, read back, then
 * sample. State set on the device stays for the following draws of a test, so the order of the
 * calls matters. Where draws are counted, Present marks the frame's end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "GraphicsFixture.h"
#include "platform/D3DXTexture.h"

namespace graphics_test {
namespace {

constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// The 10 x 10 board in the z = 0 plane, as a fan.
void FillBoard(BoardVertex (&v)[4], D3DCOLOR color) {
    // Top left, top right, bottom right, bottom left: clockwise as the camera sees it, so the
    // board survives the default culling. Texture v runs down while y runs up.
    v[0] = {-5, 5, 0, color, 0, 0};
    v[1] = {5, 5, 0, color, 1, 0};
    v[2] = {5, -5, 0, color, 1, 1};
    v[3] = {-5, -5, 0, color, 0, 1};
}

class Draw : public DeviceTest {
protected:
    // Uses whatever world transform, texture and render states the caller has set. An ASSERT that
    // fails in here leaves only this helper, not the test that called it.
    void DrawBoard(D3DCOLOR color) {
        BoardVertex v[4];
        FillBoard(v, color);
        ASSERT_EQ(Device()->SetFVF(0x142), S_OK);
        ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(BoardVertex)), S_OK);
    }
};

// At 10 units with a 90-degree field of view the board spans half the height, y 180..540, and
// 9/16 of that across, x 460..820.
TEST_F(Draw, UnlitBoardCoversThePixelsOfItsProjection) {
    // One unit is 36 pixels at this distance. Moving 5 right shifts the edges by 180, from
    // 460..820 to 640..1000; moving 19 left shifts them by 684, to -224..136, of which 0..136 is
    // on screen. Positive dy moves the board up, towards smaller pixel rows.
    const struct {
        float dx, dy;
        RECT expected;
    } cases[] = {
        {0, 0, {460, 180, 820, 540}},
        {5, 0, {640, 180, 1000, 540}},
        {0, -5, {460, 360, 820, 720}},
        // Mostly outside the view: the part inside is still drawn.
        {-19, 0, {0, 180, 136, 540}},
        {0, 13, {460, 0, 820, 72}},
    };
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    for (const auto& c : cases) {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, c.dx, c.dy, 0);
        Device()->SetTransform(D3DTS_WORLD, &world);
        ClearBlue();
        DrawBoard(0xFFFF0000u);
        ReadBack();
        RECT box;
        ASSERT_TRUE(BoundsOf(kRed, box)) << c.dx << "," << c.dy;
        EXPECT_NEAR(box.left, c.expected.left, 1) << c.dx << "," << c.dy;
        EXPECT_NEAR(box.top, c.expected.top, 1) << c.dx << "," << c.dy;
        EXPECT_NEAR(box.right, c.expected.right, 1) << c.dx << "," << c.dy;
        EXPECT_NEAR(box.bottom, c.expected.bottom, 1) << c.dx << "," << c.dy;
    }
}

// Draws of megabytes of vertices each (two triangles of a strip, the rest of no size): the
// vertex stream starts over at the end of a frame, within a frame and across frames, then grows
// for one draw larger than all of it; every draw shows its own vertices.
TEST_F(Draw, EachDrawKeepsItsVerticesWhileTheStreamStartsOverAndGrows) {
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(Device()->SetFVF(0x142), S_OK);
    constexpr int kStrips = 8;
    const struct {
        int triangles;
        int frames;
    } rounds[] = {{20'000, 6}, {100'000, 3}, {1'800'000, 1}};
    // A vertex takes 24 bytes, so one draw is 1.44 MB, 7.2 MB or 129.6 MB, and eight of them make
    // a frame.
    for (const auto& round : rounds) {
        // Only the first six vertices are rewritten for each strip. The rest stay at one point,
        // making triangles without area that fill the stream but no pixels.
        std::vector<BoardVertex> vertices(std::size_t(round.triangles) * 3, BoardVertex{0, 0, 0, 0, 0, 0});
        for (int frame = 0; frame < round.frames; ++frame) {
            ClearBlue();
            // The colour depends on both frame and strip, so vertices left from another draw would
            // show up as a wrong colour. Frame 2, strip 3 is {110, 90, 200}; the largest values,
            // 215 and 210, still fit a byte.
            auto colorOf = [&](int strip) {
                return Rgba{40 + 35 * frame, 30 * strip, 200, 255};
            };
            for (int strip = 0; strip < kStrips; ++strip) {
                Rgba c = colorOf(strip);
                D3DCOLOR color = 0xFF000000u | D3DCOLOR(c.r) << 16 | D3DCOLOR(c.g) << 8 | D3DCOLOR(c.b);
                // Strips are 3 wide with a gap of 1: the first spans -16..-13, the last 12..15,
                // all within the view.
                float left = -16.0f + 4 * strip, right = left + 3;
                const BoardVertex quad[6] = {{left, 5, 0, color, 0, 0},  {right, 5, 0, color, 0, 0},
                                             {right, -5, 0, color, 0, 0}, {left, 5, 0, color, 0, 0},
                                             {right, -5, 0, color, 0, 0}, {left, -5, 0, color, 0, 0}};
                // The same array is overwritten for the next strip, so the device must have taken
                // its copy by the time the draw call returns.
                std::copy(std::begin(quad), std::end(quad), vertices.begin());
                ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(round.triangles),
                                                    vertices.data(), sizeof(BoardVertex)),
                          S_OK);
            }
            ReadBack();
            // Checked only after all eight draws, so a later draw that overwrote an earlier one's
            // part of the stream would be seen.
            for (int strip = 0; strip < kStrips; ++strip) {
                // x = -14.5 + 4 * strip at 10 units: 640 + x * 36 pixels across.
                int x = 640 + static_cast<int>((-14.5f + 4 * strip) * 36);
                EXPECT_TRUE(Near(At(x, 360), colorOf(strip)))
                    << round.triangles << " triangles, frame " << frame << ", strip " << strip << ": "
                    << ToString(At(x, 360));
            }
            Device()->Present(nullptr, nullptr, nullptr, nullptr);
        }
    }
}

// Boards drawn in a row go to the GPU together, but land in the order they were drawn among
// other draws, and each with the texture as it was when it was drawn.
TEST_F(Draw, BoardsInARowKeepTheirOrderAmongOtherDrawsAndTextureChanges) {
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    // All the boards lie at the same depth; without the depth test, the order of drawing alone
    // decides which one shows.
    Device()->SetRenderState(D3DRS_ZENABLE, 0);
    // Each board has its own world transform, so boards sent together must still land where their
    // own transform puts them.
    auto boardAt = [&](float dx, D3DCOLOR color) {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, dx, 0, 0);
        Device()->SetTransform(D3DTS_WORLD, &world);
        DrawBoard(color);
    };
    ClearBlue();
    boardAt(0, 0xFFFF0000u);   // red, x 460..820
    boardAt(8, 0xFF00FF00u);   // green over its right edge, x 748..1108
    // A triangle list is drawn by itself: yellow over the middle of the red, x 568..712.
    D3DXMATRIX identity;
    // The world transform still holds the last board's shift of 8, which would move the list off
    // the red board.
    D3DXMatrixIdentity(&identity);
    Device()->SetTransform(D3DTS_WORLD, &identity);
    const BoardVertex list[6] = {{-2, 2, 0, 0xFFFFFF00u, 0, 0}, {2, 2, 0, 0xFFFFFF00u, 0, 0},
                                 {2, -2, 0, 0xFFFFFF00u, 0, 0}, {-2, 2, 0, 0xFFFFFF00u, 0, 0},
                                 {2, -2, 0, 0xFFFFFF00u, 0, 0}, {-2, -2, 0, 0xFFFFFF00u, 0, 0}};
    ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(BoardVertex)), S_OK);
    boardAt(-8, 0xFF00FFFFu);  // cyan over the red's left edge, x 172..532
    ReadBack();
    // One sample for each stretch of the row: cyan alone, cyan over red, red between cyan and
    // yellow, yellow, red between yellow and green, green over red, green alone, and background.
    const struct {
        int x;
        Rgba expected;
    } seen[] = {{300, {0, 255, 255, 255}}, {500, {0, 255, 255, 255}}, {550, kRed},
                {640, {255, 255, 0, 255}}, {730, kRed},              {780, {0, 255, 0, 255}},
                {1000, {0, 255, 0, 255}}, {1200, kBlue}};
    for (const auto& s : seen) EXPECT_TRUE(Near(At(s.x, 360), s.expected)) << s.x << ": " << ToString(At(s.x, 360));

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(Device(), 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
    // The texture is a single texel, so one write recolours it whole, and white vertices then show
    // exactly that colour.
    auto fill = [&](D3DCOLOR texel) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
        *static_cast<D3DCOLOR*>(locked.pBits) = texel;
        texture->UnlockRect(0);
    };
    Device()->SetTexture(0, texture);
    ClearBlue();
    fill(0xFFFF0000u);
    boardAt(-8, 0xFFFFFFFFu);
    // Rewrites the texture while the first board may still be waiting to be sent. If that board
    // were sent with the new content, it would come out green too.
    fill(0xFF00FF00u);
    boardAt(8, 0xFFFFFFFFu);
    ReadBack();
    EXPECT_TRUE(Near(At(300, 360), kRed)) << ToString(At(300, 360));
    EXPECT_TRUE(Near(At(1000, 360), Rgba{0, 255, 0, 255})) << ToString(At(1000, 360));
    Device()->SetTexture(0, nullptr);
    texture->Release();
}

// Boards of two textures drawn in turn, as cloud after cloud draws its rain and its splashes,
// go to the GPU as one draw per texture where none of them overlaps a board of the other
// texture drawn between; where one does, the order of the draws is kept, and so the picture.
TEST_F(Draw, BoardsOfTwoTexturesInTurnJoinOneDrawEachUnlessTheyOverlap) {
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetRenderState(D3DRS_ZENABLE, 0);
    IDirect3DTexture9* textures[2] = {};
    const D3DCOLOR texels[2] = {0xFFFF0000u, 0xFF00FF00u};
    for (int t = 0; t < 2; ++t) {
        ASSERT_EQ(D3DXCreateTexture(Device(), 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[t]), S_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(textures[t]->LockRect(0, &locked, nullptr, 0), S_OK);
        *static_cast<D3DCOLOR*>(locked.pBits) = texels[t];
        textures[t]->UnlockRect(0);
    }
    constexpr Rgba kGreen{0, 255, 0, 255};
    // Boards 2 units wide (72 pixels), 36 pixels a unit from x 640.
    struct Board {
        int texture;
        float x;
    };
    // In the first case the boards span 316..388, 460..532, 748..820 and 892..964, so each colour
    // can be joined into one draw. In the second they span 568..640, 604..676 and 640..712:
    // joining the two reds would put the green on the wrong side of one of them, so three draws
    // remain.
    const struct {
        const char* name;
        std::vector<Board> boards;
        int draws;
        std::vector<std::pair<int, Rgba>> seen;  // x on the middle row, and its colour
    } cases[] = {
        {"apart", {{0, -8}, {1, -4}, {0, 4}, {1, 8}}, 2,
         {{352, kRed}, {496, kGreen}, {784, kRed}, {928, kGreen}, {640, kBlue}}},
        // Green over the first red's right half, the second red over the green's right half.
        {"overlapping", {{0, -1}, {1, 0}, {0, 1}}, 3, {{595, kRed}, {622, kGreen}, {658, kRed}, {685, kRed}}},
    };
    for (const auto& c : cases) {
        // Closes the frame before, so that draws made earlier are not counted with this case.
        Device()->Present(nullptr, nullptr, nullptr, nullptr);
        ClearBlue();
        for (const Board& b : c.boards) {
            D3DXMATRIX world;
            D3DXMatrixScaling(&world, 0.2f, 0.2f, 1);
            // Set after the scaling call, which writes the whole matrix. The 10-unit board shrinks
            // to 2 units, and the shift itself is not scaled.
            world._41 = b.x;
            Device()->SetTransform(D3DTS_WORLD, &world);
            Device()->SetTexture(0, textures[b.texture]);
            DrawBoard(0xFFFFFFFFu);
        }
        ReadBack();
        // The count is of the last finished frame, so the frame must be presented before it is
        // asked for; the picture was read back before that.
        Device()->Present(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Device()->Backend().DrawsLastFrame(), c.draws) << c.name;
        for (const auto& [x, colour] : c.seen) {
            EXPECT_TRUE(Near(At(x, 360), colour)) << c.name << " at " << x << ": " << ToString(At(x, 360));
        }
    }
    Device()->SetTexture(0, nullptr);
    for (IDirect3DTexture9* texture : textures) texture->Release();
}

TEST_F(Draw, CounterClockwiseOnScreenIsCulledByDefault) {
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetFVF(0x142);
    // Seen by the camera: bottom-left, bottom-right, top is counter-clockwise.
    BoardVertex counterClockwise[3] = {{-5, -5, 0, 0xFFFF0000u, 0, 0}, {5, -5, 0, 0xFFFF0000u, 0, 0},
                                       {0, 5, 0, 0xFFFF0000u, 0, 0}};
    // Swapping the last two corners turns the winding round while covering the same pixels.
    BoardVertex clockwise[3] = {counterClockwise[0], counterClockwise[2], counterClockwise[1]};
    const struct {
        const char* name;
        DWORD cull;
        const BoardVertex* triangle;
        bool drawn;
    } cases[] = {
        {"ccw, cull ccw", D3DCULL_CCW, counterClockwise, false},
        {"cw, cull ccw", D3DCULL_CCW, clockwise, true},
        {"ccw, cull none", D3DCULL_NONE, counterClockwise, true},
        {"cw, cull cw", D3DCULL_CW, clockwise, false},
        {"ccw, cull cw", D3DCULL_CW, counterClockwise, true},
    };
    for (const auto& c : cases) {
        Device()->SetRenderState(D3DRS_CULLMODE, c.cull);
        ClearBlue();
        Device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.triangle, sizeof(BoardVertex));
        ReadBack();
        // The sample lies well inside the triangle, which spans rows 180 to 540 on the middle
        // column, so it is red exactly when the triangle was not culled.
        EXPECT_EQ(Near(At(640, 400), kRed), c.drawn) << c.name << ": " << ToString(At(640, 400));
    }
}

D3DCOLOR RedTopGreenBottom(int, int y) { return y == 0 ? 0xFFFF0000u : 0xFF00FF00u; }

TEST_F(Draw, TextureRowZeroIsTheTopOfTheBoard) {
    std::string path = WriteTestPng("rows.png", 2, 2, RedTopGreenBottom);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileEx(Device(), path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &texture),
              S_OK);
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    // Point filtering gives each sample one texel's pure colour. Linear filtering with the default
    // wrapping would mix the green row into the red near the top edge, where row 200 is sampled.
    Device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    Device()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    Device()->SetTexture(0, texture);
    ClearBlue();
    DrawBoard(0xFFFFFFFFu);
    ReadBack();
    EXPECT_TRUE(Near(At(640, 200), kRed)) << ToString(At(640, 200));
    EXPECT_TRUE(Near(At(640, 520), Rgba{0, 255, 0, 255})) << ToString(At(640, 520));
    texture->Release();
    // A freed texture leaves the stage empty: the board is its vertex colour again.
    ClearBlue();
    DrawBoard(0xFFFFFFFFu);
    ReadBack();
    EXPECT_TRUE(Near(At(640, 200), Rgba{255, 255, 255, 255})) << ToString(At(640, 200));
}

TEST_F(Draw, SourceAlphaBlendsOverTheBackground) {
    // The source counts by its alpha and the blue background by the rest: 0x80 is 128, giving 128
    // red and 255 - 128 = 127 blue; 0x40 is 64, giving 64 green and 191 blue. The tolerance of 2
    // allows for rounding.
    const struct {
        D3DCOLOR color;
        Rgba expected;
    } cases[] = {
        {0x80FF0000u, {128, 0, 127, 255}},
        {0x00FF0000u, kBlue},
        {0xFFFF0000u, kRed},
        {0x4000FF00u, {0, 64, 191, 255}},
    };
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    for (const auto& c : cases) {
        ClearBlue();
        DrawBoard(c.color);
        ReadBack();
        EXPECT_TRUE(Near(At(640, 360), c.expected, 2)) << std::hex << c.color << ": " << ToString(At(640, 360));
    }
}

// The board as a mesh would send it: 0x112 vertices with normals toward the camera, indexed.
TEST_F(Draw, LitMeshQuadFollowsLightAndMaterial) {
    MeshVertex v[4] = {{-5, 5, 0, 0, 0, -1, 0, 0}, {5, 5, 0, 0, 0, -1, 1, 0}, {5, -5, 0, 0, 0, -1, 1, 1},
                       {-5, -5, 0, 0, 0, -1, 0, 1}};
    const std::uint16_t indices16[6] = {0, 1, 2, 0, 2, 3};
    const std::uint32_t indices32[6] = {0, 1, 2, 0, 2, 3};
    // The direction is the way the light travels, so {0, 0, 1} meets the normals of {0, 0, -1}
    // head on. At 60 degrees the cosine is 0.5, and half of the red diffuse is 128. With the light
    // behind, only ambient is left: light 1 times material 0.5 gives 128 green.
    const struct {
        const char* name;
        D3DVECTOR direction;
        D3DCOLORVALUE lightAmbient;
        D3DFORMAT indexFormat;
        Rgba expected;
    } cases[] = {
        {"facing the light", {0, 0, 1}, {0, 0, 0, 1}, D3DFMT_INDEX16, {255, 0, 0, 255}},
        {"light behind", {0, 0, -1}, {0, 0, 0, 1}, D3DFMT_INDEX32, {0, 0, 0, 255}},
        {"light at 60 degrees", {0, -0.8660254f, 0.5f}, {0, 0, 0, 1}, D3DFMT_INDEX16, {128, 0, 0, 255}},
        {"ambient only", {0, 0, -1}, {1, 1, 1, 1}, D3DFMT_INDEX16, {0, 128, 0, 255}},
    };
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 1);
    Device()->SetRenderState(D3DRS_SPECULARENABLE, 0);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 0, 0, 1};
    material.Ambient = {0, 0.5f, 0, 1};
    Device()->SetMaterial(&material);
    Device()->SetFVF(0x112);
    for (const auto& c : cases) {
        GraphicsDevice::Instance().SetDirectionalLight(c.direction, {1, 1, 1, 1}, c.lightAmbient, {0, 0, 0, 0});
        ClearBlue();
        // The index array must match the format in width; both hold the same two triangles sharing
        // the diagonal from corner 0 to corner 2.
        const void* indices = c.indexFormat == D3DFMT_INDEX16 ? static_cast<const void*>(indices16) : indices32;
        ASSERT_EQ(Device()->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, c.indexFormat, v,
                                                   sizeof(MeshVertex)),
                  S_OK);
        ReadBack();
        EXPECT_TRUE(Near(At(640, 360), c.expected, 2)) << c.name << ": " << ToString(At(640, 360));
    }
}

TEST_F(Draw, BadDrawsAreRefusedAndDrawNothing) {
    MeshVertex v[4] = {};
    // With four vertices the valid indices are 0 to 3, so 4 is one past the end.
    const std::uint16_t outside[3] = {0, 1, 4};
    const std::uint16_t below[3] = {1, 2, 3};
    Device()->SetFVF(0x112);
    EXPECT_EQ(Device()->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, outside, D3DFMT_INDEX16, v,
                                               sizeof(MeshVertex)),
              D3DERR_INVALIDCALL);
    // The call declares vertices 2 and 3 only, so index 1 lies below the range although the array
    // holds such a vertex.
    EXPECT_EQ(Device()->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 2, 1, below, D3DFMT_INDEX16, v,
                                               sizeof(MeshVertex)),
              D3DERR_INVALIDCALL);
    // The same indices are valid for the range 0 to 3, which leaves the unknown index format as
    // the only reason to refuse.
    EXPECT_EQ(Device()->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, below, D3DFMT_UNKNOWN, v,
                                               sizeof(MeshVertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, 24), D3DERR_INVALIDCALL) << "stride too short";
    EXPECT_EQ(Device()->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(9), 1, v, sizeof(MeshVertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->SetFVF(0x004), D3DERR_INVALIDCALL) << "no position";
    DWORD fvf = 0;
    Device()->GetFVF(&fvf);
    // The refused format must not replace the one set before.
    EXPECT_EQ(fvf, 0x112u);
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

class StencilAndDepth : public UnlitSceneTest {
protected:
    // A square of twice halfSize centred on the view axis, its corners clockwise to the camera.
    // Smaller z is nearer to the camera.
    void DrawQuad(float halfSize, float z, D3DCOLOR color) {
        BoardVertex v[4] = {{-halfSize, halfSize, z, color, 0, 0}, {halfSize, halfSize, z, color, 1, 0},
                            {halfSize, -halfSize, z, color, 1, 1}, {-halfSize, -halfSize, z, color, 0, 1}};
        Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(BoardVertex));
    }
};

TEST_F(StencilAndDepth, StencilMasksALaterDraw) {
    ClearBlue();
    // Every pixel the first quad covers gets the reference value 1. Its zero alpha leaves the
    // colour beneath as it was.
    Device()->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    Device()->SetRenderState(D3DRS_STENCILREF, 1);
    Device()->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    DrawQuad(2, 0, 0x00000000u);  // invisible, only marks the stencil
    // The reference is still 1, so from here only marked pixels pass, and KEEP leaves the marks
    // unchanged.
    Device()->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    Device()->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    // Large enough to cover the whole screen and nearer than the marking quad, so depth does not
    // reject it and the stencil alone limits it. The mark spans rows 288 to 432, which puts the
    // sample at row 150 outside.
    DrawQuad(20, -1, 0xFFFF0000u);
    ReadBack();
    EXPECT_TRUE(Near(At(640, 360), Rgba{255, 0, 0, 255})) << ToString(At(640, 360));
    EXPECT_TRUE(Near(At(640, 150), Rgba{0, 0, 255, 255})) << "outside the mark: " << ToString(At(640, 150));
}

TEST_F(StencilAndDepth, DepthTestAndWriteFollowTheirStates) {
    const struct {
        const char* name;
        DWORD zEnable, zWrite;
        Rgba expected;  // the nearer red quad first, then the farther green one
    } cases[] = {
        {"depth on", 1, 1, {255, 0, 0, 255}},
        {"no depth writes", 1, 0, {0, 255, 0, 255}},
        {"no depth test", 0, 1, {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        Device()->SetRenderState(D3DRS_ZENABLE, c.zEnable);
        Device()->SetRenderState(D3DRS_ZWRITEENABLE, c.zWrite);
        ClearBlue();
        DrawQuad(3, -2, 0xFFFF0000u);
        // The farther quad comes second, so it shows unless the depth test rejects it. That takes
        // both the test and the depth the red quad wrote: with either one off, green covers red.
        DrawQuad(3, 2, 0xFF00FF00u);
        ReadBack();
        EXPECT_TRUE(Near(At(640, 360), c.expected)) << c.name << ": " << ToString(At(640, 360));
    }
}

}  // namespace
}  // namespace graphics_test
