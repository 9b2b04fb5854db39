/*
 * Plays rain clouds in the flat test room and checks their life from placement or call, through
 * approach, charge, storm and sinking, to dispersal. Step updates the world, flushes the kills and
 * then draws; the draws matter because they advance the puff animation, and the end of an arrival
 * or a scatter hangs on it. Play and PlayUntil hand each finished frame to a test's lambda, which
 * counts states or records positions. Tests that loop over cases clear the shared object lists
 * between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "effects/RoundShadow.h"
#include "effects/ThunderLight.h"
#include "enemies/EnemyRain.h"
#include "enemies/RainCloud.h"
#include "enemies/UnMoveRainCloud.h"
#include "items/LightGrain.h"
#include "world/ObjectFactory.h"

namespace enemies_test {
namespace {

constexpr int kDisperseSound = 9;
constexpr int kCalledSound = 11;

D3DXMATRIX At(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

class CloudStage : public FoeStage {
protected:
    // With called set, the cloud begins with its arrival, during which it stays in place and
    // cannot be dispersed.
    RainCloud* MakeCloud(const D3DXVECTOR3& at, bool called = false) {
        RainCloud* cloud = CreateZeroFilled<RainCloud>();
        cloud->Initialize(At(at.x, at.y, at.z), called);
        GameContext::Instance().objects->Add(cloud);
        return cloud;
    }
    // Frames of the world, each followed by the check.
    void Play(int frames, const std::function<void(int)>& each = {}) {
        // Frames count from 1, and the check runs after the flush and the draws, so it sees that
        // frame's deletions and poses.
        for (int frame = 1; frame <= frames; ++frame) {
            Step();
            if (each) each(frame);
        }
    }
    // Plays until the condition holds after a frame; false when it never did within limit.
    bool PlayUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int frame = 0; frame < limit; ++frame) {
            // The condition is first tested after one frame, and play stops on the frame that
            // meets it. A count begun afterwards therefore misses that first frame.
            Play(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(CloudStage, FactoryPlacesBothKindsAndNamesThemForTheSave) {
    ObjectFactory::CreateByName(At(10, 40, 20), "cloud");
    ObjectFactory::CreateByName(At(-30, 50, 0), "unMoveCloud");
    // Names are matched by case: this one makes nothing, which is why two clouds are counted below
    // and not three.
    ObjectFactory::CreateByName(At(0, 40, 0), "Cloud");
    ASSERT_EQ(Count<RainCloud>(), 2);
    auto* white = Find<UnMoveRainCloud>();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->id, 0x800008u);
    EXPECT_EQ(white->radius, 20.0f);
    EXPECT_EQ(PositionOf(*white), D3DXVECTOR3(-30, 50, 0));
    // Find<RainCloud> could return the white cloud, which is a RainCloud too, so the dark one is
    // picked by its id.
    RainCloud* dark = nullptr;
    for (ObjectBase* object : GameContext::Instance().objects->Unlit()) {
        if (object->id == 0x800004u) dark = static_cast<RainCloud*>(object);
    }
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->home, D3DXVECTOR3(10, 40, 20));
    // One set of streaks for two clouds: the white one brings no rain.
    EXPECT_EQ(Count<EnemyRain>(), RainCloud::kStreaks);
    EXPECT_EQ(ObjectFactory::NameOf(0x800004), "cloud");
    EXPECT_EQ(ObjectFactory::NameOf(0x800008), "unMoveCloud");
}

TEST_F(CloudStage, CalledCloudIsNotDispersedWhileItArrives) {
    D3DXMATRIX turned;
    // The cloud has to drop this turn: kept, it would leave cos(1), about 0.54, in _11 and _33
    // instead of 1.
    D3DXMatrixRotationY(&turned, 1.0f);
    turned._41 = 5;
    turned._42 = 45;
    RainCloud* cloud = CreateZeroFilled<RainCloud>();
    cloud->Initialize(turned, true);
    GameContext::Instance().objects->Add(cloud);
    EXPECT_TRUE(Playing(kCalledSound));
    // It stands upright where it was called.
    EXPECT_EQ(cloud->world._11, 1.0f);
    EXPECT_EQ(cloud->world._33, 1.0f);
    EXPECT_EQ(PositionOf(*cloud), D3DXVECTOR3(5, 45, 0));
    PlaceDummy(D3DXVECTOR3(5, 10, 0));
    StopSounds();
    Play(10);
    cloud->ReceiveHit(nullptr, 2.0f, nullptr, 1);
    cloud->Strike();
    EXPECT_FALSE(cloud->state & RainCloud::Dispersing);
    EXPECT_FALSE(Playing(kDisperseSound));
    // Frozen while it gathers, even with the boy right below.
    Play(60);
    EXPECT_EQ(PositionOf(*cloud), D3DXVECTOR3(5, 45, 0));
    EXPECT_EQ(cloud->state, 0u);
    // The 10 and 60 frames above make up the arrival's 70; the 71st starts the hover. Its blend is
    // still running, so the motion is tested by its bit, and a strike already works.
    Play(1);
    EXPECT_TRUE(cloud->mover->motion & RainCloudMotion::Hover);
    cloud->Strike();
    EXPECT_TRUE(cloud->state & RainCloud::Dispersing);
}

TEST_F(CloudStage, SecondHitDuringDispersalChangesNothing) {
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
    Play(3);
    cloud->ReceiveHit(nullptr, 2.0f, nullptr, 1);
    EXPECT_TRUE(Playing(kDisperseSound));
    EXPECT_EQ(cloud->mover->motion, RainCloudMotion::Scatter | MotionBase::Transiting);
    Play(4);
    // Taken in the middle of the scatter's 7-frame blend. A dispersal begun anew would set time
    // back to 0 and play the sound again.
    float time = cloud->mover->time;
    StopSounds();
    cloud->ReceiveHit(nullptr, 2.0f, nullptr, 1);
    cloud->Strike();
    EXPECT_FALSE(Playing(kDisperseSound));
    EXPECT_EQ(cloud->mover->time, time);
}

TEST_F(CloudStage, DispersedBySwingDropsTwoGrainsToTheSwingerByStrikeAloneNone) {
    struct Case {
        bool swing;
        int grains;
    };
    for (Case c : {Case{true, 2}, Case{false, 0}}) {
        SCOPED_TRACE(c.swing);
        BoyDummy* boy = PlaceDummy(D3DXVECTOR3(200, 10, 0));
        RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
        Play(2);
        if (c.swing) {
            cloud->ReceiveHit(nullptr, 2.0f, nullptr, 1);
            // The hit itself does not say who swung; this call names him, and the grains then make
            // for him.
            cloud->TouchedBy(boy);
        } else {
            cloud->Strike();
        }
        int frames = 0;
        // The 23rd draw completes the scatter, but draws come after the flush, so the cloud still
        // counts in that frame and is gone in the 24th.
        Play(40, [&](int) { frames += Registered(cloud) ? 1 : 0; });
        EXPECT_EQ(Count<LightGrain>(), c.grains);
        if (c.grains > 0) {
            EXPECT_EQ(Find<LightGrain>()->target, boy);
        }
        // Drawn through the 5.5-frame blend (7 draws) and the scatter's 16, then gone with its shadow.
        EXPECT_EQ(frames, 23);
        EXPECT_FALSE(Registered(cloud));
        GameContext::Instance().objects->ClearAll();
    }
}

TEST_F(CloudStage, BehaviourCycleWithTheBoyNear) {
    PlaceDummy(D3DXVECTOR3(0, 6.5f, 60));
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
    Play(1);
    // Compares the low nine bits of state and ignores the higher ones.
    ASSERT_EQ(cloud->state & 0x1FF, RainCloud::Alerted | RainCloud::Approaching | RainCloud::Cruising);
    // Frames spent in each step, in order. The first approach goes on from the wander's timer.
    std::vector<std::pair<std::uint32_t, int>> steps;
    int flashes = 0;
    int rainFrames = 0;
    float largest = 0;
    float afterStorm = 0;
    const std::uint32_t stepBits = RainCloud::Approaching | RainCloud::Charging | RainCloud::Storming | RainCloud::Sinking;
    // The four full steps take 101 + 401 + 301 + 201 = 1004 frames. Of the 1150, that leaves 146
    // for the shorter first approach and the start of the second charge.
    Play(1150, [&](int) {
        std::uint32_t step = cloud->state & stepBits;
        // A new entry opens whenever the step bits change, so a step that comes round again is
        // counted apart from its first run.
        if (steps.empty() || steps.back().first != step) steps.push_back({step, 0});
        ++steps.back().second;
        bool raining = true;
        for (EnemyRain* streak : cloud->rainStreaks) raining = raining && streak->falling;
        if (step == RainCloud::Storming && raining) ++rainFrames;
        // Overwritten on every storm frame, so it ends up holding the size at the last one.
        if (step == RainCloud::Storming) afterStorm = cloud->size;
        if (step == RainCloud::Charging) {
            largest = std::max(largest, cloud->size);
            for (ObjectBase* effect : GameContext::Instance().GroupFor(ObjectId::EffectGroup)) {
                // Counts each live flash once per frame, so one flash can add several; the total
                // is therefore only compared with 0.
                flashes += dynamic_cast<ThunderLight*>(effect) != nullptr && effect->life > 0 ? 1 : 0;
            }
        }
    });
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(steps[0].first, RainCloud::Approaching);
    EXPECT_EQ(steps[1], std::make_pair(RainCloud::Charging, 101));
    EXPECT_EQ(steps[2], std::make_pair(RainCloud::Storming, 401));
    EXPECT_EQ(steps[3], std::make_pair(RainCloud::Sinking, 301));
    EXPECT_EQ(steps[4], std::make_pair(RainCloud::Approaching, 201));
    EXPECT_EQ(steps[5].first, RainCloud::Charging);
    // It swelled toward 17.5 with lightning, and rained from the storm's second frame on.
    EXPECT_NEAR(largest, 17.5f, 0.2f);
    EXPECT_GT(flashes, 0);
    EXPECT_EQ(rainFrames, 400);
    // The storm shrank it back to 4.
    EXPECT_NEAR(afterStorm, 4.0f, 0.05f);
}

TEST_F(CloudStage, StormingCloudHangsItsRainOverTheBoy) {
    PlaceDummy(D3DXVECTOR3(0, 6.5f, 60));
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
    ASSERT_TRUE(PlayUntil([&] { return (cloud->state & RainCloud::Storming) != 0; }));
    // About halfway through the 401-frame storm, which gives the cloud time to close the 60 units
    // to the boy.
    Play(200);
    D3DXVECTOR3 between = PositionOf(*cloud) - D3DXVECTOR3(0, 6.5f, 60);
    EXPECT_LT(std::hypot(between.x, between.z), 20.0f);
    // Each streak reaches from under the cloud (hung before it moved on) down to the floor; hung
    // afresh each frame, it grows back to the floor within a frame or two.
    for (int i = 0; i < RainCloud::kStreaks; ++i) {
        EnemyRain* streak = cloud->rainStreaks[i];
        // The head is 4 below the cloud's centre: hung 3 under it, then down 1 by its first step
        // of falling.
        EXPECT_NEAR(streak->world._42, cloud->world._42 - 3 - 1, 0.6f) << i;
        EXPECT_NEAR(streak->world._42 - streak->length, 0, 1.5f) << i;
    }
}

TEST_F(CloudStage, ChasingCloudCorrectsItsHeadingEvery14Frames) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 100));
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
    std::vector<int> turns;
    D3DXVECTOR3 last = cloud->targetHeading;
    Play(120, [&](int frame) {
        // The boy keeps moving aside, so every new aim differs.
        boy->MoveTo(D3DXVECTOR3(frame * 0.5f, 6.5f, 100));
        if (cloud->targetHeading != last) turns.push_back(frame);
        last = cloud->targetHeading;
    });
    // The frame of the first turn is left open and just the gaps are compared. At one turn every
    // 14 frames, 120 frames hold about 8.
    ASSERT_GE(turns.size(), 6u);
    for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_EQ(turns[i] - turns[i - 1], 14) << i;
}

TEST_F(CloudStage, CloudKeepsTenAboveTheGroundWhenItSinks) {
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 30, 0));
    // Puts the cloud straight into the sinking step with its timer at 0, so the step runs its
    // whole length from the next frame.
    cloud->state = RainCloud::Sinking;
    cloud->timer = 0;
    float lowest = 1000;
    Play(300, [&](int) { lowest = std::min(lowest, cloud->world._42); });
    EXPECT_FLOAT_EQ(lowest, 10.0f);
    EXPECT_FLOAT_EQ(cloud->world._42, 10.0f);
    EXPECT_TRUE(cloud->state & RainCloud::Sinking);
    // The step ends on the 301st frame. The cycle test counts 301 sinking frames because it also
    // sees the one that enters the step; here it was set between frames.
    Play(1);
    EXPECT_FALSE(cloud->state & RainCloud::Sinking);
}

TEST_F(CloudStage, StormRunsItsFullLengthWithTheBoyOutOfRangeOrAbsent) {
    for (bool boyThere : {true, false}) {
        SCOPED_TRACE(boyThere);
        if (boyThere) PlaceDummy(D3DXVECTOR3(0, 6.5f, 60));
        RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
        // Approach and charge with him near, then he runs off.
        if (boyThere) {
            // Waits for the storm itself before moving him, so the approach and the charge both
            // run with him in range.
            ASSERT_TRUE(PlayUntil([&] { return (cloud->state & RainCloud::Storming) != 0; }));
            Find<BoyDummy>()->MoveTo(D3DXVECTOR3(500, 6.5f, 500));
        } else {
            cloud->state = RainCloud::Storming | RainCloud::Cruising;
            cloud->timer = 0;
        }
        int storming = 0;
        Play(450, [&](int) { storming += (cloud->state & RainCloud::Storming) ? 1 : 0; });
        // One less than the 401 of the full cycle: PlayUntil has used up the storm's first frame,
        // and in the other case the state was set between frames.
        EXPECT_EQ(storming, 400);
        EXPECT_FALSE(cloud->state & RainCloud::Alerted);
        // The 450 frames end 50 past the storm, well inside the 301 of the sinking step.
        EXPECT_TRUE(cloud->state & RainCloud::Sinking);
        GameContext::Instance().objects->ClearAll();
    }
}

TEST_F(CloudStage, WithoutABoyTheCloudWandersAroundItsHome) {
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(0, 40, 0));
    D3DXVECTOR3 start = PositionOf(*cloud);
    Play(1500);
    EXPECT_FALSE(cloud->state & RainCloud::Alerted);
    D3DXVECTOR3 moved = PositionOf(*cloud) - start;
    EXPECT_GT(D3DXVec3Length(&moved), 1.0f);
    // The room's walls keep it inside.
    EXPECT_LT(std::fabs(cloud->world._41), kRoomHalf);
    EXPECT_LT(std::fabs(cloud->world._43), kRoomHalf);
}

TEST_F(CloudStage, CloudKeepsOffTheWallsAndCastsItsShadowBelow) {
    // Four from the room's wall at x = 100, the wall to its right.
    RainCloud* cloud = MakeCloud(D3DXVECTOR3(96, 30, 0));
    Play(1);
    // The wall at 100 holds the cloud 5 away, so one placed at 96 is pushed back by 1 in its first
    // frame.
    EXPECT_NEAR(cloud->world._41, 95, 0.05f);
    ASSERT_NE(cloud->shadow, nullptr);
    EXPECT_NEAR(cloud->shadow->world._41, cloud->world._41, 1e-4f);
    EXPECT_NEAR(cloud->shadow->world._43, cloud->world._43, 1e-4f);
    // The shadow lies just above the floor at 0, whatever the cloud's own height of 30.
    EXPECT_NEAR(cloud->shadow->world._42, 0.15f, 1e-3f);
    // The shadow goes with the cloud.
    RoundShadow* shadow = cloud->shadow;
    // The shadow's address is kept from before, as the cloud may not be read once it is deleted.
    // The second frame leaves the shadow time to follow it.
    GameContext::Instance().objects->Kill(cloud);
    Play(2);
    EXPECT_FALSE(Registered(shadow));
}

TEST_F(CloudStage, WhiteCloudKeepsItsPlacementExactlyAndDropsNothing) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 5));
    D3DXMATRIX placement;
    D3DXMatrixRotationY(&placement, 0.5f);
    // Low and close to a wall: no ground snap, no wall push.
    placement._41 = 97;
    placement._42 = 3;
    placement._43 = 0;
    UnMoveRainCloud* cloud = CreateZeroFilled<UnMoveRainCloud>();
    cloud->Initialize();
    cloud->world = placement;
    GameContext::Instance().objects->Add(cloud);
    EXPECT_EQ(Count<EnemyRain>(), 0);
    Play(200);
    // A bytewise comparison shows even the smallest drift, which a tolerance would let through.
    EXPECT_EQ(std::memcmp(&cloud->world, &placement, sizeof placement), 0);
    EXPECT_EQ(cloud->state, 0u);
    // Its puffs are 40 across and wobble at the usual offsets.
    EXPECT_EQ(cloud->board.vertices[0].x, -20.0f);
    EXPECT_EQ(cloud->board.vertices[2].y, -20.0f);
    D3DXVECTOR3 puff(cloud->puffs[4]._41, cloud->puffs[4]._42, cloud->puffs[4]._43);
    // Puff 4 sits 2.3 above the centre, so a cloud at height 3 has it at 5.3. The offset is
    // vertical, so the placement's turn does not shift it.
    D3DXVECTOR3 offset = puff - D3DXVECTOR3(97, 5.3f, 0);
    EXPECT_LT(D3DXVec3Length(&offset), 1.5f);

    cloud->ReceiveHit(nullptr, 2.0f, nullptr, 1);
    cloud->TouchedBy(boy);
    EXPECT_TRUE(Playing(kDisperseSound));
    int frames = 0;
    // The same hit and touch that win two grains from a dark cloud: the scatter takes the same 7 +
    // 16 frames, but nothing drops.
    Play(40, [&](int) { frames += Registered(cloud) ? 1 : 0; });
    EXPECT_EQ(frames, 23);
    EXPECT_EQ(Count<LightGrain>(), 0);
}

}  // namespace
}  // namespace enemies_test
