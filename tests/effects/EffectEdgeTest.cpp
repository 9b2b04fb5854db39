// The corners of the effects' rules that a player would notice going wrong: the splash's
// rhythm, a grain's early floor, empty and pointlike sparkles, the puff's fade, the trail's
// length, shadows by height, the aura's blending, the rain a roof keeps off and the rain the
// ground hides.
#include <algorithm>
#include <utility>
#include <vector>

#include "EffectStage.h"
#include "effects/BlackRainEffect.h"
#include "effects/Disperse.h"
#include "effects/PathLight.h"
#include "effects/RainBoard.h"
#include "effects/RoundShadow.h"
#include "effects/SplashRainEffect.h"
#include "effects/SunAura.h"
#include "effects/SunGrain.h"
#include "app/GraphicsDevice.h"
#include "player/PlayerBoy.h"
#include "stage/Stage.h"
#include "velokit/CMesh.h"

namespace effects_test {
namespace {

// Each test sets one effect up in a chosen state, steps it and compares its own fields with
// figures worked out by hand. Effects come from Make, and are moved on either by Frame or by
// calling their Emit, Update, Place or Draw directly when the test must control the exact order.
// The rain tests also steer the shared game context: the player's boy, the stage's weather and
// ground, the camera and the scene scale. Several of them put back what they changed at their end,
// and a LayerLog wrapped round the rain records each curtain as it is drawn.
class Edges : public EffectStage {};

// Goes by the dead flag alone, so grains not yet thrown must be marked dead too; that is why the
// count is 1 and not 5 after the first emit.
int LiveGrains(const SplashRainEffect& splash) {
    int live = 0;
    for (const SplashRainEffect::Grain& grain : splash.grains) live += grain.dead ? 0 : 1;
    return live;
}

// Emit is called without Update, so no grain can age or land during the test and the count changes
// only through a throw or through the test marking a grain dead.
TEST_F(Edges, SplashThrowsAGrainEveryOtherEmitAndWaitsWhenAllFiveAreUp) {
    auto* splash = Make<SplashRainEffect>();
    const D3DXVECTOR3 cut(0, 0, 10);
    std::vector<int> live;
    for (int frame = 1; frame <= 12; ++frame) {
        splash->Emit(cut, 1.0f);
        live.push_back(LiveGrains(*splash));
    }
    // Emits 1, 3, 5, 7 and 9 throw and the even ones between them skip. Emit 10 is the skip after
    // the fifth grain, and 11 and 12 find none free.
    EXPECT_EQ(live, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5}));
    // All five up: the alternation stood still, so the first grain free goes up at the next emit.
    splash->grains[2].dead = true;
    // Emit 10 used up the skip and the two after it changed nothing, so this thirteenth emit is
    // due to throw and takes grain 2 at once.
    splash->Emit(cut, 1.0f);
    EXPECT_EQ(LiveGrains(*splash), 5);
    splash->grains[0].dead = true;
    // Here the previous emit did throw, so this one is the skip although grain 0 is free. The
    // difference from the case above is only where the alternation stood.
    splash->Emit(cut, 1.0f);
    EXPECT_EQ(LiveGrains(*splash), 4) << "the emit after a grain is skipped again";
    splash->Emit(cut, 1.0f);
    EXPECT_EQ(LiveGrains(*splash), 5);
}

// Grains are thrown and updated from the highest index down: 4 goes up first, then 3. When one
// lands, the update returns without reaching those after it, so they lose one frame of movement.
// Updating is done by hand here to see exactly one pass at a time.
TEST_F(Edges, AGrainBelowItsFloorEndsThatFramesPass) {
    auto* splash = Make<SplashRainEffect>();
    const D3DXVECTOR3 cut(0, 0, 10);
    splash->Emit(cut, 1.0f);  // grain 4
    splash->Emit(cut, 1.0f);  // skipped
    splash->Emit(cut, 1.0f);  // grain 3
    ASSERT_FALSE(splash->grains[4].dead);
    ASSERT_FALSE(splash->grains[3].dead);
    // Grain 4 is about to come down through its floor.
    splash->grains[4].offset.y = 0.1f;
    // A fall of 1 outweighs the 0.1 of height left, so the very next update takes the grain below
    // its floor.
    splash->grains[4].fall = 1.0f;
    // A copy, not a reference: the live grain changes in the updates below, and its age and height
    // are compared with these.
    SplashRainEffect::Grain waiting = splash->grains[3];
    splash->Update();
    EXPECT_TRUE(splash->grains[4].dead);
    EXPECT_EQ(splash->grains[3].age, waiting.age) << "the grain before it waited";
    EXPECT_EQ(splash->grains[3].offset.y, waiting.offset.y);
    splash->Update();
    EXPECT_EQ(splash->grains[3].age, waiting.age + 1) << "and moves on the next frame";
    EXPECT_GT(splash->grains[3].offset.y, waiting.offset.y) << "rising first";
}

// A count of zero must not be taken for a finished effect. An empty list of grains ends the
// sparkles only once finishing is set, since until then the ball still holds them.
TEST_F(Edges, SparklesOfCountZeroShowNothingAndEndOnTheUpdateAfterLettingGo) {
    auto* sparkles = Make<SunGrain>();
    sparkles->Start(2.0f, D3DXVECTOR3(0, 5, 0), 0, 15);
    for (int frame = 0; frame < 40; ++frame) Frame();
    EXPECT_TRUE(sparkles->grains.empty());
    EXPECT_TRUE(Alive(sparkles)) << "held by its ball, it stays";
    sparkles->finishing = true;
    EXPECT_EQ(FramesUntilGone(sparkles, 5), 1);
}

// With no spread there is nothing random about where a sparkle appears, so its starting point can
// be worked back and compared on every axis.
TEST_F(Edges, SparklesOfSpreadZeroRiseFromTheirPositionExactly) {
    auto* sparkles = Make<SunGrain>();
    const D3DXVECTOR3 ball(7, 9, -4);
    sparkles->Start(0.0f, ball, 7, 3);
    // Sparkles start one unit below the position given to Start, here at (7, 8, -4).
    const D3DXVECTOR3 spot = ball - D3DXVECTOR3(0, 1, 0);
    int spawned = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        for (const SunGrain::Grain& grain : sparkles->grains) {
            // New this frame: faded in once and moved once from where it appeared.
            if (!grain.fadingIn || grain.alpha != 15) continue;
            ++spawned;
            // Takes back the single step of 0.25 along the grain's direction that it has already
            // made in the frame it appeared.
            D3DXVECTOR3 from = grain.position - grain.direction * 0.25f;
            EXPECT_FLOAT_EQ(from.x, spot.x);
            EXPECT_FLOAT_EQ(from.y, spot.y);
            EXPECT_FLOAT_EQ(from.z, spot.z);
        }
    }
    // Opacity climbs from 15, so a grain passes the filter above in its first frame alone and is
    // counted once. The total is therefore the count of 7 given to Start.
    EXPECT_EQ(spawned, 7);
}

TEST_F(Edges, PuffIsOpaqueAfterSixFramesThenThinsByAFifteenthPlusOne) {
    auto* puff = Make<Disperse>();
    puff->Start(10.0f, D3DXVECTOR3(0, 0, 30));
    std::vector<int> risen;
    for (int frame = 1; frame <= 6; ++frame) {
        Frame();
        risen.push_back(puff->board.alpha);
    }
    // Opacity rises by 50 a frame and is held at 255, so the sixth step adds only 5 instead of
    // running on to 300.
    EXPECT_EQ(risen, (std::vector<int>{50, 100, 150, 200, 250, 255}));
    float speed = puff->speed;
    int alpha = puff->board.alpha;
    while (alpha > 0) {
        Frame();
        ASSERT_TRUE(Alive(puff));
        // From 255 the puff loses 255 / 15 + 1 = 18 and stands at 237, then loses 16 and stands at
        // 221. Below 15 the division gives 0, and the added one is what still brings it down to
        // nothing and lets this loop end.
        EXPECT_EQ(puff->board.alpha, std::max(0, alpha - (alpha / 15 + 1)));
        EXPECT_LE(puff->speed, speed) << "and slows as it drifts";
        alpha = puff->board.alpha;
        speed = puff->speed;
    }
    // The top byte of a vertex colour is its alpha. The board's own alpha has no effect on the
    // picture unless it is carried into the corners as well.
    EXPECT_EQ(puff->board.vertices[0].color >> 24, 0u);
    EXPECT_EQ(FramesUntilGone(puff, 3), 1) << "gone the frame after it has faded";
}

TEST_F(Edges, TrailFedEveryFrameHoldsAboutFifteenSegments) {
    auto* trail = Make<PathLight>();
    for (int frame = 1; frame <= 100; ++frame) {
        D3DXVECTOR3 at(static_cast<float>(frame), 0, 0);
        trail->AddSegment(at, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, -1, 0));
        if (frame > 20) {
            // Read after the add and before the frame, so the 15 are the new segment and 14 older
            // ones still fading. The first 20 frames are left out because the trail is still
            // growing to that length.
            EXPECT_EQ(trail->segments.size(), 15u) << "frame " << frame;
        }
        Frame();
    }
    // Each segment starts where the one before ended: one unbroken ribbon.
    for (size_t i = 1; i < trail->segments.size(); ++i) {
        // Corners 0 and 1 are a segment's starting edge, 3 and 2 its ending edge on the same two
        // sides. Joining 0 to 3 and 1 to 2 keeps the ribbon from crossing over itself.
        EXPECT_EQ(trail->segments[i].vertices[0].x, trail->segments[i - 1].vertices[3].x);
        EXPECT_EQ(trail->segments[i].vertices[1].y, trail->segments[i - 1].vertices[2].y);
    }
}

// One shadow goes through all the cases in order, which matters for the height of 60: it expects 0
// because the case of 51 before it left 0 behind. In between, opacity is 255 - 5 * height, so 10
// gives 205 and 40 gives 55, while the lowest heights count as fully dark.
TEST_F(Edges, ShadowLiesOnTheGroundFainterTheHigherItsCloud) {
    auto* shadow = Make<RoundShadow>();
    D3DXVECTOR3 slope(0, 0.8f, 0.6f);
    struct Case {
        float height;
        int alpha;
    };
    // Beyond 51 the formula leaves the range and the shadow keeps its last alpha.
    const Case cases[] = {{0.5f, 255}, {10, 205}, {40, 55}, {51, 0}, {60, 0}, {2, 245}, {-3, 255}};
    for (const Case& c : cases) {
        const D3DXVECTOR3 cloud(20, 50, 30);
        shadow->Place(cloud, slope, c.height);
        EXPECT_EQ(shadow->board.alpha, c.alpha) << "height " << c.height;
        // The ground is the cloud's height less the given height, and the shadow lies 0.15 over it
        // so that the two surfaces do not coincide. For a cloud at 50 and a height of 10 that is
        // 40.15.
        EXPECT_FLOAT_EQ(shadow->world._42, 50 - (c.height - 0.15f));
        // The third row of the world matrix is the board's Z axis, which must follow the ground's
        // normal. The slope used here already has length one, so it can be compared as it is.
        EXPECT_NEAR(shadow->world._31, slope.x, 1e-4f);
        EXPECT_NEAR(shadow->world._32, slope.y, 1e-4f);
        EXPECT_NEAR(shadow->world._33, slope.z, 1e-4f);
    }
}

TEST_F(Edges, AuraAddsItsLightAndPutsTheBlendingBack) {
    auto* aura = Make<SunAura>();
    EXPECT_EQ(aura->id, 0x80200000u);
    aura->world._41 = 4;
    aura->Initialize();
    // Initialize doubles the size. The scaling has to come before the translation, or the 4 set
    // above would become 8.
    EXPECT_FLOAT_EQ(aura->world._11, 2.0f);
    EXPECT_FLOAT_EQ(aura->world._41, 4.0f) << "grown about its own place";
    // Ninety frames make the quarter turn, so the aura turns one degree a frame.
    for (int frame = 0; frame < 90; ++frame) Frame();
    // A quarter turn about its X axis: its Y axis now points along Z.
    EXPECT_NEAR(aura->world._23, 2.0f, 1e-3f);
    // Render states stay on the device until they are set again, so an aura that kept its own
    // blending would change how everything drawn after it looks.
    DWORD source = 0;
    DWORD destination = 0;
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->GetRenderState(D3DRS_SRCBLEND, &source);
    device->GetRenderState(D3DRS_DESTBLEND, &destination);
    EXPECT_EQ(source, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(destination, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
}

// A copy of the corners is taken for each curtain because they all share the one board of their
// rain.
struct DrawnCurtain {
    Velokit::BoardVertex top, bottom;
    float height;
};

// Writes down the curtains it draws: each one's size and distance, and its top and bottom
// corners and its height as drawn.
template <typename Rain>
class LayerLog : public Rain {
public:
    // The size is noted before the real drawing and the corners after it, since the drawing may
    // reshape the board for this curtain. The qualified call runs the rain's own version; a plain
    // one would call this override again without end.
    void DrawLayer(float half, float distance) override {
        layers.emplace_back(half, distance);
        Rain::DrawLayer(half, distance);
        drawn.push_back({this->board.vertices[0], this->board.vertices[3], this->world._42});
    }
    void Clear() {
        layers.clear();
        drawn.clear();
    }
    std::vector<std::pair<float, float>> layers;
    std::vector<DrawnCurtain> drawn;
};

// The rules combine: a roof leaves the last two curtains whatever the scale, and a small scene
// drops the second and fourth of the near four. The limit for small lies between 0.6 and 0.7.
// Order counts too, as the lists are compared element by element.
TEST_F(Edges, UnderARoofOnlyTheFarCurtainsFallAndASmallSceneDrawsEveryOtherNearOne) {
    using Layers = std::vector<std::pair<float, float>>;
    const Layers all = {{25, 10}, {50, 25}, {80, 60}, {100, 100}, {200, 300}, {300, 600}};
    const Layers sparse = {{25, 10}, {80, 60}, {200, 300}, {300, 600}};
    const Layers far = {{200, 300}, {300, 600}};
    const Layers black = {{200, 150}, {400, 300}, {700, 600}};
    auto* rain = Make<LayerLog<RainBoard>>();
    rain->Initialize();
    auto* blackRain = Make<LayerLog<BlackRainEffect>>();
    blackRain->Initialize();
    PlayerBoy* boy = Make<PlayerBoy>();
    struct Case {
        const char* name;
        bool hasBoy;
        bool underRoof;
        float sceneScale;
        Layers rain;
    };
    const Case cases[] = {
        {"no boy", false, false, 1, all},
        {"boy in the open", true, false, 1, all},
        {"boy under a roof", true, true, 1, far},
        {"scene a little smaller", true, false, 0.7f, all},
        {"scene much smaller", true, false, 0.6f, sparse},
        {"scene much smaller, no boy", false, false, 0.5f, sparse},
        {"scene much smaller, under a roof", true, true, 0.5f, far},
    };
    for (const Case& c : cases) {
        GraphicsDevice::Instance().SetSceneScale(c.sceneScale);
        boy->underRoof = c.underRoof;
        // The same boy is kept for all the cases and only hooked up when the case has one, so the
        // roof flag on him must have no effect while the pointer is null.
        GameContext::Instance().player->boy = c.hasBoy ? boy : nullptr;
        rain->Clear();
        blackRain->Clear();
        rain->Draw();
        blackRain->Draw();
        EXPECT_EQ(rain->layers, c.rain) << c.name;
        EXPECT_EQ(blackRain->layers, black) << c.name << ": no roof keeps off the black rain";
    }
    // The device and the context are shared singletons, so the scale and the boy are put back for
    // whatever runs next.
    GraphicsDevice::Instance().SetSceneScale(1);
    GameContext::Instance().player->boy = nullptr;
}

TEST_F(Edges, RainScrollsAThinBandRoundThePicture) {
    // Plain weather leaves the fall at its basic speed, on which the steps in the table rely.
    GameContext::Instance().stage->weather = Weather{};
    struct Case {
        const char* name;
        RainBoard* rain;
        float width;
        float band;
        float step;
    };
    auto* rain = Make<RainBoard>();
    rain->Initialize();
    auto* blackRain = Make<BlackRainEffect>();
    blackRain->Initialize();
    const Case cases[] = {{"rain", rain, 1, 0.005f, 0.005f}, {"black rain", blackRain, 5, 0.1f, 0.01f}};
    for (const Case& c : cases) {
        float expected = 0;
        // Long enough to wrap more than once: 450 steps of 0.005 make 2.25 rounds, and 450 of 0.01
        // make 4.5.
        for (int frame = 0; frame < 450; ++frame) {
            c.rain->Update();
            const Velokit::BoardVertex* v = c.rain->board.vertices;
            ASSERT_NEAR(v[0].v, expected, 1e-3f) << c.name << " frame " << frame;
            EXPECT_NEAR(v[2].v - v[1].v, c.band, 1e-5f) << c.name;
            EXPECT_EQ(v[1].u, c.width) << c.name;
            EXPECT_EQ(v[0].v, v[1].v) << c.name;
            // Stepped after the checks because the first update still shows the picture from 0;
            // its step is seen only in the next frame.
            expected -= c.step;
            if (expected < 0) expected += 1;
            EXPECT_GE(c.rain->scroll, 0.0f);
            EXPECT_LT(c.rain->scroll, 1.0f);
        }
    }
}

// Under the lowest ground a curtain is always hidden, and a software renderer would still run
// over it there: while the boy is out in an area, it ends at that height, its picture shortened
// alike so that what is left is drawn as before. Seen from above the lowest point of the
// ground's sides, past whose end the eye may look, on the title (which draws no ground) or
// without a ground, every curtain stays whole.
TEST_F(Edges, CurtainsEndAtTheLowestGroundWhereTheGroundHidesAllBelowIt) {
    GameContext& context = GameContext::Instance();
    context.stage->weather = Weather{};
    context.stage->LoadGround(0);
    std::shared_ptr<Velokit::CMesh> ground = context.stage->ground.mesh.lock();
    ASSERT_TRUE(ground != nullptr && ground->mesh != nullptr);
    // Makes sure the cases differ as they claim: an eye 5 above the lowest ground must still be
    // below the lowest point of the sides.
    ASSERT_LT(ground->lowest + 10, ground->lowestOnSides);
    auto* rain = Make<LayerLog<RainBoard>>();
    rain->Initialize();
    rain->Update();
    auto* blackRain = Make<LayerLog<BlackRainEffect>>();
    blackRain->Initialize();
    blackRain->Update();
    PlayerBoy* boy = Make<PlayerBoy>();
    // The case without a ground has to stay last, because the stage's ground is dropped for it and
    // not loaded again.
    const struct {
        const char* name;
        bool hasBoy;
        float eye;
        bool hasGround;
        bool cut;
    } cases[] = {
        {"out in the area", true, ground->lowest + 5, true, true},
        {"just under the sides", true, ground->lowestOnSides - 0.5f, true, true},
        {"over the sides", true, ground->lowestOnSides + 0.5f, true, false},
        {"on the title", false, ground->lowest + 5, true, false},
        {"no ground", true, ground->lowest + 5, false, false},
    };
    Velokit::Camera& camera = *context.camera;
    for (const auto& c : cases) {
        D3DXMatrixTranslation(&camera.world, 0, c.eye, 0);
        camera.ApplyView();
        context.player->boy = c.hasBoy ? boy : nullptr;
        // Only the stage's weak reference goes. The shared pointer held above keeps the mesh, so
        // its lowest height can still be read for the expected values.
        if (!c.hasGround) context.stage->ground.mesh.reset();
        rain->Clear();
        rain->Draw();
        blackRain->Clear();
        blackRain->Draw();
        for (auto [curtains, band] : {std::pair{&rain->drawn, 0.005f}, std::pair{&blackRain->drawn, 0.1f}}) {
            ASSERT_FALSE(curtains->empty()) << c.name;
            for (const DrawnCurtain& curtain : *curtains) {
                float half = curtain.top.y;
                // Curtains are centred on the eye, so the ground's height is taken relative to it.
                // With the eye 5 above the lowest ground a curtain of half height 25 ends at -5
                // instead of -25; one that does not reach the ground keeps its own end.
                float bottom = c.cut ? std::max(ground->lowest - c.eye, -half) : -half;
                EXPECT_NEAR(curtain.bottom.y, bottom, 1e-3f) << c.name << ", curtain of " << half;
                EXPECT_NEAR(curtain.height, c.eye, 1e-3f) << c.name;
                // Compares picture per unit of height. A rain curtain of half 25 has 0.005 / 50 =
                // 0.0001; cut at -5 it is 30 tall and must show 0.003 of the picture, or the
                // streaks would look squeezed.
                EXPECT_NEAR((curtain.bottom.v - curtain.top.v) / (half - curtain.bottom.y), band / (2 * half), 1e-7f)
                    << c.name << ", curtain of " << half << ": the picture as tall as before";
            }
        }
    }
    context.player->boy = nullptr;
}

// The area's weather sets how thick the rain is and how fast it falls: a storm's faster fall
// draws longer streaks, a drizzle's rain is fainter.
TEST_F(Edges, TheWeatherSetsTheRainsOpacityAndFall) {
    auto* rain = Make<RainBoard>();
    rain->Initialize();
    const struct {
        const char* name;
        float opacity, speed;
        int alpha;
    } cases[] = {{"plain", 1, 1, 255}, {"drizzle", 0.45f, 0.8f, 115}, {"storm", 0.7f, 1.35f, 179}};
    for (const auto& c : cases) {
        Weather weather;
        weather.rainOpacity = c.opacity;
        weather.rainSpeed = c.speed;
        GameContext::Instance().stage->weather = weather;
        float before = rain->scroll;
        rain->Update();
        const Velokit::BoardVertex* v = rain->board.vertices;
        EXPECT_EQ(rain->board.alpha, c.alpha) << c.name;
        EXPECT_EQ(v[0].color >> 24, static_cast<unsigned>(c.alpha)) << c.name;
        EXPECT_NEAR(v[2].v - v[1].v, 0.005f * c.speed, 1e-5f) << c.name;
        float fell = before - rain->scroll;
        // The scroll runs downwards and wraps below 0, so going from 0 to 0.995 is a fall of 0.005
        // and not of -0.995.
        if (fell < 0) fell += 1;
        EXPECT_NEAR(fell, 0.005f * c.speed, 1e-5f) << c.name;
    }
    GameContext::Instance().stage->weather = Weather{};
}

}  // namespace
}  // namespace effects_test
