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

constexpr int kAfterLastInput = 120;  // the title is back well within this after the last Enter
constexpr int kTitle = 60;
constexpr int kViewAfterArrival = 200;

// What a playthrough came to: the scenes and areas in their order, the frame of the arrival
// in each area, the light the result counted and the grade it gave.
struct Outcome {
    std::vector<int> scenes;
    std::vector<int> areas;
    std::map<int, int> arrival;
    double light = std::nan("");
    double grade = std::nan("");
};

// From a state log, one line per frame.
Outcome Summarize(const std::vector<std::string>& states) {
    Outcome outcome;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string& state = states[i];
        int scene = static_cast<int>(e2e::JsonNumber(state, "scene"));
        if (outcome.scenes.empty() || outcome.scenes.back() != scene) outcome.scenes.push_back(scene);
        if (scene == 2 && e2e::InEvent(state, "NoneGameEvent")) {
            int area = static_cast<int>(e2e::JsonNumber(state, "area"));
            if (outcome.areas.empty() || outcome.areas.back() != area) {
                outcome.areas.push_back(area);
                outcome.arrival[area] = static_cast<int>(i) + 1;
            }
        }
        if (scene == 3 && e2e::JsonNumber(state, "weatherShown") == 1 && std::isnan(outcome.grade)) {
            outcome.light = e2e::JsonNumber(state, "shownCount");
            outcome.grade = e2e::JsonNumber(state, "grade");
        }
    }
    return outcome;
}

using WinePlaythrough = wine::WineRun;

// The end-to-end suite's recorded playthrough, played by the Windows release under Wine with the
// seed of the Linux runs: the same scenes, areas, light and grade, the same state after every
// frame, and, drawn as far as the look at the second area, the same pictures.
TEST_F(WinePlaythrough, GoesFromTheTitleThroughThreeAreasToTheResultAndBackAsOnLinux) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/playthrough.txt");
    ASSERT_FALSE(script.empty());
    const int end = e2e::LastInputFrame(script) + kAfterLastInput;
    const std::string onLinux = root + "/linux";
    // The Windows run's files have a non-ASCII name too, from the command line on.
    const std::string onWine = root + "/Spiele für Jürgen/Läufe";
    for (const std::string& dir : {onLinux, onWine}) std::filesystem::create_directories(dir);
    e2e::WriteText(onWine + "/in.txt", script);
    const std::vector<std::string> windowsRun = {"--windowed", "--no-pace", "--seed", "5", "--script",
                                                 Windows(onWine + "/in.txt")};

    // The whole playthrough without drawing, on each system.
    std::string linuxLog, log;
    ASSERT_EQ(e2e::RunScript(onLinux, script, {}, end, &linuxLog,
                             {"--headless", "--state-log", onLinux + "/states", "--digest", onLinux + "/digests"}),
              0)
        << linuxLog;
    std::vector<std::string> args = windowsRun;
    args.insert(args.end(), {"--headless", "--frames", std::to_string(end), "--state-log", Windows(onWine + "/states"),
                             "--digest", Windows(onWine + "/digests")});
    ASSERT_EQ(RunGame(args, &log), 0) << log;
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;

    std::vector<std::string> states = wine::ReadWindowsLines(onWine + "/states");
    std::vector<std::string> linuxStates = e2e::ReadLines(onLinux + "/states");
    ASSERT_EQ(states.size(), static_cast<std::size_t>(end));
    Outcome wineRun = Summarize(states);
    Outcome linuxRun = Summarize(linuxStates);
    EXPECT_EQ(wineRun.scenes, (std::vector<int>{1, 2, 3, 1})) << "title, play, result, title";
    EXPECT_EQ(wineRun.areas, (std::vector<int>{0, 1, 2}));
    EXPECT_GE(wineRun.light, 10) << "at least ten sun materials on the way";
    EXPECT_GE(wineRun.grade, 1);
    EXPECT_LE(wineRun.grade, 4);
    EXPECT_EQ(wineRun.scenes, linuxRun.scenes);
    EXPECT_EQ(wineRun.areas, linuxRun.areas);
    EXPECT_EQ(wineRun.arrival, linuxRun.arrival);
    EXPECT_EQ(wineRun.light, linuxRun.light) << "the light counted on the result";
    EXPECT_EQ(wineRun.grade, linuxRun.grade);

    // The exact state after every frame's update, as its digest, is the same on both systems.
    std::vector<std::string> digests = wine::ReadWindowsLines(onWine + "/digests");
    ASSERT_EQ(digests.size(), static_cast<std::size_t>(end));
    ASSERT_EQ(e2e::ReadLines(onLinux + "/digests"), digests);

    // Drawn, by both systems at once, as far as the look at the second area: the title and a
    // view of each area from behind the boy.
    ASSERT_TRUE(linuxRun.arrival.count(1));
    std::vector<int> pictures = {kTitle, linuxRun.arrival[0] + kViewAfterArrival, linuxRun.arrival[1] + kViewAfterArrival};
    const int drawnEnd = pictures.back();
    std::vector<std::string> linuxCaptures = {"--frames", std::to_string(drawnEnd)};
    args = windowsRun;
    args.insert(args.end(), {"--frames", std::to_string(drawnEnd), "--digest", Windows(onWine + "/drawn-digests")});
    for (int frame : pictures) {
        std::string name = "/f" + std::to_string(frame) + ".png";
        linuxCaptures.insert(linuxCaptures.end(), {"--capture", std::to_string(frame) + ":" + onLinux + name});
        args.insert(args.end(), {"--capture", std::to_string(frame) + ":" + Windows(onWine + name)});
    }
    int linuxStatus = -1;
    std::thread drawnOnLinux([&] { linuxStatus = e2e::RunScript(onLinux, script, {}, drawnEnd, &linuxLog, linuxCaptures); });
    int status = RunGame(args, &log);
    drawnOnLinux.join();
    ASSERT_EQ(status, 0) << log;
    ASSERT_EQ(linuxStatus, 0) << linuxLog;
    digests.resize(drawnEnd);
    EXPECT_EQ(wine::ReadWindowsLines(onWine + "/drawn-digests"), digests) << "drawing under Wine changed the game";
    for (int frame : pictures) {
        std::string picture = onWine + "/f" + std::to_string(frame) + ".png";
        double brightness = e2e::MeanBrightness(picture, 0, 0, 1280, 720);
        EXPECT_GT(brightness, 30) << "not a dark screen: " << picture;
        EXPECT_LT(brightness, 225) << "not a fade: " << picture;
        double difference = wine::MeanDifference(picture, onLinux + "/f" + std::to_string(frame) + ".png");
        EXPECT_LT(difference, 1.0) << "Wine draws what Linux draws: " << picture;
        std::printf("frame %d: Wine's picture differs from Linux's by %.3f of 255 on the mean\n", frame, difference);
    }
}

}  // namespace
