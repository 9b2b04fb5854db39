#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// Twenty golden grains flung out from where the swing hit, slowing as they fade.
class StrikeGrain : public EffectBase {
public:
    static constexpr int kGrainCount = 20;

    struct Grain {
        D3DXVECTOR3 offset;
        D3DXVECTOR3 direction;
        float speed;
    };

    void Start(const D3DXVECTOR3& point);
    void Update() override;
    void Draw() override;

    Grain grains[kGrainCount];
    Velokit::TexturePolygonBoard board;
};
