#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// An effect of one flat board seen from both faces: strikes, rings and shadows lie at any angle.
class TwoSidedBoardEffect : public EffectBase {
public:
    // The board with face culling off, then the usual counter-clockwise culling again.
    void Draw() override;

    Velokit::TexturePolygonBoard board;
};
