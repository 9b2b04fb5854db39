#pragma once
#include "effects/TwoSidedBoardEffect.h"

// A ring of air thrown out from where the swing hit; its maker turns it to face the swing.
class StrikeWave : public TwoSidedBoardEffect {
public:
    StrikeWave();

    void Start(const D3DXVECTOR3& point);
    void Update() override;

    float growth;
};
