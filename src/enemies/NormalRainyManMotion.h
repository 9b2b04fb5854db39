#pragma once
#include "enemies/RainyManMotion.h"

// The first mood: upright, swaying; its wind-up calls a cloud.
class NormalRainyManMotion : public RainyManMotion {
public:
    NormalRainyManMotion() : RainyManMotion(kNormal) {}

protected:
    std::span<const Procedure> Procedures() const override;
};
