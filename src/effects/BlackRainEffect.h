#pragma once
#include "effects/RainBoard.h"

// The dark, heavy rain that falls once the boy leaves the resting place: faster, finer streaks
// in three far curtains that no roof keeps off.
class BlackRainEffect : public RainBoard {
public:
    void Initialize() override;
    void Update() override;
    void Draw() override;
};
