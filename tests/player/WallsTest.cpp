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

// Past the rim of the area nothing would ever stop his fall: after 30 frames over nothing he is
// back at his entrance, at rest. Over ground, however far down, or in an area with no collision
// ground at all, he just falls.
TEST_F(Walls, FallingPastTheRimHeComesBackInAtHisEntrance) {
    Stage& stage = *GameContext::Instance().stage;
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, -50, 0, -40);
    stage.AddEntrance(placement, 0);
    stage.entranceId = 0;
    const D3DXVECTOR3 entrance(-50, 0, -40);
    const struct {
        const char* name;
        D3DXVECTOR3 feet;
        bool noGround;
        bool comesBack;
    } cases[] = {
        {"thrown past the rim", {kRoomHalf + 40, 30, 0}, false, true},
        {"high over the floor", {0, 400, 0}, false, false},
        {"an area without collision ground", {0, 30, 0}, true, false},
    };
    const auto ground = stage.ground.collisionMesh;
    for (const auto& c : cases) {
        stage.ground.collisionMesh = c.noGround ? std::weak_ptr<Velokit::CMesh>() : ground;
        Spawn(c.feet);
        boy->world._41 = c.feet.x;
        boy->world._42 = c.feet.y;
        boy->world._43 = c.feet.z;
        const D3DXVECTOR3 east(1, 0, 0);
        boy->ReceiveHit(boy->GetPosition(), 2.0f, &east, 10);
        Run("", 30);
        D3DXVECTOR3 off = Feet() - entrance;
        ASSERT_GT(D3DXVec3Length(&off), 30.0f) << c.name << ": still falling";
        Run("", 1);
        off = Feet() - entrance;
        EXPECT_EQ(D3DXVec3Length(&off) < 1e-3f, c.comesBack) << c.name;
        if (!c.comesBack) continue;
        EXPECT_EQ(boy->moveSpeed, 0.0f) << c.name;
        EXPECT_FALSE(boy->state & PlayerBoy::KnockedBack) << c.name;
        Run("", 20);
        EXPECT_NEAR(Feet().y, 0.0f, 1e-3f) << c.name << ": standing at the entrance";
        EXPECT_EQ(boy->life, 90) << c.name << ": the fall itself costs nothing";
    }
    stage.ground.collisionMesh = ground;
}

}  // namespace
}  // namespace player_test
