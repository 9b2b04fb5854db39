/*
 * Widens a board by ever smaller steps while it fades, and removes the effect at zero alpha.
 */
#include "effects/StrikeWave.h"

#include <algorithm>

#include "app/GameContext.h"
#include "effects/EffectShapes.h"

StrikeWave::StrikeWave() {
    board.SetTexture("Resources/Texture/strikeWave.png", 256, 256, 0);
    EffectShapes::MakeSquare(board, 0.1f);
    growth = 1.5f;
}

void StrikeWave::Start(const D3DXVECTOR3& point) {
    EffectShapes::SetPosition(world, point);
}

void StrikeWave::Update() {
    // Shrinking comes before use, so the first step is 1.275, not 1.5.
    growth *= 0.85f;
    EffectShapes::GrowSquare(board, growth);
    board.alpha = std::max(0, board.alpha - 10);
    board.ApplyAlpha();
    if (board.alpha == 0) GameContext::Instance().objects->Kill(this);
}
