/*
 * Moves the player's boy frame by frame: input sets his speeds and state bits, then the update
 * moves him, settles him on obstacles or ground, pushes him off walls and brings the camera along.
 * HandleInput has to run before Update, which spends the moveSpeed, fallSpeed and steered it
 * leaves behind. The bits in state tie the steps together: the collision pass decides Airborne and
 * ends KnockedBack, and the next input and animation choices depend on both. A positive fallSpeed
 * points down, a negative one up. His Skylid is stepped from here as well, its swing and shielding
 * in Update and its folding in Draw, so Initialize must have created it first.
 */
#include "player/PlayerBoy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "app/PlayerSettings.h"
#include "app/ZeroFilled.h"
#include "platform/Messages.h"
#include "platform/Win32.h"
#include "effects/Ripples.h"
#include "enemies/UnBreakDamage.h"
#include "player/Skylid.h"
#include "sound/SoundManager.h"
#include "velokit/MatrixOps.h"
#include "world/MoveMath.h"

namespace {

// Speeds are in world units per update, accelerations per update squared. From rest a fall reaches
// kFallCap after 48 updates (48 * 0.125 = 6), while a glide meets its cap of about 0.245 on the
// second.
constexpr float kCenterHeight = 6.5f;
constexpr float kGravity = 0.125f;
constexpr float kFallCap = 6.0f;
constexpr float kGlideCap = 6.0f / 24.5f;
constexpr float kJumpSpeed = 2.25f;
constexpr float kWalkCap = 0.75f;
constexpr float kAirCap = 0.5f;
constexpr float kAcceleration = 0.1f;
constexpr float kWallGap = 3.0f;
// Frames of falling with no ground below before he is brought back.
constexpr int kVoidFrames = 30;
// Counted down only while he is not knocked back, so the 50 frames begin with his landing.
constexpr int kInvincibleFrames = 50;
constexpr std::uint32_t kEnemyRainId = 0x00100001;
constexpr std::uint32_t kGoalId = 0x80400004;

// The values index the animator's sets and are compared with a track's setIndex, so their order
// must match the order of the sets in his mesh.
enum Animation {
    StandClosed = 0,
    MoveClosed = 1,
    AirClosed = 2,
    Swing = 3,
    StandOpen = 4,
    MoveOpen = 5,
    AirOpen = 6,
    Guard = 7,
    MoveDrenched = 8,
};

constexpr float kFadeFrames = 20.0f;
constexpr float kGuardFadeFrames = 10.0f;

// Rows 0, 1 and 2 of a world matrix are its right, up and forward axes, row 3 its position.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m(row, 0), m(row, 1), m(row, 2)); }

// Keeps the level heading and drops the length. A zero vector stays zero, which the callers
// compare against to tell that there was no level motion.
D3DXVECTOR3 Flat(D3DXVECTOR3 v) {
    v.y = 0;
    D3DXVec3Normalize(&v, &v);
    return v;
}

SoundManager& Sounds() { return SoundManager::Instance(); }

}  // namespace

// Does not set skylid or voidFrames, so both must already be zero in the storage he is built in;
// the destructor deletes skylid even if Initialize never ran.
PlayerBoy::PlayerBoy() {
    id |= 0x80800001;
    state = 0;
    height = kCenterHeight;
    radius = 8.0f;
    life = 100;
    invincibleFrames = 0;
    bodyCenter = D3DXVECTOR3(0, 0, 0);
    boyMesh = std::make_shared<Velokit::CSkinMesh>();
    // Without his mesh he still plays, unseen; the player is told, as for every mesh.
    const std::string path = "Resources/Mesh/Boy/Boy.xed.x";
    if (!boyMesh->Load(path)) {
        MessageBoxA(nullptr, TranslateFormat("Cannot open %s", {path}).c_str(), Translate("Error"), MB_OK);
    }
    meshObject.SetMesh(boyMesh);
    meshObject.BindAnimator(animator);
    animator.ChangeAnimation("CloseSkylidStand", 1.0, 1.0f, 0.0);
}

// He owns the Skylid. Its destructor kills its light and hit sphere through the object manager, so
// the manager must still exist here.
PlayerBoy::~PlayerBoy() { delete skylid; }

// state may already carry a Skylid bit when this runs; the new Skylid is brought into line with
// it. The placing comes first because bodyCenter is worked out from world at the end.
void PlayerBoy::Initialize() {
    PlaceAtEntrance();
    skylid = CreateZeroFilled<Skylid>();
    skylid->owner = this;
    if (state & SkylidClosed) {
        skylid->openState = Skylid::Closed;
    } else if (state & SkylidOpen) {
        // Carried over open: fully unfolded, so that closing folds it from the top.
        skylid->openState = Skylid::Open;
        skylid->poseFrame = Skylid::kPoseFrames;
    }
    bodyCenter = CurrentCenter();
}

// Copies the whole matrix, so he takes the entrance's facing too. Without a stage or entrance he
// stays where he is.
void PlayerBoy::PlaceAtEntrance() {
    Stage* stage = GameContext::Instance().stage;
    const Entrance* entrance = stage != nullptr ? stage->ArrivalEntrance() : nullptr;
    if (entrance != nullptr) world = entrance->world;
}

D3DXVECTOR3 PlayerBoy::Position() const { return Row(world, 3); }

// world holds the point at his feet; the centre lies height, 6.5 units, above it.
D3DXVECTOR3 PlayerBoy::CurrentCenter() const { return Position() + D3DXVECTOR3(0, height, 0); }

void PlayerBoy::Move(const D3DXVECTOR3& step) {
    world(3, 0) += step.x;
    world(3, 1) += step.y;
    world(3, 2) += step.z;
}

void PlayerBoy::Raise(float dy) { world(3, 1) += dy; }

const Velokit::CAnimatorTrack& PlayerBoy::FrontTrack() const { return *animator.tracks.front(); }

bool PlayerBoy::SkylidFullyOpen() const { return skylid != nullptr && skylid->openState == Skylid::Open; }

// center keeps where the frame began, and the wall tests sweep from it, so it must be taken before
// Integrate moves him. bodyCenter, which GetPosition returns, is renewed only after the actions;
// until then it holds last frame's centre.
void PlayerBoy::Update() {
    center = CurrentCenter();
    Integrate();
    ResolveCollisions();
    StepActions();
    bodyCenter = CurrentCenter();
    FollowCamera();
    // The next frame's input says anew where the arrows send him.
    steered = D3DXVECTOR3(0, 0, 0);
    TouchItems();
}

void PlayerBoy::Integrate() {
    Move(Row(world, 2) * moveSpeed);
    // Friction is a tenth as strong in the air, so a leap keeps most of its speed.
    moveSpeed = ApplyFriction(moveSpeed, (state & Airborne) ? 0.005f : 0.05f);
    Raise(-fallSpeed);
    fallSpeed += kGravity;
    float cap = kFallCap;
    // The cap bites at once: falling at 3 when the canopy finishes opening, he drops to about
    // 0.245 in that update. Rising speeds are negative and pass through unchanged.
    if (!(state & (KnockedBack | Drenched)) && SkylidFullyOpen()) cap = kGlideCap;
    fallSpeed = std::min(fallSpeed, cap);
}

void PlayerBoy::ResolveCollisions() {
    D3DXVECTOR3 contact(0, -1, 0);
    bool grounded = ResolveObstacles(contact);
    Stage* stage = GameContext::Instance().stage;
    bool groundBelow = grounded;
    if (!grounded && stage != nullptr) {
        D3DXVECTOR3 from = CurrentCenter();
        float distance = 0;
        D3DXVECTOR3 normal = contact;
        if (stage->ground.RayDown(&from, &distance, &normal)) {
            groundBelow = true;
            contact = normal;
            // The extra fallSpeed + 1 keeps him on ground that drops away: walking, he follows a
            // step down of up to 1.125. Just after a jump fallSpeed is -2.125, so the reach is
            // 5.375 while the ground is 8.75 away, and he is not pulled back.
            if (distance <= height + fallSpeed + 1.0f) {
                fallSpeed = 0;
                Raise(height - distance);
                grounded = true;
            }
        }
    }
    CatchFallOutOfTheWorld(groundBelow);
    Land(grounded);
    // Jump, Land and PlayFootsteps only ask for a splash; it is made here, once the contact normal
    // is known. Adding fallSpeed brings the point back down on take-off: raised 2.25, lowered
    // 2.125, it lies 0.125 above the ground.
    if (state & SplashRequest) {
        Ripples* ripples = CreateZeroFilled<Ripples>();
        D3DXVECTOR3 point = Position();
        point.y += fallSpeed;
        ripples->Place(&point, &contact);
        GameContext::Instance().objects->Add(ripples);
        state &= ~SplashRequest;
    }
    PushFromStageWalls();
    // Land starts this loop while he glides. Testing after Land means that touching down or
    // folding the canopy silences it in the same frame.
    if ((state & (Airborne | SkylidOpen)) != (Airborne | SkylidOpen)) Sounds().StopEffect(SoundManager::AirSkylid);
    ObjectBase* goal = GameContext::Instance().FindObject(kGoalId);
    if (goal != nullptr && goal->OverlapsSphere(radius, GetPosition())) state |= AtGoal;
}

void PlayerBoy::CatchFallOutOfTheWorld(bool groundBelow) {
    Stage* stage = GameContext::Instance().stage;
    // Without a collision ground (the editor's empty area) there is nothing to fall off.
    if (groundBelow || stage == nullptr || stage->ground.collisionMesh.expired()) {
        voidFrames = 0;
        return;
    }
    // A hard knock near the rim can carry him over the cliffs, and nothing out there would ever
    // stop his fall: he comes back in at his entrance. A few frames of grace keep a ray that
    // slips through a seam of the ground from sending him there.
    if (++voidFrames <= kVoidFrames) return;
    voidFrames = 0;
    PlaceAtEntrance();
    // The frame's motion starts again here, so the wall pass does not sweep the way back.
    center = CurrentCenter();
    moveSpeed = 0;
    fallSpeed = 0;
    state &= ~KnockedBack;
}

// Returns whether he stands on an obstacle. The first one close enough below settles that, but the
// rest are still tested as walls and as a roof. contact takes the normal of an obstacle below him
// even when it is too far down to stand on.
bool PlayerBoy::ResolveObstacles(D3DXVECTOR3& contact) {
    underRoof = false;
    bool grounded = false;
    const auto& obstacles = GameContext::Instance().objects->GroupFor(ObjectId::ObstacleGroup);
    for (int i = static_cast<int>(obstacles.size()) - 1; i >= 0; --i) {
        ObjectBase* obstacle = obstacles[i];
        if (!grounded) {
            // Each obstacle is probed straight down; a normal from the one before must not aim the next probe.
            D3DXVECTOR3 from = CurrentCenter();
            D3DXVECTOR3 normal(0, -1, 0);
            float distance = 0;
            if (obstacle->Collide(&from, radius, &normal, &distance)) {
                contact = normal;
                if (fallSpeed + height + 1.0f >= distance) {
                    fallSpeed = 0;
                    Raise(height - distance);
                    grounded = true;
                }
            }
        }
        // A push changes his position and with it the heading from center, so the sweep is
        // repeated, at most three times, to deal with corners. The vector handed to Collide goes
        // in as the direction and comes back as the normal, hence the fresh copy.
        for (int round = 0; round < 3; ++round) {
            D3DXVECTOR3 motion = Flat(CurrentCenter() - center);
            if (motion == D3DXVECTOR3(0, 0, 0)) break;
            D3DXVECTOR3 normal = motion;
            float distance = 0;
            if (!obstacle->Collide(&center, radius, &normal, &distance)) break;
            D3DXVECTOR3 push;
            if (WallPush(motion, normal, distance, kWallGap, push)) Move(push);
        }
        // One hit along his own up axis is enough; how far above the obstacle lies is not looked
        // at.
        if (!underRoof) {
            D3DXVECTOR3 from = CurrentCenter();
            D3DXVECTOR3 up = Row(world, 1);
            D3DXVec3Normalize(&up, &up);
            float distance = 0;
            if (obstacle->RayTest(&from, &up, &distance)) underRoof = true;
        }
    }
    return grounded;
}

void PlayerBoy::PushFromStageWalls() {
    Stage* stage = GameContext::Instance().stage;
    if (stage == nullptr) return;
    for (int round = 0; round < 3; ++round) {
        // Position is at his feet and center at mid-body, but Flat drops the height, so the
        // heading is the same.
        D3DXVECTOR3 motion = Flat(Position() - center);
        if (motion == D3DXVECTOR3(0, 0, 0)) return;
        D3DXVECTOR3 normal = motion;
        float distance = 0;
        // A normal with a y beyond 0.5 belongs to a surface less than 60 degrees from level, which
        // is floor or ceiling and not a wall; floors are left to the downward ray.
        if (!stage->ground.RayTestNormal(&center, &normal, &distance) || std::fabs(normal.y) > 0.5f) return;
        D3DXVECTOR3 push;
        if (WallPush(motion, normal, distance, kWallGap, push)) Move(push);
    }
}

// Turns the result of the collision pass into state bits and a matching animation. Touching down
// ends a knock, which gives control back and lets the invincible frames run out.
void PlayerBoy::Land(bool grounded) {
    if (grounded) {
        state &= ~KnockedBack;
        if (state & Airborne) {
            state &= ~Airborne;
            state |= SplashRequest;
        }
        // A swing or guard keeps its own animation, so the standing and walking ones must not
        // replace it.
        if (state & Acting) return;
        if (moveSpeed <= 0) {
            SetAnimation((state & SkylidOpen) ? StandOpen : StandClosed, kFadeFrames);
            return;
        }
        SetAnimation((state & SkylidOpen) ? MoveOpen : (state & Drenched) ? MoveDrenched : MoveClosed, kFadeFrames);
        PlayFootsteps();
        return;
    }
    state |= Airborne;
    if (state & (Acting | KnockedBack)) return;
    if (state & SkylidOpen) {
        SetAnimation(AirOpen, kFadeFrames);
        Sounds().LoopEffect(SoundManager::AirSkylid);
    } else {
        SetAnimation(AirClosed, kFadeFrames);
    }
}

// The walk cycle sets a foot down at ticks 0 and 15. Position is fractional, so it is rounded
// before comparing.
void PlayerBoy::PlayFootsteps() {
    long tick = std::lround(FrontTrack().position);
    if (tick == 0) {
        state |= SplashRequest;
        Sounds().PlayEffect(SoundManager::DashRightWetGround);
    } else if (tick == 15) {
        state |= SplashRequest;
        Sounds().PlayEffect(SoundManager::DashLeftWetGround);
    }
}

void PlayerBoy::StepActions() {
    if (!(state & KnockedBack) && invincibleFrames > 0) --invincibleFrames;
    if (!(state & HoldsSkylid)) return;
    if (state & SkylidClosed) {
        bool swinging = FrontTrack().setIndex == Swing;
        // A hit ends the swing, so the rest of the motion lays no new hit sphere.
        if (swinging && (state & Acting)) skylid->SwingStep();
        // Clearing Acting lets Land leave the swing animation on the next update, and until that
        // happens UseSkylid refuses another swing.
        if (swinging && animator.IsFinished()) {
            state &= ~Acting;
            DropAttack();
        }
    }
    if (state & SkylidOpen) {
        // Leaving the ground ends a guard. This comes before the choice below, so the canopy
        // shields him from above in that same frame.
        if ((state & (Acting | Airborne)) == (Acting | Airborne)) state &= ~Acting;
        if (state & Acting) {
            skylid->GuardStep();
        } else {
            skylid->RainStep(GetPosition());
        }
    }
}

void PlayerBoy::FollowCamera() {
    Velokit::Camera* camera = GameContext::Instance().camera;
    if (camera == nullptr) return;
    D3DXVECTOR3 facing = Flat(Row(world, 2));
    if (PlayerSettings::Instance().CameraRelativeSteering()) {
        FollowGentlyBehind(*camera);
    } else {
        // The camera turns by the signed square of how far sideways he faces. At a walk of 0.75,
        // facing fully right gives 2.25 degrees a frame, half as far (s = 0.5) only 0.5625.
        D3DXVECTOR3 right = Flat(Row(camera->world, 0));
        float s = std::clamp(D3DXVec3Dot(&right, &facing), -1.0f, 1.0f);
        camera->yaw += std::fabs(s) * s * moveSpeed * 3.0f;
    }
    if (camera->yaw >= 360.0f) camera->yaw -= 360.0f;
    if (camera->yaw < 0.0f) camera->yaw += 360.0f;
    // The pitch follows the jump, down to -45 while he rises and up to 15 while he falls. On the
    // ground, walking eases it back to between -20 and -15, a band wider than a walking step, so
    // it comes to rest there.
    if (state & Airborne) {
        if (fallSpeed < 0) {
            camera->pitch = std::max(camera->pitch + fallSpeed * 1.75f, -45.0f);
        } else {
            camera->pitch = std::min(camera->pitch + fallSpeed, 15.0f);
        }
    } else if (moveSpeed > 0) {
        if (camera->pitch < -20.0f) {
            camera->pitch += moveSpeed;
        } else if (camera->pitch > -15.0f) {
            camera->pitch -= moveSpeed;
        }
    }
}

// Only while the arrows send him on ahead, a little to one side, does the camera come round
// after him, a share of the angle each frame: sent across the screen or toward the camera he
// goes straight, and straight ahead the camera stays as it is.
void PlayerBoy::FollowGentlyBehind(Velokit::Camera& camera) const {
    constexpr float kAheadCone = 0.5f;     // within 60 degrees of the camera's forward
    constexpr float kFollowShare = 0.015f;  // of the angle, at a walk
    if (moveSpeed <= 0 || steered == D3DXVECTOR3(0, 0, 0)) return;
    D3DXVECTOR3 forward = Flat(Row(camera.world, 2));
    float ahead = D3DXVec3Dot(&forward, &steered);
    if (ahead < kAheadCone) return;
    // Both vectors are level and of unit length, so ahead is the cosine, and the cross term gives
    // the sign, positive to the right. Steered 30 degrees right at full walk, the camera turns 30
    // * 0.015 = 0.45 degrees this frame.
    float angle = std::atan2(forward.z * steered.x - forward.x * steered.z, ahead) * Velokit::kRadiansToDegrees;
    camera.yaw += angle * kFollowShare * moveSpeed / kWalkCap;
}

void PlayerBoy::TouchItems() {
    const auto& items = GameContext::Instance().objects->GroupFor(ObjectId::ItemGroup);
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        ObjectBase* item = items[i];
        if (!item->OverlapsPoint(&bodyCenter, radius)) continue;
        item->Strike();
        item->TouchedBy(this);
        // Items react for themselves above; only a Skylid other than his own changes what he
        // holds.
        if (item->id != Skylid::kId || item == skylid) continue;
        Sounds().PlayEffect(SoundManager::GetSkylid);
        if (state & SkylidOpen) {
            // He holds it closed now: fold the open one rather than hold it both ways.
            state &= ~SkylidOpen;
            skylid->openState = Skylid::Middle;
        }
        state |= SkylidClosed;
    }
}

// The order sets the priorities: a knock takes away control, and being drenched replaces the
// player's steering with a run for cover. The Skylid can still be opened or closed in both cases.
void PlayerBoy::HandleInput() {
    ToggleSkylid();
    if (state & KnockedBack) return;
    if (state & Drenched) {
        RunForCover();
        return;
    }
    Jump();
    if (!(state & Acting)) Walk();
    UseSkylid();
}

void PlayerBoy::ToggleSkylid() {
    if (!KeyInput::Instance().IsPressed('X') || (state & Acting) || !(state & HoldsSkylid)) return;
    if (state & SkylidOpen) {
        Sounds().PlayEffect(SoundManager::CloseSkylid);
        // Clearing the whole mask first keeps the open and closed bits from being set together.
        // Middle then has Draw play the folding, and gliding waits until it reaches Open.
        state = (state & ~HoldsSkylid) | SkylidClosed;
    } else {
        Sounds().PlayEffect(SoundManager::OpenSkylid);
        state = (state & ~HoldsSkylid) | SkylidOpen;
    }
    skylid->openState = Skylid::Middle;
}

void PlayerBoy::Jump() {
    KeyInput& keys = KeyInput::Instance();
    // With kJumpSpeed he rises for 18 updates, 21.375 units in all; under the open canopy he
    // starts at 1.5 and gains 9.75.
    if (!(state & (Airborne | Acting)) && keys.IsPressed(VK_SPACE)) {
        fallSpeed = -kJumpSpeed;
        if (SkylidFullyOpen()) fallSpeed /= 1.5f;
        Sounds().PlayEffect(SoundManager::Jump);
        state |= SplashRequest;
    } else if (keys.IsReleased(VK_SPACE) && fallSpeed < -1.0f) {
        fallSpeed += 1.0f;
    }
}

void PlayerBoy::Accelerate(float cap) {
    // Never brakes: a speed already above the cap, such as a walk of 0.75 carried into the air, is
    // left to friction.
    if (moveSpeed <= cap) moveSpeed = std::min(moveSpeed + kAcceleration, cap);
}

void PlayerBoy::Walk() {
    KeyInput& keys = KeyInput::Instance();
    const D3DXMATRIX& view = GameContext::Instance().camera->world;
    D3DXVECTOR3 forward = Row(view, 2);
    D3DXVECTOR3 right = Row(view, 0);
    D3DXVECTOR3 wanted(0, 0, 0);
    if (keys.IsHeld(VK_UP)) wanted += forward;
    if (keys.IsHeld(VK_DOWN)) wanted -= forward;
    if (keys.IsHeld(VK_RIGHT)) wanted += right;
    if (keys.IsHeld(VK_LEFT)) wanted -= right;
    // Opposite arrows cancel out: no way to go, so he neither turns nor speeds up.
    wanted.y = 0;
    if (wanted == D3DXVECTOR3(0, 0, 0)) return;
    steered = Flat(wanted);
    if (state & Airborne) {
        TurnToward(&wanted, 3.5f);
        Accelerate(kAirCap);
    } else {
        TurnToward(&wanted, 10.0f);
        Accelerate(SkylidFullyOpen() ? kWalkCap / 1.5f : kWalkCap);
    }
}

// Heads for the nearest obstacle's position, or stays put if there is none. Drenched ends once the
// invincible frames are used up, and only on the ground.
void PlayerBoy::RunForCover() {
    if (state & Airborne) return;
    if (invincibleFrames <= 0) state &= ~Drenched;
    const auto& obstacles = GameContext::Instance().objects->GroupFor(ObjectId::ObstacleGroup);
    ObjectBase* nearest = nullptr;
    float best = 999999.9f;
    for (int i = static_cast<int>(obstacles.size()) - 1; i >= 0; --i) {
        D3DXVECTOR3 offset = *obstacles[i]->GetPosition() - *GetPosition();
        float distance = D3DXVec3Length(&offset);
        if (distance < best) {
            best = distance;
            nearest = obstacles[i];
        }
    }
    if (nearest == nullptr) return;
    D3DXVECTOR3 toward = *nearest->GetPosition() - *GetPosition();
    D3DXVec3Normalize(&toward, &toward);
    TurnToward(&toward, 10.0f);
    Accelerate(kWalkCap);
}

void PlayerBoy::UseSkylid() {
    if (!(state & HoldsSkylid)) return;
    KeyInput& keys = KeyInput::Instance();
    if (state & SkylidClosed) {
        // One press gives one swing, in the air too, as the Airborne test comes only after this
        // branch.
        if (FrontTrack().setIndex == Swing || !keys.IsPressed('Z')) return;
        state |= Acting;
        Sounds().PlayEffect(SoundManager::Swing);
        animator.SetTrack(Swing, false, 1.0f, 1.0, 0.0);
        return;
    }
    if (state & Airborne) return;
    if (keys.IsHeld('Z')) {
        state |= Acting;
        SetAnimation(Guard, kGuardFadeFrames);
    } else {
        state &= ~Acting;
    }
}

// Asking for the set already in front does nothing, so callers may ask again each frame without
// restarting it.
void PlayerBoy::SetAnimation(int set, float duration) {
    // A mesh without this set keeps whatever it plays.
    if (set >= static_cast<int>(animator.animationSets.size()) || FrontTrack().setIndex == set) return;
    animator.CrossFade(set, 1.0, 0.0, 0.0, duration);
}

// The pointer must be cleared with the kill: SwingStep makes a new sphere only when it is null,
// and the Skylid's destructor would kill the old one again.
void PlayerBoy::DropAttack() {
    if (skylid == nullptr || skylid->attack == nullptr) return;
    GameContext::Instance().objects->Kill(skylid->attack);
    skylid->attack = nullptr;
}

// Ignored while he is invincible or still in the air from a knock, so overlapping hits count once.
// Life stops at 0.
void PlayerBoy::ReceiveHit(const D3DXVECTOR3*, float power, const D3DXVECTOR3* direction, int damage) {
    if (invincibleFrames > 0 || (state & KnockedBack)) return;
    life = std::max(0, life - damage);
    if (life <= 0) state |= Dead;
    state &= ~Acting;
    DropAttack();
    state |= KnockedBack;
    invincibleFrames = kInvincibleFrames;
    // A negative moveSpeed drives him backward and a negative fallSpeed upward. Turned to face the
    // source of the blow, he is thrown away from it.
    moveSpeed = -power;
    fallSpeed = -power;
    Sounds().PlayEffect(SoundManager::PlayerDamage);
    if (direction != nullptr) {
        D3DXVECTOR3 source = -*direction;
        TurnToward(&source, 360.0f);
    }
}

// The body sphere rules out distant points first, then the bones decide. A point of radius 2 hits
// the head within 2 + 1.25 = 3.25 units. A negative radius on either side skips the bones.
bool PlayerBoy::OverlapsPoint(const D3DXVECTOR3* point, float otherRadius) {
    if (!OverlapsSphere(otherRadius, point)) return false;
    if (otherRadius < 0 || radius < 0) return true;
    const struct {
        const char* bone;
        float reach;
    } parts[] = {{"Head", 1.25f}, {"Upper2", 1.5f}, {"Center", 2.0f}};
    bool anyBone = false;
    for (const auto& part : parts) {
        const Velokit::CMeshObject::BoneNode* node = meshObject.FindBone(part.bone);
        if (node == nullptr) continue;
        anyBone = true;
        D3DXVECTOR3 offset = *point - Row(node->combined, 3);
        float reach = otherRadius + part.reach;
        if (D3DXVec3LengthSq(&offset) <= reach * reach) return true;
    }
    // Without these bones his body sphere is all there is to hit.
    return !anyBone;
}

// Publishes the new total, not the amount added.
void PlayerBoy::AddCount(int n) {
    count += n;
    std::int32_t* sunCount = GameContext::Instance().sunCount;
    if (sunCount != nullptr) *sunCount = count;
}

void PlayerBoy::TouchedBy(ObjectBase* other) {
    if (other != nullptr && other->id == kEnemyRainId) state |= Drenched;
}

// Animation time and the folding of the Skylid advance here, once per draw. The bones must be
// updated before the fist is read, and the Skylid's world set before its step, which builds the
// rib matrices from it.
void PlayerBoy::Draw() {
    animator.AdvanceTime(1.0);
    if (!meshObject.nodes.empty()) meshObject.UpdateMatrices(meshObject.nodes[0].get(), world);
    const Velokit::CMeshObject::BoneNode* fist = meshObject.FindBone("RightFist");
    D3DXMATRIX upright;
    D3DXMatrixRotationX(&upright, 1.57077f);
    skylid->world = upright * (fist != nullptr ? fist->combined : world);
    if (skylid->openState == Skylid::Middle) {
        if (state & SkylidClosed) {
            skylid->CloseStep();
        } else {
            skylid->OpenStep();
        }
    }
    meshObject.Draw(world);
    if (state & HoldsSkylid) skylid->Draw();
}
