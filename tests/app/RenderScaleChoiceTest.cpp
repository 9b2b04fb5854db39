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
