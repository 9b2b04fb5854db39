#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

// The committed stage played with a recorded input (steered by script and recorded with
// --record): from the title through the tutorial area, where the boy picks up the Skylid,
// opens it against the black rain and gathers the sun materials along the path, into area 1,
// then Escape back to the title.
class Playthrough : public e2e::RunFixture {
protected:
    unsigned BoyState(int frame) const { return static_cast<unsigned>(Field(frame, "state")); }
};

constexpr int kEscape = 1560;
constexpr unsigned kSkylidOpen = 0x2000;

TEST_F(Playthrough, TheTutorialLeadsFromTheTitleIntoTheSecondAreaWithItsLight) {
    std::string script = e2e::ReadText(std::string(DRIZZLE_SOURCE_DIR) + "/tests/e2e/playthrough.txt");
    ASSERT_FALSE(script.empty());
    std::vector<int> frames = {9};
    for (int f = 240; f < kEscape; f += 20) frames.push_back(f);
    frames.push_back(kEscape + 2);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, frames, kEscape + 2, &log), 0) << log;

    EXPECT_EQ(Field(9, "scene"), 1) << "the title first";
    EXPECT_EQ(Field(240, "scene"), 2);
    EXPECT_EQ(Field(240, "area"), 0);
    EXPECT_EQ(BoyState(240), 0u) << "empty-handed at the resting place: " << State(240);
    EXPECT_TRUE(BoyState(280) & kSkylidOpen) << "the Skylid picked up and opened: " << State(280);

    // Area 0 until the changer at the path's end, then area 1, and never back.
    int arrived = 0;
    double sun = 0;
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        int f = frames[i];
        ASSERT_EQ(Field(f, "scene"), 2) << f;
        EXPECT_EQ(Field(f, "life"), 100) << "the open Skylid and the path keep him whole, frame " << f;
        EXPECT_GE(Field(f, "sunCount"), sun) << f;
        sun = Field(f, "sunCount");
        if (arrived == 0 && Field(f, "area") == 1) arrived = f;
        EXPECT_EQ(Field(f, "area"), arrived == 0 ? 0 : 1) << f;
    }
    ASSERT_GT(arrived, 1000) << "he walks the whole tutorial path";
    EXPECT_GE(Field(arrived, "sunCount"), 5) << "the sun materials along the path: " << State(arrived);
    EXPECT_EQ(Field(arrived, "entrance"), 0);
    EXPECT_TRUE(BoyState(kEscape - 20) & kSkylidOpen) << "he keeps his Skylid in the next area";

    EXPECT_EQ(Field(kEscape + 2, "scene"), 1) << "Escape goes back to the title";
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;
}

}  // namespace
