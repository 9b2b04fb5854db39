#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Area 0 with the Skylid at the boy's feet and one rain cloud 80 ahead of him, 40 up.
const char* const kObjects =
    "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-255,1\n"
    "cloud,1,0,0,0,0,1,0,0,0,0,1,0,0,40,-180,1\n";

// The boy looks up (W) and waits: the cloud approaches, charges and storms over him. He opens the
// Skylid in the storm, closes it after the storm and swings at the cloud sunk down to him.
const char* const kScript =
    "10 press Return\n"
    "330-370 hold W\n"
    "520 press X\n"
    "900 press X\n"
    "1030 press Z\n"
    "1050 press Z\n"
    "1070 press Z\n";

class CloudRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    double Field(int frame, const std::string& key) const {
        return e2e::JsonNumber(e2e::ReadText(e2e::StatePath(dir, frame)), key);
    }
    std::string Picture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }
    // Dark blue-grey storm-cloud pixels in the upper middle of the picture (sky, with the camera
    // looking up).
    int CloudPixels(int frame) const {
        e2e::Picture picture;
        if (!e2e::LoadPicture(Picture(frame), picture)) return -1;
        int n = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 300; x < 980; ++x) {
                std::vector<int> c = picture.At(x, y);
                n += (c[0] < 110 && c[2] < 140 && c[2] >= c[1] + 8 && c[2] >= c[0] + 12) ? 1 : 0;
            }
        }
        return n;
    }

    std::string dir;
};

TEST_F(CloudRun, StormCostsLifeUnlessTheSkylidIsOpenAndASwingBringsTwoGrains) {
    std::string data = e2e::LinkedData(dir);
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", kObjects);
    const std::vector<int> states = {300, 519, 560, 780, 1025, 1200};
    std::vector<std::string> extra = {"--data", data};
    for (int f : {470, 600, 1040}) {
        extra.push_back("--capture");
        extra.push_back(std::to_string(f) + ":" + Picture(f));
    }
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, kScript, states, 1200, &log, extra), 0) << log;

    // The cloud and its five streaks are in the world with him.
    EXPECT_EQ(Field(300, "characters"), 2);
    EXPECT_EQ(Field(300, "damages"), 5);
    EXPECT_EQ(Field(300, "life"), 100);
    // Standing in the storm with the Skylid closed he is hurt ...
    EXPECT_LT(Field(519, "life"), 100);
    EXPECT_EQ(static_cast<unsigned>(Field(560, "state")) & 0xF000u, 0x2000u);
    // ... and under the open Skylid the rest of the storm costs him nothing.
    EXPECT_EQ(Field(780, "life"), Field(560, "life"));
    EXPECT_EQ(Field(1025, "life"), Field(560, "life"));
    EXPECT_EQ(Field(1025, "sunCount"), 0);
    // The swing dispersed the cloud and both of its grains reached him.
    EXPECT_EQ(Field(1200, "characters"), 1);
    EXPECT_EQ(Field(1200, "damages"), 0);
    EXPECT_EQ(Field(1200, "sunCount"), 2);

    // Looking up into the storm, the dark cloud hangs at the top of the picture; then it is gone.
    EXPECT_GT(CloudPixels(470), 3000);
    EXPECT_GT(CloudPixels(600), 3000);
    EXPECT_LT(CloudPixels(1040), 300);
}

}  // namespace
