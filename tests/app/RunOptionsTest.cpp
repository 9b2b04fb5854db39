#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace {

// The game enters its data folder once the options are read: every file it writes must still
// land where the command line meant, beside the player's shell.
TEST(RunOptions, FilesTheRunWritesAreFoundFromTheFolderItWasStartedIn) {
    std::string here = std::filesystem::current_path().string();
    std::vector<const char*> argv = {"drizzleborne",       "--capture", "10:shots/a.png", "--capture-window",
                                     "20:/tmp/window.png", "--state",   "30:state.json",  "--record",
                                     "input.txt",          "--stats",   "../stats.csv"};
    RunOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
    ASSERT_EQ(options.captures.size(), 1u);
    EXPECT_EQ(options.captures[0].first, 10);
    EXPECT_EQ(options.captures[0].second, here + "/shots/a.png");
    ASSERT_EQ(options.windowCaptures.size(), 1u);
    EXPECT_EQ(options.windowCaptures[0].second, "/tmp/window.png");
    ASSERT_EQ(options.states.size(), 1u);
    EXPECT_EQ(options.states[0].second, here + "/state.json");
    EXPECT_EQ(options.recordPath, here + "/input.txt");
    EXPECT_EQ(options.statsPath, here + "/../stats.csv");
}

TEST(RunOptions, VersionLanguageAndHeadless) {
    std::vector<const char*> argv = {"drizzleborne", "--version", "--language", "ja", "--headless"};
    RunOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
    EXPECT_TRUE(options.version);
    EXPECT_EQ(options.language, "ja");
    EXPECT_TRUE(options.headless);

    RunOptions none;
    std::vector<const char*> plain = {"drizzleborne"};
    ASSERT_TRUE(none.Parse(1, plain.data(), error));
    EXPECT_EQ(none.language, "") << "without it the settings choose";
    EXPECT_FALSE(none.headless) << "SDL's offscreen driver only when asked for";

    for (const char* bad : {"fr", "", "JA"}) {
        std::vector<const char*> wrong = {"drizzleborne", "--language", bad};
        RunOptions refused;
        EXPECT_FALSE(refused.Parse(3, wrong.data(), error)) << bad;
        EXPECT_NE(error.find("--language takes auto, en or ja"), std::string::npos) << error;
    }
}

}  // namespace
