/*
 * Recycles a fixed set of grains that hop up and fall back about one point. Emit revives a dead
 * grain, Update moves the living ones and marks them dead, and Draw reuses one board for them all.
 * Grain offsets are relative to the effect's position, so each Emit that moves it carries the
 * living grains along.
 */
#include "effects/SplashRainEffect.h"

#include "app/GameRandom.h"
#include "effects/EffectShapes.h"
#include "velokit/Billboard.h"

namespace {
constexpr float kHalf = 0.15f;
}

SplashRainEffect::SplashRainEffect() {
    board.SetTexture("Resources/Texture/rainGrain.png", 128, 128, 0);
    EffectShapes::SetColor(board, 0x8CFFFFFFu);
    // Emit takes only dead grains, so all must start dead.
    for (Grain& grain : grains) grain.dead = true;
    skipNext = false;
}

void SplashRainEffect::Emit(const D3DXVECTOR3& point, float strength) {
    if (skipNext) {
        skipNext = false;
        return;
    }
    EffectShapes::SetPosition(world, point);
    for (int i = kGrainCount - 1; i >= 0; --i) {
        Grain& grain = grains[i];
        // With no dead grain left nothing is thrown and skipNext stays false, so the next call
        // tries again.
        if (!grain.dead) continue;
        grain.dead = false;
        grain.offset.x = GameRandom::RandomComponent(5);
        grain.offset.z = GameRandom::RandomComponent(5);
        grain.offset.y = 0;
        grain.floor = 0;
        grain.velocity.x = GameRandom::RandomComponent(0.75f);
        grain.velocity.z = GameRandom::RandomComponent(0.75f);
        grain.velocity.y = 0;
        grain.fall = -strength;
        grain.age = 0;
        skipNext = true;
        return;
    }
}

void SplashRainEffect::Update() {
    for (int i = kGrainCount - 1; i >= 0; --i) {
        Grain& grain = grains[i];
        if (grain.dead) continue;
        // fall is the downward speed, negative while rising. With strength 1 the height goes 0.7,
        // 1.1, 1.2, 1.0, 0.5, then -0.3, which ends the grain on its sixth update.
        grain.fall += 0.3f;
        grain.offset.y -= grain.fall;
        grain.offset += grain.velocity;
        // A grain back below where it started ends this frame's pass: the ones before it wait.
        if (grain.floor > grain.offset.y) {
            grain.dead = true;
            break;
        }
        // Ends a grain thrown too hard to be back down by its 16th update.
        if (++grain.age > 15) grain.dead = true;
    }
}

void SplashRainEffect::Draw() {
    D3DXMATRIX place;
    Velokit::MakeBillboardMatrix(&place, EffectShapes::PositionOf(world));
    for (const Grain& grain : grains) {
        if (grain.dead) continue;
        for (int c = 0; c < 4; ++c) {
            board.vertices[c].x = grain.offset.x + EffectShapes::kSignX[c] * kHalf;
            board.vertices[c].y = grain.offset.y + EffectShapes::kSignY[c] * kHalf;
            board.vertices[c].z = grain.offset.z;
        }
        board.Draw(place);
    }
}
