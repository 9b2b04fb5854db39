/*
 * Draws sprites and text onto a 1280 x 720 picture cleared to blue, reads the pixels back and
 * checks where a known colour landed. The drawing tests keep one order: clear, Begin, draw, End,
 * then ReadBack, which fills the shared pixels that BoundsOf and At look at. Pictures are PNG
 * files of one or two flat colours made on the spot, so edges can be checked to the pixel. The
 * batch and the font come from the GraphicsDevice singleton, and one test reads device state
 * instead of pixels.
 */
#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "platform/ImageFile.h"
#include "velokit/CTexture.h"

namespace graphics_test {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};

D3DCOLOR Red(int, int) { return 0xFFFF0000u; }
// Red on the left half, green on the right.
D3DCOLOR RedLeftGreenRight(int x, int) { return x < 60 ? 0xFFFF0000u : 0xFF00FF00u; }

class Sprite : public DeviceTest {
protected:
    // The file is named by its size alone, so two pictures of one size would get the same name. A
    // failing ASSERT returns from this helper only; the calling test goes on.
    void Load(Velokit::CTexture& record, int width, int height, D3DCOLOR (*colorAt)(int, int)) {
        std::string name = std::to_string(width) + "x" + std::to_string(height) + ".png";
        ASSERT_TRUE(record.LoadFromFile(WriteTestPng(name, width, height, colorAt), true));
    }
    ID3DXSprite* Batch() { return GraphicsDevice::Instance().Sprite(); }
    // Reads the frame back first, so it belongs after End. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value; if the colour is missing, the failure is recorded
    // and the box still goes back to the caller.
    RECT Drawn(Rgba color) {
        ReadBack();
        RECT box{};
        EXPECT_TRUE(BoundsOf(color, box));
        return box;
    }
};

// The factor is 100 divided by the diagonal: 60 x 80 has sqrt(3600 + 6400) = 100 and keeps its
// size, 120 x 160 has 200 and is halved. The caller's scale then multiplies each axis, so (2, 0.5)
// turns 60 x 80 into 120 x 40.
TEST_F(Sprite, DrawSpriteScalesTheDiagonalToOneHundredPixels) {
    Velokit::CTexture small;
    Velokit::CTexture large;
    Load(small, 60, 80, Red);
    Load(large, 120, 160, Red);
    const D3DXVECTOR2 wide(2, 0.5f);
    // This part has a diagonal of 100 itself. Were the factor taken from the whole texture, it
    // would be 0.5 and the part would come out 30 x 40.
    const RECT quarter{0, 0, 60, 80};
    const struct {
        const char* name;
        const Velokit::CTexture* texture;
        const RECT* source;
        const D3DXVECTOR2* scale;
        LONG width, height;
    } cases[] = {
        {"60 x 80 stays", &small, nullptr, nullptr, 60, 80},
        {"120 x 160 halves", &large, nullptr, nullptr, 60, 80},
        {"scale (2, 0.5)", &small, nullptr, &wide, 120, 40},
        {"60 x 80 part of 120 x 160", &large, &quarter, nullptr, 60, 80},
    };
    for (const auto& c : cases) {
        ClearBlue();
        Batch()->Begin(D3DXSPRITE_ALPHABLEND);
        GraphicsDevice::Instance().DrawSprite(c.texture, D3DXVECTOR2(100, 50), c.source, c.scale);
        Batch()->End();
        RECT box = Drawn(kRed);
        EXPECT_EQ(box.left, 100) << c.name;
        EXPECT_EQ(box.top, 50) << c.name;
        EXPECT_EQ(box.right - box.left, c.width) << c.name;
        EXPECT_EQ(box.bottom - box.top, c.height) << c.name;
    }
}

TEST_F(Sprite, SourceRectangleSelectsPartOfThePicture) {
    Velokit::CTexture halves;
    Load(halves, 120, 80, RedLeftGreenRight);
    // Covers x 60 to 120, just the green half. If the left offset were ignored, red would show up
    // in the frame.
    RECT right{60, 0, 120, 80};
    ClearBlue();
    Batch()->Begin(D3DXSPRITE_ALPHABLEND);
    D3DXVECTOR2 one(1, 1);
    // 60 x 80 has the 100-pixel diagonal, so it is drawn at its own size.
    GraphicsDevice::Instance().DrawSprite(&halves, D3DXVECTOR2(10, 10), &right, &one);
    Batch()->End();
    ReadBack();
    RECT box{};
    EXPECT_FALSE(BoundsOf(kRed, box)) << "the red half is outside the source rectangle";
    ASSERT_TRUE(BoundsOf(Rgba{0, 255, 0, 255}, box));
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 70);
}

TEST_F(Sprite, NullTextureDrawsNothingAndKeepsTheTransform) {
    D3DXMATRIX before;
    D3DXMatrixTranslation(&before, 7, 8, 0);
    // A translation unlike the identity, so a change made by either skipped draw shows in the
    // comparison after End.
    Batch()->SetTransform(&before);
    ClearBlue();
    Batch()->Begin(D3DXSPRITE_ALPHABLEND);
    GraphicsDevice::Instance().DrawSprite(nullptr, D3DXVECTOR2(100, 50), nullptr, nullptr);
    Velokit::CTexture empty;  // a record whose load failed
    GraphicsDevice::Instance().DrawSprite(&empty, D3DXVECTOR2(100, 50), nullptr, nullptr);
    Batch()->End();
    D3DXMATRIX after;
    Batch()->GetTransform(&after);
    EXPECT_TRUE(after == before);
    ReadBack();
    RECT box{};
    EXPECT_FALSE(BoundsOf(kRed, box));
}

// The centre is the point of the picture that lands on the position: the top left corner falls at
// 200 - 30 = 170 and 200 - 40 = 160, and the opposite one 60 and 80 further on. The colour's alpha
// of 0x80 weighs red by 128/255 over the blue ground, which leaves 128 red and 127 blue.
TEST_F(Sprite, CentrePositionAndColourPlaceAndTint) {
    Velokit::CTexture picture;
    Load(picture, 60, 80, Red);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVECTOR3 center(30, 40, 0);
    D3DXVECTOR3 position(200, 200, 0);
    ClearBlue();
    Batch()->Begin(D3DXSPRITE_ALPHABLEND);
    // With the identity, the placement depends on the centre and the position alone.
    Batch()->SetTransform(&identity);
    Batch()->Draw(picture.texture, nullptr, &center, &position, 0x80FFFFFFu);
    Batch()->End();
    RECT box = Drawn(Rgba{128, 0, 127, 255});
    EXPECT_EQ(box.left, 170);
    EXPECT_EQ(box.top, 160);
    EXPECT_EQ(box.right, 230);
    EXPECT_EQ(box.bottom, 240);
    EXPECT_EQ(Batch()->Draw(picture.texture, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL)
        << "outside Begin and End";
}

// Lighting, vertex format, world matrix and texture are given values here that must survive a
// whole batch. Depth, culling and separate alpha are not set here, so their checks rest on the
// values the device had before.
TEST_F(Sprite, EndPutsBackTheDeviceState) {
    Velokit::CTexture picture;
    Load(picture, 60, 80, Red);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1, 2, 3);
    Device()->SetTransform(D3DTS_WORLD, &world);
    Device()->SetRenderState(D3DRS_LIGHTING, 1);
    Device()->SetFVF(0x112);
    Device()->SetTexture(0, picture.texture);
    Batch()->Begin(D3DXSPRITE_ALPHABLEND);
    Batch()->Draw(picture.texture, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    Batch()->End();
    DWORD value = 0;
    Device()->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, 1u);
    Device()->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, 1u);
    Device()->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    Device()->GetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
    Device()->GetFVF(&value);
    EXPECT_EQ(value, 0x112u);
    D3DMATRIX restored;
    Device()->GetTransform(D3DTS_WORLD, &restored);
    EXPECT_TRUE(D3DXMATRIX(restored) == D3DXMATRIX(world));
    IDirect3DBaseTexture9* bound = nullptr;
    Device()->GetTexture(0, &bound);
    EXPECT_EQ(bound, picture.texture);
    // GetTexture adds a reference for the caller, which has to be given back.
    if (bound != nullptr) bound->Release();
}

TEST_F(Sprite, FontDrawsLinesOfTextUnclipped) {
    ID3DXFont* font = GraphicsDevice::Instance().Font();
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->FacePath().empty());
    const char* text = "Drizzleborne editor\nArea 0  objects 12\nあめ 雨";
    // DT_CALCRECT measures without drawing and grows this empty rectangle to the text: three lines
    // of 24 pixels move the bottom from 100 to 172. The width is only held to a range, since it
    // depends on the glyphs of the font face.
    RECT extent{100, 100, 100, 100};
    EXPECT_EQ(font->DrawTextA(nullptr, text, -1, &extent, DT_CALCRECT, 0xFFFFFFFFu), 72);
    EXPECT_EQ(extent.bottom, 172);
    EXPECT_GT(extent.right - extent.left, 150);
    EXPECT_LT(extent.right - extent.left, 300);

    ClearBlue();
    RECT tiny{100, 100, 101, 101};  // no clipping: the text runs past its rectangle
    EXPECT_EQ(font->DrawTextA(nullptr, text, -1, &tiny, DT_LEFT | DT_NOCLIP, 0xFFFFFF00u), 72);
    ReadBack();
    std::string capture = ScratchDir() + "/font.png";
    // Saved before the pixel checks, so that a failing line can point to the picture.
    WritePng(capture, 1280, 720, pixels);
    // Each of the three lines has yellow pixels in its own band, and none lies outside the extent.
    for (int line = 0; line < 3; ++line) {
        int lit = 0;
        for (int y = 100 + line * 24; y < 124 + line * 24; ++y) {
            for (int x = 100; x < extent.right; ++x) {
                lit += At(x, y).r > 200 && At(x, y).b < 60;
            }
        }
        EXPECT_GT(lit, 40) << "line " << line << ", see " << capture;
    }
    RECT box{};
    ASSERT_TRUE(BoundsOf(Rgba{255, 255, 0, 255}, box));
    EXPECT_GE(box.left, 100);
    EXPECT_GE(box.top, 100);
    // The right edge gets two pixels of slack; the other three sides are held to the measured
    // rectangle.
    EXPECT_LE(box.right, extent.right + 2);
    EXPECT_LE(box.bottom, extent.bottom);
}

}  // namespace
}  // namespace graphics_test
