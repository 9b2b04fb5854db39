#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

struct Screen {
    int width;
    int height;
    // Where the 1280 x 720 picture should land.
    int left;
    int top;
    int boxWidth;
    int boxHeight;
};

bool Black(const std::vector<int>& c) { return c[0] < 8 && c[1] < 8 && c[2] < 8; }

// Full screen on a desktop of each shape: the game's own picture scaled into the largest
// box of its shape, centred, black around it; the display mode is never changed.
TEST(FullScreen, FitsThePictureIntoTheDesktopWithBlackBars) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    const Screen screens[] = {
        {1920, 1080, 0, 0, 1920, 1080},    // the same shape: no bars at all
        {2560, 1080, 320, 0, 1920, 1080},  // wider: fills the height, bars left and right
        {1920, 1200, 0, 60, 1920, 1080},   // taller: fills the width, bars above and below
    };
    for (const Screen& s : screens) {
        std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        std::string dir = e2e::ScratchDir("fullscreen-" + size);
        // The play once its opening fade is done.
        e2e::WriteText(dir + "/in.txt", "10 press Return\n");
        std::string log;
        ASSERT_EQ(e2e::RunGame({"--fullscreen", "--no-pace", "--seed", "5", "--script", dir + "/in.txt",
                                "--data", e2e::QuietStageData(dir), "--frames", "260", "--capture",
                                "260:" + dir + "/picture.png",
                                "--capture-window", "260:" + dir + "/window.png"},
                               &log, std::string(DRIZZLE_SOURCE_DIR) + "/tests/on-screen " + size),
                  0)
            << log;
        e2e::Picture picture, window;
        ASSERT_TRUE(e2e::LoadPicture(dir + "/picture.png", picture)) << size;
        ASSERT_TRUE(e2e::LoadPicture(dir + "/window.png", window)) << size;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(window.width, s.width) << "the window covers the desktop";
        ASSERT_EQ(window.height, s.height);

        int bars = 0, barPixels = 0;
        for (int y = 0; y < s.height; y += 7) {
            for (int x = 0; x < s.width; x += 7) {
                bool inBox = x >= s.left && x < s.left + s.boxWidth && y >= s.top && y < s.top + s.boxHeight;
                if (!inBox) {
                    ++barPixels;
                    bars += Black(window.At(x, y)) ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(bars, barPixels) << size << ": the bars are black";
        // Inside the box, each window pixel shows the picture pixel it maps back to.
        int compared = 0, matching = 0;
        for (int y = 4; y < 716; y += 23) {
            for (int x = 4; x < 1276; x += 23) {
                std::vector<int> p = picture.At(x, y);
                std::vector<int> w = window.At(s.left + (2 * x + 1) * s.boxWidth / 2560,
                                               s.top + (2 * y + 1) * s.boxHeight / 1440);
                ++compared;
                matching += std::abs(p[0] - w[0]) + std::abs(p[1] - w[1]) + std::abs(p[2] - w[2]) < 60 ? 1 : 0;
            }
        }
        EXPECT_GT(matching, compared * 9 / 10) << size << ": the picture fills its box, scaled";
        EXPECT_FALSE(Black(window.At(s.left + s.boxWidth / 2, s.top + s.boxHeight / 2))) << size;
    }
}

// In a window of the picture's own size the window shows the picture exactly.
TEST(FullScreen, AWindowShowsThePicturePixelForPixel) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string dir = e2e::ScratchDir("windowed-picture");
    e2e::WriteText(dir + "/in.txt", "10 press Return\n");
    std::string log;
    ASSERT_EQ(e2e::RunGame({"--windowed", "--no-pace", "--seed", "5", "--script", dir + "/in.txt", "--frames", "60",
                            "--capture", "60:" + dir + "/picture.png", "--capture-window", "60:" + dir + "/window.png"},
                           &log),
              0)
        << log;
    e2e::Picture picture, window;
    ASSERT_TRUE(e2e::LoadPicture(dir + "/picture.png", picture));
    ASSERT_TRUE(e2e::LoadPicture(dir + "/window.png", window));
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    EXPECT_TRUE(window.rgba == picture.rgba) << "no scaling, no bars";
}

}  // namespace
