#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "RunFixture.h"

namespace {

using WindowRun = e2e::RunFixture;

bool Black(const std::vector<int>& c) {
    return c[0] < 8 && c[1] < 8 && c[2] < 8;
}

// Where the non-black picture lies in a capture of the window: its columns and rows.
void PictureBox(const e2e::Picture& window, int& left, int& top, int& right, int& bottom) {
    left = window.width;
    top = window.height;
    right = -1;
    bottom = -1;
    for (int y = 0; y < window.height; y += 2) {
        for (int x = 0; x < window.width; x += 2) {
            if (Black(window.At(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
}

// The player sizes the window as he likes: the picture keeps its shape inside it, as large as
// fits, with black bars where the window is of another shape.
TEST_F(WindowRun, AResizedWindowKeepsThePicturesShape) {
    const std::string script = "10 press Return\n230 resize 960 720\n290 resize 1200 400\n";
    ASSERT_EQ(e2e::RunScript(dir, script, {}, 320, nullptr,
                             {"--data", e2e::QuietStageData(dir), "--capture-window", "260:" + Capture(260),
                              "--capture-window", "320:" + Capture(320)}),
              0);
    const struct {
        int frame, width, height, boxLeft, boxTop, boxWidth, boxHeight;
    } sizes[] = {
        {260, 960, 720, 0, 90, 960, 540},    // taller: bars above and below
        {320, 1200, 400, 244, 0, 711, 400},  // wider: bars left and right
    };
    for (const auto& s : sizes) {
        e2e::Picture window = Captured(s.frame);
        ASSERT_EQ(window.width, s.width) << s.frame;
        ASSERT_EQ(window.height, s.height) << s.frame;
        int left = 0, top = 0, right = 0, bottom = 0;
        PictureBox(window, left, top, right, bottom);
        EXPECT_NEAR(left, s.boxLeft, 3) << s.frame;
        EXPECT_NEAR(top, s.boxTop, 3) << s.frame;
        EXPECT_NEAR(right + 1 - left, s.boxWidth, 4) << s.frame;
        EXPECT_NEAR(bottom + 1 - top, s.boxHeight, 4) << s.frame;
    }
}

// The window opens at 1280 x 720 where that fits, and at the largest size of that shape that
// fits a smaller screen, with its frame.
TEST_F(WindowRun, TheFirstWindowFitsTheScreen) {
    const struct {
        const char* screen;
        int widest;
        int tallest;
    } screens[] = {{"1920x1080", 1280, 720}, {"1024x768", 1024, 740}};
    for (const auto& s : screens) {
        e2e::ResetConfig();
        std::string capture = dir + "/window-" + s.screen + ".png";
        std::string log;
        ASSERT_EQ(e2e::RunGame({"--windowed", "--no-pace", "--frames", "40", "--capture-window", "40:" + capture}, &log,
                               std::string(DRIZZLE_SOURCE_DIR) + "/tests/on-screen " + s.screen),
                  0)
            << log;
        e2e::Picture window;
        ASSERT_TRUE(e2e::LoadPicture(capture, window)) << s.screen;
        EXPECT_LE(window.width, s.widest) << s.screen;
        EXPECT_LE(window.height, s.tallest) << s.screen;
        EXPECT_GE(window.width, s.widest - 40) << s.screen << ": as large as fits";
        EXPECT_NEAR(window.width * 9.0 / 16.0, window.height, 1.5) << s.screen << ": the picture's shape";
    }
}

// Without a display the game says so in one line and ends with an error at once; it never runs
// unseen on SDL's offscreen driver. Only --headless, for tests, runs without a window.
TEST(NoDisplay, OneLineAndAnErrorStatusWithinTwoSeconds) {
    const struct {
        const char* name;
        const char* environment;
        const char* said;
    } cases[] = {
        {"no DISPLAY", "env -u DISPLAY -u WAYLAND_DISPLAY", "Cannot show the game: there is no display."},
        {"a DISPLAY with no server", "env -u WAYLAND_DISPLAY DISPLAY=:4711",
         "Cannot show the game: there is no display."},
        {"a video driver that fails", "env SDL_VIDEODRIVER=nosuchdriver",
         "Cannot show the game: the video driver \"nosuchdriver\" failed"},
    };
    for (const auto& c : cases) {
        std::string log;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(e2e::RunGame({"--windowed", "--frames", "100"}, &log, c.environment), 1) << c.name << ": " << log;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << c.name;
        EXPECT_EQ(log.find(c.said), 0u) << c.name << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": one line, " << log;
    }
    std::string dir = e2e::ScratchDir("headless");
    std::string log;
    EXPECT_EQ(
        e2e::RunGame({"--headless", "--windowed", "--no-pace", "--frames", "30", "--state", "30:" + dir + "/s.json"},
                     &log, "env -u DISPLAY -u WAYLAND_DISPLAY"),
        0)
        << log;
    EXPECT_EQ(e2e::JsonNumber(e2e::ReadText(dir + "/s.json"), "frame"), 30) << "asked for, it runs without a window";
}

// One version everywhere, from the build; and the terminal stays free of the driver's chatter
// about the setting the game chose for it.
TEST(SmallThings, VersionAndAQuietTerminal) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string dir = e2e::ScratchDir("version");
    std::string out = dir + "/out.txt";
    ASSERT_EQ(std::system((std::string(DRIZZLE_BINARY) + " --version >" + out).c_str()), 0);
    EXPECT_EQ(e2e::ReadText(out), std::string("drizzleborne ") + DRIZZLE_VERSION + "\n");
    std::string log;
    ASSERT_EQ(e2e::RunGame({"--windowed", "--no-pace", "--frames", "20"}, &log, "env -u mesa_glthread -u MESA_DEBUG"),
              0);
    EXPECT_EQ(log.find("ATTENTION"), std::string::npos) << log;
    EXPECT_EQ(log.find("mesa_glthread"), std::string::npos) << log;
}

}  // namespace
