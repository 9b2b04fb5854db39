#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "enemies/CautionRainyManMotion.h"
#include "enemies/NormalRainyManMotion.h"

namespace {

using Motion = RainyManMotion;

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

std::unique_ptr<Motion> Mood(int kind) {
    if (kind == Motion::kNormal) return std::make_unique<NormalRainyManMotion>();
    return std::make_unique<CautionRainyManMotion>();
}

class RainyManMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        D3DXMatrixTranslation(&world, 10, 20, 30);
        parts.assign(Motion::kParts, world);
    }
    void Run(Motion& mover, int frames) {
        for (int i = 0; i < frames; ++i) mover.Update(&world, parts);
    }
    D3DXMATRIX world;
    MotionBase::Parts parts;
};

// A blend of d frames takes ceil(d) + 1 updates, a one-way motion of length L another L + 1;
// then each attack motion ends in its own way.
TEST_F(RainyManMotionTest, AttackMotionsEndAfterTheirFrames) {
    const struct {
        int mood;
        std::uint32_t id;
        float blend;
        int length;
        // What plays once it has ended (with its blend), or 0 for finished.
        std::uint32_t next;
    } cases[] = {
        {Motion::kNormal, Motion::WindUp, 12.0f, 100, Motion::FollowThrough},
        {Motion::kNormal, Motion::FollowThrough, 7.5f, 70, 0},
        {Motion::kCautious, Motion::WindUp, 12.0f, 30, 0},
        {Motion::kCautious, Motion::FollowThrough, 7.5f, 20, Motion::Idle},
        {Motion::kCautious, Motion::TurnOver, 5.0f, 30, Motion::Idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mood " << c.mood << " motion " << std::hex << c.id);
        std::unique_ptr<Motion> mover = Mood(c.mood);
        mover->Change(c.id, &world, parts);
        EXPECT_EQ(mover->motion, c.id | MotionBase::Transiting);
        EXPECT_EQ(mover->duration, c.blend);
        int frames = static_cast<int>(std::ceil(c.blend)) + 1 + c.length + 1;
        Run(*mover, frames - 1);
        ASSERT_EQ(mover->motion, c.id);
        ASSERT_FALSE(mover->finished);
        Run(*mover, 1);
        if (c.next == 0) {
            EXPECT_TRUE(mover->finished);
            EXPECT_EQ(mover->motion, c.id);
        } else {
            EXPECT_FALSE(mover->finished);
            EXPECT_EQ(mover->motion, c.next | MotionBase::Transiting);
        }
    }
}

// Idle, moving and flinching sway on and on; asking again for what plays changes nothing, and a
// mood without a motion ignores the request.
TEST_F(RainyManMotionTest, SwaysNeverFinishAndRepeatedChangesAreIgnored) {
    for (int mood : {Motion::kNormal, Motion::kCautious}) {
        for (std::uint32_t id : {Motion::Idle, Motion::Move, Motion::Flinch}) {
            std::unique_ptr<Motion> mover = Mood(mood);
            mover->Change(id, &world, parts);
            Run(*mover, 40);
            float time = mover->time;
            mover->Change(id, &world, parts);
            EXPECT_EQ(mover->time, time);
            Run(*mover, 400);
            EXPECT_EQ(mover->motion, id);
            EXPECT_FALSE(mover->finished);
        }
    }
    NormalRainyManMotion normal;
    normal.Change(Motion::TurnOver, &world, parts);
    EXPECT_EQ(normal.motion, Motion::Idle) << "only the cautious mood turns over";
    EXPECT_EQ(normal.kind, Motion::kNormal);
    EXPECT_EQ(CautionRainyManMotion().kind, Motion::kCautious);
}

// Halfway through the normal idle the body's sway passes through upright: the body is the world
// matrix, the head sits 3 above it and the skirt, twisted 30 degrees, hangs 2.5 below.
TEST_F(RainyManMotionTest, TheIdleHierarchyAtMidSway) {
    NormalRainyManMotion mover;
    Run(mover, 15);
    ASSERT_EQ(mover.time, 15);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(parts[0].m[r][c], world.m[r][c], 1e-5f);
    }
    D3DXVECTOR3 head = Row(parts[1], 3) - Row(world, 3);
    EXPECT_NEAR(head.x, 0, 1e-5f);
    EXPECT_NEAR(head.y, 3, 1e-5f);
    EXPECT_NEAR(head.z, 0, 1e-5f);
    D3DXVECTOR3 skirt = Row(parts[2], 3) - Row(world, 3);
    EXPECT_NEAR(skirt.y, -2.5f, 1e-5f);
    // The skirt's sway is level at mid phase too: only its twist about -y remains.
    D3DXVECTOR3 front = Row(parts[2], 2);
    EXPECT_NEAR(std::atan2(front.x, front.z) * 57.295776f, -30.0f, 1e-2f);
}

// The turn-over rolls the body onto its head: half a turn about -z by its end.
TEST_F(RainyManMotionTest, TurningOverEndsUpsideDown) {
    CautionRainyManMotion mover;
    mover.Change(Motion::TurnOver, &world, parts);
    Run(mover, 6 + 31);
    ASSERT_EQ(mover.motion, Motion::Idle | MotionBase::Transiting);
    EXPECT_NEAR(Row(parts[0], 1).y, -1.0f, 1e-5f);
    EXPECT_NEAR(Row(parts[1], 3).y, 20 - 3.0f, 1e-4f) << "the head hangs below the body";
}

// While a blend runs the skirt hangs 0.7 to the body's side; then the new motion takes over.
TEST_F(RainyManMotionTest, BlendsFromThePresentPose) {
    NormalRainyManMotion mover;
    Run(mover, 7);
    mover.Change(Motion::Move, &world, parts);
    mover.Update(&world, parts);
    D3DXVECTOR3 skirt = Row(parts[2], 3) - Row(parts[0], 3);
    D3DXVECTOR3 side = Row(parts[0], 0);
    EXPECT_NEAR(D3DXVec3Dot(&skirt, &side), 0.7f, 1e-4f);
    Run(mover, 14);
    ASSERT_EQ(mover.motion, Motion::Move);
    // Moving, the body leans 15 degrees forward whatever its sway about the vertical.
    D3DXVECTOR3 up = Row(parts[0], 1);
    EXPECT_NEAR(std::acos(up.y) * 57.295776f, 15.0f, 0.05f);
}

}  // namespace
