#pragma once
// What the play camera cannot see through: the stage's collision ground and the obstacles.
#include "platform/D3DXMath.h"

namespace Velokit {

class SightBlocker {
public:
    virtual ~SightBlocker() = default;
    // The distance along the unit direction to the nearest thing the ray meets and the normal of
    // the face it meets there (the direction itself where the thing has no faces); false when none.
    virtual bool NearestHit(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance,
                            D3DXVECTOR3* normal) const = 0;
};

}  // namespace Velokit
