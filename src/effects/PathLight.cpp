/*
 * Keeps a ribbon as a list of quads, oldest first. AddSegment joins a new quad to the last one,
 * Update fades them all and drops those that are spent, and Draw stretches one picture over
 * whatever is left. Once finishing is set, the effect has itself killed when the list is empty.
 */
#include "effects/PathLight.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "effects/EffectShapes.h"
#include "velokit/ResourceCache.h"

namespace {

// 255 / 17 = 15, so a segment is removed on its 15th update.
constexpr int kFadePerFrame = 17;

}  // namespace

PathLight::PathLight() {
    texture = Velokit::ResourceCache::Instance().GetTexture("Resources/Texture/skylidPath.png", 256, 256, 0);
    finishing = false;
}

void PathLight::AddSegment(const D3DXVECTOR3& point, const D3DXVECTOR3& side, const D3DXVECTOR3& otherSide) {
    D3DXVECTOR3 a = point + side;
    D3DXVECTOR3 b = point + otherSide;
    Velokit::PolygonBoard segment;
    if (segments.empty()) {
        // With nothing to join, both edges coincide: this segment has no area, but gives the next
        // one an edge to start from.
        EffectShapes::SetCorner(segment.vertices[0], a);
        EffectShapes::SetCorner(segment.vertices[1], b);
    } else {
        // The last segment's far edge becomes this one's near edge, so no gap shows. Corners 3 and
        // 2 go to 0 and 1 because the order runs round the quad; unswapped, the ribbon would
        // twist.
        EffectShapes::SetCorner(segment.vertices[0], EffectShapes::CornerOf(segments.back().vertices[3]));
        EffectShapes::SetCorner(segment.vertices[1], EffectShapes::CornerOf(segments.back().vertices[2]));
    }
    EffectShapes::SetCorner(segment.vertices[2], b);
    EffectShapes::SetCorner(segment.vertices[3], a);
    segment.alpha = 255;
    segment.ApplyAlpha();
    segments.push_back(segment);
}

void PathLight::Update() {
    for (Velokit::PolygonBoard& segment : segments) {
        segment.alpha = std::max(0, segment.alpha - kFadePerFrame);
        segment.ApplyAlpha();
    }
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [](const Velokit::PolygonBoard& segment) { return segment.alpha < 1; }),
                   segments.end());
    // Until finishing is set an empty trail stays alive, so its owner can still add to it.
    if (finishing && segments.empty()) GameContext::Instance().objects->Kill(this);
}

void PathLight::Draw() {
    if (segments.empty()) return;
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    std::shared_ptr<Velokit::TextureHolder> held = texture.lock();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, held != nullptr ? held->texture : nullptr);
    device->SetTransform(D3DTS_WORLD, &world);
    float n = static_cast<float>(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        Velokit::PolygonBoard& segment = segments[i];
        // Worked out at each draw because the count changes: with four segments, the second spans
        // 0.25 to 0.5 of the picture.
        float top = static_cast<float>(i) / n;
        float bottom = static_cast<float>(i + 1) / n;
        const float u[4] = {0, 1, 1, 0};
        const float v[4] = {top, top, bottom, bottom};
        for (int c = 0; c < 4; ++c) {
            segment.vertices[c].u = u[c];
            segment.vertices[c].v = v[c];
        }
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, segment.vertices, sizeof(Velokit::BoardVertex));
    }
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
