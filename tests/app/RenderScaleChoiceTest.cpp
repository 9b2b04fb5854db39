#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RenderScaleChoice.h"
#include "app/RunOptions.h"

namespace {

struct Stretch {
    int frames;
    double milliseconds;
};

struct Case {
    const char* name;
    std::vector<Stretch> frames;
    float expected;
};

float Play(RenderScaleChoice& choice, const std::vector<Stretch>& frames) {
    float scale = choice.Scale();
    for (const Stretch& stretch : frames) {
        for (int i = 0; i < stretch.frames; ++i) scale = choice.FrameTook(stretch.milliseconds);
    }
    return scale;
}

TEST(RenderScaleChoice, StepsDownWhenFramesRunLongAndBackUpOnlyWithClearHeadroom) {
    const Case cases[] = {
        {"fast frames stay at full size", {{600, 9}}, 1.0f},
        {"a slow window of frames is one step down", {{60, 20}}, 0.85f},
        // 25 ms would be 18 ms at 0.85, 12.3 ms at 0.7; 45 ms still 16.2 ms at 0.6.
        {"further over the budget, down as far as it takes at once", {{60, 25}}, 0.7f},
        {"far over it, down to the smallest step at once", {{60, 45}}, 0.5f},
        {"a window not yet full changes nothing", {{59, 40}}, 1.0f},
        {"two slow windows, two steps", {{120, 20}}, 0.7f},
        {"very slow frames stop at the smallest step", {{1200, 80}}, 0.33f},
        {"a long area load among fast frames changes nothing", {{10, 9}, {25, 300}, {25, 9}, {600, 9}}, 1.0f},
        {"frames just over the budget step down", {{60, 16.5}}, 0.85f},
        {"frames on the budget do not", {{600, 16}}, 1.0f},
        // One step down, then frames that would run to 13 / 0.85^2 = 18 ms at full size: no
        // way back up, and no flicker between the two.
        {"near the budget it stays down", {{60, 20}, {600, 13}}, 0.85f},
        {"with clear headroom it climbs back a step at a time", {{240, 40}, {60, 5}}, 0.4f},
        {"and all the way up", {{240, 40}, {600, 4}}, 1.0f},
        // Down while the frames are slow, back up once the slow stretch is over.
        {"a slow stretch and its end", {{60, 30}, {60, 30}, {240, 6}}, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScaleChoice choice;
        choice.Automatic();
        EXPECT_FLOAT_EQ(Play(choice, c.frames), c.expected) << c.name;
    }
}

// A window of frames just over the budget at each scale takes one step down: a choice at the
// given step, reached that way.
void Reach(RenderScaleChoice& choice, int step) {
    choice.Automatic();
    for (int i = 0; i < step; ++i) Play(choice, {{RenderScaleChoice::kWindow, 16.5}});
    ASSERT_FLOAT_EQ(choice.Scale(), RenderScaleChoice::kSteps[step]);
}

// One window of frames at a smaller scale, from each step. Up it goes one step, and only when the
// frame, grown with the larger scale's pixels, would stay under three quarters of the budget
// (12 ms of 16): near that it stays, so that it does not come straight back down. Down it goes
// as far as the frame would need.
TEST(RenderScaleChoice, FromEveryStepUpOnlyWithItsHeadroomAndDownAsFarAsItTakes) {
    const struct {
        const char* name;
        int step;
        double milliseconds;
        float expected;
    } cases[] = {
        // Up: 12 ms at the larger scale is 8.67 ms at 0.85, 8.14 at 0.7, 8.82 at 0.6, 8.33 at
        // 0.5, 7.68 at 0.4 and 8.17 at 0.33.
        {"0.85, room to grow", 1, 8.4, 1.0f},
        {"0.85, a little short of room", 1, 9.0, 0.85f},
        {"0.7, room to grow", 2, 7.9, 0.85f},
        {"0.7, a little short of room", 2, 8.4, 0.7f},
        {"0.6, room to grow", 3, 8.5, 0.7f},
        {"0.6, a little short of room", 3, 9.1, 0.6f},
        {"0.5, room to grow", 4, 8.0, 0.6f},
        {"0.5, a little short of room", 4, 8.6, 0.5f},
        {"0.4, room to grow", 5, 7.4, 0.5f},
        {"0.4, a little short of room", 5, 7.9, 0.4f},
        {"0.33, room to grow", 6, 7.9, 0.4f},
        {"0.33, a little short of room", 6, 8.4, 0.33f},
        {"0.33, lots of room: still one step", 6, 1.0, 0.4f},
        // Down: 30 ms at 0.85 is 20.3 at 0.7 and 14.9 at 0.6; 40 ms at 0.6 is 17.8 at 0.4 and
        // 12.1 at 0.33.
        {"0.85, far over", 1, 30, 0.6f},
        {"0.7, over", 2, 20, 0.6f},
        {"0.6, very far over", 3, 40, 0.33f},
        {"0.5, over", 4, 24, 0.4f},
        {"0.4, very far over", 5, 100, 0.33f},
        {"0.33, very far over: nowhere further to go", 6, 100, 0.33f},
        {"0.5, on the budget", 4, 16, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScaleChoice choice;
        Reach(choice, c.step);
        EXPECT_FLOAT_EQ(Play(choice, {{RenderScaleChoice::kWindow - 1, c.milliseconds}}), RenderScaleChoice::kSteps[c.step])
            << "not before the window is full";
        EXPECT_FLOAT_EQ(Play(choice, {{1, c.milliseconds}}), c.expected);
    }
}

// The window is judged on its middle frame: slow frames up to half of it change nothing.
TEST(RenderScaleChoice, AWindowIsJudgedOnItsMedian) {
    const struct {
        const char* name;
        std::vector<Stretch> frames;
        float expected;
    } cases[] = {
        {"29 slow frames of 60 stay", {{29, 40}, {31, 9}}, 1.0f},
        {"31 slow frames of 60 go down", {{31, 40}, {29, 9}}, 0.6f},
        {"in any order", {{15, 9}, {31, 40}, {14, 9}}, 0.6f},
        {"29 fast frames of 60 at 0.85 do not take it up", {{60, 16.5}, {29, 3}, {31, 10}}, 0.85f},
        {"31 fast frames of 60 at 0.85 do", {{60, 16.5}, {31, 3}, {29, 10}}, 1.0f},
    };
    for (const auto& c : cases) {
        RenderScaleChoice choice;
        choice.Automatic();
        EXPECT_FLOAT_EQ(Play(choice, c.frames), c.expected) << c.name;
    }
}

// Each judged window says what it saw and why the scale is what it is, in words without commas
// (the stats file is CSV); the frames between windows say nothing.
TEST(RenderScaleChoice, EachJudgedWindowSaysWhy) {
    const struct {
        const char* name;
        std::vector<Stretch> frames;
        std::vector<const char*> mentions;
    } cases[] = {
        {"full size within the budget", {{60, 9}}, {"median 9.0 ms at 1", "within the 16 ms budget", "full size"}},
        {"down as far as it takes", {{60, 25}}, {"median 25.0 ms at 1", "over the 16 ms budget", "0.7", "12.2 ms"}},
        {"down to the smallest", {{60, 300}}, {"median 300.0 ms at 1", "0.33 is the smallest scale"}},
        {"still over at the smallest",
         {{60, 300}, {60, 30}},
         {"median 30.0 ms at 0.33", "over the 16 ms budget", "0.33 is the smallest scale"}},
        {"up a step", {{60, 16.5}, {60, 8.4}}, {"median 8.4 ms at 0.85", "1 is guessed at 11.6 ms", "under 12 ms"}},
        {"short of room", {{60, 16.5}, {60, 9}}, {"median 9.0 ms at 0.85", "1 would take 12.5 ms", "over 12 ms", "stays"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScaleChoice choice;
        choice.Automatic();
        Play(choice, c.frames);
        ASSERT_TRUE(choice.JustJudged());
        std::string reason = choice.Reason();
        for (const char* mention : c.mentions) EXPECT_NE(reason.find(mention), std::string::npos) << reason;
        EXPECT_EQ(reason.find(','), std::string::npos) << reason;
        choice.FrameTook(9);
        EXPECT_FALSE(choice.JustJudged());
    }
    RenderScaleChoice fixed;
    fixed.Fix(0.5f);
    Play(fixed, {{60, 40}});
    EXPECT_FALSE(fixed.JustJudged()) << "a fixed scale judges nothing";
}

TEST(RenderScaleChoice, AFixedScaleNeverMoves) {
    RenderScaleChoice choice;
    choice.Fix(0.5f);
    EXPECT_FLOAT_EQ(Play(choice, {{300, 4}, {300, 90}}), 0.5f);
    choice.Fix(1);
    EXPECT_FLOAT_EQ(Play(choice, {{300, 90}}), 1.0f);
    EXPECT_FALSE(choice.IsAutomatic());
}

TEST(RenderScaleChoice, ABudgetOfItsOwn) {
    RenderScaleChoice choice(33);
    choice.Automatic();
    EXPECT_FLOAT_EQ(Play(choice, {{120, 25}}), 1.0f);
    EXPECT_FLOAT_EQ(Play(choice, {{60, 40}}), 0.85f);
}

std::optional<float> Fixed(const std::vector<const char*>& args, std::string* error = nullptr,
                           std::optional<float> setting = std::nullopt) {
    std::vector<const char*> argv = {"drizzleborne"};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions options;
    std::string reason;
    if (!options.Parse(static_cast<int>(argv.size()), argv.data(), reason)) {
        if (error != nullptr) *error = reason;
        return -1.0f;
    }
    return options.FixedRenderScale(setting);
}

TEST(RenderScaleOption, PlayChoosesScriptedAndCapturedRunsKeepFullSizeUnlessTold) {
    EXPECT_EQ(Fixed({}), std::nullopt);
    EXPECT_EQ(Fixed({"--windowed", "--seed", "3"}), std::nullopt);
    for (std::vector<const char*> run : std::vector<std::vector<const char*>>{
             {"--script", "s.txt"}, {"--frames", "10"}, {"--no-pace"}, {"--capture", "5:a.png"},
             {"--capture-window", "5:a.png"}, {"--state", "5:a.json"}}) {
        EXPECT_EQ(Fixed(run), 1.0f) << run[0];
        run.push_back("--render-scale");
        run.push_back("0.5");
        EXPECT_EQ(Fixed(run), 0.5f) << run[0];
        run.back() = "auto";
        EXPECT_EQ(Fixed(run), std::nullopt) << run[0];
    }
    EXPECT_EQ(Fixed({"--render-scale", "0.75"}), 0.75f);
    EXPECT_EQ(Fixed({"--render-scale", "1"}), 1.0f);
    EXPECT_EQ(Fixed({"--render-scale", "0.25"}), 0.25f);
    // The last one given counts.
    EXPECT_EQ(Fixed({"--render-scale", "auto", "--render-scale", "0.6", "--no-pace"}), 0.6f);
}

// The player's setting replaces the game's own choice in play; the command line overrides it
// for one run, and scripted runs keep their pictures the same on every machine.
TEST(RenderScaleOption, ThePlayersSettingFixesThePlayOnly) {
    EXPECT_EQ(Fixed({}, nullptr, 0.6f), 0.6f);
    EXPECT_EQ(Fixed({"--render-scale", "0.8"}, nullptr, 0.6f), 0.8f);
    EXPECT_EQ(Fixed({"--render-scale", "auto"}, nullptr, 0.6f), std::nullopt);
    EXPECT_EQ(Fixed({"--script", "s.txt"}, nullptr, 0.6f), 1.0f);
}

TEST(RenderScaleOption, RefusesWhatIsNoScale) {
    for (const char* bad : {"0", "0.2", "1.5", "-1", "half", "0.5x", "", "nan"}) {
        std::string error;
        EXPECT_EQ(Fixed({"--render-scale", bad}, &error), -1.0f) << bad;
        EXPECT_NE(error.find("--render-scale"), std::string::npos) << bad << ": " << error;
    }
    std::string error;
    EXPECT_EQ(Fixed({"--render-scale"}, &error), -1.0f);
    EXPECT_NE(error.find("needs a value"), std::string::npos) << error;
}

}  // namespace
