#include <memory>

#include "FakeWorld.h"
#include "PictureFixture.h"
#include "ScriptedKeys.h"
#include "app/GameContext.h"
#include "scenes/GameEventMgr.h"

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

}  // namespace
