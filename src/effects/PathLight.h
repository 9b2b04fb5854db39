#pragma once
#include <vector>

#include "world/EffectBase.h"

// A ribbon of light laid one segment a frame; the segments stay where laid and fade.
class PathLight : public EffectBase {
public:
    struct Segment {
        D3DXVECTOR3 corners[4];
        int alpha;
    };

    PathLight();

    void Update() override;
    void Draw() override;

    void AddSegment(const D3DXVECTOR3& point, const D3DXVECTOR3& side, const D3DXVECTOR3& otherSide);

    std::vector<Segment> segments;
    // The owner has let go: the trail ends once its last segment has faded.
    bool finishing;
};
