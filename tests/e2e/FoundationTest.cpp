#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "GameRun.h"

namespace {

class Foundation : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string dir;
};

TEST_F(Foundation, WindowShowsOpaqueBlueFrames) {
    std::string log;
    // A data folder with nothing in its folders: nothing is drawn over the cleared back buffer.
    for (const char* folder : {"/FxFiles", "/Resources", "/Stage"}) std::filesystem::create_directories(dir + folder);
    ASSERT_EQ(e2e::RunGame({"--windowed", "--data", dir, "--frames", "20", "--capture", "10:" + dir + "/f.png"}, &log),
              0)
        << log;
    e2e::Picture picture;
    ASSERT_TRUE(e2e::LoadPicture(dir + "/f.png", picture));
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    for (auto [x, y] : {std::pair{0, 0}, {1279, 719}, {640, 360}, {17, 700}}) {
        EXPECT_EQ(picture.At(x, y), (std::vector<int>{0, 0, 255, 255})) << x << "," << y;
    }
}

TEST_F(Foundation, ScriptedCloseEndsWithStatusZero) {
    e2e::WriteText(dir + "/close.txt", "5 close\n");
    EXPECT_EQ(e2e::RunGame({"--windowed", "--script", dir + "/close.txt", "--frames", "1000",
                            "--state", "4:" + dir + "/s4.json", "--state", "5:" + dir + "/s5.json"}),
              0);
    EXPECT_EQ(e2e::JsonNumber(e2e::ReadText(dir + "/s4.json"), "frame"), 4);
    EXPECT_TRUE(e2e::ReadText(dir + "/s5.json").empty()) << "frame 5 must not run";
}

TEST_F(Foundation, BadOptionsAndScriptsExitWithTwo) {
    e2e::WriteText(dir + "/bad.txt", "10 press Return\n11 hold Nothing\n");
    std::string log;
    EXPECT_EQ(e2e::RunGame({"--windowed", "--script", dir + "/bad.txt"}, &log), 2);
    EXPECT_NE(log.find("script line 2"), std::string::npos) << log;
    EXPECT_EQ(e2e::RunGame({"--frames", "zero"}, &log), 2);
    EXPECT_NE(log.find("--frames"), std::string::npos) << log;
    EXPECT_EQ(e2e::RunGame({"--bogus"}, &log), 2);
}

TEST_F(Foundation, RecordedSessionReplaysToTheSameState) {
    e2e::WriteText(dir + "/in.txt", "5-30 hold Right\n12 press Space\n20-25 mouse 300 200\n33 wheel 120\n");
    ASSERT_EQ(e2e::RunGame({"--windowed", "--no-pace", "--seed", "77", "--script", dir + "/in.txt", "--frames", "40",
                            "--record", dir + "/rec.txt", "--state", "40:" + dir + "/a.json"}),
              0);
    std::string recording = e2e::ReadText(dir + "/rec.txt");
    EXPECT_NE(recording.find("# seed 77"), std::string::npos) << recording;
    ASSERT_EQ(e2e::RunGame({"--windowed", "--no-pace", "--seed", "77", "--script", dir + "/rec.txt", "--frames", "40",
                            "--state", "40:" + dir + "/b.json"}),
              0);
    std::string a = e2e::ReadText(dir + "/a.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, e2e::ReadText(dir + "/b.json"));
}

TEST_F(Foundation, StatsFileHasOneLinePerFrameWithSceneAreaAndTimes) {
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {}, 200, nullptr, {"--stats", dir + "/stats.csv"}), 0);
    std::istringstream lines(e2e::ReadText(dir + "/stats.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "frame,scene,area,update_ms,draw_ms,present_ms,frame_ms,scale,cpu_ms,draws,scale_note");
    int frames = 0, lastScene = 1;
    while (std::getline(lines, line)) {
        ++frames;
        int frame = 0, scene = 0, area = -1, draws = -1;
        double update = -1, draw = -1, present = -1, whole = -1, scale = -1, cpu = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%lf,%lf,%lf,%lf,%lf,%lf,%d", &frame, &scene, &area, &update, &draw,
                              &present, &whole, &scale, &cpu, &draws),
                  10)
            << line;
        EXPECT_EQ(frame, frames);
        // The title, then the play once the title has faded out.
        EXPECT_EQ(scene, frame == 1 ? 1 : frame == 200 ? 2 : scene) << line;
        EXPECT_GE(scene, lastScene) << line;
        lastScene = scene;
        EXPECT_EQ(area, 0);
        EXPECT_GE(update, 0);
        EXPECT_GE(draw, 0);
        EXPECT_GE(present, 0);
        EXPECT_GE(whole + 0.01, update + draw + present) << line;
        // One thread's processor time cannot outrun the clock over the same stretch, but the two
        // clocks are kept apart by the kernel and drift by some microseconds under load.
        EXPECT_GE(cpu, 0) << line;
        EXPECT_LE(cpu, (update + draw) * 1.05 + 0.05) << line;
        // A scripted run keeps its scene at full size, and has no choice of scale to explain.
        EXPECT_EQ(scale, 1.0) << line;
        // Every frame draws its screen, the title's and the play's alike.
        EXPECT_GT(draws, 0) << line;
        EXPECT_EQ(line.back(), ',') << line;
    }
    EXPECT_EQ(frames, 200);
}

// Where the game chooses the scene's scale, every frame that ends a window of frames says why
// the frames after it take the scale they do; the others say nothing.
TEST_F(Foundation, StatsSayWhyTheSceneHasTheScaleItHas) {
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {}, 130, nullptr,
                             {"--stats", dir + "/stats.csv", "--render-scale", "auto"}),
              0);
    std::istringstream lines(e2e::ReadText(dir + "/stats.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    int frame = 0;
    while (std::getline(lines, line)) {
        ++frame;
        std::string note = line.substr(line.rfind(',') + 1);
        if (frame % 60 == 0) {
            EXPECT_EQ(note.rfind("median ", 0), 0u) << line;
            EXPECT_NE(note.find(" ms at "), std::string::npos) << line;
        } else {
            EXPECT_EQ(note, "") << line;
        }
    }
    EXPECT_EQ(frame, 130);
}

TEST_F(Foundation, RunsCleanUnderValgrind) {
    if (std::system("command -v valgrind >/dev/null") != 0) GTEST_SKIP() << "no valgrind";
    std::string log;
    int status = e2e::RunGame({"--windowed", "--no-pace", "--frames", "20"}, &log,
                              "valgrind -q --error-exitcode=9 --leak-check=full --errors-for-leak-kinds=definite "
                              // Names of libraries unloaded at exit stay known, so the suppressions match.
                              "--keep-debuginfo=yes "
                              "--show-leak-kinds=definite --suppressions=" DRIZZLE_SOURCE_DIR "/tests/e2e/system.supp");
    EXPECT_EQ(status, 0) << log;
}

}  // namespace
