#include <gtest/gtest.h>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "effects/SplashWaterEffect.h"
#include "enemies/WaterBall.h"

namespace enemies_test {
namespace {

constexpr int kBreakSound = 17;

class WaterBallTest : public FoeStage {
protected:
    // Thrown as a rain-man throws it: at a point, along a unit direction.
    WaterBall* Throw(const D3DXVECTOR3& at, const D3DXVECTOR3& along) {
        WaterBall* ball = CreateZeroFilled<WaterBall>();
        ball->world._41 = at.x;
        ball->world._42 = at.y;
        ball->world._43 = at.z;
        D3DXVec3Normalize(&ball->direction, &along);
        GameContext::Instance().objects->Add(ball);
        return ball;
    }
};

// Closer than 3.0 to the ground along its flight it bursts, hurting nobody, and its spray bursts
// every way as it goes.
TEST_F(WaterBallTest, BurstsNearTheGroundWithoutHurting) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(12, 6.5f, 0));
    WaterBall* ball = Throw(D3DXVECTOR3(0, 4.2f, 0), D3DXVECTOR3(0, -1, 0));
    SplashWaterEffect* splash = ball->splash;
    Step();
    ASSERT_TRUE(Registered(ball)) << "3.05 above the ground: still flying";
    Step();
    EXPECT_FALSE(Registered(ball));
    EXPECT_TRUE(Playing(kBreakSound));
    EXPECT_TRUE(boy->hits.empty());
    ASSERT_TRUE(Registered(splash)) << "the spray finishes alone";
    EXPECT_TRUE(splash->bursting);
}

// On the boy it deals 10 with power 2.0 along its flight, and its spray is thrown back.
TEST_F(WaterBallTest, HitsTheBoyForTenWithPowerTwo) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 20, 12));
    WaterBall* ball = Throw(D3DXVECTOR3(0, 20, 0), D3DXVECTOR3(0, 0, 1));
    SplashWaterEffect* splash = ball->splash;
    Step(2);
    ASSERT_TRUE(boy->hits.empty()) << "not yet within reach";
    Step();
    ASSERT_EQ(boy->hits.size(), 1u);
    EXPECT_EQ(boy->hits[0].power, 2.0f);
    EXPECT_EQ(boy->hits[0].damage, 10);
    ASSERT_TRUE(boy->hits[0].hasDirection);
    EXPECT_EQ(boy->hits[0].direction, D3DXVECTOR3(0, 0, 1));
    EXPECT_FALSE(Registered(ball));
    EXPECT_TRUE(Playing(kBreakSound));
    EXPECT_TRUE(splash->bursting);
    Step(5);
    EXPECT_EQ(boy->hits.size(), 1u);
}

// Flying into empty sky, it breaks with its sound once it has flown more than 300.
TEST_F(WaterBallTest, BreaksAfterFlyingThreeHundred) {
    WaterBall* ball = Throw(D3DXVECTOR3(0, 10, 0), D3DXVECTOR3(0, 1, 0));
    // 1.15 a frame: 299.0 after 260 frames, 300.15 after 261.
    Step(260);
    ASSERT_TRUE(Registered(ball));
    EXPECT_FALSE(Playing(kBreakSound));
    EXPECT_NEAR(ball->world._42, 10 + 299.0f, 1e-2f);
    Step();
    EXPECT_FALSE(Registered(ball));
    EXPECT_TRUE(Playing(kBreakSound));
}

// The Skylid and the ball's own hit can meet it in one frame: it bursts once.
TEST_F(WaterBallTest, AShieldHitBurstsItOnce) {
    WaterBall* ball = Throw(D3DXVECTOR3(0, 20, 0), D3DXVECTOR3(0, 0, 1));
    SplashWaterEffect* splash = ball->splash;
    const D3DXVECTOR3 canopy(0, 20, 1);
    float depth = -1;
    D3DXVECTOR3 up(0, 1, 0);
    ASSERT_TRUE(ball->Collide(&canopy, 5.0f, &up, &depth));
    EXPECT_EQ(depth, 0.0f);
    ball->ReceiveHit(&canopy, depth, &up, 0);
    EXPECT_EQ(ball->splash, nullptr) << "the spray is let go";
    EXPECT_TRUE(splash->bursting);
    ball->ReceiveHit(&canopy, depth, &up, 0);
    Step();
    EXPECT_FALSE(Registered(ball));
    EXPECT_TRUE(Registered(splash));
}

}  // namespace
}  // namespace enemies_test
