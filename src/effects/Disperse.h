#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// A puff of white cloud that drifts off and thins away: a burst sun ball, a fallen insect or rain-man.
class Disperse : public EffectBase {
public:
    Disperse();

    // A puff of half-size size near the point; bigger puffs drift faster.
    void Start(float size, const D3DXVECTOR3& point);
    void Update() override;
    void Draw() override;

    Velokit::TexturePolygonBoard board;
    D3DXVECTOR3 direction;
    float speed;
    float slowdown;
    bool fadingIn;
};
