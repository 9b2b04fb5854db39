#pragma once
#include "effects/TwoSidedBoardEffect.h"

// A ring spreading on the ground where the boy landed or stepped.
class Ripples : public TwoSidedBoardEffect {
public:
    Ripples();

    void Update() override;

    // Lays the ring on the surface with this normal at the point.
    void Place(const D3DXVECTOR3* point, const D3DXVECTOR3* normal);

    float growth;
    int frames;
};
