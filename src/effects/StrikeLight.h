#pragma once
#include "effects/TwoSidedBoardEffect.h"

// One ray of light shooting out from where the swing hit; a hit sends twenty.
class StrikeLight : public TwoSidedBoardEffect {
public:
    void Start(const D3DXVECTOR3& point);
    void Update() override;

    D3DXVECTOR3 direction;
    float stretch;
    float fadeStep;
};
