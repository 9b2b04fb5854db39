#include "effects/RainBoard.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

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

// Where the ground hides the curtains: while the boy is out in an area, whose ground is drawn
// (the title draws none).
float HiddenBelow() {
    const GameContext& context = GameContext::Instance();
    if (context.player->boy == nullptr || context.stage == nullptr) return -std::numeric_limits<float>::infinity();
    return context.stage->ground.HidesBelow(context.camera->Position());
}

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
    band = height;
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

// Below the lowest ground a curtain is always behind it, and the renderer would still run
// over every pixel there to find that out: the curtain ends there, its band of picture
// shortened alike, so that what is left looks as before.
void RainBoard::DrawLayer(float half, float distance) {
    EffectShapes::MakeSquare(board, half);
    D3DXVECTOR3 place;
    Velokit::PointInFrontOfCamera(&place, distance);
    float bottom = std::max(HiddenBelow() - place.y, -half);
    if (bottom >= half) return;
    for (int i = 2; i < 4; ++i) {
        board.vertices[i].y = bottom;
        board.vertices[i].v = board.vertices[0].v + band * (half - bottom) / (2 * half);
    }
    EffectShapes::SetPosition(world, place);
    board.Draw(world);
}
