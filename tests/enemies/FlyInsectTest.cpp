#include <gtest/gtest.h>

#include <cmath>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "effects/Disperse.h"
#include "enemies/FlyInsect.h"
#include "player/PlayerBoy.h"

namespace enemies_test {
namespace {

constexpr int kDisperseSound = 9;
constexpr int kHitSound = 15;

class FlyInsectTest : public FoeStage {
protected:
    static FlyInsect* Insect(const D3DXVECTOR3& at) { return PlaceAtHome<FlyInsect>(at); }
    static float Turned(float before, float after) {
        float d = after - before;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        return d;
    }
};

// The boy is chased by his distance from the insect's home, not from the insect.
TEST_F(FlyInsectTest, ChasesWhileTheBoyIsCloserThan125ToItsHome) {
    const struct {
        float boyFromHome;
        bool chased;
    } cases[] = {{124.0f, true}, {125.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boyFromHome);
        GameContext::Instance().objects->ClearAll();
        // Home lies far behind the insect (-z); the boy is just ahead and to its right (+x).
        FlyInsect* insect = Insect(D3DXVECTOR3(0, 20, 50));
        insect->home = D3DXVECTOR3(0, 20, -60);
        PlaceDummy(D3DXVECTOR3(c.boyFromHome * 0.6f, 20, -60 + c.boyFromHome * 0.8f));
        float before = Yaw(*insect);
        Step();
        float turn = Turned(before, Yaw(*insect));
        if (c.chased) {
            EXPECT_NEAR(turn, 10.0f, 0.05f) << "toward the boy at (+x) at its fast turn";
        } else {
            EXPECT_NEAR(std::fabs(turn), 3.5f, 0.05f) << "back toward home at its slow turn";
        }
    }
}

// At home and with nobody about (no boy in the world at all) it keeps flying and turning home.
TEST_F(FlyInsectTest, NeverHoversAndKeepsToHomeWithoutABoy) {
    FlyInsect* insect = Insect(D3DXVECTOR3(0, 20, 0));
    float farthest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        D3DXVECTOR3 before = PositionOf(*insect);
        Step();
        D3DXVECTOR3 step = PositionOf(*insect) - before;
        ASSERT_NEAR(D3DXVec3Length(&step), 2.0f, 1e-3f) << "frame " << frame;
        D3DXVECTOR3 fromHome = PositionOf(*insect) - insect->home;
        farthest = std::max(farthest, D3DXVec3Length(&fromHome));
    }
    // A 3.5 degree turn at 2.0 a frame circles within about 33 of home.
    EXPECT_LT(farthest, 70.0f);
    EXPECT_GT(farthest, 10.0f);
    EXPECT_NEAR(insect->world._42, 20.0f, 1e-4f) << "home at its own height: it neither climbs nor sinks";
}

// A touch throws the boy toward the entrance he came in by, without costing him life.
TEST_F(FlyInsectTest, ShovesTheBoyTowardHisEntranceWithoutDamage) {
    Spawn(D3DXVECTOR3(0, 0, 0));
    Run("", 1);
    // He came in by entrance 3, ahead of him; entrance 0 lies behind.
    Stage& stage = *GameContext::Instance().stage;
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 0, 0, 80);
    stage.AddEntrance(placement, 3);
    D3DXMatrixTranslation(&placement, 0, 0, -80);
    stage.AddEntrance(placement, 0);
    stage.entranceId = 3;
    Insect(*boy->GetPosition() + D3DXVECTOR3(0, 0, -4));
    Run("", 1);
    EXPECT_EQ(boy->life, 100);
    EXPECT_TRUE(boy->state & PlayerBoy::KnockedBack);
    EXPECT_GT(boy->invincibleFrames, 0);
    float startZ = Feet().z;
    Run("", 30);
    EXPECT_GT(Feet().z, startZ + 5.0f) << "thrown toward the entrance at +z";
    EXPECT_EQ(boy->life, 100);
}

TEST_F(FlyInsectTest, TouchDoesNothingWhereNoEntranceHasTheAreasId) {
    Stage& stage = *GameContext::Instance().stage;
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 0, 0, 80);
    stage.AddEntrance(placement, 1);
    stage.entranceId = 2;
    BoyDummy* dummy = PlaceDummy(D3DXVECTOR3(0, 10, 0));
    Insect(D3DXVECTOR3(0, 10, -2));
    Step();
    EXPECT_TRUE(dummy->hits.empty());
    stage.entranceId = 1;
    Insect(D3DXVECTOR3(0, 10, -2));
    Step();
    ASSERT_FALSE(dummy->hits.empty());
    EXPECT_EQ(dummy->hits[0].power, 1.0f);
    EXPECT_EQ(dummy->hits[0].damage, 0);
}

// Below 2.0 above the ground it is raised by its clearance; at 2.0 or over empty space it is not.
TEST_F(FlyInsectTest, LiftsAboveTheGroundBelowTwo) {
    const struct {
        float x;
        float height;
        float lift;
    } cases[] = {{0, 1.5f, 1.5f}, {0, 2.0f, 0}, {0, 3.0f, 0}, {500, 1.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " height " << c.height);
        GameContext::Instance().objects->ClearAll();
        FlyInsect* insect = Insect(D3DXVECTOR3(c.x, c.height, 0));
        Step();
        EXPECT_NEAR(insect->world._42, c.height + c.lift, 1e-4f);
    }
}

// The hit throws it up 4.0; it tumbles down and bursts on the 21st downed update, however high.
TEST_F(FlyInsectTest, BurstsOnTheTwentyFirstDownedUpdate) {
    FlyInsect* insect = Insect(D3DXVECTOR3(0, 40, 0));
    const D3DXVECTOR3 away(1, 0, 0);
    insect->ReceiveHit(nullptr, 2.0f, &away, 1);
    EXPECT_TRUE(Playing(kHitSound));
    EXPECT_NEAR(insect->world._31, 1.0f, 1e-4f) << "faces along the hit";
    Step();
    EXPECT_NEAR(insect->world._42, 44.0f, 1e-4f);
    Step(19);
    ASSERT_TRUE(Registered(insect));
    EXPECT_EQ(Count<Disperse>(), 0);
    EXPECT_FALSE(Playing(kDisperseSound));

    // A second hit on the way down changes nothing.
    StopSounds();
    const D3DXVECTOR3 other(0, 0, -1);
    insect->ReceiveHit(nullptr, 2.0f, &other, 1);
    EXPECT_FALSE(Playing(kHitSound));
    EXPECT_NEAR(insect->world._31, 1.0f, 1e-4f);

    Step();
    EXPECT_FALSE(Registered(insect));
    EXPECT_EQ(Count<Disperse>(), 10);
    EXPECT_TRUE(Playing(kDisperseSound));
}

TEST_F(FlyInsectTest, StruckLeavesNothing) {
    FlyInsect* insect = Insect(D3DXVECTOR3(0, 20, 0));
    insect->Strike();
    Step();
    EXPECT_FALSE(Registered(insect));
    EXPECT_EQ(Count<Disperse>(), 0);
    EXPECT_FALSE(Playing(kDisperseSound));
    EXPECT_FALSE(Playing(kHitSound));
}

// One beat every four drawn frames: 1, 2, 1, 0; the wings follow the body.
TEST_F(FlyInsectTest, WingsBeatEveryFourFrames) {
    FlyInsect* insect = Insect(D3DXVECTOR3(5, 20, 0));
    const float phases[] = {1, 2, 1, 0, 1, 2};
    for (float phase : phases) {
        insect->PoseWings();
        EXPECT_EQ(insect->flap, phase);
    }
    // At phase 2 the front left wing lies at 70 degrees, its root on the body.
    D3DXVECTOR3 tip;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXVec3TransformNormal(&tip, &up, &insect->parts[1]);
    EXPECT_NEAR(std::atan2(-tip.x, tip.y) * 57.295776f, 70.0f, 1e-3f);
    EXPECT_NEAR(insect->parts[1]._41, 4.8f, 1e-4f);
    EXPECT_NEAR(insect->parts[1]._42, 20.2f, 1e-4f);
}

}  // namespace
}  // namespace enemies_test
