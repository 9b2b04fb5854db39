#pragma once
#include <memory>

#include "velokit/CMesh.h"
#include "world/EffectBase.h"

// The glow turning round a sun ball, added onto what lies behind it; its ball kills it.
class SunAura : public EffectBase {
public:
    SunAura();

    // The glow mesh, at twice its size about the aura's place.
    void Initialize() override;
    void Update() override;
    void Draw() override;

    std::weak_ptr<Velokit::CMesh> mesh;
};
