/*
 * Drives a sun ball frame by frame through its phases and checks its size, its aura and sparkles,
 * the sounds it starts and the characters it reaches. The fixture makes a ball in one of two ways:
 * through the object factory, which leaves it idle, or directly in the inert phase, from which a
 * test can force a burst by writing its phase and tick. Run moves the stage on, and the tests then
 * read the ball's fields, the registry behind Objects() and the sound manager. Those last two are
 * shared, so tests that loop over cases clear objects and stop sounds between rounds. Frame
 * numbers are checked exactly, so a change to a phase length or growth factor fails here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ItemStage.h"
#include "app/ZeroFilled.h"
#include "effects/Disperse.h"
#include "effects/SunAura.h"
#include "effects/SunGrain.h"
#include "items/LightGrain.h"
#include "items/SunnyMaterial.h"
#include "sound/SoundManager.h"
#include "velokit/MatrixOps.h"
#include "world/ObjectFactory.h"

namespace items_test {
namespace {

// A character that the burst may reach.
class Bystander : public Target {
public:
    void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage) override {
        ++hits;
        lastPoint = *point;
        lastPower = power;
        hadDirection = direction != nullptr;
        lastDamage = damage;
    }

    // None of these fields has an initialiser. PlaceBystander creates the object zero-filled, and
    // the tests count hits from there.
    int hits;
    D3DXVECTOR3 lastPoint;
    float lastPower;
    bool hadDirection;
    int lastDamage;
};

// The length of a basis row is the scale along that axis, and it stays right when the ball has
// turned, where a single matrix element would not. Rows 0 to 2 are meaningful; row 3 holds the
// position.
float Scale(const D3DXMATRIX& m, int row) {
    D3DXVECTOR3 axis = Velokit::Row(m, row);
    return D3DXVec3Length(&axis);
}

class SunBall : public ItemStage {
protected:
    // A ball from the stage file, as the factory makes it.
    SunnyMaterial* StageBall(const D3DXVECTOR3& at, float scale = 1) {
        D3DXMATRIX placement;
        D3DXMatrixScaling(&placement, scale, scale, scale);
        Velokit::SetRow(placement, 3, at);
        // The factory call hands nothing back here, so the new ball is looked up afterwards by its
        // item id.
        ObjectFactory::CreateByName(placement, "sunMaterial");
        return static_cast<SunnyMaterial*>(Objects().FindItem(SunnyMaterial::kId));
    }
    // The result screen's ball.
    SunnyMaterial* InertBall(const D3DXVECTOR3& at, float scale) {
        D3DXMATRIX placement;
        D3DXMatrixScaling(&placement, scale, scale, scale);
        Velokit::SetRow(placement, 3, at);
        SunnyMaterial* ball = CreateZeroFilled<SunnyMaterial>();
        Objects().Add(ball);
        // Placed as Inert the ball already has its aura, which the growth and burst tests read
        // straight away.
        ball->Place(&placement, SunnyMaterial::Inert);
        return ball;
    }
    Bystander* PlaceBystander(const D3DXVECTOR3& at, float reach) {
        Bystander* bystander = CreateZeroFilled<Bystander>();
        bystander->id = 0x00800008;
        bystander->radius = reach;
        Velokit::SetRow(bystander->world, 3, at);
        Objects().Add(bystander);
        return bystander;
    }
    // Shrinks, swells and bursts; frames until the ball is gone.
    int BurstFrames(SunnyMaterial* ball) {
        // Writing the phase by hand skips whatever would normally start the burst. The tick counts
        // frames within a phase, so it is cleared too, or the first phase would start part way
        // through.
        ball->phase = SunnyMaterial::Shrinking;
        ball->tick = 0;
        int frames = 0;
        // The limit ends the loop if the ball never leaves the registry; the result is then 100.
        while (IsRegistered(ball) && frames < 100) {
            Run(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(SunBall, TheFactoryPlacesAnIdleBallWithSparklesAndAnAuraOfItsSize) {
    SunnyMaterial* ball = StageBall(D3DXVECTOR3(10, 5, 20), 3);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->id, 0x81000001u);
    EXPECT_EQ(ball->phase, SunnyMaterial::Idle);
    // The placement scales the ball by 3, yet its radius stays 0.5: the factory's ball does not
    // take its reach from the placement.
    EXPECT_EQ(ball->radius, 0.5f);
    EXPECT_EQ(ObjectFactory::NameOf(0x81000001), "sunMaterial") << "the editor saves it back";
    ASSERT_NE(ball->aura, nullptr);
    ASSERT_NE(ball->grains, nullptr);
    EXPECT_TRUE(IsRegistered(ball->aura));
    EXPECT_TRUE(IsRegistered(ball->grains));
    EXPECT_NEAR(Scale(ball->aura->world, 0), 6.0f, 1e-4f) << "twice its own size, times the placement's";
    EXPECT_EQ(ball->grains->grains.size(), 7u);
    EXPECT_EQ(ball->grains->spread, 2.0f);
    EXPECT_EQ(ball->grains->interval, 15);
}

TEST_F(SunBall, AnIdleBallBobsThirtyFramesEachWayTurningAndCarriesItsEffects) {
    SunnyMaterial* ball = StageBall(D3DXVECTOR3(0, 5, 0));
    float lowest = 5, highest = 5;
    // Thirty frames up and thirty down make a cycle of 60, so 130 frames cover two full cycles and
    // show whether the bob drifts.
    for (int frame = 0; frame < 130; ++frame) {
        Run(1);
        float y = ball->GetPosition()->y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // Compared exactly, because the effects have to be moved in the same frame as the ball;
        // one frame of lag would already differ.
        EXPECT_EQ(*ball->aura->GetPosition(), *ball->GetPosition());
        EXPECT_EQ(*ball->grains->GetPosition(), *ball->GetPosition());
    }
    // The steps 0.01, 0.02 and so on up to 0.30 add up to 0.01 x 465 = 4.65 above the start.
    EXPECT_NEAR(highest - 5, 0.01f * 30 * 31 / 2, 0.02f) << "up by 0.01 more each frame for 30 frames";
    EXPECT_GT(lowest, 4.9f) << "and back down, never far below";
    // 0.087265 radians is about 5 degrees a frame. After 130 frames that is 650 degrees, the same
    // as -70, whose cosine is about 0.342.
    EXPECT_NEAR(ball->world._11, std::cos(130 * 0.087265f), 1e-3f);
}

TEST_F(SunBall, OnlyTheFirstStrikeCountsAndTheRisenBallTurnsIntoOneGrainForItsHolder) {
    SunnyMaterial* ball = StageBall(D3DXVECTOR3(0, 10, 0));
    Target* boy = PlaceTarget(D3DXVECTOR3(0, 6.5f, -40), 0x80800001, 2.0f);
    SoundManager& sound = SoundManager::Instance();
    ball->Strike();
    // The toucher becomes the ball's holder: the grain made at the end of the rise must have this
    // boy as its target.
    ball->TouchedBy(boy);
    EXPECT_TRUE(ball->touched);
    EXPECT_EQ(ball->phase, SunnyMaterial::Rising);
    EXPECT_TRUE(sound.IsEffectPlaying(19));
    Run(5);
    // Silences the first strike's sound, so that effect 19 playing after the next strike could
    // only come from that strike.
    sound.StopAll();
    ball->Strike();
    EXPECT_FALSE(sound.IsEffectPlaying(19)) << "a second strike on a rising ball does nothing";
    EXPECT_EQ(ball->phase, SunnyMaterial::Rising);
    EXPECT_EQ(ball->tick, 5) << "and does not start the rise over";

    // 5 frames before and 16 now make the 21 frames of the rise. The grain is not there yet; it
    // takes one more frame in the new phase.
    Run(16);
    EXPECT_EQ(ball->phase, SunnyMaterial::TurningIntoLight) << "risen on its 21st frame";
    EXPECT_EQ(CountOf<LightGrain>(), 0);
    // Both effects are taken from the ball while it is still registered, since the next frame
    // removes it and they are checked after that.
    SunAura* aura = ball->aura;
    SunGrain* sparkles = ball->grains;
    Run(1);
    EXPECT_FALSE(IsRegistered(ball));
    ASSERT_TRUE(IsRegistered(sparkles)) << "the sparkles fade out by themselves";
    EXPECT_TRUE(sparkles->finishing);
    ASSERT_EQ(CountOf<LightGrain>(), 1);
    auto* grain = static_cast<LightGrain*>(Objects().FindEffect(LightGrain::kId));
    EXPECT_EQ(grain->target, boy);
    Run(1);
    EXPECT_FALSE(IsRegistered(aura)) << "the aura goes with its ball";
    // The flight time is not fixed here, so the loop waits for the grain to go and gives up after
    // 300 frames, in which case the count below fails.
    for (int frame = 0; frame < 300 && IsRegistered(grain); ++frame) Run(1);
    EXPECT_EQ(boy->count, 1);
    EXPECT_EQ(boy->calls, 1) << "the light counts once";
}

TEST_F(SunBall, ABallThatRisesIntoTheBoyGivesHimItsLightOnceAndMakesNoGrain) {
    SunnyMaterial* ball = StageBall(D3DXVECTOR3(0, 10, 0));
    Target* boy = PlaceTarget(D3DXVECTOR3(0, 23, 0), 0x80800001, 2.0f);  // just above where it stops
    ball->Strike();
    ball->TouchedBy(boy);
    SoundManager::Instance().StopAll();
    // Exactly the length of the rise. With no one in the way the ball would now be turning into
    // light; here it has been caught on that same frame and is gone.
    Run(21);
    EXPECT_FALSE(IsRegistered(ball)) << "caught on the frame it had risen";
    EXPECT_EQ(boy->count, 1);
    EXPECT_EQ(boy->calls, 1);
    EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(20)) << "getSun";
    // Leaves time for a grain that was wrongly made to appear or to arrive and count a second
    // time.
    Run(40);
    EXPECT_EQ(CountOf<LightGrain>(), 0);
    EXPECT_EQ(boy->count, 1) << "the light counts once";
}

TEST_F(SunBall, StrikesOutsideTheIdlePhaseDoNothing) {
    // Each phase gets a new ball, because a strike that did have an effect would leave traces for
    // the next round.
    for (int phase : {SunnyMaterial::Inert, SunnyMaterial::Shrinking, SunnyMaterial::Swelling,
                      SunnyMaterial::Rising, SunnyMaterial::TurningIntoLight}) {
        SoundManager::Instance().StopAll();
        SunnyMaterial* ball = InertBall(D3DXVECTOR3(0, 0, 0), 1);
        ball->phase = phase;
        ball->Strike();
        EXPECT_EQ(ball->phase, phase);
        EXPECT_FALSE(ball->touched) << phase;
        EXPECT_FALSE(SoundManager::Instance().IsEffectPlaying(19)) << phase;
        Objects().ClearAll();
    }
}

TEST_F(SunBall, EachGrainSwallowedGrowsTheBallBy1055AndItsAuraBy107) {
    SunnyMaterial* ball = InertBall(D3DXVECTOR3(0, 800, 0), 0.5f);
    for (int n = 1; n <= 10; ++n) {
        ball->AddCount(1);
        EXPECT_EQ(ball->count, n);
        // Growth is compound, not added: from 0.5, ten grains give 0.5 x 1.055^10, about 0.854,
        // while the aura goes from 1 to about 1.97.
        EXPECT_NEAR(Scale(ball->world, 0), 0.5f * std::pow(1.055f, n), 1e-5f);
        EXPECT_NEAR(Scale(ball->world, 2), 0.5f * std::pow(1.055f, n), 1e-5f);
        EXPECT_NEAR(ball->radius, 0.5f * std::pow(1.055f, n), 1e-5f);
        EXPECT_NEAR(Scale(ball->aura->world, 1), 2 * 0.5f * std::pow(1.07f, n), 1e-4f);
    }
    // Growth must scale the axis rows alone. Scaling the position row as well would carry the ball
    // away from height 800.
    EXPECT_EQ(*ball->GetPosition(), D3DXVECTOR3(0, 800, 0));
}

TEST_F(SunBall, TheBurstComesOnTheTwentySeventhFrameAfterShrinkingAndSwelling) {
    SunnyMaterial* ball = InertBall(D3DXVECTOR3(0, 0, 0), 2);
    SunAura* aura = ball->aura;
    float shrunk = 0;
    float swollen = 0;
    ball->phase = SunnyMaterial::Shrinking;
    for (int frame = 1; frame <= 26; ++frame) {
        Run(1);
        ASSERT_TRUE(IsRegistered(ball)) << frame;
        // Of the first 21 frames 20 shrink the ball, and the 21st leaves its size alone: 2 x
        // 0.95^20 is about 0.717. The next five swell it to about 3.22, and the 27th bursts it.
        if (frame == 21) shrunk = Scale(ball->world, 0);
        if (frame == 26) swollen = Scale(ball->world, 0);
    }
    EXPECT_NEAR(shrunk, 2 * std::pow(0.95f, 20), 1e-4f);
    EXPECT_NEAR(swollen, shrunk * std::pow(1.35f, 5), 1e-3f);
    // The aura starts at twice the ball's size, 4, and has its own factors, so it ends near 6.0
    // and not at twice the swollen ball.
    EXPECT_NEAR(Scale(aura->world, 0), 4 * std::pow(0.93f, 20) * std::pow(1.45f, 5), 1e-2f);
    Run(1);
    EXPECT_FALSE(IsRegistered(ball));
    // The aura outlives its ball by one frame, so it is looked for one frame later.
    Run(1);
    EXPECT_FALSE(IsRegistered(aura));
}

TEST_F(SunBall, ABallThatSwallowedNothingBurstsWithNoReachAndPuffsIntoFiveClouds) {
    const struct {
        float distance;
        float reach;
        bool hit;
    } cases[] = {
        {10, 9.99f, false},
        {10, 10, true},  // its own radius reaches the ball's position
        {0, 0, true},
    };
    for (const auto& c : cases) {
        SoundManager::Instance().StopAll();
        SunnyMaterial* ball = InertBall(D3DXVECTOR3(0, 100, 0), 1);
        Bystander* cloud = PlaceBystander(D3DXVECTOR3(c.distance, 100, 0), c.reach);
        int before = CountOf<Disperse>();
        BurstFrames(ball);
        EXPECT_EQ(cloud->hits, c.hit ? 1 : 0) << c.distance << " " << c.reach;
        // A burst that hits someone makes no clouds; one that hits no one makes five. The two
        // sounds below divide the same way.
        EXPECT_EQ(CountOf<Disperse>() - before, c.hit ? 0 : 5) << c.distance << " " << c.reach;
        EXPECT_EQ(SoundManager::Instance().IsEffectPlaying(21), !c.hit) << "extinctionSun";
        EXPECT_EQ(SoundManager::Instance().IsEffectPlaying(22), c.hit) << "explosionSun";
        Objects().ClearAll();
    }
}

TEST_F(SunBall, TheBurstReachesOnePointOneFiveAGrainAndHitsEveryCharacterInReachOnce) {
    SunnyMaterial* ball = InertBall(D3DXVECTOR3(0, 800, 0), 0.5f);
    for (int i = 0; i < 20; ++i) ball->AddCount(1);  // reach 23
    // Twenty grains at 1.15 give the reach of 23. This one is 30 away, and 23 + 7.01 just passes
    // that.
    Bystander* near = PlaceBystander(D3DXVECTOR3(0, 830, 0), 7.01f);
    // The straight distance is about 29.8, well inside 23 + 20 = 43; the next one is about 57.6
    // away and stays out.
    Bystander* edge = PlaceBystander(D3DXVECTOR3(20, 809.5f, 20), 20);
    Bystander* far = PlaceBystander(D3DXVECTOR3(40, 789, 40), 20);
    BurstFrames(ball);
    EXPECT_EQ(near->hits, 1);
    EXPECT_EQ(edge->hits, 1);
    EXPECT_EQ(far->hits, 0);
    EXPECT_EQ(near->lastDamage, 1);
    EXPECT_EQ(near->lastPower, 0.0f);
    EXPECT_FALSE(near->hadDirection);
    EXPECT_EQ(near->lastPoint, D3DXVECTOR3(0, 800, 0));
    EXPECT_EQ(CountOf<Disperse>(), 0);
    EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(22));
}

}  // namespace
}  // namespace items_test
