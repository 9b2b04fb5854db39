#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"
#include "RunFixture.h"

namespace {

// The boy steps out of area 0's entrance (0, 2, -260) facing +z.
const std::string kBallsAhead =
    "sunMaterial,1,0,0,0,0,1,0,0,0,0,1,0,0,7,-235,1\n"
    "sunMaterial,1,0,0,0,0,1,0,0,0,0,1,0,0,7,-215,1\n"
    "sunMaterial,1,0,0,0,0,1,0,0,0,0,1,0,0,7,-195,1\n";
const std::string kGoalAhead = "goalObject,1,0,0,0,0,1,0,0,0,0,1,0,0,8,-150,1\n";
const std::string kGoalAtTheEntrance = "goalObject,1,0,0,0,0,1,0,0,0,0,1,0,0,2,-260,1\n";

// A play of area 0 with objects of the test's own, through the goal to the result screen,
// with the state of every frame from `from` on.
class ResultRun : public e2e::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        if (IsSkipped()) return;
        data = e2e::LinkedData(dir);
    }
    void Play(const std::string& objects, const std::string& script, int from, int frames,
              const std::vector<int>& captures = {}) {
        e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", objects);
        std::vector<int> states;
        for (int f = from; f <= frames; ++f) states.push_back(f);
        std::vector<std::string> extra = {"--data", data};
        for (int f : captures) {
            extra.push_back("--capture");
            extra.push_back(std::to_string(f) + ":" + Capture(f));
        }
        std::string log;
        ASSERT_EQ(e2e::RunScript(dir, script, states, frames, &log, extra), 0) << log;
        first = from;
        last = frames;
    }
    bool InEvent(int frame, const std::string& name) const { return e2e::InEvent(State(frame), name); }
    // The first sampled frame at which the field has the value; -1 when none.
    int FirstWith(const std::string& key, double value, int from = 0) const {
        for (int f = std::max(from, first); f <= last; ++f) {
            if (Field(f, key) == value) return f;
        }
        return -1;
    }
    std::string data;
    int first = 0;
    int last = 0;
};

TEST_F(ResultRun, TheLightGatheredOnTheWayIsTalliedIntoTheSunWhichBurstsAndGradesTheWeather) {
    // Enter every 20 frames: on the title it starts the play, in the play it does nothing, on
    // the result screen it counts only once the prompt is up.
    std::string script = "10 press Return\n250-600 hold Up\n";
    for (int f = 610; f < 1000; f += 20) script += std::to_string(f) + " press Return\n";
    Play(kBallsAhead + kGoalAhead, script, 380, 980, {620, 626, 632, 650, 700, 750, 800, 850});

    int result = FirstWith("scene", 3);
    ASSERT_GT(result, 0) << "the goal leads to the result screen";
    EXPECT_EQ(Field(result, "sunCount"), 3) << "all three balls gathered";
    EXPECT_TRUE(InEvent(result, "ResultBeginEvent"));
    EXPECT_EQ(Field(result, "clouds"), 25);
    EXPECT_EQ(Field(result, "rainMusic"), 1);

    int tallied = FirstWith("shownCount", 3, result);
    ASSERT_GT(tallied, 0);
    EXPECT_EQ(Field(tallied, "swallowed"), 3);
    int bursting = FirstWith("sunPhase", 2, result);
    ASSERT_GT(bursting, tallied);
    int burst = FirstWith("sunPhase", -1, bursting);
    EXPECT_EQ(burst, bursting + 26) << "20 frames shrinking, 1 turning, 5 swelling, then the burst";
    // Three grains reach 3.45: the four clouds beside the sun in the layer above it.
    EXPECT_EQ(Field(burst + 30, "clouds"), 21);

    int graded = FirstWith("weatherShown", 1, burst);
    EXPECT_EQ(graded, burst + 50);
    EXPECT_EQ(Field(graded, "grade"), 1) << "21 of 25 clouds still there: still raining";
    int landed = FirstWith("captionY", 200, graded);
    ASSERT_GT(landed, graded);
    EXPECT_EQ(Field(landed, "drumPlayed"), 1);
    EXPECT_EQ(Field(landed - 1, "drumPlayed"), 0) << "the drum at the first bounce";
    EXPECT_EQ(Field(landed + 10, "rainMusic"), 1) << "rain goes on";
    EXPECT_EQ(Field(landed + 10, "sparrows"), 0);

    int prompt = FirstWith("promptShown", 1, graded);
    EXPECT_EQ(prompt, graded + 49) << "50 frames with the caption, counting the one it came in";
    int confirmed = FirstWith("confirmed", 1, prompt);
    ASSERT_GT(confirmed, prompt);
    EXPECT_LE(confirmed, prompt + 20) << "the first Enter once the prompt is up";
    EXPECT_TRUE(InEvent(confirmed + 1, "ResultEndEvent"));
    int title = FirstWith("scene", 1, confirmed);
    EXPECT_EQ(title, confirmed + 50);

    // The pictures: the swelling sun (small, with only three grains) shines out of the clouds in
    // the middle of the screen...
    int swelling = 0;
    for (int f : {620, 626, 632}) {
        if (Field(f, "sunPhase") == 4 || Field(f, "sunPhase") == 2) swelling = f;
    }
    ASSERT_GT(swelling, 0);
    EXPECT_GT(e2e::MeanBrightness(Capture(swelling), 628, 348, 652, 372),
              e2e::MeanBrightness(Capture(swelling), 628, 548, 652, 572) + 15)
        << "the sun at " << swelling;
    // ...and the caption comes in over them.
    ASSERT_LT(650, graded);
    int captioned = 0;
    for (int f : {700, 750, 800, 850}) {
        if (f >= landed && Field(f, "scene") == 3) captioned = f;
    }
    ASSERT_GT(captioned, 0);
    double before = e2e::MeanBrightness(Capture(650), 440, 220, 840, 300);
    ASSERT_GE(before, 0);
    EXPECT_GT(e2e::MeanBrightness(Capture(captioned), 440, 220, 840, 300), before + 10)
        << "the caption at " << captioned;
}

TEST_F(ResultRun, WithNothingGatheredTheSunBursts75FramesInAndEscapeFadesToTheTitle) {
    Play(kGoalAtTheEntrance, "10 press Return\n500 press Escape\n", 280, 560, {});
    int result = FirstWith("scene", 3);
    ASSERT_GT(result, 0) << "the boy stands on the goal";
    EXPECT_EQ(Field(result, "sunCount"), 0);
    int bursting = FirstWith("sunPhase", 2, result);
    EXPECT_EQ(bursting, result + 75);
    EXPECT_EQ(Field(bursting - 1, "shownCount"), 0);
    int burst = FirstWith("sunPhase", -1, bursting);
    EXPECT_EQ(Field(burst, "clouds"), 25) << "a sun without light reaches no cloud";
    EXPECT_EQ(Field(burst, "grade"), 1);
    ASSERT_LT(burst, 500);
    EXPECT_TRUE(InEvent(499, "ResultGatherLightEvent"));
    EXPECT_TRUE(InEvent(500, "ResultEndEvent")) << "Escape starts the fade at once";
    EXPECT_EQ(Field(548, "scene"), 3);
    EXPECT_EQ(Field(549, "scene"), 1) << "50 frames of fade, the first with the key";
}

}  // namespace
