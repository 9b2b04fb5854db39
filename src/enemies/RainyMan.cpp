/*
 * Drives a floating enemy through its motion object: Sense notes whether the boy is near, Decide
 * attacks, follows or wanders, and Update moves the body along its facing. The first completed
 * attack calls a rain cloud and swaps the mover for the cautious one, after which attacks throw
 * water balls. One counter, cooldown, serves in turn as the pause between attacks, the length of a
 * wandering spell and the countdown to the burst. The mover is stepped in Draw, and Decide reads
 * its motion and finished to learn when an attack is over.
 */
#include "enemies/RainyMan.h"

#include <cmath>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/ZeroFilled.h"
#include "enemies/CautionRainyManMotion.h"
#include "enemies/EnemyBurst.h"
#include "enemies/NormalRainyManMotion.h"
#include "enemies/RainCloud.h"
#include "enemies/WaterBall.h"
#include "items/LightGrain.h"
#include "sound/SoundManager.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"
#include "world/MoveMath.h"

namespace {

// The count is tested before it is lowered and must fall below 0, so the burst comes on the 52nd
// defeated update.
constexpr int kFlinchFrames = 50;
// With the boy near, the hundredth Engage outside an attack brings this to 0 and starts the
// wind-up.
constexpr int kAttackPause = 100;
constexpr float kWallGap = 5.0f;
constexpr float kTopSpeed = 0.3f;
// It floats toward its height only when it is at least this far off.
constexpr float kHeightSlack = 7.5f;
// A called cloud gathers this far above the rain-man.
constexpr float kCloudRise = 35.0f;

constexpr const char* kMeshPaths[RainyManMotion::kParts] = {
    "Resources/Mesh/RainyMan/RainyManBody.x",
    "Resources/Mesh/RainyMan/RainyManHead.x",
    "Resources/Mesh/RainyMan/RainyManSkirt.x",
};

ObjectBase* FindBoy() { return GameContext::Instance().FindObject(ObjectId::Player); }

// The caller has to rule out a null boy first, as Sense does.
float DistanceTo(ObjectBase* boy, const D3DXVECTOR3& from) {
    D3DXVECTOR3 between = *boy->GetPosition() - from;
    return D3DXVec3Length(&between);
}

}  // namespace

RainyMan::RainyMan() {
    id |= kId;
    radius = 6.0f;
    count = 5;
    mover = std::make_unique<NormalRainyManMotion>();
    cooldown = kAttackPause;
    direction = D3DXVECTOR3(0, 0, 0);
    home = D3DXVECTOR3(0, 0, 0);
    targetHeight = 0;
    toucher = nullptr;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    parts.assign(RainyManMotion::kParts, identity);
    for (int i = 0; i < RainyManMotion::kParts; ++i) meshes[i] = Velokit::ResourceCache::Instance().GetMesh(kMeshPaths[i]);
}

void RainyMan::Initialize() { home = D3DXVECTOR3(0, 0, 0); }

void RainyMan::Update() {
    if (!(state & Defeated)) {
        Sense();
        Decide();
    }
    if (state & Defeated) {
        if (cooldown < 0) Burst();
        cooldown -= 1;
    }
    moveSpeed = ApplyFriction(moveSpeed, 0.05f);
    *GetPosition() += Velokit::Row(world, 2) * moveSpeed;
    PushFromWalls();
}

// Near also promises that a boy exists. Engage relies on this, since Decide hands him over
// unchecked right after.
void RainyMan::Sense() {
    ObjectBase* boy = FindBoy();
    // No boy in the world reads as a boy out of reach.
    if (boy != nullptr && DistanceTo(boy, *GetPosition()) < kNearRange) {
        state |= Near;
    } else {
        state &= ~Near;
    }
}

void RainyMan::Decide() {
    if (state & Near) {
        Engage(FindBoy());
    } else if (!(mover->motion & RainyManMotion::Attack)) {
        if (--cooldown < 0) Wander();
    }
    if (mover->motion & RainyManMotion::Move) Float();
    const bool attackOver = mover->finished;
    // The normal mood passes from wind-up to follow-through by its own table and calls the cloud
    // at the end of the latter. The cautious one throws at the end of the wind-up, and Throw
    // starts the follow-through. Comparing with the whole mask keeps out motions that share just
    // some of its bits.
    if (mover->kind == RainyManMotion::kNormal) {
        if ((mover->motion & RainyManMotion::FollowThrough) == RainyManMotion::FollowThrough && attackOver) CallCloud();
    } else if ((mover->motion & RainyManMotion::WindUp) == RainyManMotion::WindUp && attackOver) {
        Throw();
    }
}

void RainyMan::Engage(ObjectBase* boy) {
    // An attack is played out undisturbed, and the cooldown stands still meanwhile.
    if (mover->motion & RainyManMotion::Attack) return;
    if (cooldown > 0) cooldown -= 1;
    if (cooldown <= 0) {
        SoundManager::Instance().PlayEffect(mover->kind == RainyManMotion::kCautious ? SoundManager::PrevWaterShot
                                                                                       : SoundManager::CallCloud);
        mover->Change(RainyManMotion::WindUp, &world, parts);
        return;
    }
    targetHeight = boy->GetPosition()->y + 10.0f;
    mover->Change(RainyManMotion::Move, &world, parts);
    direction = *boy->GetPosition() - *GetPosition();
    D3DXVec3Normalize(&direction, &direction);
}

void RainyMan::Wander() {
    // Uses up one number of the random sequence; the spell's length comes from the next.
    GameRandom::Next();
    // Gives 40 to 140, and Decide calls again when the count drops below 0. Below 70 it idles for
    // 41 to 70 updates; otherwise it travels for 71 to 141.
    cooldown = 40 + GameRandom::Next() % 101;
    if (cooldown < 70) {
        mover->Change(RainyManMotion::Idle, &world, parts);
        return;
    }
    mover->Change(RainyManMotion::Move, &world, parts);
    targetHeight = home.y;
    D3DXVECTOR3 toHome = home - *GetPosition();
    // The distance home is measured on the level, because the height is steered apart through
    // targetHeight.
    toHome.y = 0;
    if (D3DXVec3Length(&toHome) < 100.0f) {
        direction = GameRandom::RandomDirection(1, 0, 1);
    } else {
        D3DXVec3Normalize(&toHome, &toHome);
        direction = toHome + GameRandom::RandomDirection(0.5f, 0, 0.5f);
        D3DXVec3Normalize(&direction, &direction);
    }
}

void RainyMan::Float() {
    if (moveSpeed <= kTopSpeed) moveSpeed = std::min(moveSpeed + 0.1f, kTopSpeed);
    float off = targetHeight - world._42;
    // The slack keeps it from bobbing about its target. With a target of 30 it rises from 20 until
    // it is less than 7.5 short, just above 22.5, and stays there.
    if (std::fabs(off) >= kHeightSlack) world._42 += off > 0 ? moveSpeed : -moveSpeed;
    D3DXVECTOR3 toward = direction;
    TurnToward(&toward, 5.0f);
}

void RainyMan::CallCloud() {
    cooldown = kAttackPause;
    // Replaces the mover, so the cloud is called once: from now on Decide takes the throwing
    // branch.
    TurnCautious();
    D3DXMATRIX sky = world;
    sky._42 += kCloudRise;
    RainCloud* cloud = CreateZeroFilled<RainCloud>();
    // Set up before it is added, so that its home and its arrival are in place by its first
    // update.
    cloud->Initialize(sky, true);
    GameContext::Instance().objects->Add(cloud);
}

void RainyMan::Throw() {
    WaterBall* ball = CreateZeroFilled<WaterBall>();
    *ball->GetPosition() = *GetPosition();
    // The boy may be gone by the end of the wind-up: the ball then flies the way the rain-man faces.
    ObjectBase* boy = FindBoy();
    ball->direction = boy != nullptr ? *boy->GetPosition() - *GetPosition() : Velokit::Row(world, 2);
    D3DXVec3Normalize(&ball->direction, &ball->direction);
    GameContext::Instance().objects->Add(ball);
    cooldown = kAttackPause;
    // Leaving the wind-up here keeps the next update from finding it finished and throwing again.
    mover->Change(RainyManMotion::FollowThrough, &world, parts);
    SoundManager::Instance().PlayEffect(SoundManager::WaterShot);
}

void RainyMan::TurnCautious() {
    if (mover->kind == RainyManMotion::kCautious) return;
    mover = std::make_unique<CautionRainyManMotion>();
    mover->Change(RainyManMotion::TurnOver, &world, parts);
}

void RainyMan::Burst() {
    BurstIntoPuffs(*this, 10.0f);
    if (toucher == nullptr) return;
    LightGrain::LaunchMany(GetPosition(), toucher, count);
}

void RainyMan::PushFromWalls() {
    const D3DXVECTOR3 facing = Velokit::Row(world, 2);
    const D3DXVECTOR3 right = Velokit::Row(world, 0);
    // Both ways along the facing and the right, then up. They are taken before the first push, so
    // the five pushes share one set of axes.
    const D3DXVECTOR3 sides[5] = {facing, -facing, right, -right, Velokit::Row(world, 1)};
    for (const D3DXVECTOR3& along : sides) PushFromStageWall(along, kWallGap);
}

void RainyMan::ReceiveHit(const D3DXVECTOR3*, float power, const D3DXVECTOR3* hitDirection, int) {
    if (state & Defeated) return;
    state |= Defeated;
    // Update moves along the facing, so a negative speed throws it backward. A hit along +x turns
    // it to face -x, and the throw then carries it toward +x. Without a direction it keeps its
    // facing and is still thrown back.
    moveSpeed = -power;
    if (hitDirection != nullptr) {
        D3DXVECTOR3 source = -*hitDirection;
        TurnToward(&source, 360.0f);
    }
    mover->Change(RainyManMotion::Flinch, &world, parts);
    cooldown = kFlinchFrames;
    SoundManager::Instance().PlayEffect(SoundManager::HitAttack);
}

// Downs it like a hit, but without the throw, the turn or the sound.
void RainyMan::Strike() {
    if (state & Defeated) return;
    state |= Defeated;
    mover->Change(RainyManMotion::Flinch, &world, parts);
    cooldown = kFlinchFrames;
}

void RainyMan::TouchedBy(ObjectBase* other) { toucher = other; }

void RainyMan::Draw() {
    mover->Update(&world, parts);
    Velokit::ModelShader& shader = Velokit::ShaderManager::Instance().model;
    for (int i = RainyManMotion::kParts - 1; i >= 0; --i) shader.DrawObject(parts[i], meshes[i], Opacity());
}

bool RainyMan::BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point) {
    // Reaches one unit beyond the body's radius, 7 with the value set in the constructor.
    return SegmentNearPoint(eye, point, *GetPosition(), radius + 1.0f);
}
