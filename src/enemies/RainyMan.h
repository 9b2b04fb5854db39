#pragma once
#include <memory>

#include "enemies/RainyManMotion.h"
#include "velokit/CMesh.h"
#include "world/CharacterBase.h"

// A floating rain spirit. It drifts round its home until the boy comes within 50, then floats at
// him and attacks whenever its timer has run out: first it calls a rain cloud above itself, then,
// cautious for good and hanging upside down, it throws water balls. One hit defeats it; it
// flinches and bursts, leaving light grains for whoever hit it. Without a boy in the world it
// only drifts.
class RainyMan : public CharacterBase {
public:
    static constexpr std::uint32_t kId = 0x80800002;
    static constexpr std::uint32_t Defeated = 0x4;
    static constexpr std::uint32_t Near = 0x8;
    static constexpr float kNearRange = 50.0f;

    RainyMan();

    // At the origin's home; the factory sets world and home itself.
    void Initialize() override;
    void Update() override;
    void Draw() override;
    // Water-coloured, but no transparent texel, unless the camera is looking through it.
    bool Opaque() const override { return seeThrough == 0; }
    // Its body, head and skirt lie within a little more than its radius of its centre.
    bool BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point) override;
    // One hit defeats it, whatever the damage; it faces the hit and slides back.
    void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage) override;
    void Strike() override;
    void TouchedBy(ObjectBase* other) override;

    std::unique_ptr<RainyManMotion> mover;
    // Frames to the next attack or wander; after a hit, frames to the burst.
    int cooldown;
    D3DXVECTOR3 direction;
    D3DXVECTOR3 home;
    float targetHeight;
    ObjectBase* toucher;
    // Body, head, skirt.
    MotionBase::Parts parts;
    std::weak_ptr<Velokit::CMesh> meshes[RainyManMotion::kParts];

private:
    void Sense();
    void Decide();
    void Engage(ObjectBase* boy);
    void Wander();
    void Float();
    void CallCloud();
    void Throw();
    void TurnCautious();
    void Burst();
    void PushFromWalls();
};
