#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "platform/ImageFile.h"

namespace fs = std::filesystem;

namespace {

// The game's own data with the screen pictures replaced by plain ones whose pixels the test can
// predict: the real files stay as they are, everything else is linked in.
class ScenesPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        data = e2e::LinkedData(dir);
        Plain("Texture/gameStart.png", 200, 50, 255, 255, 255);
        Plain("Texture/fadeImage.png", 1280, 720, 255, 255, 255);
        // An even, middling title sky, so the white prompt stands out wherever it is.
        Plain("Mesh/Sky/sky0.png", 64, 64, 150, 160, 180);
    }
    void Plain(const std::string& name, int width, int height, int r, int g, int b) {
        fs::path path = fs::path(data) / "Resources" / name;
        fs::create_directories(path.parent_path());
        fs::remove(path);
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                     static_cast<std::uint8_t>(b), 255});
        }
        ASSERT_TRUE(WritePng(path.string(), width, height, rgba));
    }
    // Runs the script and captures the given frames.
    void Run(const std::string& script, const std::vector<int>& frames) {
        e2e::WriteText(dir + "/in.txt", script);
        std::vector<std::string> args = {"--windowed", "--no-pace", "--seed", "3", "--data", data, "--script",
                                         dir + "/in.txt", "--frames", std::to_string(frames.back())};
        for (int f : frames) {
            args.push_back("--capture");
            args.push_back(std::to_string(f) + ":" + Capture(f));
        }
        std::string log;
        ASSERT_EQ(e2e::RunGame(args, &log), 0) << log;
    }
    std::string Capture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }
    // The mean of red, green and blue over a rectangle of a capture.
    double Brightness(int frame, int left, int top, int right, int bottom) const {
        double mean = e2e::MeanBrightness(Capture(frame), left, top, right, bottom);
        EXPECT_GE(mean, 0) << frame;
        return mean;
    }

    std::string dir;
    std::string data;
};

TEST_F(ScenesPictures, TitlePromptPulsesUntilEnterThenTheScreenFadesToBlack) {
    Run("150 press Return\n", {1, 26, 51, 77, 102, 212, 213, 250, 275, 300, 325, 337});
    // The prompt is 200 x 50 below the centre: (540, 535) to (740, 585); its alpha after n frames
    // goes 255 - 5n down to 0 at frame 51 and back to 255 at frame 102.
    auto prompt = [&](int frame) { return Brightness(frame, 560, 545, 720, 575); };
    double bright = prompt(1);
    double faint = prompt(51);
    EXPECT_GT(bright, faint + 100) << "white prompt against the background";
    EXPECT_NEAR(prompt(102), bright, 6);
    for (int frame : {26, 77}) {
        EXPECT_GT(prompt(frame), faint + 40) << frame;
        EXPECT_LT(prompt(frame), bright - 40) << frame;
    }
    // Enter in frame 150: the logo is gone in frame 213, where the fade to black begins, 2.04 a
    // frame: it is black in frame 337 and the play starts from black in frame 338.
    double clear = Brightness(212, 0, 0, 1280, 720);
    EXPECT_GT(clear, 100);
    for (int frame : {213, 250, 275, 300, 325, 337}) {
        double cover = static_cast<int>(2.04 * (frame - 212)) / 255.0;
        EXPECT_NEAR(Brightness(frame, 0, 0, 1280, 720), clear * (1 - cover), 3) << "frame " << frame;
    }
    EXPECT_LT(Brightness(337, 0, 0, 1280, 720), 1.5) << "black before the play begins";
}

}  // namespace
