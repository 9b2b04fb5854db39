// The 3-D scene drawn smaller and scaled up, the 2-D drawn sharp over it at full size.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "GraphicsFixture.h"
#include "platform/ImageFile.h"
#include "velokit/CTexture.h"

namespace graphics_test {
namespace {

constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

D3DCOLOR Green(int, int) { return 0xFF00FF00u; }

class SceneScale : public UnlitSceneTest {
protected:
    // The scale takes effect with the next frame, after a present.
    void NextFrameAt(float scale) {
        Device()->Backend().SetSceneScale(scale);
        Device()->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // The red board of the camera's projection (x 460..820, y 180..540), then a green
    // 60 x 80 sprite at (100, 50).
    void DrawFrame(const Velokit::CTexture& sprite) {
        ClearBlue();
        BoardVertex v[4] = {{-5, 5, 0, 0xFFFF0000u, 0, 0},
                            {5, 5, 0, 0xFFFF0000u, 1, 0},
                            {5, -5, 0, 0xFFFF0000u, 1, 1},
                            {-5, -5, 0, 0xFFFF0000u, 0, 1}};
        Device()->SetTexture(0, nullptr);
        ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(BoardVertex)), S_OK);
        ID3DXSprite* batch = GraphicsDevice::Instance().Sprite();
        batch->Begin(D3DXSPRITE_ALPHABLEND);
        GraphicsDevice::Instance().DrawSprite(&sprite, D3DXVECTOR2(100, 50), nullptr, nullptr);
        batch->End();
        ReadBack();
    }
};

TEST_F(SceneScale, HalfScaleSceneFillsThePictureSoftlyAndTheSpriteStaysSharp) {
    Velokit::CTexture sprite;
    ASSERT_TRUE(sprite.LoadFromFile(WriteTestPng("green60x80.png", 60, 80, Green), true));
    const struct {
        float scale;
        bool softEdge;
    } frames[] = {{0.5f, true}, {1.0f, false}, {0.5f, true}, {0.75f, true}, {1.0f, false}};
    for (const auto& f : frames) {
        NextFrameAt(f.scale);
        DrawFrame(sprite);
        // The board where it lies at full size, within the blur of the scaling.
        RECT board{};
        ASSERT_TRUE(BoundsOf(kRed, board)) << f.scale;
        EXPECT_NEAR(board.left, 460, 2) << f.scale;
        EXPECT_NEAR(board.top, 180, 2) << f.scale;
        EXPECT_NEAR(board.right, 820, 2) << f.scale;
        EXPECT_NEAR(board.bottom, 540, 2) << f.scale;
        // The clear reached every corner of the picture.
        for (POINT p : {POINT{0, 0}, POINT{1279, 0}, POINT{0, 719}, POINT{1279, 719}, POINT{900, 600}}) {
            EXPECT_TRUE(Near(At(p.x, p.y), kBlue)) << f.scale << " at " << p.x << "," << p.y << ": "
                                                   << ToString(At(p.x, p.y));
        }
        // A smaller scene blends its edges as it is scaled up; a full-size one is exact.
        Rgba edge = At(459, 360);
        bool blended = !Near(edge, kBlue) && !Near(edge, kRed);
        Rgba inside = At(460, 360);
        blended = blended || (!Near(inside, kBlue) && !Near(inside, kRed));
        EXPECT_EQ(blended, f.softEdge) << f.scale << ": " << ToString(edge) << " " << ToString(inside);
        // The sprite, pixel for pixel, at every scale.
        RECT drawn{};
        ASSERT_TRUE(BoundsOf(kGreen, drawn)) << f.scale;
        EXPECT_EQ(drawn.left, 100) << f.scale;
        EXPECT_EQ(drawn.top, 50) << f.scale;
        EXPECT_EQ(drawn.right, 160) << f.scale;
        EXPECT_EQ(drawn.bottom, 130) << f.scale;
        EXPECT_TRUE(Near(At(99, 90), kBlue)) << f.scale << ": " << ToString(At(99, 90));
        EXPECT_TRUE(Near(At(159, 129), kGreen)) << f.scale << ": " << ToString(At(159, 129));
    }
}

// Fragments the software renderer shades while the window is filled and read.
std::uint64_t ShadedWhile(const std::function<void()>& step) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    step();
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 shaded = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &shaded);
    glDeleteQueries(1, &query);
    return shaded;
}

bool OnSoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr && std::strstr(renderer, "llvmpipe") != nullptr;
}

TEST_F(SceneScale, TheWindowShowsThePictureUprightAndTakesAFullSizeOneByACopy) {
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) GTEST_SKIP() << "no shading counts";
    Velokit::CTexture sprite;
    ASSERT_TRUE(sprite.LoadFromFile(WriteTestPng("green60x80.png", 60, 80, Green), true));
    for (float scale : {1.0f, 0.5f}) {
        NextFrameAt(scale);
        DrawFrame(sprite);
        std::vector<std::uint8_t> picture = pixels;
        int width = 0;
        int height = 0;
        std::uint64_t shaded = ShadedWhile([&] { pixels = Device()->ReadWindow(width, height); });
        ASSERT_EQ(width, 1280);
        ASSERT_EQ(height, 720);
        RECT drawn{};
        ASSERT_TRUE(BoundsOf(kGreen, drawn)) << scale;
        EXPECT_EQ(drawn.left, 100) << scale;
        EXPECT_EQ(drawn.top, 50) << scale << ": the top of the picture at the top of the window";
        EXPECT_EQ(pixels, picture) << scale;
        // On Mesa's software renderer a full-size picture is copied as it stands; one drawn again
        // would shade every pixel. A GPU's driver may copy by a shader of its own.
        if (scale == 1.0f && OnSoftwareRenderer()) {
            EXPECT_EQ(shaded, 0u);
        }
    }
}

TEST_F(SceneScale, ABoardDrawnAfterTheSpritesLandsAtFullSizeOverTheScene) {
    Velokit::CTexture sprite;
    ASSERT_TRUE(sprite.LoadFromFile(WriteTestPng("green60x80.png", 60, 80, Green), true));
    NextFrameAt(0.5f);
    DrawFrame(sprite);
    // The same board again, green now, after the sprite batch: at the same depth as the red
    // one, it is not hidden by what the scene left, and its edges are exact.
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetFVF(0x142);
    BoardVertex v[4] = {{-5, 5, 0, 0xFF00FF00u, 0, 0},
                        {5, 5, 0, 0xFF00FF00u, 1, 0},
                        {5, -5, 0, 0xFF00FF00u, 1, 1},
                        {-5, -5, 0, 0xFF00FF00u, 0, 1}};
    ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(BoardVertex)), S_OK);
    ReadBack();
    EXPECT_TRUE(Near(At(460, 180), kGreen)) << ToString(At(460, 180));
    EXPECT_TRUE(Near(At(819, 539), kGreen)) << ToString(At(819, 539));
    EXPECT_LT(At(459, 360).g, 30) << ToString(At(459, 360));
    // The window holds no depth, so the frame went on in the picture: the sprite and the
    // scaled scene drawn before came along.
    EXPECT_TRUE(Near(At(130, 90), kGreen)) << ToString(At(130, 90));
    EXPECT_TRUE(Near(At(900, 600), kBlue)) << ToString(At(900, 600));
    EXPECT_TRUE(Near(At(640, 100), kBlue)) << ToString(At(640, 100));
}

}  // namespace
}  // namespace graphics_test
