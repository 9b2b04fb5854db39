#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// A ring spreading on the ground where the boy landed or stepped.
class Ripples : public EffectBase {
public:
    Ripples();

    void Update() override;
    void Draw() override;

    // Lays the ring on the surface with this normal at the point.
    void Place(const D3DXVECTOR3* point, const D3DXVECTOR3* normal);

    Velokit::TexturePolygonBoard board;
    float growth;
    int frames;
};
