#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// The grains a rain streak throws up where the ground, an obstacle or the Skylid cuts it.
// Its streak feeds it every frame and kills it when the streak goes.
class SplashRainEffect : public EffectBase {
public:
    static constexpr int kGrainCount = 5;

    struct Grain {
        // In the effect's camera-facing frame, about its position.
        D3DXVECTOR3 offset;
        D3DXVECTOR3 velocity;
        float fall;
        bool dead;
        int age;
        float floor;
    };

    SplashRainEffect();

    // Every other call throws up one grain at the point, strength its first rise.
    void Emit(const D3DXVECTOR3& point, float strength);
    void Update() override;
    void Draw() override;

    Grain grains[kGrainCount];
    Velokit::TexturePolygonBoard board;
    // Set by an Emit that threw a grain: the next Emit only clears it.
    bool skipNext;
};
