#pragma once
#include "effects/TwoSidedBoardEffect.h"

// The dark patch a rain cloud casts on the ground under it, fainter the higher the cloud.
// Its cloud sizes the board and places it every frame.
class RoundShadow : public TwoSidedBoardEffect {
public:
    RoundShadow();

    void Update() override {}
    // position: the cloud's; normal: the ground's below it; height: the cloud's above the ground.
    void Place(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, float height);
};
