#pragma once
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// The sky sphere around the area; the play scene turns it.
class StageSky {
public:
    StageSky();
    void Draw() const;

    D3DXMATRIX world;
    std::weak_ptr<Velokit::CMesh> mesh;
};
