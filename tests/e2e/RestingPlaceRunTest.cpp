/*
 * Plays one scripted run with a single restPlace line as area 0's objects, then finds in the
 * states saved from frame 240 to 420 when the second rain begins and when the boy is soaked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameRun.h"
#include "RunFixture.h"

namespace {

using RestingPlaceRun = e2e::RunFixture;

// The boy starts under the tutorial's shelter, walks out into the open and back.
TEST_F(RestingPlaceRun, TheBlackRainStartsWhenTheBoyWalksOutSoaksHimAndNeverStops) {
    std::string data = e2e::LinkedData(dir);
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", "restPlace,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-255,1\n");
    std::vector<int> states;
    // Every frame read below must be in this list, so those are even too.
    for (int f = 240; f <= 420; f += 2) states.push_back(f);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n250-330 hold Up\n", states, 420, &log, {"--data", data}), 0)
        << log;
    EXPECT_EQ(Field(240, "scene"), 2);
    EXPECT_EQ(Field(248, "rain"), 1) << "only the area's rain while he stands under the roof";
    EXPECT_EQ(Field(240, "damages"), 41) << "40 black streaks and the unseen one, waiting";
    // Zero means not seen yet: if he is never soaked, drenched stays 0 and fails the comparison
    // with started.
    int started = 0;
    int drenched = 0;
    for (int f = 250; f <= 420; f += 2) {
        if (started == 0 && Field(f, "rain") == 2) started = f;
        if (drenched == 0 && (static_cast<std::uint32_t>(Field(f, "state")) & 0x8)) drenched = f;
    }
    ASSERT_GT(started, 0) << "the black rain began once he was out";
    // Strictly later, so both first showing in the same sampled frame would fail.
    EXPECT_GT(drenched, started) << "and soaked him";
    EXPECT_EQ(Field(420, "rain"), 2) << "it goes on, and only one black curtain";
}

}  // namespace
