/*
 * Scatters a set of textured squares from a hit point, then removes itself. Start gives each grain
 * a random offset and direction, Update moves and fades them, and Draw turns them to the camera.
 * One board serves them all, so they share a single alpha.
 */
#include "effects/StrikeGrain.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "effects/EffectShapes.h"
#include "velokit/Billboard.h"

void StrikeGrain::Start(const D3DXVECTOR3& point) {
    board.SetTexture("Resources/Texture/strikeGrain.png", 256, 256, 0);
    EffectShapes::MakeSquare(board, 0.3f);
    EffectShapes::SetPosition(world, point);
    for (Grain& grain : grains) {
        grain.offset = GameRandom::RandomVector(0.3f);
        grain.direction = GameRandom::RandomDirection(1, 1, 1);
        grain.speed = 1.5f;
    }
}

void StrikeGrain::Update() {
    for (Grain& grain : grains) {
        grain.offset += grain.direction * grain.speed;
        // Speed falls after the move, so the steps 1.5, 1.3125 and so on sum to no more than 12
        // times the direction.
        grain.speed *= 0.875f;
    }
    board.alpha = std::max(0, board.alpha - 10);
    board.ApplyAlpha();
    if (board.alpha == 0) GameContext::Instance().objects->Kill(this);
}

void StrikeGrain::Draw() {
    D3DXVECTOR3 position = EffectShapes::PositionOf(world);
    D3DXMATRIX place;
    Velokit::MakeBillboardMatrix(&place, position);
    for (const Grain& grain : grains) {
        EffectShapes::SetPosition(place, position + grain.offset);
        board.Draw(place);
    }
}
