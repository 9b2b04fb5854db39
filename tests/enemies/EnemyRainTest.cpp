#include <gtest/gtest.h>

#include <cmath>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "effects/SplashRainEffect.h"
#include "enemies/EnemyRain.h"
#include "player/Skylid.h"
#include "world/ObstacleBase.h"

namespace enemies_test {
namespace {

// An obstacle that notes the rays it is asked about and answers with a fixed distance.
class RayProbe : public ObstacleBase {
public:
    void Update() override {}
    void Draw() override {}
    bool RayTest(const D3DXVECTOR3*, const D3DXVECTOR3* direction, float* distance) override {
        ++rays;
        lastDirection = *direction;
        *distance = answer;
        return true;
    }
    int rays = 0;
    float answer = 0;
    D3DXVECTOR3 lastDirection;
};

class RainStage : public FoeStage {
protected:
    EnemyRain* Launch(const D3DXVECTOR3& head, int damage = 1) {
        EnemyRain* streak = CreateZeroFilled<EnemyRain>();
        streak->Initialize();
        streak->damage = damage;
        GameContext::Instance().objects->Add(streak);
        streak->world._41 = head.x;
        streak->world._42 = head.y;
        streak->world._43 = head.z;
        streak->falling = true;
        return streak;
    }
    RayProbe* PlaceProbe(const D3DXVECTOR3& at, float radius, float answer) {
        RayProbe* probe = CreateZeroFilled<RayProbe>();
        probe->world._41 = at.x;
        probe->world._42 = at.y;
        probe->world._43 = at.z;
        probe->radius = radius;
        probe->answer = answer;
        GameContext::Instance().objects->Add(probe);
        return probe;
    }
    static int LiveGrains(const SplashRainEffect& splash) {
        int n = 0;
        for (const auto& grain : splash.grains) n += grain.dead ? 0 : 1;
        return n;
    }
};

TEST_F(RainStage, StreakOnTheGroundKeepsSplashingUntilItsHeadSinksBelow) {
    EnemyRain* streak = Launch(D3DXVECTOR3(10, 12, 10));
    int cutFrames = 0;
    int mostGrains = 0;
    bool reached = false;
    int frames = 0;
    while (streak->falling && frames < 100) {
        Step();
        ++frames;
        if (!streak->falling) break;
        bool atFloor = std::fabs(streak->world._42 - streak->length) < 1e-4f;
        // Once it has reached the floor it is cut there, with a splash, every frame.
        if (reached) {
            EXPECT_TRUE(atFloor) << frames;
        }
        reached = reached || atFloor;
        cutFrames += atFloor ? 1 : 0;
        mostGrains = std::max(mostGrains, LiveGrains(*streak->splash));
    }
    EXPECT_FALSE(streak->falling);
    // The head has passed the floor: the downward ray finds nothing any more.
    EXPECT_LT(streak->world._42, 0);
    EXPECT_GT(cutFrames, 5);
    EXPECT_GE(mostGrains, 3);
    // Idle, it stays for the next launch.
    Step(3);
    EXPECT_TRUE(Registered(streak));
}

TEST_F(RainStage, StreakOverEmptySpaceStopsAtOnceEvenAboveAnObstacle) {
    RayProbe* below = PlaceProbe(D3DXVECTOR3(500, 0, 500), 5, 10);
    EnemyRain* streak = Launch(D3DXVECTOR3(500, 30, 500));
    Step();
    EXPECT_FALSE(streak->falling);
    EXPECT_EQ(below->rays, 1);
}

TEST_F(RainStage, ObstaclesAreSkippedByTheStrictRadiusRules) {
    struct Case {
        float radius;
        float distance;  // from the head to the obstacle's position, straight below
        bool tested;
    };
    const Case cases[] = {
        {5, 4.9f, false},   // the head inside its sphere
        {5, 5.0f, true},    // exactly at its radius: tested
        {5, 6.0f, true},
        {-3, 0.9f, false},  // a negative radius is skipped only by the 1.0 rule
        {-3, 1.0f, true},
        {0.5f, 0.99f, false},
        {0.5f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.distance);
        // Launched one frame high: its first step down brings the head to 30.
        EnemyRain* streak = Launch(D3DXVECTOR3(0, 31, 0));
        RayProbe* probe = PlaceProbe(D3DXVECTOR3(0, 30 - c.distance, 0), c.radius, 0.25f);
        streak->length = 5;
        Step();
        EXPECT_EQ(probe->rays, c.tested ? 1 : 0);
        if (c.tested) {
            EXPECT_EQ(probe->lastDirection, D3DXVECTOR3(0, -1, 0));
            EXPECT_FLOAT_EQ(streak->length, 0.25f);
        }
        GameContext::Instance().objects->ClearAll();
    }
}

TEST_F(RainStage, FirstObstacleThatCutsEndsTheWalk) {
    EnemyRain* streak = Launch(D3DXVECTOR3(0, 41, 0));
    RayProbe* first = PlaceProbe(D3DXVECTOR3(0, 0, 20), 2, 20);
    RayProbe* last = PlaceProbe(D3DXVECTOR3(0, 0, -20), 2, 8);
    streak->length = 30;
    Step();
    // Walked from the last registered: it cuts at 8 and the first is never asked.
    EXPECT_EQ(last->rays, 1);
    EXPECT_EQ(first->rays, 0);
    EXPECT_FLOAT_EQ(streak->length, 8);
    EXPECT_EQ(streak->speed, 0);
}

TEST_F(RainStage, StreakHurtsTheBoyWhereItReachesHisHeight) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
    EnemyRain* streak = Launch(D3DXVECTOR3(0.5f, 30, 0));
    streak->targetTestArmed = false;
    streak->length = 40;
    Step();
    // Not armed: its first falling frame skips the test.
    EXPECT_TRUE(boy->hits.empty());
    Step();
    ASSERT_EQ(boy->hits.size(), 1u);
    EXPECT_EQ(boy->hits[0].power, 0.0f);
    EXPECT_FALSE(boy->hits[0].hasDirection);
    EXPECT_EQ(boy->hits[0].damage, 1);
    // Beside him it misses.
    boy->MoveTo(D3DXVECTOR3(20, 6.5f, 0));
    Step();
    EXPECT_EQ(boy->hits.size(), 1u);
}

TEST_F(RainStage, WithoutABoyTheStreakJustFalls) {
    EnemyRain* streak = Launch(D3DXVECTOR3(0, 30, 0));
    streak->length = 40;
    Step(5);
    EXPECT_TRUE(streak->falling);
}

TEST_F(RainStage, OpenSkylidCutsTheStreakAtTheTestedHeight) {
    struct Case {
        float pointY;
        bool stops;
    };
    for (Case c : {Case{12.0f, false}, Case{31.0f, true}}) {
        SCOPED_TRACE(c.pointY);
        EnemyRain* streak = Launch(D3DXVECTOR3(0, 30, 0));
        streak->length = 25;
        StopSounds();
        D3DXVECTOR3 point(1.5f, c.pointY, 0);
        D3DXVECTOR3 up(0, 1, 0);
        float depth = -1;
        ASSERT_TRUE(streak->Collide(&point, 5.0f, &up, &depth));
        EXPECT_FLOAT_EQ(depth, c.pointY - 5);
        EXPECT_TRUE(Playing(14));
        EXPECT_EQ(streak->falling, !c.stops);
        D3DXVECTOR3 canopy(1.5f, c.pointY + 2, 0);
        int before = LiveGrains(*streak->splash);
        streak->ReceiveHit(&canopy, depth, &up, 0);
        EXPECT_FLOAT_EQ(30 - streak->length, c.pointY);
        EXPECT_EQ(LiveGrains(*streak->splash), before + 1);
        GameContext::Instance().objects->ClearAll();
    }
    // Too far aside, below its end, or idle: no hit.
    EnemyRain* streak = Launch(D3DXVECTOR3(0, 30, 0));
    streak->length = 25;
    D3DXVECTOR3 up(0, 1, 0);
    float depth = 0;
    D3DXVECTOR3 aside(5.0f, 12, 0);
    EXPECT_FALSE(streak->Collide(&aside, 5.0f, &up, &depth));
    D3DXVECTOR3 under(0, 4, 0);
    EXPECT_FALSE(streak->Collide(&under, 5.0f, &up, &depth));
    EXPECT_FLOAT_EQ(depth, -1);
    streak->falling = false;
    D3DXVECTOR3 inside(0, 12, 0);
    EXPECT_FALSE(streak->Collide(&inside, 5.0f, &up, &depth));
}

TEST_F(RainStage, RainOnTheRealBoyCostsLifeUnlessHeHoldsTheSkylidOpen) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
        Run("", 5);
        if (open) OpenSkylid();
        int life = boy->life;
        EnemyRain* streaks[3];
        float lowest = 1000;
        float lastEnd = 0;
        for (int i = 0; i < 3; ++i) streaks[i] = Launch(D3DXVECTOR3(i * 0.5f, 30, 0.5f));
        Run("", 40, [&](int) {
            // Relaunched from the same height every frame, as a storming cloud does.
            for (EnemyRain* streak : streaks) {
                lastEnd = streak->world._42 - streak->length;
                lowest = std::min(lowest, lastEnd);
                streak->world._42 = 30;
                streak->falling = true;
            }
        });
        if (open) {
            EXPECT_EQ(boy->life, life);
            // Cut where the shield tests it, at his body's centre, before it fell on one step.
            EXPECT_NEAR(lastEnd, boy->GetPosition()->y - 1.0f, 1e-3f);
        } else {
            EXPECT_EQ(boy->life, life - 1);
            EXPECT_LT(lowest, 1.0f);
        }
        GameContext::Instance().objects->ClearAll();
        boy = nullptr;
    }
}

TEST_F(RainStage, StreakFallingFreelyOntoTheOpenSkylidNeverReachesTheBoy) {
    Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
    Run("", 5);
    OpenSkylid();
    int life = boy->life;
    // Left to fall, as the curtain does when a storm ends: the canopy cuts it at his centre each frame.
    for (int i = 0; i < 12; ++i) Launch(D3DXVECTOR3(i * 0.37f - 2, 40.0f + i * 0.113f, 0.21f * i - 1));
    Run("", 60);
    EXPECT_EQ(boy->life, life);
}

TEST_F(RainStage, OwnerGoneTheStreakFinishesItsFallThenLeavesWithItsSplash) {
    EnemyRain* falling = Launch(D3DXVECTOR3(0, 5, 0));
    EnemyRain* idle = Launch(D3DXVECTOR3(0, 5, 0));
    idle->falling = false;
    SplashRainEffect* splash = falling->splash;
    falling->disposeWhenIdle = true;
    idle->disposeWhenIdle = true;
    Step();
    EXPECT_FALSE(Registered(idle));
    EXPECT_TRUE(Registered(falling));
    Step(10);
    EXPECT_FALSE(Registered(falling));
    Step();
    EXPECT_FALSE(Registered(splash));
}

}  // namespace
}  // namespace enemies_test
