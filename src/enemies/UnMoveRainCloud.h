#pragma once
#include "enemies/RainCloud.h"

// A big white cloud that only stands and wobbles: no sight, no rain, no shadow. A swing still
// disperses it, and it leaves no light.
class UnMoveRainCloud : public RainCloud {
public:
    static constexpr std::uint32_t kId = ObjectId::CharacterGroup | 0x8;

    UnMoveRainCloud();

    // The whole set-up: the id, 40 x 40 puffs and their reach. The creator then places it.
    void Initialize() override;
    void Update() override;
};
