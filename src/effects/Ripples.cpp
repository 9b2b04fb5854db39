/*
 * Lays a square board on a surface, then widens it faster each frame while it fades, and has it
 * killed on the 61st update.
 */
#include "effects/Ripples.h"

#include <algorithm>

#include "app/GameContext.h"
#include "effects/EffectShapes.h"

Ripples::Ripples() {
    board.SetTexture("Resources/Texture/ripples.png", 480, 480, 0);
    EffectShapes::MakeSquare(board, 1);
    growth = 0;
    frames = 0;
}

void Ripples::Place(const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    EffectShapes::TurnZAlong(world, *normal, false);
    EffectShapes::SetPosition(world, *point + D3DXVECTOR3(0, 0.25f, 0));
}

void Ripples::Update() {
    EffectShapes::GrowSquare(board, growth);
    // Growth adds up: after 60 updates the half-size is about 6.3, from 1.
    growth += 0.003f;
    board.alpha = std::max(0, board.alpha - 4);
    board.ApplyAlpha();
    if (++frames > 60) GameContext::Instance().objects->Kill(this);
}
