#pragma once
#include "enemies/RainyManMotion.h"

// The cautious mood for the rest of its life: hanging upside down, throwing water.
class CautionRainyManMotion : public RainyManMotion {
public:
    CautionRainyManMotion() : RainyManMotion(kCautious) {}

protected:
    std::span<const Procedure> Procedures() const override;
};
