/*
 * Checks how the camera's angles, its orbit round a target and its pullIn distance work together.
 * Pitch and yaw are in degrees; the tests set them, call UpdateFollow or UpdateFreeFly to rebuild
 * the pose, and then read Position, Forward or InView. A positive pullIn brings the eye nearer
 * than the full orbit and a negative one takes it farther away. UpdateKeys relaxes a positive
 * pullIn while UpdateFollow raises it when a wall is in the way, so the order of the two matters
 * within a frame.
 */
#include <cmath>
#include <vector>

#include "CameraFixture.h"
#include "app/GraphicsDevice.h"
#include "velokit/MatrixOps.h"

namespace camera_test {
namespace {

using Velokit::Row;

// The orbit puts the eye 10 up and 20 back, aims at the target, then steps 5 up and 10 back
// in the aimed frame: the target then sits 5 below the view axis, sqrt(500) + 10 ahead.
const float kOrbitAhead = std::sqrt(500.0f) + 10.0f;
const D3DXVECTOR3 kTargetInView(0, -5, kOrbitAhead);
// Straight-line distance from eye to target, about 32.74, slightly more than the 32.36 ahead
// because the target sits off the axis. The wall tests subtract pullIn from it.
const float kOrbitDistance = std::sqrt(25.0f + kOrbitAhead * kOrbitAhead);

// Keeps only the heading, at unit length, so that directions with different tilts can be compared.
// A vertical vector has no heading to give.
D3DXVECTOR3 Flat(const D3DXVECTOR3& v) {
    D3DXVECTOR3 f(v.x, 0, v.z);
    D3DXVec3Normalize(&f, &f);
    return f;
}

TEST_F(CameraTest, StartsAtItsPostAndLooksAlongZ) {
    EXPECT_TRUE(Near(camera->Position(), D3DXVECTOR3(0, 30, -20)));
    EXPECT_TRUE(Near(camera->Forward(), D3DXVECTOR3(0, 0, 1)));
    EXPECT_EQ(camera->pitch, 0);
    EXPECT_EQ(camera->yaw, 0);
    EXPECT_EQ(camera->pullIn, 0);
}

// A held key turns 3 degrees a frame. Pitch is limited to -45 and 15: twenty frames of W would
// make -60 and stop at -45. Yaw is neither limited nor wrapped, so 200 frames of D give 600. Four
// frames of W followed by sixteen idle ones stay at -12, since nothing drifts back, and the Up
// arrow has no effect here.
TEST_F(CameraTest, KeysTurnWithinTheirLimits) {
    const struct {
        const char* script;
        int frames;
        float pitch;
        float yaw;
    } cases[] = {
        {"1-20 hold W", 20, -45, 0},  {"1-20 hold S", 20, 15, 0},   {"1-4 hold W", 20, -12, 0},
        {"1-10 hold A", 10, 0, -30},  {"1-200 hold D", 200, 0, 600}, {"1-3 hold W\n1-3 hold D", 3, -9, 9},
        {"1-5 hold Up", 5, 0, 0},
    };
    for (const auto& c : cases) {
        // One camera serves all the cases, so the angles left by the previous script have to be
        // cleared.
        camera->pitch = camera->yaw = 0;
        Play(c.script, c.frames, [&] { camera->UpdateKeys(); });
        EXPECT_FLOAT_EQ(camera->pitch, c.pitch) << c.script;
        EXPECT_FLOAT_EQ(camera->yaw, c.yaw) << c.script;
    }
}

// The last step is cut short: 0.5 goes to 0, not to -0.5, and then stays there.
TEST_F(CameraTest, PullInRelaxesByOneAFrameToZero) {
    camera->pullIn = 3.5f;
    std::vector<float> seen;
    Play("", 5, [&] {
        camera->UpdateKeys();
        seen.push_back(camera->pullIn);
    });
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 1.5f, 0.5f, 0, 0}));
}

// Unlike the orbit, this first pose puts the target in the centre of the view, sqrt(125), about
// 11.18, ahead. The starting yaw of 70 shows that the angle is reset and not kept.
TEST_F(CameraTest, InitFollowAimsStraightAtTheTarget) {
    const D3DXVECTOR3 target(4, 2, -7);
    camera->yaw = 70;
    camera->InitFollow(target);
    EXPECT_EQ(camera->pitch, -30);
    EXPECT_EQ(camera->yaw, 0);
    EXPECT_TRUE(Near(InView(target), D3DXVECTOR3(0, 0, std::sqrt(125.0f))));
    EXPECT_NEAR(Row(camera->world, 0).y, 0, 1e-5f) << "the right axis stays level";
}

// The orbit turns as a rigid whole, so the target has the same place in the view for every yaw,
// pitch and target position. Yaw 400 checks that an angle beyond a full turn works like 40.
TEST_F(CameraTest, FollowOrbitsBehindTheTargetAtEveryAngle) {
    const struct {
        float yaw;
        float pitch;
        D3DXVECTOR3 target;
    } cases[] = {
        {0, 0, {0, 0, 0}}, {90, 0, {10, 5, -3}}, {-135, -45, {0, 20, 0}}, {400, 15, {-50, 0, 80}}, {30, -30, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        camera->yaw = c.yaw;
        camera->pitch = c.pitch;
        camera->UpdateFollow(&c.target);
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch);
        EXPECT_TRUE(Near(InView(c.target), kTargetInView));
        float yaw = c.yaw * Velokit::kDegreesToRadians;
        EXPECT_TRUE(Near(Flat(camera->Forward()), D3DXVECTOR3(std::sin(yaw), 0, std::cos(yaw))));
        // Read back from the device and compared exactly, because drawing uses the device's copy
        // and not the camera's field.
        D3DXMATRIX onDevice;
        GraphicsDevice::Instance().Device()->GetTransform(D3DTS_VIEW, &onDevice);
        EXPECT_TRUE(D3DXMATRIX(onDevice) == camera->view) << "the device gets the new view";
    }
}

TEST_F(CameraTest, FollowWithoutTargetLeavesTheCameraAlone) {
    D3DXMATRIX before = camera->world;
    camera->UpdateFollow(nullptr);
    EXPECT_TRUE(camera->world == before);
}

// A wall across the whole world at z = wallZ, facing -z; records the first ray it was asked about
// (the one from the target: the eye's own probes come after it).
class Wall : public Velokit::SightBlocker {
public:
    explicit Wall(float z) : wallZ(z) {}
    bool NearestHit(const D3DXVECTOR3& from, const D3DXVECTOR3& direction, float* distance,
                    D3DXVECTOR3* normal) const override {
        // Latches the first ray only; without the flag, later probes would overwrite the origin
        // and direction that the tests inspect.
        if (!asked) {
            origin = from;
            ray = direction;
            asked = true;
        }
        // A ray parallel to the wall never meets it, and leaving here also avoids dividing by
        // zero.
        if (!present || direction.z == 0) return false;
        // Distance along the ray, provided direction has unit length. From z 0 with direction.z
        // -0.8, a wall at -10 is met after 12.5. A negative result means that the wall lies behind
        // the start of the ray.
        float t = (wallZ - from.z) / direction.z;
        if (t < 0) return false;
        *distance = t;
        *normal = D3DXVECTOR3(0, 0, 1);
        return true;
    }
    float wallZ;
    bool present = true;
    // Mutable because NearestHit is const but still has to record what it was asked.
    mutable bool asked = false;
    mutable D3DXVECTOR3 origin;
    mutable D3DXVECTOR3 ray;
};

TEST_F(CameraTest, AWallBetweenBringsTheEyeInAlongItsLineToTheTarget) {
    const D3DXVECTOR3 target(0, 0, 0);
    for (float wallZ : {-3.0f, -10.0f, -25.0f}) {
        Wall wall(wallZ);
        camera->SetSightBlocker(&wall);
        // Nothing in this loop calls UpdateKeys to relax pullIn, so the large value from the wall
        // at -3 would otherwise carry over to the wall at -10.
        camera->pullIn = 0;
        camera->UpdateFollow(&target);
        SCOPED_TRACE(testing::Message() << "wall at z " << wallZ);
        EXPECT_TRUE(Near(wall.origin, target));
        EXPECT_GT(camera->pullIn, 0);
        float distance = kOrbitDistance - camera->pullIn;
        // Scaling all three components by the same factor keeps the target's direction in the
        // view. With a pullIn of 12.74, for example, the distance is 20 and the vector shrinks to
        // about 0.61 of its length.
        EXPECT_TRUE(Near(InView(target), kTargetInView * (distance / kOrbitDistance)))
            << "the target stays where the orbit shows it, only nearer";
        // The gap is measured along z, square to the wall, and not along the slanted line of
        // sight.
        EXPECT_NEAR(camera->Position().z - wallZ, camera->Clearance(), 1e-3f) << "just clear of the wall";
    }
    camera->SetSightBlocker(nullptr);
}

TEST_F(CameraTest, NothingInTheWayKeepsTheOrbitAndTheRayPointsAtTheEye) {
    const D3DXVECTOR3 target(5, 1, 5);
    Wall wall(-100);  // behind the eye
    camera->SetSightBlocker(&wall);
    camera->UpdateFollow(&target);
    EXPECT_EQ(camera->pullIn, 0);
    // The ray has unit length and starts at the target, so following it for the full orbit
    // distance has to end at the eye.
    EXPECT_TRUE(Near(wall.ray * kOrbitDistance + target, camera->Position()));
    EXPECT_NEAR(D3DXVec3Length(&wall.ray), 1, 1e-5f);
    // The camera outlives this local wall, so it has to let go of the pointer before the wall is
    // destroyed.
    camera->SetSightBlocker(nullptr);
}

TEST_F(CameraTest, EyeGlidesBackOutOneUnitAFrameOnceTheWallIsGone) {
    const D3DXVECTOR3 target(0, 0, 0);
    Wall wall(-10);
    camera->SetSightBlocker(&wall);
    std::vector<float> pullIns;
    for (int frame = 1; frame <= 6; ++frame) {
        // In frame 2 UpdateKeys takes one unit off and UpdateFollow, still finding the wall, puts
        // it back, so the value holds. From frame 3 only the relaxing is left, which gives hit -
        // 1, hit - 2 and so on.
        wall.present = frame <= 2;
        camera->UpdateKeys();
        camera->UpdateFollow(&target);
        pullIns.push_back(camera->pullIn);
    }
    float hit = pullIns[0];
    EXPECT_GT(hit, 10);
    EXPECT_EQ(pullIns, (std::vector<float>{hit, hit, hit - 1, hit - 2, hit - 3, hit - 4}));
    camera->SetSightBlocker(nullptr);
}

TEST_F(CameraTest, TheClearanceReachesPastTheNearPlanesCorners) {
    D3DXMatrixPerspectiveFovLH(&camera->projection, D3DX_PI / 3.0f, 1280.0f / 720.0f, 0.1f, 3000.0f);
    // The corners of a near plane 0.1 ahead, 0.0577 up and 0.1026 across.
    EXPECT_NEAR(camera->NearPlaneReach(), 0.1539f, 1e-3f);
    // The reach is the length from the eye to a near plane corner, sqrt(0.1² + 0.0577² + 0.1026²),
    // about 0.154. A smaller clearance could let a corner cut into the wall although the eye
    // itself is outside.
    EXPECT_GT(camera->Clearance(), camera->NearPlaneReach());
}

// Yaw comes from the x and z of the facing and lands between 0 and 360 here, so (-1, 0, -1) gives
// 225 and not -135. The height is ignored: (0, 0.5, -2) gives a plain 180.
TEST_F(CameraTest, LookAlongFacesTheWayTheTargetFacesFromLowBehind) {
    const struct {
        D3DXVECTOR3 facing;
        float yaw;
    } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0.5f, -2}, 180}, {{-1, 0, -1}, 225}};
    const D3DXVECTOR3 target(3, 4, 5);
    for (const auto& c : cases) {
        // Values that differ from the expected ones, so that the checks prove each field is
        // overwritten.
        camera->pitch = 10;
        camera->yaw = 123;
        camera->pullIn = -40;
        camera->LookAlong(c.facing);
        EXPECT_NEAR(camera->yaw, c.yaw, 1e-3f);
        EXPECT_EQ(camera->pitch, -30);
        EXPECT_EQ(camera->pullIn, 0);
        camera->UpdateFollow(&target);
        EXPECT_TRUE(Near(Flat(camera->Forward()), Flat(c.facing)));
    }
}

// Without a target each call steps back 5, so eight calls reach the limit of -40; from -38.5 only
// 1.5 is left to go. With the unit-scale target a call steps back 0.25 and stops at 25 times the
// scale. Scale 2 would allow 50, but -40 still holds.
TEST_F(CameraTest, PullBackStepsAwayAndStopsAtItsLimit) {
    D3DXMATRIX scaleOne;
    D3DXMatrixIdentity(&scaleOne);
    D3DXMATRIX scaleTwo;
    D3DXMatrixScaling(&scaleTwo, 2, 2, 2);
    const struct {
        const char* name;
        const D3DXMATRIX* target;
        float startPullIn;
        int calls;
        float pullIn;
    } cases[] = {
        {"no target, eight steps of 5", nullptr, 0, 8, -40},
        {"no target, many calls", nullptr, 0, 50, -40},
        {"no target, last step cut short", nullptr, -38.5f, 3, -40},
        {"small target stops at 25 times its scale", &scaleOne, 0, 400, -25},
        {"quarter steps", &scaleOne, 0, 10, -2.5f},
        {"big target still stops at the limit", &scaleTwo, 0, 400, -40},
    };
    const D3DXVECTOR3 start(0, 0, 0);
    for (const auto& c : cases) {
        camera->pitch = -20;
        camera->UpdateFollow(&start);
        // Set after UpdateFollow, so the pose itself may still contain the previous case's pullIn.
        // That does no harm, as only the movement from this eye is checked.
        camera->pullIn = c.startPullIn;
        D3DXVECTOR3 eye = camera->Position();
        D3DXVECTOR3 forward = camera->Forward();
        float lowest = c.startPullIn;
        for (int i = 0; i < c.calls; ++i) {
            camera->PullBack(c.target);
            // Tracks the lowest value after each call, so that going past the limit and coming
            // back is caught too.
            lowest = std::min(lowest, camera->pullIn);
        }
        EXPECT_FLOAT_EQ(camera->pullIn, c.pullIn) << c.name;
        EXPECT_GE(lowest, -40) << c.name;
        // PullBack moves the eye at once, without an UpdateFollow. From 0 to -40 the eye ends 40
        // units back along its own forward axis.
        EXPECT_TRUE(Near(camera->Position(), eye + forward * (c.pullIn - c.startPullIn))) << c.name;
        EXPECT_TRUE(Near(camera->Forward(), forward)) << c.name << ": backing away does not turn";
    }
}

TEST_F(CameraTest, TurnYawTowardFacesTheDirectionOnTheNextFollow) {
    const struct {
        const char* name;
        float yaw;
        float pitch;
        D3DXVECTOR3 direction;
        float turn;
    } cases[] = {
        {"already facing it", 0, 0, {0, 0, 1}, 0},
        {"already facing it, pitched", 40, -30, {0, 0, 0}, 0},  // direction: the forward axis itself
        {"to the right", 0, 0, {1, 0, 0}, 90},
        {"to the left, tilted up", 0, -45, {-3, 7, 0}, -90},
        {"back from 30", 30, 10, {0, 0, 1}, -30},
        {"behind", 10, 0, {-std::sin(0.174533f), 0, -std::cos(0.174533f)}, 180},
        {"too small to turn", 0, 0, {std::sin(0.0008f), 0, std::cos(0.0008f)}, 0},
    };
    const D3DXVECTOR3 target(0, 0, 0);
    for (const auto& c : cases) {
        camera->yaw = c.yaw;
        camera->pitch = c.pitch;
        camera->UpdateFollow(&target);
        // A zero direction in the table stands for the camera's own forward axis, which is known
        // only after UpdateFollow has built the pose.
        D3DXVECTOR3 direction = c.direction == D3DXVECTOR3(0, 0, 0) ? camera->Forward() : c.direction;
        camera->TurnYawToward(direction);
        // Only the size of the turn is compared, because a half turn may go either way: from 10 to
        // 190 or to -170. The facing check below catches a quarter turn in the wrong direction. An
        // angle of 0.0008 radians, about 0.05 degrees, has to leave yaw alone.
        EXPECT_NEAR(std::fabs(camera->yaw - c.yaw), std::fabs(c.turn), 0.01f) << c.name;
        if (c.turn != 0) {
            camera->UpdateFollow(&target);
            EXPECT_TRUE(Near(Flat(camera->Forward()), Flat(direction), 1e-3f)) << c.name;
        }
    }
}

// Movement is one unit a frame along the heading, even when looking up at -30. Arrow keys turn 3
// degrees a frame, and dragging turns 0.3 degrees per pixel: 20 pixels across give yaw 6, and 10
// down take pitch from -30 to -27. Dragging 700 down would add 210, so pitch stops at 75. In the
// drag cases frame 1 only supplies the position that frame 2 is measured from.
TEST_F(CameraTest, FreeFlyMovesFlatAndTurnsWithinItsLimits) {
    const struct {
        const char* name;
        const char* script;
        int frames;
        D3DXVECTOR3 move;
        float pitch;
        float yaw;
    } cases[] = {
        {"ahead along the ground", "1-3 hold W", 3, {0, 0, 3}, -30, 0},
        {"back", "1 hold S", 1, {0, 0, -1}, -30, 0},
        {"diagonal is one unit a frame", "1 hold W\n1 hold D", 1, {0.70711f, 0, 0.70711f}, -30, 0},
        {"up and down", "1-2 hold Q\n3 hold E", 3, {0, 1, 0}, -30, 0},
        {"arrows turn", "1-2 hold Right\n1 hold Up", 2, {0, 0, 0}, -33, 6},
        {"pitch stops at 75", "1-40 hold Down", 40, {0, 0, 0}, 75, 0},
        {"pitch stops at -75", "1-40 hold Up", 40, {0, 0, 0}, -75, 0},
        {"right drag turns", "1 mouse 100 100\n2 mouse 120 110\n2 hold RButton", 2, {0, 0, 0}, -27, 6},
        {"right drag is clamped", "1 mouse 0 0\n2 mouse 0 700\n2 hold RButton", 2, {0, 0, 0}, 75, 0},
        {"moving the mouse alone does nothing", "1 mouse 0 0\n2 mouse 300 300", 2, {0, 0, 0}, -30, 0},
    };
    for (const auto& c : cases) {
        camera->pitch = -30;
        camera->yaw = 0;
        camera->world = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1);
        D3DXVECTOR3 eye = camera->Position();
        Play(c.script, c.frames, [&] { camera->UpdateFreeFly(); });
        EXPECT_TRUE(Near(camera->Position(), eye + c.move)) << c.name;
        EXPECT_FLOAT_EQ(camera->pitch, c.pitch) << c.name;
        EXPECT_FLOAT_EQ(camera->yaw, c.yaw) << c.name;
        // Rebuilds the expected rotation from the angles alone, which proves that the pose follows
        // pitch and yaw even in frames that only move.
        D3DXMATRIX rotation;
        D3DXMatrixRotationYawPitchRoll(&rotation, c.yaw * Velokit::kDegreesToRadians,
                                       c.pitch * Velokit::kDegreesToRadians, 0);
        EXPECT_TRUE(Near(camera->Forward(), Row(rotation, 2))) << c.name;
    }
}

}  // namespace
}  // namespace camera_test
