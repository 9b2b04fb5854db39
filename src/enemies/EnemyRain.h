#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/DamageBase.h"

class SplashRainEffect;

// One falling rain streak. Its owner launches it by putting its head (the position) somewhere
// and setting falling; the streak then reaches down until no ground is below its head, hurting
// the boy where it reaches his height and splashing where the ground, an obstacle or the open
// Skylid cuts it. Idle, it waits for the next launch.
class EnemyRain : public DamageBase {
public:
    static constexpr std::uint32_t kId = ObjectId::DamageGroup | 0x1;

    EnemyRain();
    ~EnemyRain() override;

    void Initialize() override;
    void Update() override;
    void Draw() override;
    // The Skylid cut it: amount is the depth Collide reported.
    void ReceiveHit(const D3DXVECTOR3* point, float amount, const D3DXVECTOR3* direction, int damage) override;
    // Whether a sphere at point meets the streak; depth is how far point lies above its lower end.
    bool Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3* direction, float* depth) override;

    SplashRainEffect* splash;
    Velokit::TexturePolygonBoard board;
    // The texture's v offset, in [0, 1).
    float scroll;
    // How far the streak reaches below its head.
    float length;
    // Growth of length per frame.
    float speed;
    float halfWidth;
    bool falling;
    // The owner is gone: end as soon as the streak stops falling.
    bool disposeWhenIdle;
    // When false the next target test is skipped (and the flag set).
    bool targetTestArmed;
    bool visible;

private:
    void TestTarget();
    // Cuts the streak at d below the head when it reaches further, with a splash there.
    bool CutAt(float d);
    void CutByObstacles();
    void ShapeBoard();
};
