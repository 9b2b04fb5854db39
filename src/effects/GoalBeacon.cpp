/*
 * Builds an upright board standing on a point and draws it as added light. Place sets the corners
 * and position and must come first; Update then drives the alpha from a frame counter, and Draw
 * turns the board to the camera.
 */
#include "effects/GoalBeacon.h"

#include <cmath>

#include "app/GraphicsDevice.h"
#include "effects/EffectShapes.h"
#include "velokit/Billboard.h"

namespace {
// Its brightness swells and falls between these over about four seconds.
constexpr int kLeast = 150;
constexpr int kMost = 230;
constexpr int kBreath = 240;
}  // namespace

void GoalBeacon::Place(const D3DXVECTOR3& foot) {
    board.SetTexture("Resources/Texture/goalBeacon.png", 64, 512, 0);
    const float half = kWidth * 0.5f;
    const float xs[4] = {-half, half, half, -half};
    const float ys[4] = {kHeight, kHeight, 0, 0};
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x = xs[i];
        board.vertices[i].y = ys[i];
        board.vertices[i].z = 0;
    }
    EffectShapes::SetPosition(world, foot);
    frames = 0;
    // Gives the board its alpha at once, so a Draw before the next Update has one.
    Update();
}

void GoalBeacon::Update() {
    frames = (frames + 1) % kBreath;
    // A cosine eases both ends: frame 0 gives 150, frame 60 gives 190, frame 120 gives 230.
    float swell = 0.5f - 0.5f * std::cos(6.2831853f * static_cast<float>(frames) / kBreath);
    board.alpha = kLeast + static_cast<int>(std::lround(swell * (kMost - kLeast)));
    board.ApplyAlpha();
}

void GoalBeacon::Draw() {
    if (board.texture.expired()) return;
    D3DXVECTOR3 foot = EffectShapes::PositionOf(world);
    Velokit::MakeYAxisBillboard(&world);
    EffectShapes::SetPosition(world, foot);
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    board.Draw(world);
    // Render states stay set on the device, so both are put back for later draws.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
