/*
 * Flies light grains frame by frame through their phases and checks speed, alpha, sounds, the
 * target's count and the trail left behind. A grain is launched or made to appear, given a target
 * or none, and registered; Run then moves it along. It is deleted when it arrives or has faded, so
 * the loops ask whether it is still registered before they read it. The last test replaces the
 * simple target with the real boy and draws between the frames.
 */
#include <gtest/gtest.h>

#include "ItemStage.h"
#include "app/ZeroFilled.h"
#include "effects/PathLight.h"
#include "items/LightGrain.h"
#include "../player/TestMeshes.h"
#include "player/PlayerBoy.h"
#include "velokit/ResourceCache.h"
#include "sound/SoundManager.h"

namespace items_test {
namespace {

using LightGrainFlight = ItemStage;

// The target is written directly and may be null, in which case the grain fades where it is
// instead of flying.
LightGrain* Launched(const D3DXVECTOR3& from, ObjectBase* target) {
    LightGrain* grain = CreateZeroFilled<LightGrain>();
    grain->Launch(&from);
    grain->target = target;
    GameContext::Instance().objects->Add(grain);
    return grain;
}

TEST_F(LightGrainFlight, LaunchThrowsASquareGrainUpAtFortyFiveDegrees) {
    // The launch speed may lie anywhere from 0.1 to 1.5, so one throw would prove little. Earlier
    // grains stay registered, so the lookup by id has to return the newest one.
    for (int i = 0; i < 20; ++i) {
        LightGrain* grain = Launched(D3DXVECTOR3(1, 2, 3), nullptr);
        EXPECT_EQ(grain->id, 0x01200002u);
        EXPECT_EQ(Objects().FindEffect(0x01200002), grain) << "kept with the effects";
        EXPECT_EQ(grain->phase, LightGrain::Launched);
        EXPECT_EQ(*grain->GetPosition(), D3DXVECTOR3(1, 2, 3));
        EXPECT_NEAR(D3DXVec3Length(&grain->heading), 1.0f, 1e-5f);
        // For a heading of length 1, a height of 0.7071 is the sine of 45 degrees.
        EXPECT_NEAR(grain->heading.y, 0.70710678f, 1e-4f);
        EXPECT_GE(grain->speed, 0.1f);
        EXPECT_LE(grain->speed, 1.5f);
        // Opposite corners at (-2, 2) and (2, -2) make a square 4 wide, and the radius is half its
        // side.
        EXPECT_EQ(grain->board.vertices[0].x, -2);
        EXPECT_EQ(grain->board.vertices[0].y, 2);
        EXPECT_EQ(grain->board.vertices[2].x, 2);
        EXPECT_EQ(grain->board.vertices[2].y, -2);
        EXPECT_EQ(grain->radius, 2.0f);
    }
}

TEST_F(LightGrainFlight, ALaunchedGrainTurnsHomingOnItsTwentyFirstFrameWhateverItsDistance) {
    // At distance 0 the grain starts inside the target's sphere of radius 1 and at 500 it is far
    // outside; the same frame count for both shows that time alone ends the launch.
    for (float distance : {0.0f, 3.0f, 500.0f}) {
        Target* target = PlaceTarget(D3DXVECTOR3(distance, 0, 0));
        LightGrain* grain = Launched(D3DXVECTOR3(0, 0, 0), target);
        for (int frame = 1; frame <= 20; ++frame) {
            Run(1);
            ASSERT_EQ(grain->phase, LightGrain::Launched) << distance << " frame " << frame;
        }
        EXPECT_EQ(target->calls, 0) << "no catch while launched";
        Run(1);
        EXPECT_EQ(grain->phase, LightGrain::Homing) << distance;
        EXPECT_EQ(grain->tick, 0);
        Objects().ClearAll();
    }
}

TEST_F(LightGrainFlight, HomingSettlesAtThreePointOneAndCatchesTheTargetOnce) {
    Target* target = PlaceTarget(D3DXVECTOR3(0, 0, 400));
    LightGrain* grain = Launched(D3DXVECTOR3(0, 0, 0), target);
    // Twenty launched frames and the one that switches, so the speed read next is that of a grain
    // just turned homing.
    Run(21);
    float previous = grain->speed;
    for (int frame = 0; frame < 40; ++frame) {
        Run(1);
        EXPECT_GE(grain->speed, previous);
        previous = grain->speed;
    }
    EXPECT_NEAR(grain->speed, 3.1f, 1e-5f);
    // The bound is generous: 400 frames at 3.1 cover 1240 units against a start about 400 away, so
    // a grain still flying at the end has missed.
    for (int frame = 0; frame < 400 && IsRegistered(grain); ++frame) Run(1);
    EXPECT_FALSE(IsRegistered(grain)) << "caught";
    // Calls and count are checked apart, so that one call giving 2 or two calls giving 1 would
    // both be noticed.
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->count, 1);
}

TEST_F(LightGrainFlight, ArrivalSoundsSunIntoLightAtASunBallAndGetSunElsewhere) {
    const struct {
        std::uint32_t targetId;
        int sound;
        int other;
    } cases[] = {
        {0x81000001, 23, 20},  // the result screen's sun
        {0x80800001, 20, 23},  // the boy
        {0x00800004, 20, 23},  // anything else
    };
    for (const auto& c : cases) {
        // Silences the previous case, whose sound could otherwise still be playing and pass for
        // this one's.
        SoundManager::Instance().StopAll();
        Target* target = PlaceTarget(D3DXVECTOR3(0, 30, 30), c.targetId);
        LightGrain* grain = Launched(D3DXVECTOR3(0, 0, 0), target);
        // Fetched before the flight, because the grain is gone by the time its trail is examined.
        PathLight* trail = grain->trail;
        for (int frame = 0; frame < 300 && IsRegistered(grain); ++frame) Run(1);
        ASSERT_FALSE(IsRegistered(grain)) << std::hex << c.targetId;
        EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(c.sound)) << std::hex << c.targetId;
        EXPECT_FALSE(SoundManager::Instance().IsEffectPlaying(c.other)) << std::hex << c.targetId;
        EXPECT_EQ(target->count, 1);
        ASSERT_TRUE(IsRegistered(trail)) << "the trail fades on after the catch";
        EXPECT_TRUE(trail->finishing);
        EXPECT_FALSE(trail->segments.empty());
        Run(20);
        EXPECT_FALSE(IsRegistered(trail)) << "and then ends";
        Objects().ClearAll();
    }
}

TEST_F(LightGrainFlight, AGrainWithoutTargetFadesByTenAndEndsOnTheFrameItReachesZero) {
    LightGrain* grain = Launched(D3DXVECTOR3(0, 0, 0), nullptr);
    PathLight* trail = grain->trail;
    // Alpha is 255 - 10 * 25 = 5 on frame 25, so the grain is still there. The next step would
    // take it to zero or below, and the single frame after the loop ends it.
    for (int frame = 1; frame <= 25; ++frame) {
        Run(1);
        ASSERT_TRUE(IsRegistered(grain)) << frame;
        EXPECT_EQ(grain->board.alpha, 255 - 10 * frame);
        // Alpha goes into the top byte over plain white: on frame 1 it is 245, giving 0xF5FFFFFF.
        EXPECT_EQ(grain->board.vertices[3].color, static_cast<D3DCOLOR>(grain->board.alpha) << 24 | 0xFFFFFFu);
        EXPECT_EQ(*grain->GetPosition(), D3DXVECTOR3(0, 0, 0)) << "it does not move";
    }
    Run(1);
    EXPECT_FALSE(IsRegistered(grain));
    Run(1);
    EXPECT_FALSE(IsRegistered(trail)) << "its unused trail goes with it";
}

TEST_F(LightGrainFlight, AnAppearingGrainRisesFadingInDrawsBackAndHomes) {
    Target* sun = PlaceTarget(D3DXVECTOR3(0, 100, 0), 0x81000001, 5.0f);
    LightGrain* grain = CreateZeroFilled<LightGrain>();
    D3DXVECTOR3 at(0, 100, 40);
    grain->Appear(&at);
    EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(24));
    EXPECT_EQ(grain->board.alpha, 0);
    EXPECT_EQ(grain->board.vertices[1].color, 0x00FFFFFFu);
    // Half the corner offset of a launched grain, which is 2.
    EXPECT_EQ(grain->board.vertices[1].x, 1);
    EXPECT_EQ(grain->speed, 1.0f);
    grain->target = sun;
    Objects().Add(grain);

    // Only changes are appended, so the list ends up as the order of the phases however long each
    // lasts.
    std::vector<int> phases{grain->phase};
    float highest = at.y;
    int lastAlpha = 0;  // read while the grain lives: it is deleted on arrival
    for (int frame = 0; frame < 200 && IsRegistered(grain); ++frame) {
        Run(1);
        if (!IsRegistered(grain)) break;
        lastAlpha = grain->board.alpha;
        if (grain->phase != phases.back()) phases.push_back(grain->phase);
        highest = std::max(highest, grain->GetPosition()->y);
        if (grain->phase == LightGrain::Appearing) {
            // The first update already shows 30. After the eighth it is 240, and the ninth would
            // give 270 and is held at 255.
            EXPECT_EQ(grain->board.alpha, std::min(255, 30 * frame + 30));
        }
    }
    EXPECT_EQ(phases, (std::vector<int>{LightGrain::Appearing, LightGrain::DrawingBack, LightGrain::Homing}));
    EXPECT_GT(highest, at.y + 9) << "rose about ten before drawing back";
    EXPECT_EQ(sun->count, 1);
    EXPECT_EQ(lastAlpha, 255) << "left alone once full";
}

TEST_F(LightGrainFlight, TouchedByTakesATargetOnlyWhenItHasNone) {
    Target* first = PlaceTarget(D3DXVECTOR3(0, 0, 0));
    Target* second = PlaceTarget(D3DXVECTOR3(0, 0, 0));
    LightGrain* grain = Launched(D3DXVECTOR3(0, 0, 0), nullptr);
    // No frame runs between the two touches, so the first target has not been reached when the
    // second is offered.
    grain->TouchedBy(first);
    grain->TouchedBy(second);
    EXPECT_EQ(grain->target, first);
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

TEST_F(LightGrainFlight, AGrainDrawnEveryFrameCatchesUpWithTheRunningBoy) {
    GameContext& context = GameContext::Instance();
    // Static, so the mesh file is written once per process even if the test is repeated.
    static const std::string room = player_test::WriteScratch("room.x", player_test::RoomMesh(100, 60));
    context.stage->ground.collisionMesh = Velokit::ResourceCache::Instance().GetMesh(room);
    // SetUp cleared the world, so the boy has to be spawned before his pointer is read.
    context.player->Spawn();
    PlayerBoy* boy = context.player->boy;
    for (const D3DXVECTOR3& from : {D3DXVECTOR3(0, 20, 30), D3DXVECTOR3(40, 0, 0), D3DXVECTOR3(0, 30, 0)}) {
        LightGrain* grain = Launched(*boy->GetPosition() + from, boy);
        int frames = 0;
        for (; frames < 300 && IsRegistered(grain); ++frames) {
            // Moves the boy by writing his position. At 0.75 a frame he is slower than the 3.1 a
            // homing grain settles at, so it can close in on him.
            boy->world._43 += 0.75f;
            Run(1);
            boy->Draw();
            // The update may have deleted the grain, so this has to come before its position is
            // read.
            if (!IsRegistered(grain)) break;
            D3DXVECTOR3 before = *grain->GetPosition();
            grain->Draw();
            ASSERT_EQ(*grain->GetPosition(), before) << "drawn where it is";
        }
        // The message reads the grain's position. That is evaluated only if the expectation fails,
        // which means the grain still exists.
        EXPECT_FALSE(IsRegistered(grain)) << from.x << "," << from.y << "," << from.z << " still flying; at "
                                          << grain->GetPosition()->x << "," << grain->GetPosition()->y << ","
                                          << grain->GetPosition()->z;
    }
    // One for each of the three starting points, both on the boy and in the context's own counter.
    EXPECT_EQ(boy->count, 3);
    EXPECT_EQ(*context.sunCount, 3);
}

}  // namespace
}  // namespace items_test
