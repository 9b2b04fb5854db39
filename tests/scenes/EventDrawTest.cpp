#include <functional>
#include <memory>
#include <string>

#include "FakeWorld.h"
#include "PictureFixture.h"
#include "ScriptedKeys.h"
#include "app/GameContext.h"
#include "scenes/GameEventMgr.h"
#include "scenes/ResultEventMgr.h"

namespace {

using graphics_test::Near;
using graphics_test::Rgba;
using graphics_test::ToString;

// The play's fades and captions over a plain blue picture, with a white fade picture (the fades
// tint it) and a red 1280 x 100 game-over caption.
class EventDraw : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        Plain("fadeImage.png", 1280, 720, 0xFFFFFFFFu);
        Plain("gameOver.png", 1280, 100, 0xFFFF0000u);
        GameContext::Instance().player = &slot;
        UseKeyScript("");
        events = std::make_unique<GameEventMgr>(world);
        events->Initialize();
    }
    void TearDown() override {
        events.reset();
        GameContext::Instance().player = nullptr;
        PictureFixture::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SampleKeys(++frame);
            events->Update();
        }
    }
    void Draw() {
        DrawInBatch([&] { events->Draw(); });
    }
    // Blue dimmed by a black fade of the given alpha.
    static Rgba Dimmed(int alpha) { return Rgba{0, 0, 255 * (255 - alpha) / 255, 255}; }
    void ExpectAt(int x, int y, Rgba expected, const char* what) {
        EXPECT_TRUE(Near(At(x, y), expected, 3)) << what << " at " << x << "," << y << ": " << ToString(At(x, y))
                                                 << " instead of " << ToString(expected);
    }

    PlayerSlot slot;
    FakeWorld world;
    std::unique_ptr<GameEventMgr> events;
    int frame = 0;
};

TEST_F(EventDraw, OpeningFadesInFromBlack) {
    Draw();
    ExpectAt(640, 360, Rgba{0, 0, 0, 255}, "black at the start");
    Frames(25);
    Draw();
    ExpectAt(640, 360, Dimmed(127), "half way");  // 255 - 25 x 5.1 = 127.5
    Frames(25);
    Draw();
    ExpectAt(640, 360, Rgba{0, 0, 255, 255}, "clear after 50 frames");
}

TEST_F(EventDraw, GameOverDimsUnderTheRisingCaptionThenBlacksOut) {
    UseKeyScript("92 press Return\n");
    Frames(50);
    world.state = PlayWorld::Dead;
    Frames(1);  // frame 51: the game-over event begins
    world.state = 0;
    ASSERT_STREQ(events->Current()->Name(), "GameOverEvent");
    Frames(10);
    Draw();
    ExpectAt(640, 300, Dimmed(63), "dimming");     // 10 x 6.375
    ExpectAt(640, 650, Rgba{255, 0, 0, 255}, "the caption, 100 pixels up");
    ExpectAt(640, 610, Dimmed(63), "above the caption");
    Frames(30);
    Draw();
    ExpectAt(640, 300, Dimmed(150), "dimmed to 150");
    ExpectAt(640, 400, Rgba{255, 0, 0, 255}, "the caption at 400");
    ExpectAt(640, 499, Rgba{255, 0, 0, 255}, "the caption at 400");
    ExpectAt(640, 500, Dimmed(150), "below the caption");
    Frames(49);  // Enter in frame 92 starts the 50 frames of the blackout
    EXPECT_EQ(events->Current()->SceneRequest(), 0);
    Frames(1);
    EXPECT_EQ(events->Current()->SceneRequest(), 1);
    Draw();
    ExpectAt(640, 300, Rgba{0, 0, 0, 255}, "black");
    ExpectAt(640, 450, Rgba{0, 0, 0, 255}, "the caption blacked out too");
}

TEST_F(EventDraw, GoalFadesToWhite) {
    Frames(50);
    world.state = PlayWorld::AtGoal;
    Frames(1);
    Frames(25);
    Draw();
    ExpectAt(640, 360, (Rgba{127, 127, 255, 255}), "half way to white");
    Frames(25);
    Draw();
    ExpectAt(640, 360, (Rgba{255, 255, 255, 255}), "white");
}

// Every fade of the play and of the result screen, drawn frame by frame from the one in which
// its event begins: how dark (or white) the picture is in each frame, and the frame in which
// what follows it comes.
TEST_F(EventDraw, EveryFadeRunsItsWayInItsFrames) {
    std::unique_ptr<ResultEventMgr> result;
    // The picture's cover after k frames of the event (0: the frame in which it began).
    using Cover = std::function<double(int k)>;
    auto ramp = [](double from, double to, int frames) {
        return [=](int k) { return k >= frames ? to : from + (to - from) * k / frames; };
    };
    // Two black fades one over the other, as the game over draws them.
    auto layered = [](const Cover& under, const Cover& over) {
        return [=](int k) { return 255 - (255 - under(k)) * (255 - over(k)) / 255; };
    };
    const Rgba black{0, 0, 0, 255};
    const Rgba white{255, 255, 255, 255};
    const int kEnter = 40;
    const struct {
        const char* name;
        std::function<void()> begin;  // brings the event in, in the frame counted as 0
        bool resultScreen;
        Rgba tint;
        Cover cover;
        int frames;                   // the frame in which what follows comes
        std::function<bool()> follows;
    } cases[] = {
        {"the play opens out of black", [] {}, false, black, ramp(255, 0, 50), 50,
         [&] { return std::string(events->Current()->Name()) == "NoneGameEvent"; }},
        {"an area change fades to black, switches, and fades back in",
         [&] {
             Frames(50);
             world.touching = true;
             Frames(1);
             world.touching = false;
         },
         false, black, [&](int k) { return k <= 50 ? ramp(0, 255, 50)(k) : ramp(255, 0, 50)(k - 50); }, 100,
         [&] { return std::string(events->Current()->Name()) == "NoneGameEvent"; }},
        {"the goal fades to white",
         [&] {
             Frames(50);
             world.state = PlayWorld::AtGoal;
             Frames(1);
             world.state = 0;
         },
         false, white, ramp(0, 255, 50), 50, [&] { return events->Current()->SceneRequest() == 3; }},
        {"the game over dims, and Enter blacks it out",
         [&] {
             UseKeyScript(std::to_string(frame + 51 + kEnter) + " press Return\n");
             Frames(50);
             world.state = PlayWorld::Dead;
             Frames(1);
             world.state = 0;
         },
         false, black,
         layered([&](int k) { return k <= kEnter ? ramp(0, 150, 24)(k) : ramp(150, 255, 50)(k - kEnter); },
                 [&](int k) { return k < kEnter ? 0 : ramp(0, 255, 50)(k - kEnter + 1); }),
         kEnter + 49, [&] { return events->Current()->SceneRequest() == 1; }},
        {"the result opens out of the goal's white", [] {}, true, white, ramp(255, 0, 50), 50,
         [&] { return result->currentNumber == ResultEventMgr::kGatherLight; }},
        {"the result fades to black for the title", [&] { result->ChangeEvent(ResultEventMgr::kEnd); }, true, black,
         ramp(0, 255, 50), 50, [&] { return result->Current()->SceneRequest() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events = std::make_unique<GameEventMgr>(world);
        events->Initialize();
        result = std::make_unique<ResultEventMgr>();
        result->Initialize();
        EventTask& shown = c.resultScreen ? static_cast<EventTask&>(*result) : *events;
        c.begin();
        for (int k = 0; k <= c.frames; ++k) {
            if (k > 0) {
                SampleKeys(++frame);
                shown.Update();
            }
            ASSERT_EQ(c.follows(), k == c.frames) << "frame " << k;
            if (k == c.frames) break;
            DrawInBatch([&] { shown.Draw(); });
            // Above where the game-over caption ever comes.
            double a = c.cover(k) / 255;
            Rgba expected{static_cast<int>(c.tint.r * a), static_cast<int>(c.tint.g * a),
                          static_cast<int>(c.tint.b * a + 255 * (1 - a)), 255};
            for (int x : {0, 640, 1279}) {
                ASSERT_TRUE(Near(At(x, 200), expected, 3))
                    << "frame " << k << " at " << x << ": " << ToString(At(x, 200)) << " instead of " << ToString(expected);
            }
        }
    }
}

}  // namespace
