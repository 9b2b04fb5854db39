#pragma once
#include <memory>

#include "velokit/CMesh.h"
#include "world/CharacterBase.h"

// A flying insect guarding the ground round its home: it flies at the boy while he is near that
// home and shoves him back toward the entrance he came in by. One hit downs it; it tumbles and
// bursts. Without a boy in the world it keeps flying round its home.
class FlyInsect : public CharacterBase {
public:
    static constexpr std::uint32_t Flying = 0x1;
    static constexpr std::uint32_t Downed = 0x2;
    // Downed updates after which it bursts.
    static constexpr int kDeathFrames = 20;

    FlyInsect();

    void Update() override;
    void Draw() override;
    void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage) override;
    void Strike() override;

    // Poses the body and the four wings; one wing step a call.
    void PoseWings();

    // The boy is chased while he is closer than this to home.
    float chaseRadius;
    D3DXVECTOR3 home;
    int deathFrames;
    std::weak_ptr<Velokit::CMesh> meshes[2];
    // The body, then the four wings.
    D3DXMATRIX parts[5];
    // Wing phase, 0 to 2.
    float flap;
    bool flapReturning;

private:
    void Hunt();
    void Shove();
    void Perish();
    void PushFromWalls();
    void LiftFromGround();
};
