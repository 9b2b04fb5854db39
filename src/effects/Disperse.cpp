/*
 * Fades a cloud in over six updates at full speed, then slows and thins it until it asks the
 * object list to kill it. Start must run before the first Update, since it alone sets speed and
 * slowdown.
 */
#include "effects/Disperse.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "effects/EffectShapes.h"
#include "velokit/Billboard.h"

Disperse::Disperse() {
    board.SetTexture("Resources/Texture/whiteCloud.png", 256, 256, 0);
    board.alpha = 0;
    board.ApplyAlpha();
    direction = GameRandom::RandomDirection(1, 1, 1);
    fadingIn = true;
}

void Disperse::Start(float size, const D3DXVECTOR3& point) {
    EffectShapes::SetPosition(world, point + GameRandom::RandomVector(0.2f));
    EffectShapes::MakeSquare(board, size);
    speed = size * 0.15f;
    // A twentieth of the speed, so the drift stops after about 20 fading frames.
    slowdown = size * 0.0075f;
}

void Disperse::Update() {
    EffectShapes::SetPosition(world, EffectShapes::PositionOf(world) + direction * speed);
    if (fadingIn) {
        board.alpha += 50;
        if (board.alpha > 254) {
            board.alpha = 255;
            fadingIn = false;
        }
    } else {
        speed = std::max(0.0f, speed - slowdown);
        if (board.alpha == 0) GameContext::Instance().objects->Kill(this);
        // The extra 1 keeps the fade moving below 15, where the division gives 0.
        board.alpha = std::max(0, board.alpha - (board.alpha / 15 + 1));
    }
    board.ApplyAlpha();
}

void Disperse::Draw() {
    D3DXMATRIX place;
    Velokit::MakeBillboardMatrix(&place, EffectShapes::PositionOf(world));
    board.Draw(place);
}
