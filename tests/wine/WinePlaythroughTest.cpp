#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "WineRun.h"

namespace {

constexpr int kStep = 10;
constexpr int kEnd = 5850;
constexpr int kTitle = 60;
// The title, and a look at each area from behind the boy, on the way.
const std::map<int, int> kPictures = {{-1, kTitle}, {0, 700}, {1, 2500}, {2, 4400}};

// What a playthrough came to: the scenes and areas in their order, the light gathered and the
// grade the result gave it.
struct Outcome {
    std::vector<int> scenes;
    std::vector<int> areas;
    double light = std::nan("");
    double grade = std::nan("");
};

std::string StateAt(const std::string& dir, int frame) {
    return e2e::ReadText(e2e::StatePath(dir, frame));
}

Outcome Summarize(const std::string& dir) {
    Outcome outcome;
    for (int f = kStep; f <= kEnd; f += kStep) {
        std::string state = StateAt(dir, f);
        int scene = static_cast<int>(e2e::JsonNumber(state, "scene"));
        if (outcome.scenes.empty() || outcome.scenes.back() != scene) outcome.scenes.push_back(scene);
        if (scene == 2 && e2e::InEvent(state, "NoneGameEvent")) {
            int area = static_cast<int>(e2e::JsonNumber(state, "area"));
            if (outcome.areas.empty() || outcome.areas.back() != area) outcome.areas.push_back(area);
        }
        if (scene == 3 && e2e::JsonNumber(state, "weatherShown") == 1 && std::isnan(outcome.grade)) {
            outcome.light = e2e::JsonNumber(state, "shownCount");
            outcome.grade = e2e::JsonNumber(state, "grade");
        }
    }
    return outcome;
}

// The "digest" string of a state file; empty when the game writes none.
std::string Digest(const std::string& state) {
    const std::string key = "\"digest\":\"";
    auto at = state.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return state.substr(at, state.find('"', at) - at);
}

std::string CapturePath(const std::string& dir, int frame) {
    return dir + "/f" + std::to_string(frame) + ".png";
}

// The mean difference of two pictures of one size, over red, green and blue (0 to 255).
double MeanDifference(const std::string& a, const std::string& b) {
    e2e::Picture first, second;
    if (!e2e::LoadPicture(a, first) || !e2e::LoadPicture(b, second) || first.width != second.width ||
        first.height != second.height || first.width == 0) {
        return 255;
    }
    double sum = 0;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) sum += std::abs(first.rgba[i + c] - second.rgba[i + c]);
    }
    return sum / (3.0 * first.width * first.height);
}

using WinePlaythrough = wine::WineRun;

// The recorded playthrough of the end-to-end suite, played by the Windows release under Wine and
// by this build's Linux game at once, with the same seed.
TEST_F(WinePlaythrough, GoesFromTheTitleThroughThreeAreasToTheResultAndBackAsOnLinux) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/playthrough.txt");
    ASSERT_FALSE(script.empty());
    std::string onLinuxDir = root + "/linux";
    std::string onWineDir = root + "/wine";
    std::filesystem::create_directories(onLinuxDir);
    std::filesystem::create_directories(onWineDir);
    e2e::WriteText(root + "/in.txt", script);

    std::vector<std::string> linuxArgs, windowsArgs;
    for (int f = kStep; f <= kEnd; f += kStep) {
        linuxArgs.insert(linuxArgs.end(), {"--state", std::to_string(f) + ":" + e2e::StatePath(onLinuxDir, f)});
        windowsArgs.insert(windowsArgs.end(), {"--state", std::to_string(f) + ":" + Windows(e2e::StatePath(onWineDir, f))});
    }
    for (auto [area, frame] : kPictures) {
        linuxArgs.insert(linuxArgs.end(), {"--capture", std::to_string(frame) + ":" + CapturePath(onLinuxDir, frame)});
        windowsArgs.insert(windowsArgs.end(),
                           {"--capture", std::to_string(frame) + ":" + Windows(CapturePath(onWineDir, frame))});
    }
    std::string linuxLog;
    int linuxStatus = -1;
    std::thread linuxRun([&] { linuxStatus = e2e::RunScript(onLinuxDir, script, {}, kEnd, &linuxLog, linuxArgs); });
    std::vector<std::string> args = {"--windowed", "--no-pace", "--seed", "5", "--script", Windows(root + "/in.txt"),
                                     "--frames", std::to_string(kEnd)};
    args.insert(args.end(), windowsArgs.begin(), windowsArgs.end());
    std::string log;
    int status = RunGame(args, &log);
    linuxRun.join();
    ASSERT_EQ(status, 0) << log;
    ASSERT_EQ(linuxStatus, 0) << linuxLog;
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;

    Outcome onWindows = Summarize(onWineDir);
    Outcome onLinux = Summarize(onLinuxDir);
    EXPECT_EQ(onWindows.scenes, (std::vector<int>{1, 2, 3, 1})) << "title, play, result, title";
    EXPECT_EQ(onWindows.areas, (std::vector<int>{0, 1, 2}));
    EXPECT_GE(onWindows.light, 10) << "at least ten sun materials on the way";
    EXPECT_GE(onWindows.grade, 1);
    EXPECT_LE(onWindows.grade, 4);
    EXPECT_EQ(onWindows.scenes, onLinux.scenes);
    EXPECT_EQ(onWindows.areas, onLinux.areas);
    EXPECT_EQ(onWindows.light, onLinux.light) << "the light counted on the result";
    EXPECT_EQ(onWindows.grade, onLinux.grade);

    // Where the game writes a digest of its state, the two systems agree on every one.
    int compared = 0;
    for (int f = kStep; f <= kEnd; f += kStep) {
        std::string windowsDigest = Digest(StateAt(onWineDir, f));
        std::string linuxDigest = Digest(StateAt(onLinuxDir, f));
        if (windowsDigest.empty() || linuxDigest.empty()) continue;
        ASSERT_EQ(windowsDigest, linuxDigest) << "the runs part at frame " << f << ":\nWine:  " << StateAt(onWineDir, f)
                                              << "\nLinux: " << StateAt(onLinuxDir, f);
        ++compared;
    }
    std::printf("state digests compared at %d frames\n", compared);

    // The pictures are the game's, not a black or a faded screen, and where the two runs stand
    // in the same state Wine draws what Linux draws.
    for (auto [area, frame] : kPictures) {
        std::string picture = CapturePath(onWineDir, frame);
        double brightness = e2e::MeanBrightness(picture, 0, 0, 1280, 720);
        EXPECT_GT(brightness, 30) << picture;
        EXPECT_LT(brightness, 225) << picture;
        if (area >= 0) {
            EXPECT_EQ(e2e::JsonNumber(StateAt(onWineDir, frame), "area"), area) << frame;
        }
        double difference = MeanDifference(picture, CapturePath(onLinuxDir, frame));
        std::printf("frame %d: Wine's picture differs from Linux's by %.2f of 255 on the mean\n", frame, difference);
        int before = frame / kStep * kStep;
        if (StateAt(onWineDir, before) == StateAt(onLinuxDir, before)) {
            EXPECT_LT(difference, 2.0) << picture;
        }
    }
}

}  // namespace
