/*
 * Draws a two-coloured sphere with the game's model and reflection shaders and compares single
 * pixels with colours worked out on the CPU. ScreenYAt turns an angle on the sphere into a screen
 * row, Scaled gives the lit material colour, and Mix blends in the reflected colour. The Shaders
 * fixture loads the ShaderManager singleton before each test and releases it afterwards, so every
 * test starts with freshly loaded effects. The startup test at the end does its own loading,
 * because it has to break the effect files first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "AllocationCount.h"
#include "ShaderFixture.h"
#include "app/GameContext.h"
#include "platform/ImageFile.h"
#include "velokit/ShaderManager.h"

namespace graphics_test {
namespace {

using Velokit::ShaderManager;

const D3DCOLORVALUE kOrange{0.9f, 0.5f, 0.2f, 1};
const D3DCOLORVALUE kBlue{0.2f, 0.6f, 0.9f, 1};

// Where the sphere of radius 1 at the origin, seen from 5 units away, puts a surface point
// of the front meridian at the given angle above the equator.
int ScreenYAt(float degreesUp) {
    float a = degreesUp * D3DX_PI / 180;
    float y = std::sin(a);
    float z = -std::cos(a);
    // Half the picture height, 360, over the tangent of half the viewing angle, 30 degrees: about
    // 623.5 pixels for one unit at a depth of one.
    float focal = 360.0f / std::tan(D3DX_PI / 6);
    // The eye is 5 in front of the centre, so z + 5 is the point's depth, and the minus is there
    // because rows count downwards. At 30 degrees y is 0.5 and the depth 5 - 0.866 = 4.134, so the
    // point is about 75 rows above the middle, on row 285.
    return static_cast<int>(std::lround(360 - focal * y / (z + 5)));
}

Rgba Scaled(const D3DCOLORVALUE& c, float light) {
    // Light above 1 is clipped per channel, as on the screen. Blue at 0.65 becomes 33, 99, 149,
    // while at 1.15 its blue channel would be 1.035 and stops at 255.
    auto channel = [&](float v) { return static_cast<int>(std::lround(std::min(v * light, 1.0f) * 255)); };
    return Rgba{channel(c.r), channel(c.g), channel(c.b), 255};
}

// The last argument is the share of the second colour. Mixing 33, 99, 149 with black at 0.3 keeps
// 70 percent and gives 23, 69, 104.
Rgba Mix(Rgba a, D3DCOLOR b, float t) {
    auto channel = [&](int x, int y) { return static_cast<int>(std::lround(x * (1 - t) + y * t)); };
    return Rgba{channel(a.r, (b >> 16) & 0xFF), channel(a.g, (b >> 8) & 0xFF), channel(a.b, b & 0xFF), 255};
}

class Shaders : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // A skipped base SetUp still returns here, and nothing below may run without a device.
        if (IsSkipped()) return;
        ShaderManager::Instance().Load();
        sphere = MakeSphere(Device(), kOrange, kBlue, 20);
        D3DXMatrixIdentity(&world);
    }
    void TearDown() override {
        // The mesh and the effects are released while the device they were created on still
        // exists.
        sphere.reset();
        ShaderManager::Instance().Release();
        ShaderTest::TearDown();
    }
    void DrawModel() {
        // Each picture starts from the plain background, so nothing of an earlier draw can satisfy
        // a check. At and BoundsOf see the new picture only after ReadBack.
        ClearBlue();
        ShaderManager::Instance().model.DrawObject(world, sphere);
        ReadBack();
    }
    void DrawReflection() {
        ClearBlue();
        ShaderManager::Instance().reflection.DrawObject(world, sphere);
        ReadBack();
    }

    std::shared_ptr<Velokit::CMesh> sphere;
    D3DXMATRIX world;
};

TEST_F(Shaders, ModelShaderLightsTheMaterialWithLightZero) {
    DrawModel();
    ASSERT_TRUE(SavePicture("model.png"));
    RECT box;
    ASSERT_TRUE(BoundsOf(Scaled(kBlue, 0.65f), box)) << "the lower half is lit by the ambient light alone";
    // The bottom pole projects to row 485, but from this close the visible outline reaches
    // slightly lower, to about 487. The tolerance of 3 covers that.
    EXPECT_NEAR(box.bottom, ScreenYAt(-90) + 1, 3);
    // Below the equator the light from above cannot reach: ambient only, untextured.
    EXPECT_TRUE(Near(At(640, ScreenYAt(-30)), Scaled(kBlue, 0.65f))) << ToString(At(640, ScreenYAt(-30)));
    // Above it, the striped texture (white at the front meridian) and the diffuse light 0.5 * cos.
    for (float degrees : {20.0f, 45.0f, 60.0f}) {
        // With the light straight from above, the cosine between normal and light equals the sine
        // of the angle above the equator. At 45 degrees this gives 0.65 + 0.354, about 1.0.
        float light = 0.65f + 0.5f * std::sin(degrees * D3DX_PI / 180);
        EXPECT_TRUE(Near(At(640, ScreenYAt(degrees)), Scaled(kOrange, light), 6))
            << degrees << ": " << ToString(At(640, ScreenYAt(degrees)));
    }
    // The same row in both samples means the same height on the sphere and nearly the same light,
    // so the texture has to explain the difference.
    Rgba grey = At(560, ScreenYAt(30));
    Rgba white = At(640, ScreenYAt(30));
    EXPECT_LT(grey.r + grey.g + grey.b, white.r + white.g + white.b - 60) << "the texture's grey stripe shows";
    EXPECT_TRUE(Near(At(5, 5), Rgba{0, 0, 255, 255})) << "the background stays";
}

TEST_F(Shaders, ChangingLightZeroChangesTheNextDraw) {
    DrawModel();
    // Copied out now, because the next draw replaces the picture.
    Rgba lit = At(640, ScreenYAt(45));
    GraphicsDevice::Instance().SetDirectionalLight(D3DXVECTOR3(0, -1, 0), D3DCOLORVALUE{0, 0, 0, 1},
                                                   D3DCOLORVALUE{0.65f, 0.65f, 0.65f, 1}, D3DCOLORVALUE{0, 0, 0, 0});
    DrawModel();
    // Without diffuse light only the ambient 0.65 is left, and no reload was needed for the change
    // to show.
    EXPECT_TRUE(Near(At(640, ScreenYAt(45)), Scaled(kOrange, 0.65f))) << ToString(At(640, ScreenYAt(45)));
    EXPECT_GT(lit.g, At(640, ScreenYAt(45)).g + 30);
    // Light from below lights the lower half instead.
    GraphicsDevice::Instance().SetDirectionalLight(D3DXVECTOR3(0, 1, 0), D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1},
                                                   D3DCOLORVALUE{0.65f, 0.65f, 0.65f, 1}, D3DCOLORVALUE{0, 0, 0, 0});
    DrawModel();
    // At 30 degrees below the equator the light from below adds 0.5 * sin(30), which is 0.25.
    EXPECT_TRUE(Near(At(640, ScreenYAt(-30)), Scaled(kBlue, 0.65f + 0.25f), 6)) << ToString(At(640, ScreenYAt(-30)));
}

TEST_F(Shaders, ModelShaderUsesTheViewTheCameraLastSetOnTheDevice) {
    DrawModel();
    RECT centred;
    ASSERT_TRUE(BoundsOf(Scaled(kBlue, 0.65f), centred));
    // The camera steps 1 to the right in the same frame: the sphere moves left on screen.
    LookFrom(D3DXVECTOR3(1, 0, -5), D3DXVECTOR3(1, 0, 0));
    DrawModel();
    RECT moved;
    ASSERT_TRUE(BoundsOf(Scaled(kBlue, 0.65f), moved));
    // The centre moves by 623.5 / 5, about 125 pixels. The outline moves a little further, about
    // 132, because perspective widens a sphere away from the middle of the view.
    EXPECT_NEAR(centred.left - moved.left, 130, 6);
    // The object's own world matrix places it.
    D3DXMatrixTranslation(&world, 1, 0, 0);
    DrawModel();
    ASSERT_TRUE(BoundsOf(Scaled(kBlue, 0.65f), moved));
    // Moving the object by the same 1 to the right cancels the camera's step, so it is back where
    // it was.
    EXPECT_NEAR(moved.left, centred.left, 2);
}

TEST_F(Shaders, ReflectionShaderMixesTheCubeMapByRefPower) {
    // All the samples lie below the equator, where the light from above adds nothing. The base is
    // then a flat 0.65 of the blue material, and what differs between the points is the cube face
    // mixed in at 0.3.
    DrawReflection();
    // Just below the middle the eye's ray bounces back toward -Z; further down toward -Y.
    Rgba lit = Scaled(kBlue, 0.65f);
    EXPECT_TRUE(Near(At(640, ScreenYAt(-5)), Mix(lit, kCubeFaces[5], 0.3f), 5)) << ToString(At(640, ScreenYAt(-5)));
    EXPECT_TRUE(Near(At(640, ScreenYAt(-50)), Mix(lit, kCubeFaces[3], 0.3f), 5)) << ToString(At(640, ScreenYAt(-50)));
    // To the sides the rays go off toward -X and +X.
    Rgba left = At(640 - 100, 380);
    Rgba right = At(640 + 100, 380);
    EXPECT_TRUE(Near(left, Mix(lit, kCubeFaces[1], 0.3f), 5)) << ToString(left);
    EXPECT_TRUE(Near(right, Mix(lit, kCubeFaces[0], 0.3f), 5)) << ToString(right);
}

// The share of pixels that differ from the reference picture by more than a few levels.
double DifferingShare(const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& reference) {
    // Counts pixels, not channels: the inner loop stops at the first channel that is off by more
    // than 8. Alpha is ignored. The reference must be at least as large as the picture, so the
    // caller checks its dimensions first.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(pixels[i + c]) - int(reference[i + c])) > 8) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(pixels.size() / 4);
}

TEST_F(Shaders, ReflectionSphereLooksAsItsReferencePicture) {
    DrawReflection();
    const std::string reference = std::string(DRIZZLE_SOURCE_DIR) + "/tests/shaders/reference/ReflectionSphere.png";
    // When the variable is set, the current drawing becomes the reference and is then read back
    // below, so such a run compares the picture with itself.
    if (std::getenv("DRIZZLE_UPDATE_REFERENCES") != nullptr) {
        ASSERT_TRUE(WritePng(reference, 1280, 720, pixels));
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(ReadPng(reference, width, height, expected));
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    ASSERT_TRUE(SavePicture("reflection.png"));
    // Of 1280 * 720 = 921600 pixels, at most 1843 may differ. The picture is saved before this
    // check, so it is there to look at when the check fails.
    EXPECT_LT(DifferingShare(pixels, expected), 0.002) << "compare " << workDir << "/reflection.png with " << reference;
}

TEST_F(Shaders, ReflectionShaderAddsLightZerosHighlight) {
    // Light straight into the camera's face: the highlight sits where the normal halves
    // the light and the eye, the middle of the sphere.
    GraphicsDevice::Instance().SetDirectionalLight(D3DXVECTOR3(0, 0, 1), D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1},
                                                   D3DCOLORVALUE{0.65f, 0.65f, 0.65f, 1},
                                                   D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 0.5f});
    DrawReflection();
    // Three degrees below the equator is close enough to the middle for the highlight, yet still
    // on the blue material.
    Rgba middle = At(640, ScreenYAt(-3));
    Rgba off = At(640, ScreenYAt(-40));
    // In the middle: diffuse 0.5 + ambient 0.65, the -Z face mixed in, and a highlight of 0.5.
    Rgba expected = Mix(Scaled(kBlue, 1.15f), kCubeFaces[5], 0.3f);
    // The highlight adds slightly less than 0.5 * 255 = 127.5, hence 125. Blue is full in any
    // case: 70 percent of 255 is already 178 before the highlight comes on top.
    EXPECT_TRUE(Near(middle, Rgba{std::min(255, expected.r + 125), std::min(255, expected.g + 125), 255, 255}, 12))
        << ToString(middle);
    EXPECT_LT(off.r, middle.r - 80) << "the highlight falls off: " << ToString(off);
}

TEST_F(Shaders, MissingCubeMapReflectsBlack) {
    // SetUp has already loaded the cube map, so the shaders have to be released and loaded again
    // for its removal to take effect.
    ShaderManager::Instance().Release();
    std::filesystem::remove("Resources/Texture/CubeMap.dds");
    ShaderManager::Instance().Load();
    EXPECT_EQ(ShaderManager::Instance().reflection.cubeTexture, nullptr);
    DrawReflection();
    EXPECT_TRUE(Near(At(640, ScreenYAt(-30)), Mix(Scaled(kBlue, 0.65f), 0xFF000000u, 0.3f), 4))
        << ToString(At(640, ScreenYAt(-30)));
}

TEST_F(Shaders, MeshesWithoutMaterialsOrExpiredReferencesDrawNothing) {
    auto empty = std::make_shared<Velokit::CMesh>();
    // The only owner is a temporary that dies at the end of this statement, so the reference has
    // expired before its first use. The mesh above stays alive but has no materials.
    std::weak_ptr<Velokit::CMesh> expired = std::make_shared<Velokit::CMesh>();
    for (const std::weak_ptr<Velokit::CMesh>& mesh : {std::weak_ptr<Velokit::CMesh>(empty), expired}) {
        ClearBlue();
        ShaderManager::Instance().model.DrawObject(world, mesh);
        ShaderManager::Instance().reflection.DrawObject(world, mesh);
        ReadBack();
        RECT box;
        EXPECT_FALSE(BoundsOf(Scaled(kBlue, 0.65f), box));
        // A program left bound would also be used by the fixed-function draws that follow.
        EXPECT_EQ(Device()->EffectProgram(), 0u) << "each draw ends its pass";
    }
    // And the effects still draw afterwards.
    DrawModel();
    // Shows that the empty draws left the effects in a usable state.
    RECT box;
    EXPECT_TRUE(BoundsOf(Scaled(kBlue, 0.65f), box));
}

TEST_F(Shaders, SteadyDrawsAllocateNothing) {
    // One draw of each kind comes before the count, so that anything allocated only on first use
    // is not charged to the steady frames.
    DrawModel();
    DrawReflection();
    const D3DXVECTOR3 boy(0, 0, 0);
    long before = AllocationCount();
    // Clearing and reading back are left out, so only the camera update and the two draws are
    // measured. Passing the shared pointer as a weak one changes counters and allocates nothing.
    for (int frame = 0; frame < 10; ++frame) {
        camera->UpdateFollow(&boy);
        ShaderManager::Instance().model.DrawObject(world, sphere);
        ShaderManager::Instance().reflection.DrawObject(world, sphere);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

using ShaderStartup = ShaderTest;

TEST_F(ShaderStartup, BrokenOrMissingEffectsAreShownAndTheGameGoesOn) {
    const struct {
        const char* name;
        const char* file;
        const char* text;  // null: the file is removed
        const char* mention;
    } cases[] = {
        {"GLSL error", "FxFiles/ModelShader.fx",
         "technique Tech\npass 0\n[vertex]\nvoid main() { gl_Position = vec4(0); }\n[fragment]\nvoid main() { oops; }\n",
         "FxFiles/ModelShader.fx [fragment]:"},
        {"header error", "FxFiles/ReflectionShader.fx", "technique techReflection\nparameter half x\n",
         "FxFiles/ReflectionShader.fx(2): unknown parameter type 'half'"},
        {"missing", "FxFiles/ModelShader.fx", nullptr, "FxFiles/ModelShader.fx: the effect file cannot be opened"},
    };
    // Nobody is there to click the boxes away: they are printed.
    SetUnattendedRun(true);
    // The fixture alias has no loading of its own, so each case below calls Load and Release
    // itself.
    ShaderManager& shaders = ShaderManager::Instance();
    auto sphere = MakeSphere(Device(), kOrange, kBlue, 20);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from a full copy of the real effects, so exactly one file is broken
        // and the damage of an earlier case does not carry over.
        std::filesystem::remove_all("FxFiles");
        std::filesystem::copy(std::string(DRIZZLE_DATA_DIR) + "/FxFiles", "FxFiles");
        if (c.text != nullptr) {
            WriteFile(c.file, c.text);
        } else {
            std::filesystem::remove(c.file);
        }
        // Only the load is captured; the text checked below therefore comes from it and not from
        // the draws.
        testing::internal::CaptureStderr();
        shaders.Load();
        std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("[Shader compile error]"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.mention), std::string::npos) << shown;
        bool modelBroken = std::string(c.file) == "FxFiles/ModelShader.fx";
        // The two checks together require that the damaged effect, and only that one, is null. One
        // failed load must not keep the other from succeeding.
        EXPECT_EQ(shaders.model.effect == nullptr, modelBroken);
        EXPECT_EQ(shaders.reflection.effect == nullptr, !modelBroken);
        EXPECT_NE(shaders.model.fallbackTexture.texture, nullptr) << "the white fallback exists all the same";

        // Draws go on: the broken effect's objects are simply not drawn.
        ClearBlue();
        // Both shaders are asked to draw the same sphere. One of them has no effect and has to
        // return without drawing, so the pixel checked below comes from the other.
        shaders.model.DrawObject(world, sphere);
        shaders.reflection.DrawObject(world, sphere);
        ReadBack();
        EXPECT_FALSE(Near(At(640, 400), Rgba{0, 0, 255, 255})) << "the working effect drew the sphere";
        EXPECT_EQ(Device()->EffectProgram(), 0u);
        // Released before the next round loads again into the same singleton.
        shaders.Release();
    }
}

}  // namespace
}  // namespace graphics_test
