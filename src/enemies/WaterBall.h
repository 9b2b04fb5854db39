#pragma once
#include <memory>

#include "velokit/CMesh.h"
#include "world/DamageBase.h"

class SplashWaterEffect;

// A spinning ball of water a rain-man throws at the boy: it flies straight with a spray trail and
// bursts on the ground, an obstacle, the boy or the Skylid, or breaks after flying 300.
class WaterBall : public DamageBase {
public:
    static constexpr std::int32_t Flying = 0;
    static constexpr std::int32_t Broken = 1;
    static constexpr float kReach = 300.0f;

    WaterBall();
    ~WaterBall() override;

    void Update() override;
    void Draw() override;
    // Bursts the ball; with a direction its spray is thrown back against it.
    void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage) override;
    bool Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3* direction, float* outDistance) override;

    float speed;
    std::shared_ptr<Velokit::CMesh> mesh;
    // Unit flight direction; the thrower sets it.
    D3DXVECTOR3 direction;
    // Its spray; let go (and left to finish alone) once the ball bursts.
    SplashWaterEffect* splash;
    float travelled;

private:
    bool NearWall() const;
    void Burst(const D3DXVECTOR3* against);
};
