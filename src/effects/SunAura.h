#pragma once
#include <memory>

#include "velokit/CMesh.h"
#include "world/EffectBase.h"

// The glow turning round a sun ball, added onto what lies behind it; its ball kills it.
class SunAura : public EffectBase {
public:
    // The glow mesh's size about the aura's place, against a ball of size 1.
    static constexpr float kSize = 2.0f;

    SunAura();

    // The glow mesh, at kSize about the aura's place.
    void Initialize() override;
    void Update() override;
    void Draw() override;

    std::weak_ptr<Velokit::CMesh> mesh;
};
