#pragma once
#include <memory>

#include "effects/SegmentList.h"
#include "velokit/TextureHolder.h"
#include "world/EffectBase.h"

// A ribbon of light laid one segment a frame; the segments stay where laid and fade.
class PathLight : public EffectBase {
public:
    PathLight();

    void Update() override;
    void Draw() override;

    void AddSegment(const D3DXVECTOR3& point, const D3DXVECTOR3& side, const D3DXVECTOR3& otherSide);

    SegmentList segments;
    std::weak_ptr<Velokit::TextureHolder> texture;
    // The owner has let go: the trail ends once its last segment has faded.
    bool finishing;
};
