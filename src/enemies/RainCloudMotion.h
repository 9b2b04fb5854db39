#pragma once
#include <cstdint>

#include "world/MotionBase.h"

// Poses a cloud's ten puffs: each puff sits at its offset from the cloud and is turned, with the
// whole offset point, about the world origin, so the puffs wobble around the cloud.
class RainCloudMotion : public MotionBase {
public:
    static constexpr std::uint32_t Hover = 0x01;
    static constexpr std::uint32_t Travel = 0x02;
    static constexpr std::uint32_t Sink = 0x04;
    static constexpr std::uint32_t Charge = 0x08;
    static constexpr std::uint32_t Arrive = 0x10;
    static constexpr std::uint32_t Scatter = 0x20;
    static constexpr int kPuffs = 10;

    // The first motion runs at once, without a blend.
    explicit RainCloudMotion(std::uint32_t firstMotion);

    void Update(const D3DXMATRIX* world, Parts& parts) override;
    void Change(std::uint32_t id, const D3DXMATRIX* world, Parts& parts) override;
    void Transition(const D3DXMATRIX* world, Parts& parts) override;
};
