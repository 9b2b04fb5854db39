#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

// The committed stage played by someone who never swings the Skylid (tools/steer/steer.py
// --neglect, steering camera-relative): he opens it against the tutorial's black rain and walks
// the path; the village's
// insect keeps throwing him back toward its way in while the rain-men there call their clouds,
// turn and throw their water, until his life is gone. Enter on the game-over screen goes back to
// the title.
class GameOverRun : public e2e::RunFixture {
protected:
    bool InGameOver(int frame) const { return e2e::InEvent(State(frame), "GameOverEvent"); }
    unsigned BoyState(int frame) const { return static_cast<unsigned>(Field(frame, "state")); }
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

constexpr unsigned kDead = 0x10;
constexpr unsigned kActing = 0x2;
constexpr unsigned kSkylidClosed = 0x1000;
constexpr int kStep = 2;

// The frame of the script's last Enter: the one on the game-over screen.
int LastEnter(const std::string& script) {
    int enter = 0;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Return") != std::string::npos && line[0] != '#') enter = std::atoi(line.c_str());
    }
    return enter;
}

TEST_F(GameOverRun, NeverSwingingTheSkylidTheBoyLosesAllLifeAndEnterGoesToTheTitle) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/gameover.txt");
    ASSERT_FALSE(script.empty());
    const int enter = LastEnter(script);
    ASSERT_GT(enter, 300);
    const int end = enter + 80;
    std::vector<int> frames;
    for (int f = kStep; f <= end; f += kStep) frames.push_back(f);
    // The dimmed screen with the risen caption, just before the Enter that ends it; the play as it
    // was a little before the game-over began (it waits for the dimming, 24 frames, before Enter counts).
    const int shown = enter - 6;
    const int before = enter - 90;
    // He was played steering camera-relative.
    std::vector<std::string> extra = {"--steering", "camera-relative"};
    for (int f : {before, shown}) {
        extra.push_back("--capture");
        extra.push_back(std::to_string(f) + ":" + Capture(f));
    }
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, frames, end, &log, extra), 0) << log;
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;

    EXPECT_EQ(Field(kStep, "scene"), 1) << "the title first";
    int death = 0;
    int title = 0;
    double life = 100;
    int balls = 0;
    int areaOfDeath = -1;
    bool opened = false;
    for (int f : frames) {
        if (death == 0 && Field(f, "scene") == 2 && InGameOver(f)) death = f;
        if (death > 0 && title == 0 && Field(f, "scene") == 1) title = f;
        if (death > 0 || Field(f, "scene") != 2 || std::isnan(Field(f, "life"))) continue;
        // He never swings: the closed Skylid is never in the swing's action.
        unsigned state = BoyState(f);
        EXPECT_FALSE((state & kActing) && (state & kSkylidClosed)) << "a swing, frame " << f;
        opened |= (state & 0x2000) != 0;
        double now = Field(f, "life");
        EXPECT_LE(now, life) << "nothing heals, frame " << f;
        balls += life - now >= 10 ? 1 : 0;
        life = now;
        areaOfDeath = static_cast<int>(Field(f, "area"));
    }
    ASSERT_GT(death, 0) << "the game never ended";
    EXPECT_TRUE(opened) << "he opened it against the black rain";
    EXPECT_GE(balls, 5) << "the rain-men's water did most of it";
    EXPECT_GE(areaOfDeath, 1) << "beyond the tutorial";

    // His last hit takes the rest: the game-over event starts in that frame and takes his control.
    EXPECT_EQ(Field(death, "life"), 0);
    EXPECT_TRUE(BoyState(death) & kDead) << State(death);
    EXPECT_EQ(Field(death, "control"), 0);
    // It waits for Enter, and after Enter the blackout takes its 50 frames.
    EXPECT_GT(enter, death + 24) << "Enter came once the dimming was done";
    for (int f = death; f < title; f += kStep) EXPECT_TRUE(InGameOver(f)) << State(f);
    ASSERT_GT(title, 0) << "Enter went back to the title";
    EXPECT_GE(title, enter + 50);
    EXPECT_LE(title, enter + 52 + kStep);

    // The picture: the play darkened behind the "Game Over" caption risen to the middle.
    ASSERT_LT(before, death) << "the first picture is of the play";
    const double play = e2e::MeanBrightness(Capture(before), 0, 0, 1280, 400);
    const double dimmed = e2e::MeanBrightness(Capture(shown), 0, 0, 1280, 400);
    ASSERT_GT(play, 40) << "the play was drawn";
    EXPECT_LT(dimmed, play * 0.6);
    EXPECT_GT(dimmed, 5) << "darkened, not black";
    const int caption = WhiteInBand(shown, 440);
    EXPECT_GT(caption, 1500);
    // The white is the caption's: the darkened play just above it has little.
    EXPECT_GT(caption, 4 * WhiteInBand(shown, 300));
}

}  // namespace
