/*
 * Shoots a thin quad out from a hit point along a random direction. Start lays it out with no
 * area, and Update pulls the tip ahead of the sides while the whole board drifts and fades, until
 * it is removed.
 */
#include "effects/StrikeLight.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "effects/EffectShapes.h"

void StrikeLight::Start(const D3DXVECTOR3& point) {
    board.SetTexture("Resources/Texture/strikeLight.png", 640, 640, 0);
    EffectShapes::SetPosition(world, point);
    D3DXVECTOR3 d = GameRandom::RandomDirection(1, 1, 1);
    // A sliver: the tip and the root at the middle, the two sides across the ray.
    const D3DXVECTOR3 across[4] = {{0, 0, 0}, {-d.z, 0, d.x}, {0, 0, 0}, {d.z, 0, -d.x}};
    for (int i = 0; i < 4; ++i) EffectShapes::SetCorner(board.vertices[i], across[i]);
    direction = d * 0.5f;
    stretch = 1.0f;
    fadeStep = 0;
}

void StrikeLight::Update() {
    direction *= 0.9f;
    EffectShapes::MoveCorner(board.vertices[0], direction * 2.5f);
    // Combined with the 0.9 above, the drift keeps 0.9765 of its length each frame.
    stretch *= 1.085f;
    EffectShapes::SetPosition(world, EffectShapes::PositionOf(world) + direction * stretch);
    EffectShapes::MoveCorner(board.vertices[1], direction);
    EffectShapes::MoveCorner(board.vertices[3], direction);
    fadeStep += 0.5f;
    // The cast drops the half, so successive frames take off 0, 1, 1, 2, 2, 3.
    board.alpha = std::max(0, board.alpha - static_cast<int>(fadeStep));
    board.ApplyAlpha();
    if (board.alpha < 1) GameContext::Instance().objects->Kill(this);
}
