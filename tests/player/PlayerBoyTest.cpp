/*
 * Checks how the boy moves, takes hits, sounds and steers the camera, by playing scripted keys
 * frame by frame and measuring him after each draw. Most tests walk a table of cases: each row
 * spawns a fresh boy, lets him settle for a frame or two, runs a script and compares extremes such
 * as the highest point or longest step. Heights and frame counts are chosen together, so that he
 * stays in the air, or off the walls, for as long as a case needs. Changing one usually means
 * working out the other again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "sound/SoundManager.h"
#include "world/DamageBase.h"

namespace player_test {
namespace {

// About 0.245 a frame, against the 6.0 at which a fall without the glide tops out.
constexpr float kGlideCap = 6.0f / 24.5f;

// Degrees from 0 to 180. Nothing is normalized here, so both vectors must have length 1; the clamp
// only absorbs rounding, which could otherwise push acos into NaN.
float AngleBetween(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return std::acos(std::clamp(D3DXVec3Dot(&a, &b), -1.0f, 1.0f)) * 57.29578f;
}

class Boy : public BoyStage {
protected:
    // The longest horizontal step of one frame: the speed he moved at before friction took its share.
    float FastestStride(const std::string& script, int frames) {
        float fastest = 0;
        D3DXVECTOR3 before = Feet();
        Run(script, frames, [&](int) {
            D3DXVECTOR3 step = Feet() - before;
            // Height is dropped so that a fall or a jump does not count as walking speed.
            step.y = 0;
            fastest = std::max(fastest, D3DXVec3Length(&step));
            before = Feet();
        });
        return fastest;
    }
};

// Each frame he moves by his speed and then loses 0.125 of it. Letting go while rising faster than
// 1.0 takes off another 1.0, once. Tapped: 2.25 in the first frame, then 2.125 is cut to 1.125,
// and 1.125 + 1.0 + ... + 0.125 adds 5.625, for a peak of 7.875.
TEST_F(Boy, JumpRisesAtFullSpeedAndAnEarlyReleaseCutsItShort) {
    const struct {
        const char* name;
        std::uint32_t skylid;
        bool open;
        const char* script;
        float firstRise;
        float peak;
    } cases[] = {
        // 2.25 + 2.125 + ... + 0.125
        {"held", 0, false, "1-40 hold Space", 2.25f, 21.375f},
        // let go in frame 2 at -2.125: one more unit of gravity, once
        {"tapped", 0, false, "1 press Space", 2.25f, 7.875f},
        // let go in frame 10 at -1.125, still below -1.0
        {"let go at -1.125", 0, false, "1-9 hold Space", 2.25f, 15.875f},
        // let go in frame 11 at exactly -1.0: only a faster rise is cut
        {"let go at -1.0", 0, false, "1-10 hold Space", 2.25f, 21.375f},
        // let go at -0.125: too late to matter
        {"let go near the top", 0, false, "1-17 hold Space", 2.25f, 21.375f},
        // 1.5 + 1.375 + ... + 0.125 under the open canopy
        {"under the open Skylid", PlayerBoy::SkylidClosed, true, "1-40 hold Space", 1.5f, 9.75f},
        // 1.5 + 1.375 + 1.25, then -1.125 cut to -0.125
        {"under the open Skylid let go at -1.125", PlayerBoy::SkylidClosed, true, "1-3 hold Space", 1.5f, 4.25f},
        {"under the open Skylid let go at -1.0", PlayerBoy::SkylidClosed, true, "1-4 hold Space", 1.5f, 9.75f},
    };
    for (const auto& c : cases) {
        Spawn(D3DXVECTOR3(0, 0, 0), c.skylid);
        if (c.open) OpenSkylid();
        // Lets him come to rest, so that the ground height read next is the one he really jumps
        // from.
        Run("", 2);
        float ground = Feet().y;
        float first = 0;
        float peak = ground;
        // Sixty frames cover the slowest case: under the canopy he rises for 12 frames and then
        // glides down 9.75 at about 0.245 a frame, some 40 more. The check for being back on the
        // ground depends on this.
        Run(c.script, 60, [&](int frame) {
            if (frame == 1) first = Feet().y - ground;
            peak = std::max(peak, Feet().y);
        });
        EXPECT_FLOAT_EQ(first, c.firstRise) << c.name;
        EXPECT_NEAR(peak - ground, c.peak, 1e-3) << c.name;
        EXPECT_FALSE(boy->state & PlayerBoy::Airborne) << c.name << ": back on the ground";
    }
}

TEST_F(Boy, OnlyTheFullyOpenSkylidSlowsTheFall) {
    const struct {
        const char* name;
        std::uint32_t extra;
        float cap;
    } cases[] = {
        {"gliding", 0, kGlideCap},
        {"knocked back", PlayerBoy::KnockedBack, 6.0f},
        {"drenched", PlayerBoy::Drenched, 6.0f},
    };
    for (const auto& c : cases) {
        // High enough never to land: even at 6.0 a frame the 80 measured frames use up only 480 of
        // the 1500.
        Spawn(D3DXVECTOR3(0, 1500, 0), PlayerBoy::SkylidClosed);
        OpenSkylid();
        boy->state |= c.extra;
        float fastest = 0;
        // Measuring starts after the canopy is open, so the speed gained while it unfolded must
        // already be gone in the first frame. At 0.125 a frame the other cases need 48 frames to
        // reach 6.0, well within the 80.
        Run("", 80, [&](int) { fastest = std::max(fastest, boy->fallSpeed); });
        EXPECT_FLOAT_EQ(fastest, c.cap) << c.name;
    }
}

TEST_F(Boy, WhileTheSkylidUnfoldsTheClosedValuesHold) {
    Spawn(D3DXVECTOR3(0, 1500, 0), PlayerBoy::SkylidClosed);
    // Thirty frames of gravity at 0.125 give about 3.75, clearly faster than a glide, so that
    // braking during the unfolding would show.
    Run("", 30);
    ASSERT_GT(boy->fallSpeed, 3.0f);
    float slowest = 6.0f;
    int openFrame = 0;
    Run("1 press X", 20, [&](int frame) {
        if (boy->skylid->openState == Skylid::Middle) slowest = std::min(slowest, boy->fallSpeed);
        if (openFrame == 0 && boy->skylid->openState == Skylid::Open) openFrame = frame;
    });
    EXPECT_EQ(openFrame, 11) << "ten posed frames, the open mesh on the eleventh";
    EXPECT_GT(slowest, 3.0f) << "no glide while unfolding";
    EXPECT_FLOAT_EQ(boy->fallSpeed, kGlideCap);

    // On the ground: a jump during the unfolding starts at the closed speed, one after it at 1.5.
    Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
    Run("", 2);
    // The run ends on the frame of the jump, with the canopy half unfolded. The speed left is the
    // closed start of 2.25 less one frame of gravity; an open start would leave -1.375.
    Run("1 press X\n5 press Space", 5);
    EXPECT_FLOAT_EQ(boy->fallSpeed, -2.25f + 0.125f);
}

TEST_F(Boy, WalkingSpeedTopsOutByHowHeHoldsTheSkylid) {
    const struct {
        const char* name;
        std::uint32_t skylid;
        bool open;
        float cap;
    } cases[] = {
        {"empty-handed", 0, false, 0.75f},
        {"closed", PlayerBoy::SkylidClosed, false, 0.75f},
        {"open", PlayerBoy::SkylidClosed, true, 0.5f},
    };
    for (const auto& c : cases) {
        // Starting near the wall behind him leaves room ahead: 40 frames at 0.75 cover at most 30
        // of the 180 to the far wall.
        Spawn(D3DXVECTOR3(0, 0, -80), c.skylid);
        if (c.open) OpenSkylid();
        EXPECT_NEAR(FastestStride("1-40 hold Up", 40), c.cap, 1e-4) << c.name;
    }
}

TEST_F(Boy, InTheAirHeTurnsSlowlyAndSpeedsUpOnlyToHalf) {
    const struct {
        const char* name;
        D3DXVECTOR3 feet;
        float turn;
        float cap;
    } cases[] = {
        {"in the air", D3DXVECTOR3(0, 1500, 0), 3.5f, 0.5f},
        {"on the ground", D3DXVECTOR3(0, 0, 0), 10.0f, 0.75f},
    };
    for (const auto& c : cases) {
        Spawn(c.feet);
        Run("", 2);
        D3DXVECTOR3 before = Facing();
        float largestTurn = 0;
        // Left is a quarter turn from where he starts. Eight frames at 10 degrees make 80, so he
        // is still turning at the end and the largest step is the full rate, not a remainder.
        Run("1-8 hold Left", 8, [&](int) {
            D3DXVECTOR3 now = Facing();
            largestTurn = std::max(largestTurn, AngleBetween(before, now));
            before = now;
        });
        EXPECT_NEAR(largestTurn, c.turn, 0.01f) << c.name;
        EXPECT_NEAR(FastestStride("1-40 hold Left", 40), c.cap, 1e-4) << c.name;
    }
}

// Each hit takes its damage from 100 and starts 50 invincible frames, even the insect's with
// damage 0. Without a direction there is no push, and he must not move at all.
TEST_F(Boy, HitsKnockHimBackAlongTheirDirection) {
    const D3DXVECTOR3 east(1, 0, 0);
    const struct {
        const char* name;
        float power;
        const D3DXVECTOR3* direction;
        int damage;
        int life;
    } cases[] = {
        {"rain streak", 0.0f, nullptr, 1, 99},
        {"water ball", 2.0f, &east, 10, 90},
        {"insect", 1.0f, &east, 0, 100},
    };
    for (const auto& c : cases) {
        Spawn(D3DXVECTOR3(0, 0, 0));
        Run("", 2);
        D3DXVECTOR3 before = Feet();
        boy->ReceiveHit(boy->GetPosition(), c.power, c.direction, c.damage);
        EXPECT_EQ(boy->life, c.life) << c.name;
        EXPECT_EQ(boy->invincibleFrames, 50) << c.name;
        Run("", 30);
        D3DXVECTOR3 moved = Feet() - before;
        if (c.direction == nullptr) {
            EXPECT_FLOAT_EQ(D3DXVec3Length(&moved), 0.0f) << c.name << ": stays where he was hit";
            continue;
        }
        // East is the way the hit travels, so facing its source means facing west.
        EXPECT_NEAR(AngleBetween(Facing(), -east), 0.0f, 0.1f) << c.name << ": faces where the hit came from";
        EXPECT_GT(moved.x, 0.5f) << c.name << ": thrown along the hit";
        EXPECT_NEAR(moved.z, 0.0f, 0.01f) << c.name;
    }
}

// The second hit arrives while the first one's invincible frames are running and is ignored: 100
// becomes 90, not 80.
TEST_F(Boy, OfTwoHitsInOneFrameOnlyTheFirstTakesLife) {
    Spawn(D3DXVECTOR3(0, 0, 0));
    Run("", 2);
    boy->ReceiveHit(boy->GetPosition(), 0.0f, nullptr, 10);
    boy->ReceiveHit(boy->GetPosition(), 0.0f, nullptr, 10);
    EXPECT_EQ(boy->life, 90);
    boy->life = 5;
    // Clears what the first hit left behind, so that the next one counts. It takes 10 from a life
    // of 5, which must end at 0 and not at -5.
    boy->invincibleFrames = 0;
    boy->state &= ~PlayerBoy::KnockedBack;
    boy->ReceiveHit(boy->GetPosition(), 0.0f, nullptr, 10);
    EXPECT_EQ(boy->life, 0) << "life stops at 0";
    EXPECT_TRUE(boy->state & PlayerBoy::Dead);
}

TEST_F(Boy, ASphereMustReachOneOfHisBones) {
    Spawn(D3DXVECTOR3(0, 0, 0));
    // The frames must run first, since the head's position is read from its combined matrix. No
    // frame runs after that, so the point still lies on the head when it is tested.
    Run("", 2);
    const Velokit::CMeshObject::BoneNode* head = boy->meshObject.FindBone("Head");
    ASSERT_NE(head, nullptr);
    D3DXVECTOR3 headPoint(head->combined(3, 0), head->combined(3, 1), head->combined(3, 2));
    D3DXVECTOR3 center = *boy->GetPosition();
    // A negative radius counts as a touch at any distance. The last row lies within the body
    // sphere, which the test without a mesh shows to reach at least 7.5 from the center, yet must
    // miss because no bone is near.
    const struct {
        const char* name;
        D3DXVECTOR3 point;
        float radius;
        bool hit;
    } cases[] = {
        {"negative radius far away", center + D3DXVECTOR3(500, 0, 0), -1.0f, true},
        {"far away", center + D3DXVECTOR3(500, 0, 0), 1.0f, false},
        {"on the head", headPoint, 0.0f, true},
        {"within reach of the head", headPoint + D3DXVECTOR3(0, 2.0f, 0), 1.0f, true},
        {"inside his sphere but off his body", center + D3DXVECTOR3(7.5f, 0, 0), 0.5f, false},
    };
    for (const auto& c : cases) {
        D3DXVECTOR3 point = c.point;
        EXPECT_EQ(boy->OverlapsPoint(&point, c.radius), c.hit) << c.name;
    }
}

// Z swings a closed Skylid and guards with an open one. The animation set tells the results apart:
// 3 for the swing, 7 for the guard, and 6 when the guard is refused in the air.
TEST_F(Boy, SwingWorksInTheAirButGuardDoesNot) {
    const struct {
        const char* name;
        D3DXVECTOR3 feet;
        bool open;
        bool acting;
    } cases[] = {
        {"swing on the ground", D3DXVECTOR3(0, 0, 0), false, true},
        {"swing in the air", D3DXVECTOR3(0, 1500, 0), false, true},
        {"guard on the ground", D3DXVECTOR3(0, 0, 0), true, true},
        {"guard in the air", D3DXVECTOR3(0, 1500, 0), true, false},
    };
    for (const auto& c : cases) {
        Spawn(c.feet, PlayerBoy::SkylidClosed);
        if (c.open) OpenSkylid();
        Run("", 2);
        Run("1-5 hold Z", 5);
        EXPECT_EQ((boy->state & PlayerBoy::Acting) != 0, c.acting) << c.name;
        EXPECT_EQ(boy->animator.tracks.front()->setIndex, c.acting ? (c.open ? 7 : 3) : 6) << c.name;
    }
}

TEST_F(Boy, FootstepsFallOnTheWalkAtTicksZeroAndFifteen) {
    Spawn(D3DXVECTOR3(0, 0, -80));
    Run("", 30);
    // The animation moves on in the draw, so a step's tick is the one the frame before left.
    long tick = 0;
    int set = 0;
    int steps = 0;
    Run("1-90 hold Up", 90, [&](int) {
        // The values of tick and set are still those of the previous frame here, because they are
        // refreshed only after this check. Set 1 is the walk; ripples during other sets are not
        // held to the two ticks.
        if (NewRipples() > 0 && set == 1) {
            ++steps;
            EXPECT_TRUE(tick == 0 || tick == 15) << tick;
        }
        tick = std::lround(boy->animator.tracks.front()->position);
        set = boy->animator.tracks.front()->setIndex;
    });
    EXPECT_GE(steps, 4);
    // In the air there are no steps: a ripple at the take-off, the next one at the landing.
    std::vector<int> airborneRipples;
    int landing = 0;
    bool wasAirborne = false;
    // The tap cuts the jump short: he rises for ten frames and then has to fall 7.875, so 60
    // frames include the landing, which cannot come before frame 11.
    Run("1-60 hold Up\n1 press Space", 60, [&](int frame) {
        bool airborne = (boy->state & PlayerBoy::Airborne) != 0;
        int ripples = NewRipples();
        if (airborne && ripples > 0) airborneRipples.push_back(frame);
        // Catches the first change from airborne to grounded; a later one would not overwrite the
        // landing frame.
        if (wasAirborne && !airborne && landing == 0) {
            landing = frame;
            EXPECT_EQ(ripples, 1) << "a ripple where he lands";
        }
        wasAirborne = airborne;
    });
    EXPECT_EQ(airborneRipples, std::vector<int>{1});
    EXPECT_GT(landing, 10);
}

TEST_F(Boy, TheGlideSoundLoopsOnlyWhileHeGlides) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"gliding down to the floor", ""},
        {"folding the canopy in the air", "40 press X"},
    };
    for (const auto& c : cases) {
        // From 40 he drops roughly 10 while the canopy opens, which leaves about 30 to glide at
        // 0.245 a frame. That is some 120 frames, so 300 are enough to land.
        Spawn(D3DXVECTOR3(0, 40, 0), PlayerBoy::SkylidClosed);
        OpenSkylid();
        int glidingFrames = 0;
        int firstOtherFrame = 0;
        Run(c.script, 300, [&](int frame) {
            bool gliding = (boy->state & PlayerBoy::Airborne) && (boy->state & PlayerBoy::SkylidOpen);
            if (gliding) {
                ++glidingFrames;
                // The sound is checked in every gliding frame, but its silence only in the first
                // frame after the glide, where it has to stop without delay.
                EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(5)) << c.name << " frame " << frame;
            } else if (firstOtherFrame == 0) {
                firstOtherFrame = frame;
                EXPECT_FALSE(SoundManager::Instance().IsEffectPlaying(5)) << c.name << " frame " << frame;
            }
        });
        EXPECT_GT(glidingFrames, 20) << c.name;
        EXPECT_GT(firstOtherFrame, 0) << c.name;
    }
}

// What an enemy rain streak tells the boy it touched him with.
class RainDrop : public DamageBase {
public:
    // The bit is added to the id, so whatever the base constructor put there stays.
    RainDrop() { id |= 0x1; }
    void Update() override {}
    void Draw() override {}
};

TEST_F(Boy, DrenchedHeRunsForTheNearestCoverUntilHisRecoveryEnds) {
    // This house's near side is 80 away and the other's 50, so the nearest cover lies toward +x.
    // Running toward -x would show that he picked the wrong one.
    BuildHouse(-90, 0);
    BuildHouse(60, 0);
    Spawn(D3DXVECTOR3(0, 0, 0));
    Run("", 2);
    RainDrop* drop = CreateZeroFilled<RainDrop>();
    GameContext::Instance().objects->Add(drop);
    // The hit starts the 50 invincible frames and the touch then drenches him. Both should end
    // together, which is why drying is expected between frames 49 and 52.
    boy->ReceiveHit(boy->GetPosition(), 0.0f, nullptr, 1);
    boy->TouchedBy(drop);
    ASSERT_TRUE(boy->state & PlayerBoy::Drenched);
    int dried = 0;
    // Down is held throughout and points toward -z. While drenched he must run along +x
    // regardless, and the frames left after drying let the same key carry him below z -1.
    Run("1-80 hold Down", 80, [&](int frame) {
        if (dried == 0 && !(boy->state & PlayerBoy::Drenched)) {
            dried = frame;
            EXPECT_EQ(boy->invincibleFrames, 0);
            EXPECT_NEAR(AngleBetween(Facing(), D3DXVECTOR3(1, 0, 0)), 0.0f, 3.0f) << "toward the nearer house";
            EXPECT_GT(Feet().x, 20.0f);
            EXPECT_NEAR(Feet().z, 0.0f, 5.0f) << "the keys did not steer him";
        }
    });
    EXPECT_GE(dried, 49);
    EXPECT_LE(dried, 52);
    EXPECT_LT(Feet().z, -1.0f) << "his own again once dry";
}

// Walking brings the pitch into the band from -20 to -15, a jump lowers it to -45 at most and a
// fall raises it to 15 at most. The last row starts at -18, inside the band, so its pitch must not
// change while the yaw does.
TEST_F(Boy, HeTiltsAndTurnsTheCameraAsHeMoves) {
    Velokit::Camera& camera = *GameContext::Instance().camera;
    const struct {
        const char* name;
        D3DXVECTOR3 feet;
        float pitch;
        const char* script;
        float lowestPitch;
        float highestPitch;
        float finalLow, finalHigh;
        bool yawTurns;
    } cases[] = {
        {"jumping looks down, not below -45", D3DXVECTOR3(0, 0, 0), -40.0f, "1-30 hold Space", -45.0f, 0, -35, -20, false},
        {"falling looks up, not above 15", D3DXVECTOR3(0, 300, 0), 10.0f, "", 10.0f, 15.0f, 15, 15, false},
        {"walking lifts a low camera to -20", D3DXVECTOR3(0, 0, -60), -40.0f, "1-60 hold Up", -40.0f, -15, -20, -19, false},
        {"walking lowers a high camera to -15", D3DXVECTOR3(0, 0, -60), 0.0f, "1-60 hold Up", -16, 0.0f, -16, -15, false},
        {"walking across the view turns it", D3DXVECTOR3(-60, 0, 0), -18.0f, "1-40 hold Right", -18, -18, -18, -18, true},
    };
    for (const auto& c : cases) {
        Spawn(c.feet);
        Run("", 1);
        // Set after the first frame, so that settling cannot disturb the starting angles. The
        // extremes start from the same pitch and therefore include it.
        camera.pitch = c.pitch;
        camera.yaw = 0;
        float lowest = c.pitch;
        float highest = c.pitch;
        Run(c.script, 40, [&](int) {
            lowest = std::min(lowest, camera.pitch);
            highest = std::max(highest, camera.pitch);
        });
        EXPECT_GE(lowest, c.lowestPitch - 1e-4f) << c.name;
        EXPECT_LE(highest, c.highestPitch + 1e-4f) << c.name;
        EXPECT_GE(camera.pitch, c.finalLow - 1e-4f) << c.name << " ends at " << camera.pitch;
        EXPECT_LE(camera.pitch, c.finalHigh + 1e-4f) << c.name << " ends at " << camera.pitch;
        EXPECT_EQ(camera.yaw != 0.0f, c.yawTurns) << c.name << " yaw " << camera.yaw;
    }
}

// Nothing moves the camera's axes here: it looks along +z with +x to its right. At full walking
// speed, 0.7 after friction, the yaw moves by |s| * s * 0.7 * 3 a frame, s being how squarely he
// crosses the view.
TEST_F(Boy, WalkingAcrossTheViewTurnsTheCameraByHowSquarelyHeCrosses) {
    Velokit::Camera& camera = *GameContext::Instance().camera;
    const struct {
        const char* name;
        const char* script;
        float startYaw;
        float step;
    } cases[] = {
        {"straight across to the right", "1-40 hold Right", 0.0f, 2.1f},
        {"straight across to the left, through 0", "1-40 hold Left", 1.0f, -2.1f},
        {"across to the right, through 360", "1-40 hold Right", 358.0f, 2.1f},
        {"half across, ahead and right", "1-40 hold Up\n1-40 hold Right", 0.0f, 1.05f},
        {"half across, back and left", "1-40 hold Down\n1-40 hold Left", 0.0f, -1.05f},
        {"along the view", "1-40 hold Up", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Spawn(D3DXVECTOR3(0, 0, 0));
        Run("", 1);
        // Resets the view for each row, since the steps expected depend on the camera's axes.
        // Straight across gives 0.7 * 3 = 2.1; at half across s is 0.707, so |s| * s is 0.5 and
        // the step 1.05, negative to the left.
        D3DXMatrixIdentity(&camera.world);
        camera.pitch = -18.0f;
        // Turned and up to speed by frame 20.
        Run(c.script, 20);
        // The yaw has been turning during the run-up, so it is set only now, when every further
        // frame should turn it by the full step.
        camera.yaw = c.startYaw;
        float before = camera.yaw;
        Run(c.script, 20, [&](int frame) {
            EXPECT_GE(camera.yaw, 0.0f) << c.name << " frame " << frame;
            EXPECT_LT(camera.yaw, 360.0f) << c.name << " frame " << frame;
            // Takes the shorter way round the circle: from 358 a step of 2.1 ends at 0.1, and the
            // raw difference of -357.9 becomes 2.1 again.
            float step = std::remainder(camera.yaw - before, 360.0f);
            EXPECT_NEAR(step, c.step, 1e-3f) << c.name << " frame " << frame;
            before = camera.yaw;
        });
    }
}

TEST_F(Boy, WithoutHisMeshHeStillWalksAndJumps) {
    std::filesystem::path empty = std::filesystem::temp_directory_path() / ("drizzle_no_boy_" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    // Files are looked up from the working directory, so in an empty folder his mesh is not found.
    // This must come before Spawn, and the real folder must be current again before this one is
    // deleted.
    std::filesystem::current_path(empty);
    SetUnattendedRun(true);
    Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
    EXPECT_TRUE(boy->meshObject.nodes.empty());
    float peak = 0;
    std::size_t mostTracks = 0;
    // The script covers walking, a jump, opening the Skylid and its action key, so each of them
    // has to cope without bones or animation sets.
    Run("1-20 hold Up\n25 press Space\n30 press X\n40 press Z", 60, [&](int) {
        peak = std::max(peak, Feet().y);
        mostTracks = std::max(mostTracks, boy->animator.tracks.size());
    });
    EXPECT_GT(Feet().z, 5.0f);
    EXPECT_GT(peak, 2.0f);
    EXPECT_LE(mostTracks, 2u) << "no sets to play: walking must not pile up animator tracks";
    // Without bones his body sphere is what rain and water balls hit.
    D3DXVECTOR3 center = *boy->GetPosition();
    // With a radius of 1, a touch at 8.5 and a miss at 10 put the body sphere's own radius between
    // 7.5 and 9.
    D3DXVECTOR3 beside = center + D3DXVECTOR3(8.5f, 0, 0);
    D3DXVECTOR3 far = center + D3DXVECTOR3(10.0f, 0, 0);
    EXPECT_TRUE(boy->OverlapsPoint(&center, 1.0f));
    EXPECT_TRUE(boy->OverlapsPoint(&beside, 1.0f));
    EXPECT_FALSE(boy->OverlapsPoint(&far, 1.0f));
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace player_test
