#pragma once
#include "scenes/PlayWorld.h"

// The play events' view of the real stage and boy.
class StagePlayWorld : public PlayWorld {
public:
    bool CheckChangers() override;
    std::uint32_t PlayerState() const override;
    void SwitchArea() override;
};
