// The rain as the player sees it: falling on the title and in each of the three areas, and
// going on through the area changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameRun.h"
#include "RunFixture.h"

namespace {

// Changers a few steps ahead of the entrances, so that a short walk leads from area 0 to 1 to 2.
const char* const kArea0 =
    "sphere,0\n"
    "changer,20,0,0,0,0,20,0,0,0,0,20,0,0,8,-235,1,1,0\n"
    "entrance,1,0,0,0,0,1,0,0,0,0,1,0,0,2,-260,1,0\n";
const char* const kArea1 =
    "sphere,1\n"
    "changer,20,0,0,0,0,20,0,0,0,0,20,0,0,8,-235,1,2,0\n"
    "entrance,1,0,0,0,0,1,0,0,0,0,1,0,0,2,-260,1,0\n";

// How much finer the picture is across than down in the band: thin upright streaks make
// neighbouring columns differ while neighbouring rows agree.
double Streakiness(const e2e::Picture& p, int top, int bottom) {
    double across = 0;
    double down = 0;
    auto grey = [&](int x, int y) {
        std::vector<int> c = p.At(x, y);
        return (c[0] + c[1] + c[2]) / 3.0;
    };
    for (int y = top + 1; y < bottom - 1; ++y) {
        for (int x = 1; x < p.width - 1; ++x) {
            double g = grey(x, y);
            across += std::fabs(2 * g - grey(x - 1, y) - grey(x + 1, y));
            down += std::fabs(2 * g - grey(x, y - 1) - grey(x, y + 1));
        }
    }
    return (across - down) / down;
}

// The share of pixels of the band that changed between two frames.
double Changed(const e2e::Picture& a, const e2e::Picture& b, int top, int bottom) {
    int changed = 0;
    int total = 0;
    for (int y = top; y < bottom; y += 2) {
        for (int x = 0; x < a.width; x += 2) {
            std::vector<int> ca = a.At(x, y);
            std::vector<int> cb = b.At(x, y);
            int d = std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2]);
            changed += d > 12 ? 1 : 0;
            ++total;
        }
    }
    return static_cast<double>(changed) / total;
}

class RainRun : public e2e::RunFixture {};

TEST_F(RainRun, RainFallsOnTheTitleAndInEveryAreaAndGoesOnAcrossTheChanges) {
    std::string data = e2e::QuietStageData(dir);
    e2e::ReplaceText(data + "/Stage/Area/area0.txt", kArea0);
    e2e::ReplaceText(data + "/Stage/Area/area1.txt", kArea1);
    // He walks into the first changer, stands in area 1, walks into the next, stands in area 2.
    const std::string script = "10 press Return\n265-280 hold Up\n390-405 hold Up\n";
    constexpr int kLast = 517;
    // Pairs of frames a frame apart: the title looking up into the rain (below the logo), then
    // the boy standing in each area (above him and the HUD, where only the land and the rain are).
    struct Look {
        int frame;
        int area;
        int top;
        int bottom;
    };
    const Look looks[] = {{30, -1, 300, 720}, {262, 0, 0, 330}, {385, 1, 0, 330}, {515, 2, 0, 330}};
    std::vector<std::string> extra = {"--data", data};
    for (const Look& look : looks) {
        for (int f : {look.frame, look.frame + 1}) {
            extra.insert(extra.end(), {"--capture", std::to_string(f) + ":" + Capture(f)});
        }
    }
    std::vector<int> states;
    for (int f = 1; f <= kLast; ++f) states.push_back(f);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, states, kLast, &log, extra), 0) << log;

    // One curtain all along, the title's, then the play's, then each new area's.
    int changes = 0;
    for (int f = 2; f <= kLast; ++f) {
        ASSERT_EQ(Field(f, "rain"), 1) << "frame " << f << ": " << State(f);
        if (Field(f, "area") != Field(f - 1, "area")) ++changes;
    }
    EXPECT_EQ(changes, 2) << "area 0 to 1 to 2";

    for (const Look& look : looks) {
        if (look.area >= 0) {
            ASSERT_EQ(Field(look.frame, "area"), look.area) << State(look.frame);
            ASSERT_NE(State(look.frame).find("\"event\":\"NoneGameEvent\""), std::string::npos) << State(look.frame);
        }
        e2e::Picture a = Captured(look.frame);
        e2e::Picture b = Captured(look.frame + 1);
        double streaks = Streakiness(a, look.top, look.bottom);
        double moved = Changed(a, b, look.top, look.bottom);
        std::printf("frame %d: streakiness %.3f, changed %.3f\n", look.frame, streaks, moved);
        EXPECT_GT(streaks, 0.3) << "frame " << look.frame << " shows upright streaks";
        EXPECT_GT(moved, 0.15) << "frame " << look.frame << ": the streaks fall from one frame to the next";
    }
}

TEST_F(RainRun, WithoutItsPictureTheTitleHasNoRainAndStillRuns) {
    std::string data = e2e::LinkedData(dir);
    e2e::ReplaceText(data + "/Resources/Texture/rain.png", "not a picture");
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {}, 32, &log,
                             {"--data", data, "--capture", "30:" + Capture(30), "--capture", "31:" + Capture(31)}),
              0)
        << log;
    EXPECT_NE(log.find("rain.png"), std::string::npos) << "the player is told: " << log;
    e2e::Picture a = Captured(30);
    e2e::Picture b = Captured(31);
    double streaks = Streakiness(a, 300, 720);
    double moved = Changed(a, b, 300, 720);
    std::printf("no rain: streakiness %.3f, changed %.3f\n", streaks, moved);
    EXPECT_LT(streaks, 0.3);
    EXPECT_LT(moved, 0.15);
}

}  // namespace
