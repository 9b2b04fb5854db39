// Each effect drawn for real on the hidden window, as the play's unlit pass draws it, 30 units
// in front of the camera over a rainy grey: it must show where it is and nowhere else. The
// pictures are kept in the scratch folder for a look.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "GraphicsFixture.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/Disperse.h"
#include "effects/EffectShapes.h"
#include "effects/Ripples.h"
#include "effects/RoundShadow.h"
#include "effects/SplashRainEffect.h"
#include "effects/SplashWaterEffect.h"
#include "effects/StrikeGrain.h"
#include "effects/StrikeLight.h"
#include "effects/StrikeWave.h"
#include "effects/SunGrain.h"
#include "effects/ThunderLight.h"
#include "platform/ImageFile.h"
#include "player/Skylid.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace effects_test {
namespace {

// Effects are run for a few frames through the game's own object lists, drawn once and read back,
// and the tests then measure the picture: how many pixels changed, how light they are and where
// they lie. Everything is judged against this flat background, so Show must come before any
// measuring. The limits are loose, since they check place and brightness rather than exact pixels.
// Touched, MeanLightness and MiddleX repeat this colour by its channels and must change along with
// it.
constexpr D3DCOLOR kBackground = 0xFF5E6E72u;
// At the camera's own height and straight ahead of it, so it falls on the middle of the picture,
// pixel (640, 360).
const D3DXVECTOR3 kSpot(0, 10, 0);

// Sets up a whole game context on the test's device, with the data folder as the working
// directory, and takes it down in the reverse sense: game, shaders and pictures go before the
// device they were made on.
class EffectLook : public graphics_test::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Without a device nothing further is set up, and previous stays empty, which is how
        // TearDown knows that there is nothing of its own to undo.
        if (IsSkipped() || HasFatalFailure()) return;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(DRIZZLE_DATA_DIR);
        GameContext& context = GameContext::Instance();
        // Set before Initialize so that the context starts from a fixed seed and the effects'
        // random choices come out alike in each run.
        context.SetSeedOverride(5);
        context.Initialize();
        // Whatever Initialize put in the lists would be drawn too and counted as part of the
        // effect.
        context.objects->ClearAll();
        Velokit::ShaderManager::Instance().Load();
        // Level with the effects, 30 units back.
        Velokit::Camera& camera = *context.camera;
        D3DXMatrixTranslation(&camera.world, 0, 10, -30);
        camera.ApplyView();
        scratch = graphics_test::ScratchDir();
    }
    void TearDown() override {
        if (!previous.empty()) {
            GameContext::Instance().Finalize();
            Velokit::ShaderManager::Instance().Release();
            // The pictures belong to this test's device.
            Velokit::ResourceCache::Instance().Clear();
            std::filesystem::current_path(previous);
        }
        DeviceTest::TearDown();
    }

    template <typename T>
    T* Make() {
        // The object lists run and draw the effect from here on. Once it has ended and been
        // flushed, the pointer given back must not be used.
        T* effect = CreateZeroFilled<T>();
        GameContext::Instance().objects->Add(effect);
        return effect;
    }
    // Runs the play's frames and draws the last one as the play does, lit pass then unlit pass;
    // the picture is kept.
    void Show(const std::string& name, int frames, const std::function<void(int)>& each = {}) {
        GameContext& context = GameContext::Instance();
        for (int frame = 1; frame <= frames; ++frame) {
            // Called before the update, so what an owner feeds in is already part of the same
            // frame, the last one included.
            if (each) each(frame);
            context.objects->UpdateAll();
            // Ended effects leave the lists here, before the drawing below goes over them.
            context.objects->FlushKills();
        }
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBackground, 1.0f, 0);
        Device()->BeginScene();
        Device()->SetRenderState(D3DRS_LIGHTING, 1);
        for (ObjectBase* object : context.objects->Lit()) object->Draw();
        Device()->SetRenderState(D3DRS_LIGHTING, 0);
        Device()->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        // The unlit effects are drawn with the other blend setting, which is put back after them
        // because it would otherwise last into the next picture.
        GraphicsDevice::Instance().SetBlendForAlpha(false);
        for (ObjectBase* effect : context.objects->Unlit()) effect->Draw();
        GraphicsDevice::Instance().SetBlendForAlpha(true);
        Device()->EndScene();
        // Fills the pixels that the PNG and all the measuring below are taken from; they hold the
        // last picture until the next Show.
        ReadBack();
        WritePng(scratch + "/" + name + ".png", 1280, 720, pixels);
    }
    // Pixels that are no longer the background, and the box round them.
    int Touched(RECT& box) const {
        const graphics_test::Rgba background{0x5E, 0x6E, 0x72, 255};
        int count = 0;
        // The search for the box also does the counting, as its test is run on the pixels and adds
        // up those that changed. A difference of up to 6 in a channel still counts as background.
        BoundsWhere(
            [&](graphics_test::Rgba c) {
                bool changed = !graphics_test::Near(c, background, 6);
                count += changed ? 1 : 0;
                return changed;
            },
            box);
        return count;
    }
    // Brighter (lighter) or darker than the background on average where it touched.
    int MeanLightness() const {
        // Even a fully white picture adds up to 1280 * 720 * 765, about 705 million, which fits a
        // 32-bit long.
        long sum = 0;
        long n = 0;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                graphics_test::Rgba c = At(x, y);
                if (graphics_test::Near(c, graphics_test::Rgba{0x5E, 0x6E, 0x72, 255}, 6)) continue;
                sum += c.r + c.g + c.b;
                ++n;
            }
        }
        // The scale is the sum of the three channels, whose background is 94 + 110 + 114 = 318. A
        // result of 60 thus means about 20 lighter in each channel, and an untouched picture gives
        // 0.
        return n == 0 ? 0 : static_cast<int>(sum / n) - (0x5E + 0x6E + 0x72);
    }
    // The mean x of the pixels that are no longer the background.
    double MiddleX() const {
        long sum = 0;
        long n = 0;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                if (graphics_test::Near(At(x, y), graphics_test::Rgba{0x5E, 0x6E, 0x72, 255}, 6)) continue;
                sum += x;
                ++n;
            }
        }
        // With nothing drawn the answer is the picture's middle, which counts as no shift to
        // either side and also avoids dividing by zero.
        return n == 0 ? 640 : static_cast<double>(sum) / n;
    }
    // The limits are distances from the middle of the picture. A half height of 360 covers all 720
    // rows and so leaves the vertical place free.
    void ExpectAround(const RECT& box, int halfWidth, int halfHeight) {
        EXPECT_GE(box.left, 640 - halfWidth);
        EXPECT_LE(box.right, 640 + halfWidth);
        EXPECT_GE(box.top, 360 - halfHeight);
        EXPECT_LE(box.bottom, 360 + halfHeight);
    }

    std::filesystem::path previous;
    std::string scratch;
};

TEST_F(EffectLook, SplashGrainsJumpFromWhereTheStreaksAreCut) {
    auto* splash = Make<SplashRainEffect>();
    // Emits in each of the seven frames, as a streak would; every other one throws, so up to four
    // grains are in the air at different heights.
    Show("splash", 7, [&](int) { splash->Emit(kSpot, 1.75f); });
    RECT box;
    EXPECT_GT(Touched(box), 30);
    EXPECT_GT(MeanLightness(), 0) << "pale water on the dark ground";
    ExpectAround(box, 260, 120);
    EXPECT_LT(box.top, 360) << "thrown up above the cut";
}

TEST_F(EffectLook, RainSplashesOffTheOpenSkylid) {
    D3DXMATRIX placement;
    D3DXMatrixIdentity(&placement);
    ObjectFactory::CreateByName(placement, "skylid");
    // The factory returns no pointer that is used here, so the new Skylid is fetched as the last
    // member of its group.
    auto* skylid = static_cast<Skylid*>(GameContext::Instance().GroupFor(ObjectId::ItemGroup).back());
    skylid->openState = Skylid::Open;
    // Three streaks cut by the canopy, the Skylid's harder splash.
    SplashRainEffect* splashes[3];
    for (SplashRainEffect*& splash : splashes) splash = Make<SplashRainEffect>();
    const D3DXVECTOR3 cuts[3] = {{-3, 6.8f, 0}, {0, 8.1f, 0}, {3.5f, 6.4f, 0}};
    Show("skylidSplash", 9, [&](int) {
        for (int i = 0; i < 3; ++i) splashes[i]->Emit(cuts[i], 1.75f);
    });
    // The canopy: sky blue, over the shaft.
    RECT canopy;
    // Blue must lead red by more than 40, which the grey background, with 114 against 94, does not
    // reach.
    ASSERT_TRUE(BoundsWhere([](graphics_test::Rgba c) { return c.b > 150 && c.b > c.r + 40; }, canopy));
    EXPECT_GT(canopy.right - canopy.left, 200) << "a wide dome";
    // Pale grains thrown up from it, above its crown.
    RECT grains;
    int above = 0;
    BoundsWhere(
        [&](graphics_test::Rgba c) {
            // Pale means light in all channels with red and blue less than 60 apart, which keeps
            // out strongly blue parts of the canopy.
            bool pale = c.r > 140 && c.g > 150 && c.b > 160 && std::abs(c.r - c.b) < 60;
            above += pale ? 1 : 0;
            return pale;
        },
        grains);
    EXPECT_GT(above, 10);
    // Rows count downwards, so a smaller top is higher up. The 10 pixels are leeway for grains
    // that have only just left the crown.
    EXPECT_LT(grains.top, canopy.top + 10);
}

TEST_F(EffectLook, WaterBallBurstsIntoDropsAllRound) {
    auto* spray = Make<SplashWaterEffect>();
    spray->Burst(kSpot);
    Show("waterBurst", 6);
    RECT box;
    EXPECT_GT(Touched(box), 400);
    // Six frames after the burst even the lowest drop must still be above the break, before the
    // fall brings them down past it.
    EXPECT_LT(box.bottom, 360) << "thrown up from where it broke";
    EXPECT_GT(box.left, 100);
    EXPECT_LT(box.right, 1180);
}

// Broken on the boy, a ball flying across the picture splashes back toward where it came from.
TEST_F(EffectLook, WaterBallBrokenOnTheBoySplashesBackTheWayItCame) {
    const struct {
        const char* name;
        float flight;  // along x: + flies to the right of the picture
    } cases[] = {{"waterBackLeft", 1}, {"waterBackRight", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first ball's drops would otherwise still be flying in the second picture and pull
        // its middle the wrong way.
        GameContext::Instance().objects->ClearAll();
        Make<SplashWaterEffect>()->BurstAgainst(kSpot, D3DXVECTOR3(c.flight, 0, 0));
        Show(c.name, 6);
        RECT box;
        ASSERT_GT(Touched(box), 400);
        // Multiplying by the flight makes behind positive for both directions: a middle at 560 for
        // a ball flying right and one at 720 for a ball flying left both give 80.
        double behind = (640 - MiddleX()) * c.flight;
        EXPECT_GT(behind, 60) << "the drops' middle lies " << behind << " pixels behind the break";
        EXPECT_LT(box.bottom, 360) << "thrown up from where it broke";
    }
}

TEST_F(EffectLook, TheSwingsStrikeFlashesRaysARingAndGrains) {
    auto* wave = Make<StrikeWave>();
    wave->Start(kSpot);
    for (int i = 0; i < 20; ++i) Make<StrikeLight>()->Start(kSpot);
    Make<StrikeGrain>()->Start(kSpot);
    Show("strike", 5);
    RECT box;
    EXPECT_GT(Touched(box), 2000);
    EXPECT_GT(MeanLightness(), 60) << "a bright flash";
    ExpectAround(box, 400, 360);
}

TEST_F(EffectLook, GoalSparklesRiseAroundIt) {
    auto* sparkles = Make<SunGrain>();
    sparkles->Start(30.0f, kSpot, 40, 5);
    Show("sparkles", 120);
    RECT box;
    EXPECT_GT(Touched(box), 1000);
    EXPECT_GT(MeanLightness(), 25) << "golden light";
}

TEST_F(EffectLook, ThunderBoltZigzagsDownFromItsCloud) {
    auto* bolt = Make<ThunderLight>();
    // Starts 12 units above the middle, to leave room for the bolt to grow downwards through the
    // view.
    bolt->Start(kSpot + D3DXVECTOR3(0, 12, 0), D3DXVECTOR3(0, 0, 0));
    bolt->driftDirection = D3DXVECTOR3(1, 0, 0);
    // Set after Start, as the bolt's maker would do. Without drift the bolt stays in front of the
    // camera.
    bolt->driftSpeed = 0;
    // The bolt grows for at least 9 frames, so at 8 it is still growing and has not begun its
    // final fade.
    Show("thunder", 8);
    RECT box;
    EXPECT_GT(Touched(box), 100);
    EXPECT_GT(MeanLightness(), 60);
}

TEST_F(EffectLook, CloudShadowDarkensTheGroundUnderIt) {
    auto* shadow = Make<RoundShadow>();
    EffectShapes::MakeSquare(shadow->board, 10);
    // A cloud at 30 with a height of 30 puts the shadow at 0.15, just over ground level, with an
    // opacity of 255 - 5 * 30 = 105.
    shadow->Place(D3DXVECTOR3(0, 30, 0), D3DXVECTOR3(0, 1, 0), 30);
    Show("shadow", 1);
    RECT box;
    EXPECT_GT(Touched(box), 2000);
    EXPECT_LT(MeanLightness(), -20) << "darker than the ground";
    ExpectAround(box, 400, 360);
}

TEST_F(EffectLook, DefeatedRainManGoesUpInPuffs) {
    for (int i = 0; i < 10; ++i) Make<Disperse>()->Start(10.0f, kSpot);
    // Puffs are opaque after six frames and then thin to 237 and 221, so at the eighth they are
    // still close to their densest.
    Show("puffs", 8);
    RECT box;
    EXPECT_GT(Touched(box), 20000);
    EXPECT_GT(MeanLightness(), 40) << "white cloud";
}

TEST_F(EffectLook, LandingRipplesSpreadOnTheGround) {
    auto* ripples = Make<Ripples>();
    // Ten below the eye and 20 ahead of it, so that the flat rings are seen at a slant in the
    // lower half of the picture.
    const D3DXVECTOR3 feet(0, 0, -10);
    const D3DXVECTOR3 up(0, 1, 0);
    ripples->Place(&feet, &up);
    Show("ripples", 20);
    RECT box;
    EXPECT_GT(Touched(box), 200);
    EXPECT_GT(box.top, 360) << "on the ground below the eye";
}

}  // namespace
}  // namespace effects_test
