/*
 * Drives the cloud's puff animation alone, without a game world: the tests call Update and Change
 * on a RainCloudMotion and read back its motion bits, its time and the puff matrices it writes.
 * The fixture's puffs carry the pose from one Update to the next, so a change blends from whatever
 * the earlier calls left there. RunBlend steps a change to its end, after which the new motion
 * counts its own time from 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/RainCloudMotion.h"

namespace {

D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

D3DXMATRIX At(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

class CloudMotion : public ::testing::Test {
protected:
    MotionBase::Parts puffs = MotionBase::Parts(RainCloudMotion::kPuffs, At(0, 0, 0));
    D3DXMATRIX world = At(0, 0, 0);

    // Updates until the change's blend is over; the number of blended frames.
    int RunBlend(RainCloudMotion& mover) { return RunBlend(mover, world); }
    int RunBlend(RainCloudMotion& mover, const D3DXMATRIX& place) {
        int frames = 0;
        // Transiting is set beside the target motion's bit for as long as the change blends. The
        // cap makes a blend that never ends return 101, so the test fails instead of hanging.
        while (mover.motion & MotionBase::Transiting) {
            mover.Update(&place, puffs);
            ++frames;
            if (frames > 100) break;
        }
        return frames;
    }
};

TEST_F(CloudMotion, FirstMotionRunsAtOnceAndPingPongsOverItsPeriod) {
    RainCloudMotion mover(RainCloudMotion::Hover);
    EXPECT_EQ(mover.motion, RainCloudMotion::Hover);
    std::vector<float> times;
    for (int frame = 0; frame < 62; ++frame) {
        mover.Update(&world, puffs);
        times.push_back(mover.time);
    }
    // Up to 30, back down to 0, up again.
    EXPECT_EQ(times[0], 1);
    // Time moves by 1 an update, so index 29 is the 30th update, at the top, and index 59 the
    // 60th, back at 0.
    EXPECT_EQ(times[29], 30);
    EXPECT_EQ(times[30], 29);
    EXPECT_EQ(times[59], 0);
    EXPECT_EQ(times[60], 1);
    EXPECT_FALSE(mover.finished);
}

TEST_F(CloudMotion, PuffsSitAtTheirOffsetsTurnedAboutTheWorldOrigin) {
    // The turn is about the origin, so the same small sway moves a far cloud's puffs much more.
    auto swing = [&](const D3DXMATRIX& place) {
        // A new mover for each place starts both swings at the same phase; 31 updates cover the
        // whole rise to 30 and one step back.
        RainCloudMotion mover(RainCloudMotion::Hover);
        float farthest = 0;
        D3DXVECTOR3 first;
        for (int frame = 0; frame < 31; ++frame) {
            mover.Update(&place, puffs);
            if (frame == 0) first = Translation(puffs[0]);
            farthest = std::max(farthest, Distance(first, Translation(puffs[0])));
        }
        return farthest;
    };
    D3DXMATRIX near = At(0, 0, 0);
    RainCloudMotion mover(RainCloudMotion::Hover);
    mover.Update(&near, puffs);
    EXPECT_NEAR(Distance(Translation(puffs[0]), D3DXVECTOR3(-4, 0, 2)), 0, 0.1f);
    EXPECT_NEAR(Distance(Translation(puffs[4]), D3DXVECTOR3(0, 2.3f, 0)), 0, 0.1f);
    float nearSwing = swing(near);
    // A turn of 0.005 radians shifts a point 1000 away by 5, but one 4.5 away by about 0.02.
    float farSwing = swing(At(1000, 0, 0));
    EXPECT_LT(nearSwing, 0.2f);
    EXPECT_GT(farSwing, 5.0f);
}

TEST_F(CloudMotion, ChangeBlendsIntoTheNewMotionOverItsFrames) {
    struct Case {
        std::uint32_t to;
        int blendFrames;  // time counts to the first whole frame past the blend's length, then one more
    };
    // Scatter's blend is 5.5 frames long, for example: time first passes that at 6, and one more
    // update makes 7.
    for (Case c : {Case{RainCloudMotion::Travel, 11}, Case{RainCloudMotion::Hover, 14},
                   Case{RainCloudMotion::Sink, 22}, Case{RainCloudMotion::Charge, 22},
                   Case{RainCloudMotion::Scatter, 7}}) {
        SCOPED_TRACE(c.to);
        // Changing to the motion already running does nothing, so the Hover case has to start from
        // another one.
        RainCloudMotion mover(c.to == RainCloudMotion::Hover ? RainCloudMotion::Travel : RainCloudMotion::Hover);
        // Brings time to 7, so that the 0 expected after Change shows a real reset.
        for (int frame = 0; frame < 7; ++frame) mover.Update(&world, puffs);
        mover.Change(c.to, &world, puffs);
        EXPECT_EQ(mover.motion, c.to | MotionBase::Transiting);
        EXPECT_EQ(mover.time, 0);
        EXPECT_EQ(RunBlend(mover), c.blendFrames);
        EXPECT_EQ(mover.motion, c.to);
        EXPECT_EQ(mover.time, 0);
    }
}

TEST_F(CloudMotion, ChangeToTheRunningMotionChangesNothing) {
    RainCloudMotion mover(RainCloudMotion::Travel);
    for (int frame = 0; frame < 5; ++frame) mover.Update(&world, puffs);
    mover.Change(RainCloudMotion::Travel, &world, puffs);
    EXPECT_EQ(mover.motion, RainCloudMotion::Travel);
    // A restart would have put time back to 0.
    EXPECT_EQ(mover.time, 5);
}

TEST_F(CloudMotion, BlendStartsAtThePuffsPresentPoseAndEndsWhereTheMotionBegins) {
    // Well away from the origin, a blend that lost the cloud's place would throw the puffs more
    // than 100 units, far outside the tolerances below.
    D3DXMATRIX place = At(100, 20, -50);
    RainCloudMotion mover(RainCloudMotion::Hover);
    for (int frame = 0; frame < 9; ++frame) mover.Update(&place, puffs);
    MotionBase::Parts before = puffs;
    mover.Change(RainCloudMotion::Travel, &place, puffs);
    mover.Update(&place, puffs);
    // The first blended frame keeps each puff where the hover left it.
    for (int i = 0; i < RainCloudMotion::kPuffs; ++i) {
        EXPECT_LT(Distance(Translation(before[i]), Translation(puffs[i])), 0.05f) << i;
    }
    RunBlend(mover, place);
    MotionBase::Parts blended = puffs;
    mover.Update(&place, puffs);
    // The travel's first frame carries on from the blend without a jump.
    for (int i = 0; i < RainCloudMotion::kPuffs; ++i) {
        EXPECT_LT(Distance(Translation(blended[i]), Translation(puffs[i])), 0.3f) << i;
    }
}

TEST_F(CloudMotion, CalledCloudArrivesFor71FramesThenHovers) {
    RainCloudMotion mover(RainCloudMotion::Arrive);
    for (int frame = 1; frame <= 70; ++frame) {
        mover.Update(&world, puffs);
        ASSERT_EQ(mover.motion, RainCloudMotion::Arrive) << frame;
    }
    // No one calls Change here: the 71st update itself leaves Arrive and starts the same 14-update
    // blend that a requested hover takes.
    mover.Update(&world, puffs);
    EXPECT_EQ(mover.motion, RainCloudMotion::Hover | MotionBase::Transiting);
    EXPECT_FALSE(mover.finished);
    EXPECT_EQ(RunBlend(mover), 14);
    EXPECT_EQ(mover.motion, RainCloudMotion::Hover);
}

TEST_F(CloudMotion, ScatterFinishesAfterItsBlendAndSixteenFrames) {
    RainCloudMotion mover(RainCloudMotion::Hover);
    mover.Update(&world, puffs);
    mover.Change(RainCloudMotion::Scatter, &world, puffs);
    ASSERT_EQ(RunBlend(mover), 7);
    // The blend's 7 updates do not count toward the scatter's own 16, so finished comes 23 updates
    // after Change.
    for (int frame = 1; frame < 16; ++frame) {
        mover.Update(&world, puffs);
        ASSERT_FALSE(mover.finished) << frame;
    }
    mover.Update(&world, puffs);
    EXPECT_TRUE(mover.finished);
    // The puffs end pulled in close around the centre.
    for (int i = 0; i < RainCloudMotion::kPuffs; ++i) EXPECT_LT(Distance(Translation(puffs[i]), D3DXVECTOR3(0, 0, 0)), 2.2f) << i;
}

TEST_F(CloudMotion, LowestMotionBitPicksTheProcedure) {
    // Hover and Scatter together pose as Hover: nothing ever finishes.
    RainCloudMotion mover(RainCloudMotion::Hover | RainCloudMotion::Scatter);
    // A lone Scatter would be finished after 16 updates, with its puffs within 2.2 of the centre.
    // Puff 0 instead stays near its hover offset (-4, 0, 2), about 4.5 out.
    for (int frame = 0; frame < 40; ++frame) mover.Update(&world, puffs);
    EXPECT_FALSE(mover.finished);
    EXPECT_GT(Distance(Translation(puffs[0]), D3DXVECTOR3(0, 0, 0)), 4.0f);
}

}  // namespace
