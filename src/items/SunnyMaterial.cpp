/*
 * Runs a sun ball through one of two endings, chosen by its phase. Struck while idle, it rises and
 * gives one light to its holder, directly if it reaches the holder on the last rising frame,
 * otherwise through a launched grain. Shrinking leads instead to swelling and a burst that hits
 * the characters in reach. Sparkle and aura are separate objects with their own matrices, so the
 * position is copied to them after each step and the aura is scaled on its own; the aura exists
 * only after Place.
 */
#include "items/SunnyMaterial.h"

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/ZeroFilled.h"
#include "effects/Disperse.h"
#include "effects/SunAura.h"
#include "effects/SunGrain.h"
#include "items/LightGrain.h"
#include "sound/SoundManager.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"

namespace {

constexpr int kBobFrames = 30;
constexpr int kRiseFrames = 20;
constexpr int kShrinkFrames = 20;
constexpr int kSwellFrames = 4;
constexpr int kPuffs = 5;

void TurnAboutOwnY(D3DXMATRIX& world, float radians) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, radians);
    world = turn * world;
}

float Length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

}  // namespace

SunnyMaterial::SunnyMaterial() {
    id |= kId;
    radius = 0.5f;
    homingSpeed = 1.0f;
    mesh = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/SunnyItem/SunnyItem.x");
    grains = CreateZeroFilled<SunGrain>();
    grains->Start(2.0f, *GetPosition(), 7, 15);
    GameContext::Instance().objects->Add(grains);
}

SunnyMaterial::~SunnyMaterial() {
    GameContext::Instance().objects->Kill(aura);
    // The sparkles still showing fade out by themselves.
    grains->finishing = true;
    holder = nullptr;
}

void SunnyMaterial::Place(const D3DXMATRIX* placement, int startPhase) {
    world = *placement;
    phase = startPhase;
    aura = CreateZeroFilled<SunAura>();
    aura->Initialize();
    // The length of the first row is the placement's scale, so a ball placed at double size gets
    // an aura twice as large.
    Velokit::PreScale(aura->world, Length(Velokit::Row(*placement, 0)));
    GameContext::Instance().objects->Add(aura);
    CarryEffects();
}

void SunnyMaterial::Update() {
    switch (phase) {
    case Idle: Bob(); break;
    case Rising:
        Rise();
        // The frame the ball has risen it may already reach the boy.
        if (phase == TurningIntoLight) HomingStep();
        break;
    case TurningIntoLight: TurnIntoLight(); break;
    case Shrinking: Shrink(); break;
    case Swelling: Swell(); break;
    default: break;
    }
    CarryEffects();
}

void SunnyMaterial::PlacedByHand() {
    if (aura != nullptr) {
        float now = Length(Velokit::Row(aura->world, 0));
        float wanted = SunAura::kSize * Length(Velokit::Row(world, 0));
        // PreScale multiplies what is there, so only the ratio is applied: from 4 to a wanted 6 it
        // is 1.5. A zero length cannot be scaled back and is left alone.
        if (now > 0) Velokit::PreScale(aura->world, wanted / now);
    }
    CarryEffects();
}

void SunnyMaterial::CarryEffects() {
    Velokit::SetRow(grains->world, 3, *GetPosition());
    if (aura != nullptr) Velokit::SetRow(aura->world, 3, *GetPosition());
}

void SunnyMaterial::Bob() {
    float step = static_cast<float>(tick) * 0.01f;
    // From tick 0, each way adds up steps of 0.00 to 0.30, 4.65 in all. The two frames at tick -1
    // move 0.01 up and 0.01 down, so apart from rounding the ball returns to its height.
    world._42 += descending ? -step : step;
    TurnAboutOwnY(world, 0.087265f);
    if (!descending) {
        if (tick >= kBobFrames) {
            descending = true;
        } else {
            ++tick;
        }
    } else if (tick < 0) {
        descending = false;
    } else {
        --tick;
    }
}

void SunnyMaterial::Rise() {
    // Ticks 0 to 20 make 21 updates of 0.5, a rise of 10.5; the last one changes the phase and
    // still moves.
    if (tick >= kRiseFrames) {
        phase = TurningIntoLight;
        tick = 0;
    } else {
        ++tick;
    }
    world._42 += 0.5f;
    TurnAboutOwnY(world, 0.52359f);
}

void SunnyMaterial::TurnIntoLight() {
    Velokit::PreRotateY(world, 20);
    // With no holder the grain starts without a target and fades instead of homing.
    LightGrain::LaunchMany(GetPosition(), holder, 1);
    GameContext::Instance().objects->Kill(this);
}

// Caught on the frame it has risen, the ball gives its light straight to the boy, who counts
// it as he counts a grain; then no grain is made, so the light counts once.
void SunnyMaterial::HomingStep() {
    if (holder == nullptr) return;
    // Starting from 1, the first step covers 1.1.
    homingSpeed += 0.1f;
    D3DXVECTOR3 toward = *holder->GetPosition() - *GetPosition();
    D3DXVec3Normalize(&toward, &toward);
    *GetPosition() += toward * homingSpeed;
    if (!OverlapsSphere(2.0f, holder->GetPosition())) return;
    GameContext::Instance().objects->Kill(this);
    holder->AddCount(1);
    SoundManager::Instance().PlayEffect(SoundManager::GetSun);
}

void SunnyMaterial::Shrink() {
    // Twenty updates bring the ball to about 0.36 of its size and the aura to about 0.23; the next
    // one only changes the phase.
    if (tick < kShrinkFrames) {
        ++tick;
        Velokit::PreScale(world, 0.95f);
        if (aura != nullptr) Velokit::PreScale(aura->world, 0.93f);
        return;
    }
    phase = Swelling;
    tick = 0;
}

void SunnyMaterial::Swell() {
    // Ticks 0 to 4 make five updates, which take the ball to about 1.6 times its size before the
    // shrinking; the sixth bursts it.
    if (tick <= kSwellFrames) {
        ++tick;
        Velokit::PreScale(world, 1.35f);
        if (aura != nullptr) Velokit::PreScale(aura->world, 1.45f);
        return;
    }
    Burst();
}

// The light reaches as far as the grains swallowed; with none it only puffs away.
void SunnyMaterial::Burst() {
    GameContext& context = GameContext::Instance();
    // A count of 20 reaches 23.
    float reach = static_cast<float>(static_cast<std::uint32_t>(count)) * 1.15f;
    D3DXVECTOR3 at = *GetPosition();
    bool anyHit = false;
    const ObjectManager::ObjectList& characters = context.GroupFor(ObjectId::CharacterGroup);
    for (int i = static_cast<int>(characters.size()) - 1; i >= 0; --i) {
        // A hit may take characters out of this live list, so the index is checked again before
        // use.
        if (i >= static_cast<int>(characters.size())) continue;
        ObjectBase* character = characters[i];
        if (!character->OverlapsSphere(reach, &at)) continue;
        character->ReceiveHit(&at, 0.0f, nullptr, 1);
        anyHit = true;
    }
    if (anyHit) {
        SoundManager::Instance().PlayEffect(SoundManager::ExplosionSun);
    } else {
        // The puffs take the ball's present scale, after shrinking, swelling and any growth.
        float size = Length(Velokit::Row(world, 2));
        for (int i = 0; i < kPuffs; ++i) {
            Disperse* puff = CreateZeroFilled<Disperse>();
            puff->Start(size, at);
            context.objects->Add(puff);
        }
        SoundManager::Instance().PlayEffect(SoundManager::ExtinctionSun);
    }
    context.objects->Kill(this);
}

void SunnyMaterial::Strike() {
    // A second strike during the rise must not start it over.
    if (phase != Idle) return;
    touched = true;
    SoundManager::Instance().PlayEffect(SoundManager::TouchSun);
    phase = Rising;
    // Bobbing leaves tick anywhere from -1 to 30; without the reset the rise would vary in length.
    tick = 0;
}

void SunnyMaterial::AddCount(int n) {
    count += n;
    // Mesh and radius grow by the same factor, so the touch sphere keeps to the visible size.
    // Growth compounds: ten single grains make about 1.71 times, a radius of 0.5 becoming 0.85.
    // The factor is applied once per call, whatever n is.
    Velokit::PreScale(world, 1.055f);
    radius *= 1.055f;
    if (aura != nullptr) Velokit::PreScale(aura->world, 1.07f);
}

void SunnyMaterial::TouchedBy(ObjectBase* other) {
    // The latest toucher replaces an earlier one, and it is the one who gets the light.
    holder = other;
}

void SunnyMaterial::Draw() {
    GraphicsDevice::Instance().WithoutFog([&] { Velokit::ShaderManager::Instance().model.DrawObject(world, mesh); });
}
