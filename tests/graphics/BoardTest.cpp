/*
 * Checks the textured board in two layers: first its vertex data alone, with no device, then the
 * pixels it draws. The device tests load a small two-coloured picture, draw the board over a blue
 * background and read the frame back. The board only watches its texture, which the resource cache
 * keeps alive, so clearing the cache changes what the next draw shows.
 */
#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "platform/D3DXTexture.h"
#include "velokit/ResourceCache.h"
#include "velokit/TexturePolygonBoard.h"

namespace graphics_test {
namespace {

D3DCOLOR RedTopGreenBottom(int, int y) { return y < 4 ? 0xFFFF0000u : 0xFF00FF00u; }

TEST(PolygonBoard, AlphaAndTexCoordsAreTheOwnersToChange) {
    Velokit::PolygonBoard board;
    EXPECT_EQ(board.alpha, 255);
    // Setting alpha leaves the vertices alone until ApplyAlpha writes it into the top byte of each
    // colour: 128 gives 0x80FFFFFF.
    board.alpha = 128;
    board.ApplyAlpha();
    board.vertices[2].u = 0.25f;
    board.vertices[3].v = 0.5f;
    board.vertices[3].x = 9;
    board.ResetTexCoords();
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(board.vertices[i].color, 0x80FFFFFFu) << i;
        EXPECT_EQ(board.vertices[i].u, uv[i][0]) << i;
        EXPECT_EQ(board.vertices[i].v, uv[i][1]) << i;
    }
    EXPECT_EQ(board.vertices[3].x, 9) << "positions stay";
}

class Board : public DeviceTest {
protected:
    // Sets all the state a draw relies on except the camera, which the caller must have set, then
    // clears, draws and reads back, so each call leaves a fresh picture to sample.
    void DrawUnlit(Velokit::TexturePolygonBoard& board) {
        // What the scene sets before its unlit pass.
        Device()->SetRenderState(D3DRS_LIGHTING, 0);
        GraphicsDevice::Instance().SetBlendForAlpha(false);
        Device()->SetFVF(0x142);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        ClearBlue();
        board.Draw(identity);
        ReadBack();
    }
};

TEST_F(Board, NewBoardCoversTenByTenUpright) {
    Velokit::TexturePolygonBoard board;
    board.SetTexture(WriteTestPng("rows.png", 8, 8, RedTopGreenBottom), 0, 0, 0);
    ASSERT_FALSE(board.texture.expired());
    SetCamera();
    DrawUnlit(board);
    RECT covered{};
    // The picture has no blue and the background is full blue, so low blue marks the board's
    // pixels.
    ASSERT_TRUE(BoundsWhere([](Rgba c) { return c.b < 128; }, covered));
    EXPECT_NEAR(covered.left, 460, 1);
    EXPECT_NEAR(covered.top, 180, 1);
    EXPECT_NEAR(covered.right, 820, 1);
    EXPECT_NEAR(covered.bottom, 540, 1);
    EXPECT_TRUE(Near(At(640, 250), Rgba{255, 0, 0, 255})) << "row 0 of the picture at the top";
    EXPECT_TRUE(Near(At(640, 470), Rgba{0, 255, 0, 255}));

    board.alpha = 128;
    board.ApplyAlpha();
    DrawUnlit(board);
    // Alpha 128 of 255 keeps 128 of the red and lets 127 of the blue through.
    EXPECT_TRUE(Near(At(640, 250), Rgba{128, 0, 127, 255}, 2)) << ToString(At(640, 250));

    Velokit::ResourceCache::Instance().Clear();  // the cache let go: the board draws without a texture
    DrawUnlit(board);
    // Untextured, the board is white at the same alpha: 128 in red and green, and 128 + 127 = 255
    // in blue.
    EXPECT_TRUE(Near(At(640, 250), Rgba{128, 128, 255, 255}, 2)) << ToString(At(640, 250));
}

}  // namespace
}  // namespace graphics_test
