/*
 * Throws water drops from a fixed pool, either one per EmitTrail call or all at once in a burst.
 * Update moves both kinds alike, but only a burst makes the effect have itself killed; a trail's
 * effect lives on, its dead drops free for reuse. Drop positions are in the world, so moving the
 * effect leaves flying drops where they are.
 */
#include "effects/SplashWaterEffect.h"

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "effects/EffectShapes.h"
#include "velokit/Billboard.h"

namespace {
constexpr int kMovingFrames = 20;
}

SplashWaterEffect::SplashWaterEffect() {
    board.SetTexture("Resources/Texture/splashGrain.png", 256, 256, 0);
    EffectShapes::MakeSquare(board, 1);
    for (Drop& drop : drops) drop.dead = true;
    bursting = false;
    burstFrames = 0;
}

void SplashWaterEffect::EmitTrail(const D3DXVECTOR3& point, const D3DXVECTOR3& direction) {
    EffectShapes::SetPosition(world, point);
    for (int i = kDropCount - 1; i >= 0; --i) {
        Drop& drop = drops[i];
        // When every drop is in flight, the call adds none.
        if (!drop.dead) continue;
        drop.fall = -1.5f;
        D3DXVECTOR3 side = GameRandom::RandomDirection(0.3f, 0, 0.3f);
        D3DXVECTOR3 velocity = direction + side;
        // The random side changes the length, so it is normalized before scaling: each trail drop
        // starts at speed 2, whatever the length of direction.
        D3DXVec3Normalize(&velocity, &velocity);
        drop.velocity = velocity * 2.0f;
        float x = GameRandom::RandomComponent(5);
        float z = GameRandom::RandomComponent(3);
        drop.position = point + D3DXVECTOR3(x, 0, z);
        drop.age = 0;
        drop.dead = false;
        return;
    }
}

void SplashWaterEffect::Burst(const D3DXVECTOR3& point) {
    BurstWith(point, 10, nullptr);
}

void SplashWaterEffect::BurstAgainst(const D3DXVECTOR3& point, const D3DXVECTOR3& direction) {
    BurstWith(point, 5, &direction);
}

// Without a direction to throw against, the drops fly out evenly all round.
void SplashWaterEffect::BurstWith(const D3DXVECTOR3& point, float spread, const D3DXVECTOR3* against) {
    bursting = true;
    EffectShapes::SetPosition(world, point);
    // Takes every drop, including any still flying from a trail.
    for (Drop& drop : drops) {
        drop.fall = -2.0f;
        if (against != nullptr) {
            // Subtracting the direction sends the drops back the way it came, with a little
            // sideways scatter.
            D3DXVECTOR3 velocity = GameRandom::RandomDirection(0.2f, 0, 0.2f) - *against;
            D3DXVec3Normalize(&velocity, &velocity);
            drop.velocity = velocity * 1.5f;
        } else {
            drop.velocity = GameRandom::RandomDirection(1, 0, 1) * 1.5f;
        }
        float x = GameRandom::RandomComponent(spread);
        float z = GameRandom::RandomComponent(spread);
        drop.position = point + D3DXVECTOR3(x, 0, z);
        drop.age = 0;
        drop.dead = false;
    }
}

void SplashWaterEffect::Update() {
    for (Drop& drop : drops) {
        if (drop.dead) continue;
        // A drop moves on 20 updates and dies on the 21st.
        if (++drop.age > kMovingFrames) {
            drop.dead = true;
            continue;
        }
        drop.position += drop.velocity;
        // fall is the downward speed, added to the drop's own velocity. From -2.0 it lifts a burst
        // drop by 2.0, then 1.85, and so on through the 14th update, then pulls it down.
        drop.position.y -= drop.fall;
        drop.fall += 0.15f;
    }
    // The count passes 20 on the 21st update, the same one that ends the drops of a first burst.
    if (bursting && ++burstFrames > 20) GameContext::Instance().objects->Kill(this);
}

void SplashWaterEffect::Draw() {
    D3DXMATRIX place;
    Velokit::MakeBillboardMatrix(&place, EffectShapes::PositionOf(world));
    for (const Drop& drop : drops) {
        if (drop.dead) continue;
        // Replaces only the translation, so one billboard matrix turns all the drops the same way.
        EffectShapes::SetPosition(place, drop.position);
        board.Draw(place);
    }
}
