#include "effects/RainBoard.h"

#include "app/GameContext.h"
#include "effects/EffectShapes.h"
#include "player/PlayerBoy.h"
#include "velokit/Billboard.h"

namespace {

// A roof over the boy keeps off the near curtains; the far ones still fall beyond it.
constexpr RainBoard::Layer kNearLayers[] = {{25, 10}, {50, 25}, {80, 60}, {100, 100}};
constexpr RainBoard::Layer kFarLayers[] = {{200, 300}, {300, 600}};

}  // namespace

RainBoard::RainBoard() {
    id |= 0x1;
}

void RainBoard::Initialize() {
    board.SetTexture("Resources/Texture/rain.png", 640, 640, 0);
    scroll = 0;
}

void RainBoard::Update() {
    ScrollBand(1, 0.005f, 0.005f);
}

void RainBoard::ScrollBand(float width, float height, float step) {
    const float u[4] = {0, width, width, 0};
    const float v[4] = {scroll, scroll, scroll + height, scroll + height};
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].u = u[i];
        board.vertices[i].v = v[i];
    }
    scroll -= step;
    if (scroll < 0) scroll += 1;
}

void RainBoard::Draw() {
    // Without its picture a curtain would be a white wall over the whole view.
    if (board.texture.expired()) return;
    Velokit::MakeYAxisBillboard(&world);
    const PlayerBoy* boy = GameContext::Instance().player->boy;
    if (boy == nullptr || !boy->underRoof) {
        for (const RainBoard::Layer& layer : kNearLayers) DrawLayer(layer.half, layer.distance);
    }
    for (const RainBoard::Layer& layer : kFarLayers) DrawLayer(layer.half, layer.distance);
}

void RainBoard::DrawLayer(float half, float distance) {
    EffectShapes::MakeSquare(board, half);
    D3DXVECTOR3 place;
    Velokit::PointInFrontOfCamera(&place, distance);
    EffectShapes::SetPosition(world, place);
    board.Draw(world);
}
