#pragma once
#include <memory>

#include "velokit/CMesh.h"
#include "world/ItemBase.h"

class SunAura;
class SunGrain;

// A sun ball. In a stage it bobs until the boy touches it, rises and turns into a light grain
// that flies to him; on the result screen it swallows the gathered grains, growing with each,
// then shrinks, swells and bursts, clearing the clouds its light reaches.
class SunnyMaterial : public ItemBase {
public:
    enum Phase { Inert = 0, Idle = 1, Shrinking = 2, Swelling = 4, Rising = 8, TurningIntoLight = 16 };
    static constexpr std::uint32_t kId = 0x81000001;

    SunnyMaterial();
    ~SunnyMaterial() override;

    // Takes the placement and the phase, and puts on an aura of the placement's size.
    void Place(const D3DXMATRIX* placement, int startPhase);

    void Update() override;
    void Draw() override;
    // Only an idle ball answers: it starts rising.
    void Strike() override;
    // Each grain swallowed grows the ball by 1.055 and its aura by 1.07.
    void AddCount(int n) override;
    void TouchedBy(ObjectBase* other) override;
    // The aura keeps its size against the ball's, as Place gives it.
    void PlacedByHand() override;

    float homingSpeed;
    int phase;
    bool descending;
    int tick;
    ObjectBase* holder;
    std::weak_ptr<Velokit::CMesh> mesh;
    SunGrain* grains;
    SunAura* aura;

private:
    void Bob();
    void Rise();
    void TurnIntoLight();
    void HomingStep();
    void Shrink();
    void Swell();
    void Burst();
    // The sparkles and the aura go where the ball is.
    void CarryEffects();
};
