#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

// Three rain-men wait a little ahead of area 0's entrance; the boy walks back at them after every
// knock so that his life runs out. Nothing else is in the area: its resting place would soak him
// and leave him invincible, and a lone boy is thrown out of a rain-man's reach by the first ball.
constexpr const char* kAmbush =
    "rainyMan,1,0,0,0,0,1,0,0,0,0,1,0,0,17,-225,1\n"
    "rainyMan,1,0,0,0,0,1,0,0,0,0,1,0,-8,17,-230,1\n"
    "rainyMan,1,0,0,0,0,1,0,0,0,0,1,0,8,17,-230,1\n";

constexpr int kLastAlive = 2972;
constexpr int kDeath = 2973;
constexpr int kEnter = 3020;
constexpr int kTitle = 3069;
constexpr unsigned kDead = 0x10;

class GameOverRun : public e2e::RunFixture {
protected:
    bool InGameOver(int frame) const { return e2e::InEvent(State(frame), "GameOverEvent"); }
    // Near-white pixels (every other one) of the band x 270 to 1010, 120 rows down from top:
    // the caption's band starts at 440.
    int WhiteInBand(int frame, int top) const {
        e2e::Picture picture = Captured(frame);
        int white = 0;
        for (int y = top; y < top + 120; y += 2) {
            for (int x = 270; x < 1010; x += 2) {
                std::vector<int> p = picture.At(x, y);
                white += p[0] > 170 && p[1] > 170 && p[2] > 170 ? 1 : 0;
            }
        }
        return white;
    }
};

TEST_F(GameOverRun, LosingAllLifeDarkensTheScreenShowsGameOverAndEnterGoesToTheTitle) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/gameover.txt");
    ASSERT_FALSE(script.empty());
    std::string data = e2e::LinkedData(dir);
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", kAmbush);
    std::vector<int> frames = {9};
    for (int f = 270; f < kLastAlive; f += 30) frames.push_back(f);
    for (int f : {kLastAlive, kDeath, kDeath + 12, kDeath + 32, kEnter - 1, kEnter + 26, kTitle - 2, kTitle}) {
        frames.push_back(f);
    }
    const int before = kDeath - 18;
    const int shown = kDeath + 37;
    std::vector<std::string> extra = {"--data", data};
    for (int f : {before, shown}) {
        extra.push_back("--capture");
        extra.push_back(std::to_string(f) + ":" + Capture(f));
    }
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, frames, kTitle, &log, extra), 0) << log;

    EXPECT_EQ(Field(9, "scene"), 1) << "the title first";
    // In play his life only goes down, by 1 for a drop of the called clouds' rain or by 10 for a
    // water ball; his 50 frames of invincibility keep two hits out of one 30-frame step.
    double life = 100;
    int balls = 0;
    int drops = 0;
    for (std::size_t i = 1; i < frames.size() && frames[i] <= kLastAlive; ++i) {
        int f = frames[i];
        ASSERT_EQ(Field(f, "scene"), 2) << f;
        ASSERT_EQ(Field(f, "area"), 0) << f;
        ASSERT_FALSE(InGameOver(f)) << State(f);
        double now = Field(f, "life");
        ASSERT_GT(now, 0) << "alive until the end, frame " << f;
        double lost = life - now;
        EXPECT_TRUE(lost == 0 || lost == 1 || lost == 10) << "frame " << f << " lost " << lost;
        balls += lost == 10 ? 1 : 0;
        drops += lost == 1 ? 1 : 0;
        life = now;
    }
    EXPECT_GE(balls, 7) << "the water balls did most of it";
    EXPECT_GE(drops, 1);

    // His last hit takes the rest: the game-over event starts in that frame and takes his control.
    EXPECT_EQ(Field(kDeath, "life"), 0);
    EXPECT_TRUE(static_cast<unsigned>(Field(kDeath, "state")) & kDead) << State(kDeath);
    EXPECT_TRUE(InGameOver(kDeath)) << State(kDeath);
    EXPECT_EQ(Field(kDeath, "control"), 0);
    // It waits for Enter, and after Enter the blackout takes its 50 frames.
    for (int f : {kDeath + 12, kDeath + 32, kEnter - 1, kEnter + 26, kTitle - 2}) {
        EXPECT_EQ(Field(f, "scene"), 2) << f;
        EXPECT_TRUE(InGameOver(f)) << State(f);
    }
    EXPECT_EQ(Field(kTitle, "scene"), 1) << "Enter goes back to the title: " << State(kTitle);

    // The picture: the play darkened behind the "Game Over" caption risen to the middle.
    const double sky = e2e::MeanBrightness(Capture(before), 0, 0, 1280, 400);
    const double dimmed = e2e::MeanBrightness(Capture(shown), 0, 0, 1280, 400);
    ASSERT_GT(sky, 60) << "the play was drawn";
    EXPECT_LT(dimmed, sky * 0.6);
    EXPECT_GT(dimmed, 5) << "darkened, not black";
    const int caption = WhiteInBand(shown, 440);
    EXPECT_GT(caption, 1500);
    // The white is the caption's: the darkened play just above it has little (bright rain
    // streaks in front of the boy would pass for white in the play itself).
    EXPECT_GT(caption, 4 * WhiteInBand(shown, 300));
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;
}

}  // namespace
