#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// The spray of a water ball: a trail of drops while it flies, a burst of all of them when it breaks.
class SplashWaterEffect : public EffectBase {
public:
    static constexpr int kDropCount = 20;

    struct Drop {
        D3DXVECTOR3 position;
        D3DXVECTOR3 velocity;
        float fall;
        bool dead;
        int age;
    };

    SplashWaterEffect();

    // One drop thrown back along the flight direction from near the point.
    void EmitTrail(const D3DXVECTOR3& point, const D3DXVECTOR3& direction);
    // Every drop at once, all round the point; the effect ends 21 frames later.
    void Burst(const D3DXVECTOR3& point);
    // A burst thrown back against the direction of flight, from a tighter spot.
    void BurstAgainst(const D3DXVECTOR3& point, const D3DXVECTOR3& direction);
    void Update() override;
    void Draw() override;

    Drop drops[kDropCount];
    Velokit::TexturePolygonBoard board;
    bool bursting;
    int burstFrames;

private:
    void BurstWith(const D3DXVECTOR3& point, float spread, const D3DXVECTOR3* against);
};
