#include "effects/ThunderLight.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "effects/EffectShapes.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectMemory.h"

namespace {

// One or two growth steps before the bolt bends again.
int DrawBranchCounter() { return GameRandom::Next() % 2 + 1; }

// A storming cloud flashes every 5 frames and a bolt lasts at most 57 (growing 20, its last
// piece fading 37 more): 12 alive for each cloud, and an area's clouds may storm together.
constexpr std::size_t kMostAlive = 12 * 4;

}  // namespace

ThunderLight::ThunderLight() {
    texture = Velokit::ResourceCache::Instance().GetTexture("Resources/Texture/thunderLight.png", 256, 256, 0);
}

void* ThunderLight::operator new(std::size_t bytes) {
    ObjectMemory::Reserve(bytes, kMostAlive);
    return PathLight::operator new(bytes);
}

void ThunderLight::Start(const D3DXVECTOR3& position, const D3DXVECTOR3& offset) {
    EffectShapes::SetPosition(world, position);
    D3DXVECTOR3 d = GameRandom::RandomDirection(1, 1, 1) * 0.3f;
    Velokit::PolygonBoard first;
    EffectShapes::SetCorner(first.vertices[0], offset + d);
    EffectShapes::SetCorner(first.vertices[1], offset - d);
    EffectShapes::SetCorner(first.vertices[2], offset - d);
    EffectShapes::SetCorner(first.vertices[3], offset + d);
    first.ApplyAlpha();
    segments.clear();
    segments.push_back(first);
    heading = GameRandom::RandomDirection(1, 1, 1);
    branchCounter = DrawBranchCounter();
    life = GameRandom::Next() % 11 + 10;
}

void ThunderLight::Update() {
    for (Velokit::PolygonBoard& segment : segments) {
        segment.alpha = std::max(0, segment.alpha - 7);
        segment.ApplyAlpha();
    }
    EffectShapes::SetPosition(world, EffectShapes::PositionOf(world) + driftDirection * driftSpeed);
    if (--life < 1) {
        if (segments.empty() || segments.back().alpha < 1) GameContext::Instance().objects->Kill(this);
        return;
    }
    if (branchCounter < 1) {
        heading += GameRandom::RandomDirection(1, 1, 1);
        D3DXVec3Normalize(&heading, &heading);
        // A bend: a new piece of no length from the tip, which then grows on its own.
        const Velokit::PolygonBoard& last = segments.back();
        Velokit::PolygonBoard bend;
        bend.vertices[0] = last.vertices[3];
        bend.vertices[3] = last.vertices[3];
        bend.vertices[1] = last.vertices[2];
        bend.vertices[2] = last.vertices[2];
        bend.ApplyAlpha();
        segments.push_back(bend);
        branchCounter = DrawBranchCounter();
    }
    --branchCounter;
    Velokit::PolygonBoard& tip = segments.back();
    EffectShapes::MoveCorner(tip.vertices[2], heading * 0.5f);
    EffectShapes::MoveCorner(tip.vertices[3], heading * 0.5f);
}
