/*
 * Runs the cloud on state bits and one shared timer: it wanders until the boy is in sight, then
 * approaches, charges, storms and sinks, and a hit ends the cycle by dispersing it. An update
 * looks for the boy, lets Behave change state and steer, then moves the cloud and corrects it
 * against walls and ground. The mover is stepped in Draw, so Arrive and Scatter run out by
 * drawing, and Update learns of it through the mover's motion and finished. SetUp has to run
 * before the first update, because it creates the streaks and the shadow.
 */
#include "enemies/RainCloud.h"

#include <algorithm>
#include <cmath>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/ZeroFilled.h"
#include "effects/EffectShapes.h"
#include "effects/RoundShadow.h"
#include "effects/ThunderLight.h"
#include "enemies/EnemyRain.h"
#include "items/LightGrain.h"
#include "sound/SoundManager.h"
#include "velokit/Billboard.h"
#include "velokit/MatrixOps.h"
#include "world/MoveMath.h"

namespace {

// From rest, either push in Behave, 0.5 or 0.7, is capped to this speed within one update.
constexpr float kCruiseSpeed = 0.5f;
// Where the rain curtain hangs from, below the cloud's centre.
const D3DXVECTOR3 kStreakOffsets[RainCloud::kStreaks] = {
    {0, -3, 0}, {2, -3, 2}, {2, -3, -2}, {-2, -3, 2}, {-2, -3, -2}};

using Velokit::Row;

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &v);
    return n;
}

ObjectManager& Objects() { return *GameContext::Instance().objects; }

}  // namespace

RainCloud::RainCloud() {
    board.SetTexture("Resources/Texture/deepCloud.png", 256, 256, 0);
    SetAlpha(255);
    shadow = nullptr;
    puffs.assign(RainCloudMotion::kPuffs, D3DXMATRIX());
    for (D3DXMATRIX& puff : puffs) D3DXMatrixIdentity(&puff);
    for (EnemyRain*& streak : rainStreaks) streak = nullptr;
    // The first Behave counts this to 101, so a cloud that sees no boy picks a wander at once.
    timer = 100;
    // Whole steps from -10000 to 10000 become -1 to 1; y stays 0, so the first course is level.
    heading.x = (GameRandom::Next() % 20001 - 10000) * 0.0001f;
    heading.z = (GameRandom::Next() % 20001 - 10000) * 0.0001f;
    heading.y = 0;
    D3DXVec3Normalize(&heading, &heading);
    // With start and target equal the first blend changes nothing, but it must still run out
    // before a new course is taken.
    targetHeading = heading;
    startHeading = heading;
    headingBlend = 0;
    home = D3DXVECTOR3(0, 0, 0);
    size = 4.0f;
    toucher = nullptr;
    count = 2;
    height = 10.0f;
}

RainCloud::~RainCloud() {
    Objects().Kill(shadow);
    // A streak still falling finishes its fall first.
    for (EnemyRain* streak : rainStreaks) {
        if (streak != nullptr) streak->disposeWhenIdle = true;
    }
}

void RainCloud::Initialize() {
    home = D3DXVECTOR3(0, 0, 0);
    mover = std::make_unique<RainCloudMotion>(RainCloudMotion::Hover);
    SetUp();
}

void RainCloud::Initialize(const D3DXMATRIX& placement, bool called) {
    world = placement;
    // A called cloud later drifts about the spot it was called to, not about its caller.
    home = *GetPosition();
    if (called) {
        mover = std::make_unique<RainCloudMotion>(RainCloudMotion::Arrive);
        SetAlpha(255);
        // A called cloud stands upright wherever its caller faced.
        D3DXMATRIX upright;
        D3DXMatrixTranslation(&upright, world._41, world._42, world._43);
        world = upright;
        SoundManager::Instance().PlayEffect(SoundManager::CalledCloud);
    } else {
        mover = std::make_unique<RainCloudMotion>(RainCloudMotion::Hover);
    }
    SetUp();
}

// Creates five streaks and a shadow, adds them to the object list and keeps plain pointers to
// them. A second call would overwrite those pointers, and the earlier objects would no longer
// follow the cloud.
void RainCloud::SetUp() {
    id |= kId;
    for (EnemyRain*& streak : rainStreaks) {
        streak = CreateZeroFilled<EnemyRain>();
        streak->Initialize();
        streak->damage = 1;
        Objects().Add(streak);
    }
    SetBoardSize(size);
    radius = 7.0f;
    shadow = CreateZeroFilled<RoundShadow>();
    EffectShapes::MakeSquare(shadow->board, 7.5f);
    Objects().Add(shadow);
}

void RainCloud::SetAlpha(int alpha) {
    board.alpha = alpha;
    board.ApplyAlpha();
}

// BlocksSight reads the x of corner 1 back as the half size, so that corner has to stay on the
// positive side.
void RainCloud::SetBoardSize(float half) {
    const float xs[4] = {-half, half, half, -half};
    const float ys[4] = {half, half, -half, -half};
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x = xs[i];
        board.vertices[i].y = ys[i];
        board.vertices[i].z = 0;
    }
}

ObjectBase* RainCloud::Boy() { return GameContext::Instance().FindObject(ObjectId::Player); }

void RainCloud::Update() {
    // While it gathers, the cloud does not sense, move or meet walls and ground; the mover passes
    // from Arrive to Hover by itself.
    if (mover->motion & RainCloudMotion::Arrive) {
        SetAlpha(std::min(255, board.alpha + 30));
        return;
    }
    if (!(state & Dispersing)) {
        LookForBoy();
        Behave();
        D3DXVECTOR3 step = Row(world, 2) * moveSpeed;
        // The facing row carries the cloud forward, and heading.y adds the climb or descent the
        // chase asks for.
        step.y += moveSpeed * heading.y;
        world._41 += step.x;
        world._42 += step.y;
        world._43 += step.z;
        moveSpeed = ApplyFriction(moveSpeed, 0.05f);
        if (state & Sinking) {
            world._42 -= fallSpeed;
            fallSpeed = std::min(fallSpeed + 0.05f, 0.25f);
        }
    } else {
        DropGrains();
        Fade();
    }
    // Front, right, left and top; the underside is left to KeepAboveGround.
    PushFromStageWall(Row(world, 2), 5.0f);
    PushFromStageWall(Row(world, 0), 5.0f);
    PushFromStageWall(-Row(world, 0), 5.0f);
    PushFromStageWall(Row(world, 1), 5.0f);
    KeepAboveGround();
}

// From 255 the alpha runs out in 13 updates, but the cloud stays in the world until the mover
// reports the scatter finished.
void RainCloud::Fade() {
    SetAlpha(std::max(0, board.alpha - 20));
    if (mover->finished) Objects().Kill(this);
}

void RainCloud::DropGrains() {
    if (toucher == nullptr) return;
    LightGrain::LaunchMany(GetPosition(), toucher, count);
    // Cleared so that the next dispersing update does not launch the same grains again.
    toucher = nullptr;
}

void RainCloud::KeepAboveGround() {
    Stage* stage = GameContext::Instance().stage;
    D3DXVECTOR3 position = *GetPosition();
    float distance = 0;
    D3DXVECTOR3 normal(0, 1, 0);
    // Without ground below, the height is left alone and the shadow stays as it was.
    if (stage == nullptr || !stage->ground.RayDown(&position, &distance, &normal)) return;
    // The fall speed widens the test so that a sinking cloud settles on its height. With height 10
    // and fall speed 0.25, a distance of 10.2 lowers it by 0.2, and a distance of 8 lifts it by 2.
    if (distance <= height + fallSpeed) {
        fallSpeed = 0;
        world._42 += height - distance;
        distance = height;
    }
    shadow->Place(*GetPosition(), normal, distance);
    // The fading cloud takes its shadow with it.
    if (state & Dispersing) {
        shadow->board.alpha = board.alpha;
        shadow->board.ApplyAlpha();
    }
}

void RainCloud::LookForBoy() {
    ObjectBase* boy = Boy();
    // No boy in the world counts as one out of reach.
    if (boy != nullptr) {
        D3DXVECTOR3 between = *boy->GetPosition() - *GetPosition();
        if (D3DXVec3Length(&between) < kSightRange) {
            // Sighting counts once. Without this test Approaching would be set again on each
            // update, and Behave, which checks it before Charging, would never get to the charge.
            if (!(state & Alerted)) {
                state |= Alerted | Approaching | Cruising;
                mover->Change(RainCloudMotion::Travel, &world, puffs);
            }
            return;
        }
    }
    // Storming, Sinking and Cruising are kept: a storm runs its course without the boy, and a
    // cruising cloud coasts on until Wander decides anew.
    state &= ~(Approaching | Charging | Alerted);
}

// The timer counts updates within a state. From 0, the approach lasts 201 updates, the charge 101,
// the storm 401 and the sinking 301; a first sighting does not reset it, so that approach is
// shorter by what was already counted. Sinking and Storming are tested before Alerted because
// Alerted stays set through both while the boy is in sight.
void RainCloud::Behave() {
    ++timer;
    if (state & Sinking) {
        if (timer > 300) {
            state &= ~Sinking;
            if (state & Alerted) {
                state |= Approaching | Cruising;
                mover->Change(RainCloudMotion::Travel, &world, puffs);
            }
            timer = 0;
        }
    } else if (state & Storming) {
        Storm();
    } else if (state & Alerted) {
        if (state & Approaching) {
            ChaseBoy(20.0f);
            if (timer > 200) {
                state &= ~(Approaching | Cruising);
                state |= Charging;
                timer = 0;
                mover->Change(RainCloudMotion::Charge, &world, puffs);
            }
        } else if (state & Charging) {
            // Growing from 4 to 17.5 takes about 78 of the charge's 101 updates; after that the
            // size swings by one step round the target.
            Resize(17.5f, 0.175f);
            if (timer % 5 == 0) Flash();
            if (timer > 100) {
                state &= ~Charging;
                state |= Storming | Cruising;
                timer = 0;
            }
        }
    } else if (timer > 100) {
        Wander();
    }
    if (state & Cruising) {
        if (moveSpeed <= kCruiseSpeed) moveSpeed = std::min(kCruiseSpeed, moveSpeed + ((state & Storming) ? 0.7f : 0.5f));
        Steer();
    }
}

void RainCloud::Storm() {
    // Shrinking is slower than swelling: from 17.5 back to 4 takes about 318 of the storm's 401
    // updates.
    Resize(4.0f, 0.0425f);
    // The curtain hangs from the cloud afresh every frame; the streaks update after it.
    for (int i = 0; i < kStreaks; ++i) {
        EnemyRain* streak = rainStreaks[i];
        streak->falling = true;
        D3DXVECTOR3 head = *GetPosition() + kStreakOffsets[i];
        streak->world._41 = head.x;
        streak->world._42 = head.y;
        streak->world._43 = head.z;
    }
    ChaseBoy(40.0f);
    if (timer % 5 == 0) Flash();
    if (timer > 400) {
        state &= ~(Storming | Cruising);
        state |= Sinking;
        timer = 0;
        mover->Change(RainCloudMotion::Sink, &world, puffs);
    }
}

void RainCloud::Wander() {
    // Draws 50 to 120, and Behave calls again once the count passes 100. From 71 up the cloud
    // hovers, for 30 updates at most; from 50 to 70 it travels, for 51 down to 31 updates.
    timer = 50 + GameRandom::Next() % 71;
    if (timer > 70) {
        state &= ~Cruising;
        mover->Change(RainCloudMotion::Hover, &world, puffs);
        return;
    }
    state |= Cruising;
    mover->Change(RainCloudMotion::Travel, &world, puffs);
    // A turn still under way is finished first, so this spell goes on along the course already
    // chosen.
    if (headingBlend < 1) return;
    headingBlend = 0;
    D3DXVECTOR3 towardHome = home - *GetPosition();
    if (D3DXVec3Length(&towardHome) < 100) {
        targetHeading = GameRandom::RandomDirection(1, 0, 1);
    } else {
        targetHeading = Normalized(Normalized(towardHome) + GameRandom::RandomDirection(0.5f, 0, 0.5f));
    }
}

// Aims at a point the given height above the boy. New aim is taken only when the last turn is
// done, so the cloud follows him in separate turns, not continuously.
void RainCloud::ChaseBoy(float above) {
    if (headingBlend < 1) return;
    // A storm that outlasts the boy's presence keeps its course.
    ObjectBase* boy = Boy();
    if (boy == nullptr) return;
    targetHeading = Normalized(*boy->GetPosition() + D3DXVECTOR3(0, above, 0) - *GetPosition());
    headingBlend = 0;
}

// One turn takes 14 updates, with the blend at 0, 0.075 and so on up to 0.975. The blend then
// passes 1, and the heading reached, just short of the target, becomes the start of the next turn.
void RainCloud::Steer() {
    if (headingBlend >= 1) return;
    heading = Normalized(startHeading + (targetHeading - startHeading) * headingBlend);
    headingBlend += 0.075f;
    if (headingBlend >= 1) startHeading = heading;
    D3DXVECTOR3 facing = heading;
    TurnToward(&facing, 360);
}

void RainCloud::Resize(float target, float step) {
    if (size < target) {
        size += step;
    } else if (size > target) {
        size -= step;
    } else {
        return;
    }
    SetBoardSize(size);
    EffectShapes::MakeSquare(shadow->board, size + 5.0f);
}

// Lights a random puff where the last draw left it. The offset points outward from the centre and
// grows with the cloud, 1.2 at size 4 and 5.25 at 17.5, before the random part. Heading and speed
// are passed on so that the light drifts along with the cloud.
void RainCloud::Flash() {
    ThunderLight* flash = CreateZeroFilled<ThunderLight>();
    D3DXVECTOR3 puff = Row(puffs[GameRandom::Next() % RainCloudMotion::kPuffs], 3);
    D3DXVECTOR3 offset = Normalized(puff - *GetPosition()) * (size * 0.3f) + GameRandom::RandomVector(0.5f);
    flash->Start(puff, offset);
    flash->driftDirection = heading;
    flash->driftSpeed = moveSpeed;
    Objects().Add(flash);
}

void RainCloud::Draw() {
    // The puffs are posed as they are drawn.
    mover->Update(&world, puffs);
    D3DXMATRIX facing;
    // One camera-facing turn serves the ten puffs; between draws just its position row is
    // replaced.
    Velokit::MakeBillboardMatrix(&facing, D3DXVECTOR3(0, 0, 0));
    // Looked through, the puffs are drawn thinner, and the cloud's own alpha is kept for its fades.
    int alpha = board.alpha;
    // With an alpha of 200 and an opacity of 0.5 the puffs are drawn at 100, and 200 is put back
    // after the loop.
    if (seeThrough > 0) SetAlpha(static_cast<int>(std::lround(static_cast<float>(alpha) * Opacity())));
    for (const D3DXMATRIX& puff : puffs) {
        Velokit::SetRow(facing, 3, Row(puff, 3));
        board.Draw(facing);
    }
    if (seeThrough > 0) SetAlpha(alpha);
}

bool RainCloud::BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point) {
    // The puffs stand up to a few units off the centre, each as wide as its board.
    constexpr float kPuffSpread = 4.5f;
    // Corner 1 holds the current half size, so the reach is 8.5 at size 4 and 22 at size 17.5.
    return SegmentNearPoint(eye, point, *GetPosition(), board.vertices[1].x + kPuffSpread);
}

void RainCloud::ReceiveHit(const D3DXVECTOR3*, float, const D3DXVECTOR3*, int) {
    // A cloud still gathering cannot be hit, and one already scattering does not play the sound or
    // start over.
    if (mover->motion & (RainCloudMotion::Arrive | RainCloudMotion::Scatter)) return;
    SoundManager::Instance().PlayEffect(SoundManager::Disperse);
    Disperse();
}

void RainCloud::Strike() {
    if (mover->motion & RainCloudMotion::Arrive) return;
    Disperse();
}

void RainCloud::Disperse() {
    // From here on Update fades the cloud instead of letting it behave; the bit is not cleared
    // again, so dispersing is final.
    state |= Dispersing;
    mover->Change(RainCloudMotion::Scatter, &world, puffs);
}

void RainCloud::TouchedBy(ObjectBase* other) { toucher = other; }
