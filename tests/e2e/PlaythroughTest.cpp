#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

// The committed stage played from the title to the result and back with a recorded input
// (tools/steer/steer.py played it and recorded it with --record): the boy picks up the Skylid
// in the tutorial, walks the three areas in order, gathers light, beats a rain cloud, a
// rain-man and an insect, reaches the goal, and the result grades the weather he brought.
class Playthrough : public e2e::RunFixture {
protected:
    std::string State(int frame) const { return states.at(frame - 1); }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(State(frame), key); }
    unsigned BoyState(int frame) const { return static_cast<unsigned>(Field(frame, "state")); }
    // How many objects of this kind the stage placed are still in the world.
    int Placed(int frame, const std::string& kind) const {
        std::string json = State(frame);
        std::string key = "\"kind\":\"" + kind + "\"";
        int n = 0;
        for (auto at = json.find(key); at != std::string::npos; at = json.find(key, at + key.size())) ++n;
        return n;
    }

    // Every frame's state, from a run without drawing.
    std::vector<std::string> states;
};

constexpr int kStep = 10;
// The script's last input is Enter on the result; the title is back well within this.
constexpr int kAfterLastInput = 120;
// A look at each area from behind the boy, this long after he arrives in it; and one at the
// last area just as he has come in, looking the way he goes.
constexpr int kViewAfterArrival = 200;
constexpr int kArrivalLook = 10;
constexpr unsigned kSkylidOpen = 0x2000;
constexpr unsigned kHoldsSkylid = 0xF000;
constexpr unsigned kAtGoal = 0x20;
const std::vector<std::string> kHunters = {"cloud", "rainyMan", "flyInsect"};

// Warm, bright pixels in a rectangle: light, as the goal's column and the sun balls are.
int WarmLight(const e2e::Picture& picture, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y += 2) {
        for (int x = left; x < right; x += 2) {
            std::vector<int> p = picture.At(x, y);
            n += p[0] > 200 && p[1] > 140 && p[0] > p[2] + 25 ? 1 : 0;
        }
    }
    return n;
}

TEST_F(Playthrough, TheStageIsPlayedFromTheTitleThroughThreeAreasToTheResultAndBack) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/playthrough.txt");
    ASSERT_FALSE(script.empty());
    const int end = (e2e::LastInputFrame(script) + kAfterLastInput) / kStep * kStep;
    std::vector<int> frames;
    for (int f = kStep; f <= end; f += kStep) frames.push_back(f);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, {}, end, &log,
                             {"--headless", "--state-log", dir + "/states", "--digest", dir + "/headless.digest"}),
              0)
        << log;
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;
    states = e2e::ReadLines(dir + "/states");
    ASSERT_EQ(states.size(), std::size_t(end));

    EXPECT_EQ(Field(kStep, "scene"), 1) << "the title first";
    // Scenes go title, play, result, title; the areas 0, 1, 2 in order, never back.
    std::vector<int> scenes;
    std::vector<int> areas;
    std::map<int, int> arrival;  // area -> first frame in it
    std::map<std::string, int> beaten;
    int lastPlay = 0;
    double life = 100;
    double sun = 0;
    for (int f : frames) {
        int scene = static_cast<int>(Field(f, "scene"));
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        if (scene != 2 || !e2e::InEvent(State(f), "NoneGameEvent")) continue;
        int area = static_cast<int>(Field(f, "area"));
        if (areas.empty() || areas.back() != area) {
            areas.push_back(area);
            arrival[area] = f;
            EXPECT_EQ(Field(f, "entrance"), 0) << "each area entered at its start, frame " << f;
        } else {
            // An enemy that leaves the world between two looks at the same area was beaten.
            for (const std::string& kind : kHunters) {
                int before = Placed(lastPlay, kind);
                int now = Placed(f, kind);
                if (now < before) beaten[kind] += before - now;
            }
        }
        if (area == 0) {
            EXPECT_EQ(Field(f, "life"), 100) << "the open Skylid keeps him whole, frame " << f;
        }
        EXPECT_GT(Field(f, "life"), 0) << f;
        EXPECT_LE(Field(f, "life"), life) << "nothing heals, frame " << f;
        life = Field(f, "life");
        EXPECT_GE(Field(f, "sunCount"), sun) << "light is never lost, frame " << f;
        sun = Field(f, "sunCount");
        lastPlay = f;
    }
    EXPECT_EQ(scenes, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(areas, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(arrival.count(2)) << "he reaches the last area";
    EXPECT_EQ(BoyState(arrival[0]), 0u) << "empty-handed at the resting place: " << State(arrival[0]);
    EXPECT_TRUE(BoyState(arrival[0] + 100) & kSkylidOpen) << "the Skylid picked up and opened against the black rain";
    EXPECT_TRUE(BoyState(arrival[1]) & kHoldsSkylid) << "he keeps his Skylid in the next area";
    EXPECT_GE(Field(arrival[1], "sunCount"), 5) << "the tutorial path's light: " << State(arrival[1]);
    EXPECT_GT(Field(arrival[2], "sunCount"), Field(arrival[1], "sunCount")) << "light in the middle area too";
    EXPECT_GE(sun, 10) << "at least ten sun materials on the way";
    for (const std::string& kind : kHunters) EXPECT_GE(beaten[kind], 1) << "no " << kind << " was beaten";
    EXPECT_GE(life, 50) << "a careful run keeps most of his life";
    // The hints come as he meets what they teach: the Skylid first, where the play begins, and
    // by the last area the village's rain-men.
    EXPECT_NE(State(arrival[0]).find("\"hintsShown\":[\"pickUp\""), std::string::npos) << State(arrival[0]);
    EXPECT_NE(State(arrival[2]).find("\"guard\""), std::string::npos) << State(arrival[2]);

    // The same run drawn plays the same, frame by frame, and shows each area.
    std::vector<std::string> captures = {"--digest", dir + "/drawn.digest", "--capture",
                                         std::to_string(arrival[2] + kArrivalLook) + ":" +
                                             Capture(arrival[2] + kArrivalLook)};
    std::map<int, int> views;  // area -> frame
    for (auto [area, frame] : arrival) {
        views[area] = frame + kViewAfterArrival;
        captures.push_back("--capture");
        captures.push_back(std::to_string(views[area]) + ":" + Capture(views[area]));
    }
    // The drawn run stops at the last look.
    int drawnEnd = kStep;
    for (auto [area, frame] : views) drawnEnd = std::max(drawnEnd, frame);
    ASSERT_EQ(e2e::RunScript(dir, script, {}, drawnEnd, &log, captures), 0) << log;
    std::vector<std::string> drawn = e2e::ReadLines(dir + "/drawn.digest");
    std::vector<std::string> headless = e2e::ReadLines(dir + "/headless.digest");
    headless.resize(std::min(headless.size(), drawn.size()));
    EXPECT_EQ(drawn.size(), std::size_t(drawnEnd));
    EXPECT_EQ(drawn, headless) << "drawing the frames changed the game";
    for (auto [area, frame] : views) {
        EXPECT_EQ(Field(frame, "area"), area) << frame;
        double brightness = e2e::MeanBrightness(Capture(frame), 0, 0, 1280, 720);
        EXPECT_GT(brightness, 30) << "the area is lit, not a dark screen: " << Capture(frame);
        EXPECT_LT(brightness, 225) << "the area shows, not a fade: " << Capture(frame);
    }
    // From the start of the last area the goal's column of light stands over the hills ahead.
    EXPECT_GT(WarmLight(Captured(arrival[2] + kArrivalLook), 440, 0, 840, 300), 150)
        << "the goal's light: " << Capture(arrival[2] + kArrivalLook);

    // The last play frame is at the goal; the result tallies the light and grades the weather.
    EXPECT_EQ(Field(lastPlay, "area"), 2);
    int clear = lastPlay + kStep;
    EXPECT_TRUE(BoyState(clear) & kAtGoal || e2e::InEvent(State(clear), "GameClearEvent")) << State(clear);
    int graded = 0;
    for (int f : frames) {
        if (Field(f, "scene") == 3 && Field(f, "weatherShown") == 1) {
            graded = f;
            break;
        }
    }
    ASSERT_GT(graded, 0) << "the result shows its grade";
    EXPECT_EQ(Field(graded, "shownCount"), sun) << "every sun material gathered is counted: " << State(graded);
    EXPECT_GE(Field(graded, "grade"), 1);
    EXPECT_LE(Field(graded, "grade"), 4);
    EXPECT_EQ(Field(end, "scene"), 1) << "Enter on the result goes back to the title";
}

}  // namespace
