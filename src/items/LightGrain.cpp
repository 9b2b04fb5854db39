/*
 * Flies a grain of light to its target through phases stepped by Update. A launched grain curves
 * for a while and then homes; an appearing one rises, backs off and then homes, and the catch test
 * runs only while homing. Everything past the top of Update needs a target, since without one the
 * grain only fades and dies. The trail is a separate object that the grain feeds and in the end
 * either kills or lets go.
 */
#include "items/LightGrain.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/ZeroFilled.h"
#include "effects/EffectShapes.h"
#include "effects/PathLight.h"
#include "sound/SoundManager.h"
#include "velokit/Billboard.h"
#include "velokit/MatrixOps.h"

namespace {

constexpr std::uint32_t kSunnyMaterialId = 0x81000001;
constexpr float kCatchRadius = 2.0f;
constexpr float kTopSpeed = 3.0f;

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &v);
    return unit;
}

// A remainder of 0 gives -0.5, 10000 gives 0 and 20000 gives 0.5.
float RandomUnitStep() { return static_cast<float>(GameRandom::Next() % 20001 - 10000) * 0.00005f; }

}  // namespace

LightGrain::LightGrain() {
    id |= kId;
    radius = 2.0f;
    board.SetTexture("Resources/Texture/lightGrain.png", 512, 512, 0);
    trail = CreateZeroFilled<PathLight>();
    GameContext::Instance().objects->Add(trail);
}

LightGrain::~LightGrain() {
    if (trail != nullptr) GameContext::Instance().objects->Kill(trail);
}

void LightGrain::Launch(const D3DXVECTOR3* from) {
    EffectShapes::MakeSquare(board, 2.0f);
    heading.x = RandomUnitStep();
    heading.z = RandomUnitStep();
    heading.y = 0;
    // The flat direction gets unit length first, so that an upward part of 1 means 45 degrees:
    // (0.6, 0, 0.8) ends as about (0.42, 0.71, 0.57).
    heading = Normalized(heading);
    heading.y = 1.0f;
    heading = Normalized(heading);
    speed = GameRandom::RandomRange(0.1f, 1.5f);
    Velokit::SetRow(world, 3, *from);
    phase = Launched;
}

void LightGrain::LaunchMany(const D3DXVECTOR3* from, ObjectBase* target, int count) {
    for (int i = 0; i < count; ++i) {
        LightGrain* grain = CreateZeroFilled<LightGrain>();
        grain->Launch(from);
        // Set before the first Update, because a grain without a target starts fading at once.
        grain->target = target;
        GameContext::Instance().objects->Add(grain);
    }
}

void LightGrain::Appear(const D3DXVECTOR3* at) {
    EffectShapes::MakeSquare(board, 1.0f);
    heading = D3DXVECTOR3(0, 1, 0);
    Velokit::SetRow(world, 3, *at);
    board.alpha = 0;
    board.ApplyAlpha();
    SoundManager::Instance().PlayEffect(SoundManager::LightAppear);
    phase = Appearing;
    speed = 1.0f;
}

void LightGrain::TouchedBy(ObjectBase* other) {
    if (target == nullptr) target = other;
}

D3DXVECTOR3 LightGrain::TowardTarget() { return Normalized(*target->GetPosition() - *GetPosition()); }

void LightGrain::FadeOut() {
    board.alpha = std::max(0, board.alpha - 10);
    board.ApplyAlpha();
    if (board.alpha == 0) GameContext::Instance().objects->Kill(this);
}

void LightGrain::Update() {
    if (target == nullptr) {
        FadeOut();
        return;
    }
    D3DXVECTOR3 side = Velokit::Row(world, 0);
    if (trail != nullptr) trail->AddSegment(*GetPosition(), side, -side);
    D3DXVECTOR3& position = *GetPosition();
    switch (phase) {
    case Launched:
        // Counted from tick 0, this holds on the 21st update, which still flies a launched step.
        if (++tick > kLaunchFrames) {
            phase = Homing;
            tick = 0;
        }
        speed = std::min(speed + 0.01f, kTopSpeed);
        // The small weight bends the path slowly: a target at right angles turns the heading by
        // about 6 degrees in one frame, against about 27 while homing.
        heading = Normalized(heading + 0.1f * TowardTarget());
        position += heading * speed;
        break;
    case Appearing:
        speed -= 0.05f;
        if (speed < 0) {
            phase = DrawingBack;
            speed = 0.5f;
        }
        position += heading * speed;
        board.alpha = std::min(255, board.alpha + 30);
        board.ApplyAlpha();
        break;
    case DrawingBack:
        // The heading is aimed at the target only after the move, so the first step goes straight
        // down and the later ones back away from the target.
        position -= heading * speed;
        speed -= 0.05f;
        if (speed < 0) {
            phase = Homing;
            speed = 1.0f;
        }
        heading = TowardTarget();
        break;
    case Homing:
        Home();
        break;
    default:
        break;
    }
}

void LightGrain::Home() {
    // Capped at the top speed and then raised once more: homing settles a tenth above it.
    speed = std::min(speed + 0.1f, kTopSpeed) + 0.1f;
    heading = Normalized(heading + 0.5f * TowardTarget());
    *GetPosition() += heading * speed;
    CatchTest();
}

void LightGrain::CatchTest() {
    if (!target->OverlapsPoint(GetPosition(), kCatchRadius)) return;
    target->AddCount(1);
    SoundManager::Instance().PlayEffect(target->id == kSunnyMaterialId ? SoundManager::SunIntoLight : SoundManager::GetSun);
    GameContext::Instance().objects->Kill(this);
    // Letting go of the trail keeps the destructor from killing it along with the grain.
    trail->finishing = true;
    trail = nullptr;
}

void LightGrain::Draw() {
    // A copy: the position lives in the matrix being rebuilt.
    D3DXVECTOR3 position = *GetPosition();
    Velokit::MakeBillboardMatrix(&world, position);
    board.Draw(world);
}
