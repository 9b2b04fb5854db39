#include <gtest/gtest.h>

#include <algorithm>

#include "BoyStage.h"
#include "app/GameContext.h"

namespace player_test {
namespace {

using Walls = BoyStage;

TEST_F(Walls, HeKeepsHisDistanceFromWallsAndHouses) {
    const struct {
        const char* name;
        bool house;
        const char* script;
        float wallZ;  // he walks toward +z and meets a wall here
    } cases[] = {
        {"the room's wall", false, "1-300 hold Up", kRoomHalf},
        {"a house", true, "1-300 hold Up", -kHouseHalf},
        {"a house, jumping at it", true, "1-300 hold Up\n100 press Space\n150 press Space", -kHouseHalf},
    };
    for (const auto& c : cases) {
        Spawn(D3DXVECTOR3(0, 0, c.house ? -60.0f : 40.0f));
        if (c.house) BuildHouse(0, 0);
        float nearest = 1e9f;
        Run(c.script, 300, [&](int) { nearest = std::min(nearest, c.wallZ - Feet().z); });
        // The push keeps his centre of the frame before 3.0 away, so one frame's walk may eat into it.
        EXPECT_GE(nearest, 3.0f - 0.75f - 1e-3f) << c.name;
        EXPECT_LE(nearest, 3.0f + 1e-3f) << c.name << ": he got there";
        EXPECT_NEAR(Feet().y, 0.0f, 1e-3f) << c.name << ": still on the floor";
    }
}

TEST_F(Walls, HeLandsOnARoofAndKnowsWhenHeIsUnderOne) {
    BuildHouse(0, 0);
    Spawn(D3DXVECTOR3(0, 60, 0));
    Run("", 60);
    EXPECT_NEAR(Feet().y, kHouseHeight, 1e-3f) << "on the roof";
    EXPECT_FALSE(boy->state & PlayerBoy::Airborne);
    EXPECT_FALSE(boy->underRoof);

    BuildHouse(50, 0, true);
    Spawn(D3DXVECTOR3(50, 0, 0));
    Run("", 2);
    EXPECT_TRUE(boy->underRoof) << "under the shelter";
    Spawn(D3DXVECTOR3(50, 0, -40));
    Run("", 2);
    EXPECT_FALSE(boy->underRoof) << "in the open";
}

}  // namespace
}  // namespace player_test
