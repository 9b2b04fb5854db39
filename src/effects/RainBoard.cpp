#include "effects/RainBoard.h"

#include <cmath>
#include <iterator>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "effects/EffectShapes.h"
#include "player/PlayerBoy.h"
#include "velokit/Billboard.h"

namespace {

// A roof over the boy keeps off the near curtains; the far ones still fall beyond it.
constexpr RainBoard::Layer kNearLayers[] = {{25, 10}, {50, 25}, {80, 60}, {100, 100}};
constexpr RainBoard::Layer kFarLayers[] = {{200, 300}, {300, 600}};
// Each curtain covers the whole view, which a software renderer pays for pixel by pixel. A
// scene drawn this small means the machine is short of time: every other near curtain is left out.
constexpr float kSparseRainScale = 0.6f;

}  // namespace

RainBoard::RainBoard() {
    id |= 0x1;
}

void RainBoard::Initialize() {
    board.SetTexture("Resources/Texture/rain.png", 640, 640, 0);
    scroll = 0;
}

// The area's weather says how thick and fast the rain falls: a faster fall stretches the
// streaks as it speeds them.
void RainBoard::Update() {
    const Stage* stage = GameContext::Instance().stage;
    float speed = stage != nullptr ? stage->weather.rainSpeed : 1.0f;
    int alpha = static_cast<int>(std::lround(255.0f * (stage != nullptr ? stage->weather.rainOpacity : 1.0f)));
    if (board.alpha != alpha) {
        board.alpha = alpha;
        board.ApplyAlpha();
    }
    ScrollBand(1, 0.005f * speed, 0.005f * speed);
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
        int step = GraphicsDevice::Instance().SceneScale() <= kSparseRainScale ? 2 : 1;
        for (int i = 0; i < std::ssize(kNearLayers); i += step) DrawLayer(kNearLayers[i].half, kNearLayers[i].distance);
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
