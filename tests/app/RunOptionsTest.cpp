/*
 * Checks what RunOptions::Parse makes of a command line: the paths of written files, what a
 * headless run needs, and choices that may override the settings. Each case parses an argv, with
 * the program name first, into a fresh RunOptions, then looks at the result, the fields and the
 * error text. Steering and hints stay unset when not given, so that a caller can tell that from a
 * choice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace {

// The game enters its data folder once the options are read: every file it writes must still
// land where the command line meant, beside the player's shell.
TEST(RunOptions, FilesTheRunWritesAreFoundFromTheFolderItWasStartedIn) {
    // Taken before Parse, as the relative paths below are expected to start with this folder.
    std::string here = std::filesystem::current_path().string();
    std::vector<const char*> argv = {"drizzleborne",       "--capture", "10:shots/a.png", "--capture-window",
                                     "20:/tmp/window.png", "--state",   "30:state.json",  "--record",
                                     "input.txt",          "--stats",   "../stats.csv",   "--digest",
                                     "run.digest",         "--state-log", "states.txt"};
    RunOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
    ASSERT_EQ(options.captures.size(), 1u);
    // 10:shots/a.png splits at the colon into the number 10 and the path, and only the path gets
    // the folder in front.
    EXPECT_EQ(options.captures[0].first, 10);
    EXPECT_EQ(options.captures[0].second, here + "/shots/a.png");
    ASSERT_EQ(options.windowCaptures.size(), 1u);
    // An absolute path is kept as given.
    EXPECT_EQ(options.windowCaptures[0].second, "/tmp/window.png");
    ASSERT_EQ(options.states.size(), 1u);
    EXPECT_EQ(options.states[0].second, here + "/state.json");
    EXPECT_EQ(options.recordPath, here + "/input.txt");
    // The folder is put in front as text: the .. stays in the path and is not resolved, so the
    // expected string keeps it too.
    EXPECT_EQ(options.statsPath, here + "/../stats.csv");
    EXPECT_EQ(options.digestPath, here + "/run.digest");
    EXPECT_EQ(options.stateLogPath, here + "/states.txt");
}

// Headless, nobody could play or close the game: it must know when to stop.
TEST(RunOptions, HeadlessNeedsFramesOrAScript) {
    struct Case {
        std::vector<const char*> argv;
        bool accepted;
    };
    const Case cases[] = {
        {{"drizzleborne", "--headless"}, false},
        {{"drizzleborne", "--headless", "--frames", "10"}, true},
        {{"drizzleborne", "--headless", "--script", "in.txt"}, true},
    };
    for (const Case& c : cases) {
        RunOptions options;
        std::string error;
        EXPECT_EQ(options.Parse(static_cast<int>(c.argv.size()), c.argv.data(), error), c.accepted) << c.argv.size();
        // The error text is filled exactly when the options are refused.
        EXPECT_EQ(error.empty(), c.accepted) << error;
        // Set even when Parse refuses the line, as in the first case.
        EXPECT_TRUE(options.headless);
    }
}

// Without them the settings choose; with them they hold for this run.
TEST(RunOptions, SteeringAndHintsAreChosenOnTheCommandLine) {
    const struct {
        std::vector<const char*> argv;
        bool ok;
        // Three states: unset when the option is absent, true for camera-relative, false for
        // classic. Given twice, the last one counts, so camera-relative then classic ends as
        // false.
        std::optional<bool> cameraRelative;
        std::optional<bool> hints;
    } cases[] = {
        {{"drizzleborne"}, true, std::nullopt, std::nullopt},
        {{"drizzleborne", "--steering", "camera-relative"}, true, true, std::nullopt},
        {{"drizzleborne", "--steering", "camera-relative", "--steering", "classic"}, true, false,
         std::nullopt},
        {{"drizzleborne", "--no-hints"}, true, std::nullopt, false},
        {{"drizzleborne", "--steering", "sideways"}, false, std::nullopt, std::nullopt},
        {{"drizzleborne", "--steering"}, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        RunOptions options;
        std::string error;
        EXPECT_EQ(options.Parse(static_cast<int>(c.argv.size()), c.argv.data(), error), c.ok) << c.argv.back();
        if (!c.ok) {
            // Both refusals, an unknown value and a missing one, must name the option; the fields
            // are not checked after a refusal.
            EXPECT_NE(error.find("--steering"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(options.cameraRelativeSteering, c.cameraRelative) << c.argv.back();
        EXPECT_EQ(options.hints, c.hints) << c.argv.back();
    }
}

TEST(RunOptions, VersionAndLanguage) {
    std::vector<const char*> argv = {"drizzleborne", "--version", "--language", "ja"};
    RunOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
    EXPECT_TRUE(options.version);
    EXPECT_EQ(options.language, "ja");

    RunOptions none;
    std::vector<const char*> plain = {"drizzleborne"};
    ASSERT_TRUE(none.Parse(1, plain.data(), error));
    EXPECT_EQ(none.language, "") << "without it the settings choose";

    // The match is exact, capitals included: ja is accepted above, JA is not.
    for (const char* bad : {"fr", "", "JA"}) {
        std::vector<const char*> wrong = {"drizzleborne", "--language", bad};
        RunOptions refused;
        EXPECT_FALSE(refused.Parse(3, wrong.data(), error)) << bad;
        EXPECT_NE(error.find("--language takes auto, en or ja"), std::string::npos) << error;
    }
}

}  // namespace
