#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// The boy in area 0: he walks to the Skylid lying ahead, jumps, opens it and glides, then swings it.
const char* const kScript =
    "10 press Return\n"
    "220-260 hold Up\n"
    "280-300 hold Space\n"
    "320 press X\n"
    "340-400 hold Space\n"
    "420 press X\n"
    "440 press Z\n";

class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string State(int frame) const { return e2e::ReadText(dir + "/s" + std::to_string(frame) + ".json"); }
    std::string Picture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(State(frame), key); }
    unsigned PlayerState(int frame) const { return static_cast<unsigned>(Field(frame, "state")); }
    std::vector<double> Position(int frame) const { return e2e::JsonVector3(State(frame), "position"); }
    // Pixels of the picture inside the box that the test counts.
    int Count(const e2e::Picture& picture, int left, int top, int right, int bottom,
              const std::function<bool(const std::vector<int>&)>& wanted) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) n += wanted(picture.At(x, y)) ? 1 : 0;
        }
        return n;
    }

    std::string dir;
};

bool Raincoat(const std::vector<int>& c) { return c[0] > 150 && c[1] > 110 && c[2] < 90; }
bool Canopy(const std::vector<int>& c) { return c[2] > 150 && c[0] < 130 && c[2] > c[1] + 20; }

TEST_F(PlayerRun, WalksPicksUpTheSkylidGlidesAndSwings) {
    e2e::WriteText(dir + "/in.txt", kScript);
    const std::vector<int> states = {215, 262, 290, 360, 380, 445};
    const std::vector<int> captures = {250, 290, 330, 360, 445};
    std::vector<std::string> args = {"--windowed", "--no-pace", "--seed", "3", "--script", dir + "/in.txt",
                                     "--frames", "460", "--data", e2e::QuietStageData(dir)};
    for (int f : states) {
        args.push_back("--state");
        args.push_back(std::to_string(f) + ":" + dir + "/s" + std::to_string(f) + ".json");
    }
    for (int f : captures) {
        args.push_back("--capture");
        args.push_back(std::to_string(f) + ":" + Picture(f));
    }
    std::string log;
    ASSERT_EQ(e2e::RunGame(args, &log), 0) << log;

    // At the entrance, empty-handed, with the Skylid lying ahead.
    ASSERT_EQ(Position(215).size(), 3u) << State(215);
    EXPECT_NEAR(Position(215)[2], -260.0, 1e-3) << "at entrance 0";

    EXPECT_EQ(PlayerState(215), 0u);
    EXPECT_EQ(Field(215, "items"), 1);
    // Walked over it: he holds it closed and it is gone from the area.
    EXPECT_GT(Position(262)[2], Position(215)[2] + 25.0);
    EXPECT_EQ(PlayerState(262) & 0xF000, 0x1000u);
    EXPECT_EQ(Field(262, "items"), 0);
    EXPECT_TRUE(PlayerState(290) & 0x1) << "in the air";
    // Open and airborne: the glide comes down at most 6 / 24.5 a frame.
    EXPECT_EQ(PlayerState(360) & 0xF001, 0x2001u);
    double drop = Position(360)[1] - Position(380)[1];
    EXPECT_GT(drop, 0.0);
    EXPECT_LE(drop, 20 * 6.0 / 24.5 + 1e-3);
    // Closed again and swinging: one hit sphere in the world.
    EXPECT_EQ(PlayerState(445) & 0xF002, 0x1002u);
    EXPECT_EQ(Field(445, "damages"), 1);

    for (int f : captures) {
        e2e::Picture picture;
        ASSERT_TRUE(e2e::LoadPicture(Picture(f), picture)) << f;
        EXPECT_GT(Count(picture, 540, 300, 740, 600, Raincoat), 4000) << "the boy in his raincoat, frame " << f;
    }
    // Gliding, the open canopy is up over his head.
    e2e::Picture glide;
    ASSERT_TRUE(e2e::LoadPicture(Picture(360), glide));
    EXPECT_GT(Count(glide, 540, 150, 740, 340, Canopy), 1500);
}

}  // namespace
