/*
 * Runs a flying insect that hunts the boy near its home and shoves him toward the entrance he came
 * in by. Update either steers or, once it is downed, lets it fall and counts toward the burst;
 * then it moves along its facing and deals with walls and ground. A hit changes state to Downed,
 * which switches the steering, the shove and the way the body is posed. Draw also advances the
 * wing beat, so the flapping follows draws rather than updates.
 */
#include "enemies/FlyInsect.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "enemies/EnemyBurst.h"
#include "sound/SoundManager.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"

namespace {

constexpr float kFlightSpeed = 2.0f;
constexpr float kWallGap = 3.0f;
constexpr float kPi = 3.14159265f;

// Each wing flaps about its own axis between two angles, from its root on the body.
struct Wing {
    D3DXVECTOR3 offset;
    D3DXVECTOR3 axis;
    float fromRadians;
    float toRadians;
};
// The first wing of each side swings from 10 to 70 degrees, the second from 30 to 90. Opposite
// axes mirror the two sides.
const Wing kWings[4] = {
    {{-0.2f, 0.2f, -0.1f}, {0, 0, 1}, kPi / 18, kPi * 7 / 18},
    {{-0.2f, 0, -0.3f}, {0, 0, 1}, kPi / 6, kPi / 2},
    {{0.2f, 0.2f, -0.1f}, {0, 0, -1}, kPi / 18, kPi * 7 / 18},
    {{0.2f, 0, -0.3f}, {0, 0, -1}, kPi / 6, kPi / 2},
};

ObjectBase* FindBoy() { return GameContext::Instance().FindObject(ObjectId::Player); }

}  // namespace

FlyInsect::FlyInsect() {
    id |= 0x80800010;
    radius = 10.0f;
    moveSpeed = kFlightSpeed;
    fallSpeed = 0;
    height = 2.0f;
    state = Flying;
    chaseRadius = 125.0f;
    deathFrames = 0;
    Velokit::ResourceCache& cache = Velokit::ResourceCache::Instance();
    meshes[0] = cache.GetMesh("Resources/Mesh/FlyInsect/FlyInsect_Body.x");
    meshes[1] = cache.GetMesh("Resources/Mesh/FlyInsect/FlyInsect_Wing.x");
    for (D3DXMATRIX& part : parts) D3DXMatrixIdentity(&part);
    flap = 0;
    flapReturning = false;
}

void FlyInsect::Update() {
    if (state & Downed) {
        // After a hit fallSpeed starts at -4, so this lifts the body for 14 frames before it
        // sinks, at 2 a frame at most.
        world._42 -= fallSpeed;
        fallSpeed = std::min(fallSpeed + 0.3f, 2.0f);
        // The burst removes the insect only at the end of the frame, so the steps below can still
        // use it.
        Perish();
    } else {
        Hunt();
    }
    *GetPosition() += Velokit::Row(world, 2) * moveSpeed;
    if (!(state & Downed)) Shove();
    PushFromWalls();
    LiftFromGround();
}

void FlyInsect::Hunt() {
    D3DXVECTOR3 position = *GetPosition();
    ObjectBase* boy = FindBoy();
    // No boy in the world (the editor, the result) reads as a boy far away: it keeps to home.
    bool chasing = false;
    D3DXVECTOR3 goal = home;
    if (boy != nullptr) {
        D3DXVECTOR3 fromHome = *boy->GetPosition() - home;
        // Distance is measured from home, not from the insect, so the boy ends the chase by
        // leaving the home area however close the insect is.
        if (D3DXVec3Length(&fromHome) < chaseRadius) {
            chasing = true;
            goal = *boy->GetPosition();
        }
    }
    D3DXVECTOR3 toward = goal - position;
    D3DXVec3Normalize(&toward, &toward);
    // Height follows the goal directly, on top of the move along the facing that Update makes
    // afterwards.
    world._42 += moveSpeed * toward.y;
    TurnToward(&toward, chasing ? 10.0f : 3.5f);
}

void FlyInsect::Shove() {
    GameContext& context = GameContext::Instance();
    ObjectBase* boy = FindBoy();
    if (boy == nullptr || context.stage == nullptr) return;
    if (!boy->OverlapsSphere(2.0f, GetPosition())) return;
    const Entrance* entrance = context.stage->ArrivalEntrance();
    if (entrance == nullptr) return;
    D3DXVECTOR3 toEntrance = Velokit::Row(entrance->world, 3) - *boy->GetPosition();
    D3DXVec3Normalize(&toEntrance, &toEntrance);
    // The hit carries no damage; its direction points from the boy to the entrance.
    boy->ReceiveHit(GetPosition(), 1.0f, &toEntrance, 0);
}

void FlyInsect::Perish() {
    // Counting comes before the test, so the burst falls on downed update kDeathFrames + 1.
    if (++deathFrames > kDeathFrames) BurstIntoPuffs(*this, 3.0f);
}

void FlyInsect::PushFromWalls() {
    // Ahead, right and left: nothing pushes it from behind.
    const D3DXVECTOR3 sides[3] = {Velokit::Row(world, 2), Velokit::Row(world, 0), -Velokit::Row(world, 0)};
    for (const D3DXVECTOR3& along : sides) PushFromStageWall(along, kWallGap);
}

void FlyInsect::LiftFromGround() {
    Stage* stage = GameContext::Instance().stage;
    if (stage == nullptr) return;
    float distance = 0;
    D3DXVECTOR3 normal;
    if (stage->ground.RayDown(GetPosition(), &distance, &normal) && distance < height) world._42 += distance;
}

void FlyInsect::ReceiveHit(const D3DXVECTOR3*, float, const D3DXVECTOR3* direction, int) {
    // A further hit while downed must not replay the sound or restart the upward throw.
    if (state & Downed) return;
    SoundManager::Instance().PlayEffect(SoundManager::HitAttack);
    state = Downed;
    if (direction != nullptr) {
        D3DXVECTOR3 away = *direction;
        // Update keeps moving along the facing, so turning to the hit's direction sends the body
        // off that way.
        TurnToward(&away, 360.0f);
    }
    moveSpeed = kFlightSpeed;
    fallSpeed = -4.0f;
}

// Removes the insect at once, with neither the fall nor the puffs that ReceiveHit leads to.
void FlyInsect::Strike() {
    state = Downed;
    GameContext::Instance().objects->Kill(this);
}

void FlyInsect::PoseWings() {
    // flap runs 1, 2, 1, 0 and repeats, so t goes 0.5, 1, 0.5, 0: a full beat every four draws.
    if (!flapReturning) {
        flap += 1.0f;
        if (flap >= 2.0f) flapReturning = true;
    } else {
        flap -= 1.0f;
        if (flap <= 0.0f) flapReturning = false;
    }
    float t = flap * 0.5f;
    if (!(state & Downed)) {
        parts[0] = world;
    } else {
        // Downed, the body keeps its own turn and tumbles on, following the position.
        Velokit::SetRow(parts[0], 3, Velokit::Row(world, 3));
        D3DXMATRIX tumble;
        // About 10 degrees here and 5 below, on the body's own axes; parts[0] keeps its value
        // between draws, so the turns add up.
        D3DXMatrixRotationZ(&tumble, 0.17453f);
        parts[0] = tumble * parts[0];
        D3DXMatrixRotationX(&tumble, 0.087265f);
        parts[0] = tumble * parts[0];
    }
    for (int i = 0; i < 4; ++i) {
        const Wing& wing = kWings[i];
        D3DXQUATERNION from;
        D3DXQUATERNION to;
        D3DXQUATERNION q;
        D3DXQuaternionRotationAxis(&from, &wing.axis, wing.fromRadians);
        D3DXQuaternionRotationAxis(&to, &wing.axis, wing.toRadians);
        D3DXQuaternionSlerp(&q, &from, &to, t);
        D3DXMATRIX turn;
        D3DXMATRIX root;
        D3DXMatrixRotationQuaternion(&turn, &q);
        D3DXMatrixTranslation(&root, wing.offset.x, wing.offset.y, wing.offset.z);
        // Order matters: the wing turns about its root, is then set at its offset, and last
        // follows the body, so parts[0] must be final by now.
        parts[i + 1] = turn * root * parts[0];
    }
}

void FlyInsect::Draw() {
    PoseWings();
    Velokit::ModelShader& shader = Velokit::ShaderManager::Instance().model;
    shader.DrawObject(parts[0], meshes[0]);
    for (int i = 4; i >= 1; --i) shader.DrawObject(parts[i], meshes[1]);
}
