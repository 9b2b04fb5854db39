#include "effects/RoundShadow.h"

#include "effects/EffectShapes.h"

RoundShadow::RoundShadow() {
    board.SetTexture("Resources/Texture/shadow.png", 64, 64, 0);
    EffectShapes::MakeSquare(board, 1);
}

void RoundShadow::Place(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, float height) {
    EffectShapes::TurnZAlong(world, normal, true);
    // Just above the ground, so that the ground does not hide it.
    EffectShapes::SetPosition(world, position - D3DXVECTOR3(0, height - 0.15f, 0));
    int alpha = height < 1 ? 255 : static_cast<int>(255 - height * 5);
    if (alpha >= 0 && alpha <= 255) {
        board.alpha = alpha;
        board.ApplyAlpha();
    }
}
