/*
 * Lays one rain picture out as three curtains 150 to 600 ahead of the camera, scrolling their
 * shared texture band through the inherited ScrollBand and DrawLayer.
 */
#include "effects/BlackRainEffect.h"

#include "velokit/Billboard.h"

namespace {
constexpr RainBoard::Layer kLayers[] = {{200, 150}, {400, 300}, {700, 600}};
}

void BlackRainEffect::Initialize() {
    board.SetTexture("Resources/Texture/blackRain.png", 640, 640, 0);
    scroll = 0;
}

void BlackRainEffect::Update() {
    ScrollBand(5, 0.1f, 0.01f);
}

void BlackRainEffect::Draw() {
    if (board.texture.expired()) return;
    Velokit::MakeYAxisBillboard(&world);
    for (const RainBoard::Layer& layer : kLayers) DrawLayer(layer.half, layer.distance);
}
