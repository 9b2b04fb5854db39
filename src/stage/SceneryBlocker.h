#pragma once
// What the play camera cannot see through: the current area's collision ground and every
// registered obstacle, as the game context holds them at the time of the ray.
#include "velokit/SightBlocker.h"

class SceneryBlocker : public Velokit::SightBlocker {
public:
    static const SceneryBlocker& Instance();
    bool NearestHit(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance,
                    D3DXVECTOR3* normal) const override;
};
