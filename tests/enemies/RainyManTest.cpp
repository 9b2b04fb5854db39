#include <gtest/gtest.h>

#include <cmath>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "effects/Disperse.h"
#include "enemies/CautionRainyManMotion.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"
#include "enemies/WaterBall.h"
#include "items/LightGrain.h"

namespace enemies_test {
namespace {

constexpr int kDisperseSound = 9;
constexpr int kHitSound = 15;

class RainyManTest : public FoeStage {
protected:
    static RainyMan* Man(const D3DXVECTOR3& at) { return PlaceAtHome<RainyMan>(at); }
    // Steps until the mover plays the motion (blend included), at most limit frames; the frames taken.
    int StepUntil(RainyMan* man, std::uint32_t motion, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if ((man->mover->motion & ~MotionBase::Transiting) == motion) return frame;
        }
        return -1;
    }
    static D3DXVECTOR3 Up(const D3DXMATRIX& part) { return D3DXVECTOR3(part._21, part._22, part._23); }
};

// Near the boy its timer runs out after 100 frames: it winds up, calls, and turns cautious for
// good; from then on each wind-up throws one water ball at him.
TEST_F(RainyManTest, CallsOnceThenThrowsWaterAtTheBoy) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
    RainyMan* man = Man(D3DXVECTOR3(0, 16.5f, 30));
    EXPECT_EQ(StepUntil(man, RainyManMotion::WindUp, 200), 100);
    EXPECT_EQ(man->mover->kind, RainyManMotion::kNormal);
    ASSERT_GT(StepUntil(man, RainyManMotion::TurnOver, 300), 0);
    EXPECT_EQ(man->mover->kind, RainyManMotion::kCautious);
    EXPECT_EQ(Count<WaterBall>(), 0);
    // The called cloud gathers 35 above it, arriving.
    ASSERT_EQ(Count<RainCloud>(), 1);
    RainCloud* cloud = Find<RainCloud>();
    EXPECT_NEAR(cloud->world._42, man->world._42 + 35.0f, 1e-4f);
    EXPECT_TRUE(cloud->mover->motion & RainCloudMotion::Arrive);

    // Each throw starts the follow-through. A slim boy, so that every ball is seen flying before it hits.
    boy->radius = 1.0f;
    int throws = 0;
    int balls = 0;
    std::uint32_t motion = man->mover->motion;
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        std::uint32_t now = man->mover->motion & ~MotionBase::Transiting;
        if (now == RainyManMotion::FollowThrough && motion != now) ++throws;
        motion = now;
        WaterBall* ball = Find<WaterBall>();
        // A new ball has flown its first frame's 1.15.
        if (ball != nullptr && ball->travelled < 1.2f) {
            ++balls;
            D3DXVECTOR3 aim = PositionOf(*man) - D3DXVECTOR3(0, 6.5f, 0);
            D3DXVec3Normalize(&aim, &aim);
            EXPECT_NEAR(D3DXVec3Dot(&aim, &ball->direction), -1.0f, 1e-4f) << "thrown at the boy";
        }
        ASSERT_EQ(man->mover->kind, RainyManMotion::kCautious);
        ASSERT_EQ(Count<RainCloud>(), 1) << "one cloud in its life";
    }
    // Each round: 100 frames' pause, a 13 + 31 frame wind-up, 8 + 21 frames of follow-through.
    EXPECT_EQ(throws, 3);
    EXPECT_EQ(balls, throws);
    // The called cloud's rain hurts him by 1 too; the balls by 10 with power 2.0.
    int ballHits = 0;
    for (const BoyDummy::Hit& hit : boy->hits) ballHits += hit.damage == 10 && hit.power == 2.0f ? 1 : 0;
    EXPECT_EQ(ballHits, throws);
}

// Cautious, it hangs upside down; normal, it stands upright.
TEST_F(RainyManTest, TheCautiousMoodHangsUpsideDown) {
    PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
    RainyMan* man = Man(D3DXVECTOR3(0, 16.5f, 30));
    Step(20);
    EXPECT_GT(Up(man->parts[0]).y, 0.9f);
    ASSERT_GT(StepUntil(man, RainyManMotion::TurnOver, 300), 0);
    // The boy goes: it keeps idling after the roll instead of floating at him.
    GameContext::Instance().objects->Kill(GameContext::Instance().FindObject(ObjectId::Player));
    ASSERT_GT(StepUntil(man, RainyManMotion::Idle, 60), 0);
    Step(20);
    EXPECT_LT(Up(man->parts[0]).y, -0.9f);
    D3DXVECTOR3 headFromBody = PositionOf(man->parts[1]) - PositionOf(man->parts[0]);
    EXPECT_LT(headFromBody.y, -2.5f) << "its head hangs below";
}

// A hit during a wind-up cancels the attack: no cloud call, no ball, only the flinch.
TEST_F(RainyManTest, AHitDuringAWindUpCancelsIt) {
    for (bool cautious : {false, true}) {
        SCOPED_TRACE(cautious ? "cautious" : "normal");
        GameContext::Instance().objects->ClearAll();
        PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
        RainyMan* man = Man(D3DXVECTOR3(0, 16.5f, 30));
        if (cautious) {
            ASSERT_GT(StepUntil(man, RainyManMotion::TurnOver, 400), 0);
            ASSERT_GT(StepUntil(man, RainyManMotion::WindUp, 200), 0);
        } else {
            ASSERT_GT(StepUntil(man, RainyManMotion::WindUp, 200), 0);
        }
        Step(20);
        const D3DXVECTOR3 along(0, 0, 1);
        man->ReceiveHit(nullptr, 2.0f, &along, 1);
        EXPECT_EQ(man->mover->motion & ~MotionBase::Transiting, RainyManMotion::Flinch);
        for (int frame = 0; frame < 51; ++frame) {
            Step();
            ASSERT_EQ(Count<WaterBall>(), 0);
            ASSERT_EQ(Count<RainCloud>(), cautious ? 1 : 0);
            ASSERT_EQ(man->mover->kind, cautious ? RainyManMotion::kCautious : RainyManMotion::kNormal);
        }
    }
}

// The hit's power slides it back, 0.05 slower each frame, and it bursts on the 52nd frame after.
TEST_F(RainyManTest, KnockedBackItBurstsFiftyTwoFramesAfterTheHit) {
    RainyMan* man = Man(D3DXVECTOR3(0, 30, 0));
    // The swing hits along +x: it turns to face -x, the swinger, and slides away from him.
    const D3DXVECTOR3 along(1, 0, 0);
    man->ReceiveHit(nullptr, 2.0f, &along, 1);
    EXPECT_TRUE(Playing(kHitSound));
    EXPECT_NEAR(man->world._31, -1.0f, 1e-4f);
    float x = man->world._41;
    for (int frame = 1; frame <= 51; ++frame) {
        Step();
        ASSERT_TRUE(Registered(man)) << "frame " << frame;
        float slide = man->world._41 - x;
        x = man->world._41;
        ASSERT_NEAR(slide, std::max(0.0f, 2.0f - 0.05f * frame), 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(Count<Disperse>(), 0);
    EXPECT_FALSE(Playing(kDisperseSound));
    Step();
    EXPECT_FALSE(Registered(man));
    EXPECT_EQ(Count<Disperse>(), 10);
    EXPECT_TRUE(Playing(kDisperseSound));
}

// Its five grains go to whoever touched it; struck with nobody touching, it leaves none.
TEST_F(RainyManTest, LeavesGrainsOnlyForAToucher) {
    BoyDummy* swinger = PlaceDummy(D3DXVECTOR3(80, 6.5f, 80));
    RainyMan* touched = Man(D3DXVECTOR3(0, 30, 0));
    RainyMan* struck = Man(D3DXVECTOR3(-40, 30, 0));
    touched->Strike();
    touched->TouchedBy(swinger);
    struck->Strike();
    struck->Strike();
    EXPECT_FALSE(Playing(kHitSound)) << "a strike makes no sound";
    Step(52);
    EXPECT_FALSE(Registered(touched));
    EXPECT_FALSE(Registered(struck));
    ASSERT_EQ(Count<LightGrain>(), 5);
    EXPECT_EQ(Find<LightGrain>()->target, swinger);
}

// Nobody near, or nobody in the world at all: it drifts round its home and never attacks.
TEST_F(RainyManTest, WithoutABoyNearItOnlyDrifts) {
    for (bool boyFarOff : {false, true}) {
        SCOPED_TRACE(boyFarOff ? "boy far off" : "no boy");
        GameContext::Instance().objects->ClearAll();
        if (boyFarOff) PlaceDummy(D3DXVECTOR3(0, 6.5f, 300));
        RainyMan* man = Man(D3DXVECTOR3(0, 20, 0));
        float travelled = 0;
        for (int frame = 0; frame < 800; ++frame) {
            D3DXVECTOR3 before = PositionOf(*man);
            Step();
            D3DXVECTOR3 step = PositionOf(*man) - before;
            travelled += D3DXVec3Length(&step);
            ASSERT_FALSE(man->mover->motion & RainyManMotion::Attack) << "frame " << frame;
            ASSERT_NEAR(man->world._42, 20.0f, 1e-4f) << "it floats at its home's height";
        }
        EXPECT_GT(travelled, 20.0f);
        EXPECT_EQ(man->mover->kind, RainyManMotion::kNormal);
    }
}

// Floating at the boy it keeps within 7.5 of ten above him, never touching the ground.
TEST_F(RainyManTest, FloatsTenAboveTheBoy) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
    RainyMan* man = Man(D3DXVECTOR3(0, 45, 20));
    // Not attacking meanwhile.
    man->cooldown = 1000;
    Step(90);
    EXPECT_NEAR(man->targetHeight, 16.5f, 1e-4f);
    EXPECT_LT(man->world._42, 16.5f + 7.5f);
    EXPECT_GE(man->world._42, 16.5f + 7.5f - 0.3f);
    boy->MoveTo(D3DXVECTOR3(0, 40, 0));
    Step(100);
    EXPECT_GT(man->world._42, 50.0f - 7.5f);
}

// The real boy against one cautious throw, from near and far, level and from above. Standing, he
// is hit wherever the rain-man hangs; the canopy of the open Skylid bursts a ball that comes down
// on him but not one thrown level; walking across the throw, he dodges it.
TEST_F(RainyManTest, AThrowReachesTheBoyWhoStandsStill) {
    enum class Boy { Standing, UnderOpenSkylid, WalkingAcross };
    const char* const boyNames[] = {"standing", "under the open Skylid", "walking across"};
    struct Case {
        Boy boy;
        float away;   // horizontal distance of the rain-man
        float above;  // its height over the boy's body centre
        int lost;
    };
    const Case cases[] = {
        {Boy::Standing, 5, 17, 10},          {Boy::Standing, 10, 2.5f, 10},
        {Boy::Standing, 25, 10, 10},         {Boy::Standing, 45, 2.5f, 10},
        {Boy::Standing, 45, 17, 10},         {Boy::UnderOpenSkylid, 25, 10, 0},
        {Boy::UnderOpenSkylid, 45, 2.5f, 10}, {Boy::WalkingAcross, 30, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << boyNames[static_cast<int>(c.boy)] << ", " << c.away << " away, "
                                          << c.above << " above");
        GameContext::Instance().objects->ClearAll();
        boy = nullptr;
        Spawn(D3DXVECTOR3(0, 0, 0), c.boy == Boy::UnderOpenSkylid ? PlayerBoy::SkylidClosed : 0u);
        Run("", 2);
        if (c.boy == Boy::UnderOpenSkylid) OpenSkylid();
        const D3DXVECTOR3 centre = *boy->GetPosition();
        RainyMan* man = Man(centre + D3DXVECTOR3(0, c.above, c.away));
        man->mover = std::make_unique<CautionRainyManMotion>();
        man->cooldown = 1;
        int balls = 0;
        // The wind-up takes 43 frames, the flight at most 45 / 1.15.
        Run(c.boy == Boy::WalkingAcross ? "1-120 hold Right" : "", 120, [&](int) {
            man->Draw();
            balls += Find<WaterBall>() != nullptr && Find<WaterBall>()->travelled < 1.2f ? 1 : 0;
        });
        EXPECT_EQ(balls, 1);
        EXPECT_EQ(Count<WaterBall>(), 0) << "the ball has met something";
        EXPECT_EQ(100 - boy->life, c.lost);
        if (c.lost == 0) continue;
        // Thrown back along the flight, away from the rain-man.
        D3DXVECTOR3 moved = Feet() - D3DXVECTOR3(centre.x, 0, centre.z);
        EXPECT_LT(moved.z, -10.0f);
    }
}

}  // namespace
}  // namespace enemies_test
