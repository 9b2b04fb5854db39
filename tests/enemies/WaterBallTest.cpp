#include <gtest/gtest.h>

#include "FoeStage.h"
#include "app/GameRandom.h"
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

// In flight it leaves a drop a frame, thrown back the way it came.
TEST_F(WaterBallTest, ItsTrailFliesBackTheWayItCame) {
    const D3DXVECTOR3 flight = D3DXVECTOR3(0.6f, 0, -0.8f);
    WaterBall* ball = Throw(D3DXVECTOR3(0, 30, 0), flight);
    SplashWaterEffect* splash = ball->splash;
    Step(12);
    ASSERT_TRUE(Registered(ball));
    int trailing = 0;
    int ahead = 0;
    D3DXVECTOR3 mean(0, 0, 0);
    for (const SplashWaterEffect::Drop& drop : splash->drops) {
        if (drop.dead) continue;
        ++trailing;
        ahead += D3DXVec3Dot(&drop.velocity, &flight) > 1e-4f ? 1 : 0;
        mean += drop.velocity;
    }
    EXPECT_EQ(trailing, 12);
    EXPECT_EQ(ahead, 0) << "drops thrown ahead of the ball";
    EXPECT_LT(D3DXVec3Dot(&mean, &flight) / trailing, -1.0f);
}

// Whatever breaks the ball, its drops fly back off it: off the boy back the way it came, off the
// canopy held over him up into the air, and level all round off the ground.
TEST_F(WaterBallTest, ItsDropsFlyBackOffWhatBrokeIt) {
    enum Breaker { TheBoy, TheCanopy, TheGround };
    const struct {
        const char* name;
        Breaker breaker;
        D3DXVECTOR3 back;  // where the drops go on the whole; none: every way
    } cases[] = {
        {"flying into the boy", TheBoy, {0, 0, -1}},
        {"falling onto the Skylid he holds open", TheCanopy, {0, 0.7071068f, -0.7071068f}},
        {"falling onto the ground", TheGround, {0, 0, 0}},
    };
    // The same drops on every run.
    GameRandom::Seed(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameContext::Instance().objects->ClearAll();
        GameContext::Instance().player->boy = boy = nullptr;
        WaterBall* ball = nullptr;
        if (c.breaker == TheBoy) {
            PlaceDummy(D3DXVECTOR3(0, 20, 12));
            ball = Throw(D3DXVECTOR3(0, 20, 0), D3DXVECTOR3(0, 0, 1));
        } else if (c.breaker == TheCanopy) {
            Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
            OpenSkylid();
            // Steeply from behind and above: it meets the canopy before his head.
            ball = Throw(*boy->GetPosition() + D3DXVECTOR3(0, 10, -10), D3DXVECTOR3(0, -1, 1));
        } else {
            ball = Throw(D3DXVECTOR3(0, 20, 0), D3DXVECTOR3(0, -1, 0));
        }
        SplashWaterEffect* splash = ball->splash;
        for (int frame = 0; frame < 30 && Registered(ball); ++frame) {
            if (boy != nullptr) {
                Run("", 1);
            } else {
                Step();
            }
        }
        ASSERT_FALSE(Registered(ball));
        ASSERT_TRUE(Registered(splash));
        ASSERT_TRUE(splash->bursting);
        if (boy != nullptr) {
            EXPECT_EQ(boy->life, 100) << "the canopy stopped it before it reached him";
        }
        D3DXVECTOR3 mean(0, 0, 0);
        int east = 0;
        int north = 0;
        int level = 0;
        int through = 0;
        for (const SplashWaterEffect::Drop& drop : splash->drops) {
            mean += drop.velocity / SplashWaterEffect::kDropCount;
            east += drop.velocity.x > 0 ? 1 : 0;
            north += drop.velocity.z > 0 ? 1 : 0;
            level += drop.velocity.y == 0 ? 1 : 0;
            through += D3DXVec3Dot(&drop.velocity, &c.back) < -1e-4f ? 1 : 0;
        }
        if (c.breaker == TheGround) {
            EXPECT_EQ(level, SplashWaterEffect::kDropCount) << "drops that fly level";
            for (int one : {east, north}) {
                EXPECT_GT(one, 1) << "every way";
                EXPECT_LT(one, 19) << "every way";
            }
        } else {
            EXPECT_EQ(through, 0) << "drops that fly on through";
            EXPECT_GT(D3DXVec3Dot(&mean, &c.back), 0.6f) << "thrown back together";
        }
    }
}

}  // namespace
}  // namespace enemies_test
