#pragma once
#include <limits>
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// The sky sphere around the area; the play scene turns it.
class StageSky {
public:
    StageSky();
    // Nothing of it below hiddenBelow, the height under which the ground hides all.
    void Draw(float hiddenBelow = -std::numeric_limits<float>::infinity()) const;

    D3DXMATRIX world;
    std::weak_ptr<Velokit::CMesh> mesh;
};
