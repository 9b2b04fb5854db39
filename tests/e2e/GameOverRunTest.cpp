#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

// The committed stage played by someone who never swings the Skylid (tools/steer/steer.py
// --neglect, steering camera-relative): he opens it against the tutorial's black rain, closes it
// beyond and walks the path; the insects he cannot beat keep throwing him back among the rain-men
// and under their clouds until his life is gone.
constexpr unsigned kDead = 0x10;
constexpr unsigned kActing = 0x2;
constexpr unsigned kSkylidClosed = 0x1000;
constexpr unsigned kSkylidOpen = 0x2000;
// Enter must reach the title within this many frames: the blackout takes 50.
constexpr int kEnterToTitle = 50;
// A run longer than this has lost its way.
constexpr int kLongest = 16000;

// The first frame after `after` in which the script presses or holds Return; 0 if none.
int ReturnAfter(const std::string& script, int after) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        int first = 0;
        if (line.find("Return") == std::string::npos || std::sscanf(line.c_str(), "%d", &first) != 1) continue;
        if (first > after) return first;
    }
    return 0;
}

class GameOverRun : public e2e::RunFixture {
protected:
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

TEST_F(GameOverRun, NeverSwingingTheSkylidHeLosesAllLifeAndEnterGoesToTheTitle) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/gameover.txt");
    ASSERT_FALSE(script.empty());
    const std::vector<std::string> steering = {"--steering", "camera-relative"};

    // Every frame's state from a run without drawing, which plays as a drawn one does.
    std::string log;
    std::vector<std::string> headless = {"--headless", "--state-log", dir + "/states"};
    headless.insert(headless.end(), steering.begin(), steering.end());
    ASSERT_EQ(e2e::RunScript(dir, script, {}, kLongest, &log, headless), 0) << log;
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;
    const std::vector<std::string> states = e2e::ReadLines(dir + "/states");
    ASSERT_EQ(states.size(), std::size_t(kLongest));
    auto state = [&](int frame) { return states[frame - 1]; };
    auto field = [&](int frame, const std::string& key) { return e2e::JsonNumber(state(frame), key); };
    auto inGameOver = [&](int frame) { return e2e::InEvent(state(frame), "GameOverEvent"); };
    ASSERT_EQ(field(1, "scene"), 1) << "the title first";

    // In play his life only goes down, by 1 for a drop of the called clouds' rain or by 10 for a
    // water ball, until he dies: then the game-over event starts in that frame and takes his control.
    int death = 0;
    double life = 100;
    int balls = 0;
    int drops = 0;
    bool opened = false;
    for (int f = 2; f <= kLongest && death == 0; ++f) {
        if (field(f, "scene") != 2 || std::isnan(field(f, "life"))) continue;
        auto bits = static_cast<unsigned>(field(f, "state"));
        ASSERT_FALSE((bits & kActing) && (bits & kSkylidClosed)) << "he swung, frame " << f;
        opened |= (bits & kSkylidOpen) != 0;
        double now = field(f, "life");
        double lost = life - now;
        // The last hit takes what is left.
        bool step = lost == 0 || lost == 1 || lost == 10 || (now == 0 && lost > 0 && lost < 10);
        ASSERT_TRUE(step) << "frame " << f << " lost " << lost;
        balls += lost == 10 ? 1 : 0;
        drops += lost == 1 ? 1 : 0;
        life = now;
        if (now == 0) {
            death = f;
        } else {
            ASSERT_FALSE(inGameOver(f)) << state(f);
        }
    }
    ASSERT_GT(death, 0) << "he never died";
    EXPECT_TRUE(opened) << "he opened it against the black rain";
    EXPECT_GE(field(death, "area"), 1) << "past the tutorial";
    // With the Skylid closed the called clouds' rain wears him down, and the water balls help.
    EXPECT_GE(drops, 20);
    EXPECT_GE(balls, 1);
    EXPECT_TRUE(static_cast<unsigned>(field(death, "state")) & kDead) << state(death);
    EXPECT_TRUE(inGameOver(death)) << state(death);
    EXPECT_EQ(field(death, "control"), 0);

    // It waits for Enter, and Enter goes back to the title once the blackout is done.
    int enter = ReturnAfter(script, death);
    ASSERT_GT(enter, 0) << "the script presses Enter after the death";
    int title = 0;
    for (int f = death; f <= kLongest && title == 0; ++f) {
        if (field(f, "scene") == 1) {
            title = f;
        } else {
            ASSERT_TRUE(inGameOver(f)) << state(f);
        }
    }
    ASSERT_GT(title, 0) << "Enter never led back to the title";
    EXPECT_GT(title, enter) << "the game-over waits for Enter";
    EXPECT_LE(title, enter + kEnterToTitle) << "Enter at frame " << enter;

    // The picture: the play darkened behind the "Game Over" caption risen to the middle.
    const int before = death - 18;
    const int shown = death + 37;
    // Drawn again up to the caption: the play's scene at a quarter of its size, which is all the
    // darkening needs and spares the long walk's drawing; the caption is drawn at full size.
    std::vector<std::string> extra = steering;
    extra.insert(extra.end(), {"--render-scale", "0.25"});
    for (int f : {before, shown}) {
        extra.push_back("--capture");
        extra.push_back(std::to_string(f) + ":" + Capture(f));
    }
    ASSERT_EQ(e2e::RunScript(dir, script, {}, shown, &log, extra), 0) << log;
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
}

}  // namespace
