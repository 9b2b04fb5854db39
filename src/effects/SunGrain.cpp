/*
 * Keeps a fixed pool of sparkles that rise from around a point. Update spawns on a countdown and
 * animates the pool, while Draw shows the sparkles in use. Once finishing is set, spawning stops
 * and the effect removes itself when the last one has faded.
 */
#include "effects/SunGrain.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "effects/EffectShapes.h"
#include "velokit/Billboard.h"

void SunGrain::Start(float spreadSize, const D3DXVECTOR3& point, int grainCount, int frames) {
    board.SetTexture("Resources/Texture/sunGrain.png", 256, 256, 0);
    EffectShapes::MakeSquare(board, 1);
    EffectShapes::SetPosition(world, point - D3DXVECTOR3(0, 1, 0));
    finishing = false;
    timer = 0;
    spread = spreadSize;
    interval = frames;
    // A negative count gives an empty pool, which simply never spawns.
    grains.assign(static_cast<size_t>(std::max(0, grainCount)), Grain{});
}

void SunGrain::Update() {
    // The first update spawns at once. With an interval of 4, the next spawn comes five updates
    // later.
    if (--timer < 0) {
        timer = interval;
        Spawn();
    }
    bool anyShowing = false;
    for (Grain& grain : grains) {
        Animate(grain);
        anyShowing = anyShowing || grain.alpha > 0;
    }
    if (finishing && !anyShowing) GameContext::Instance().objects->Kill(this);
}

void SunGrain::Spawn() {
    if (finishing) return;
    for (auto grain = grains.rbegin(); grain != grains.rend(); ++grain) {
        // Only a slot that has fully faded is reused; if none is free, this turn passes without a
        // spawn.
        if (grain->alpha > 0 || grain->fadingIn) continue;
        D3DXVECTOR3 start = GameRandom::RandomDirection(1, 0, 1);
        start.y = 1.0f;
        grain->startDirection = start;
        grain->alpha = 0;
        grain->position = EffectShapes::PositionOf(world);
        if (spread != 0) grain->position += GameRandom::RandomVector(spread);
        grain->fadingIn = true;
        grain->blend = 0;
        return;
    }
}

void SunGrain::Animate(Grain& grain) {
    if (!Shows(grain)) return;
    if (grain.fadingIn) {
        // Fading in takes 17 frames and fading out 51, so a sparkle is gone at a blend of about
        // 0.68, before it points straight up.
        grain.alpha += 15;
        if (grain.alpha > 254) {
            grain.alpha = 255;
            grain.fadingIn = false;
        }
    } else {
        grain.alpha = std::max(0, grain.alpha - 5);
    }
    // The sparkle turns from its start direction toward straight up over a hundred frames.
    grain.blend += 0.01f;
    if (grain.blend < 1) {
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXVECTOR3 toward = grain.startDirection + (up - grain.startDirection) * grain.blend;
        D3DXVec3Normalize(&grain.direction, &toward);
    }
    grain.position += grain.direction * 0.25f;
}

void SunGrain::Draw() {
    D3DXMATRIX place;
    Velokit::MakeBillboardMatrix(&place, EffectShapes::PositionOf(world));
    for (const Grain& grain : grains) {
        if (!Shows(grain)) continue;
        EffectShapes::SetPosition(place, grain.position);
        // The board is shared, so each sparkle's alpha must be set just before its own draw.
        EffectShapes::SetColor(board, EffectShapes::WhiteAt(grain.alpha));
        board.Draw(place);
    }
}
