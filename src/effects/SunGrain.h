#pragma once
#include <vector>

#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// Sparkles rising around a sun ball or the goal: one every interval frames, fading in, then out
// while they curl upward.
class SunGrain : public EffectBase {
public:
    struct Grain {
        D3DXVECTOR3 position;
        D3DXVECTOR3 startDirection;
        D3DXVECTOR3 direction;
        int alpha;
        bool fadingIn;
        float blend;
    };

    // Up to count sparkles at once in a cube of half-size spread about the point, a little lower.
    void Start(float spread, const D3DXVECTOR3& point, int count, int interval);
    void Update() override;
    void Draw() override;

    std::vector<Grain> grains;
    Velokit::TexturePolygonBoard board;
    int timer;
    // The owner has let go: no new sparkles, and the effect ends once the last has faded.
    bool finishing;
    float spread;
    int interval;

private:
    void Spawn();
    static void Animate(Grain& grain);
    static bool Shows(const Grain& grain) { return grain.fadingIn || grain.alpha > 0; }
};
