#include "effects/PathLight.h"

#include <algorithm>

#include "app/GameContext.h"

namespace {
constexpr int kFadePerFrame = 17;
}

PathLight::PathLight() {
    // Fed every frame a trail holds about 15 segments; room for more keeps steady play from allocating.
    segments.reserve(32);
    finishing = false;
}

void PathLight::AddSegment(const D3DXVECTOR3& point, const D3DXVECTOR3& side, const D3DXVECTOR3& otherSide) {
    D3DXVECTOR3 a = point + side;
    D3DXVECTOR3 b = point + otherSide;
    Segment segment{{a, b, b, a}, 255};
    if (!segments.empty()) {
        segment.corners[0] = segments.back().corners[3];
        segment.corners[1] = segments.back().corners[2];
    }
    segments.push_back(segment);
}

void PathLight::Update() {
    for (Segment& segment : segments) segment.alpha = std::max(0, segment.alpha - kFadePerFrame);
    segments.erase(std::remove_if(segments.begin(), segments.end(), [](const Segment& s) { return s.alpha < 1; }),
                   segments.end());
    if (finishing && segments.empty()) GameContext::Instance().objects->Kill(this);
}

void PathLight::Draw() {}
