#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// A tall column of warm light over the goal, turned to the camera about its upright axis and
// added to what lies behind it, so that the end of the stage shows from the far end of its
// area, over the hills and through the fog. It breathes slowly. Lives as long as its goal.
class GoalBeacon : public EffectBase {
public:
    static constexpr float kWidth = 64.0f;
    static constexpr float kHeight = 460.0f;

    // Stands the column on the point.
    void Place(const D3DXVECTOR3& foot);
    void Update() override;
    void Draw() override;

    Velokit::TexturePolygonBoard board;
    int frames;
};
