#pragma once
// The game's one random source: a linear congruential generator with 15-bit draws.
#include <cstdint>

#include "platform/D3DXMath.h"

class GameRandom {
public:
    static void Seed(std::uint32_t seed);
    // 0 to 32767.
    static int Next();
    static std::uint32_t SeedUsed() { return seedUsed; }
    // Where the sequence stands: part of a run's digest.
    static std::uint32_t State() { return state; }

    // Between a and b (either order) in steps of 0.0001: an integer part first, each equally
    // likely, then a fraction kept inside the bounds.
    static float RandomRange(float a, float b);
    // Each component in [-range, range]; a zero range draws nothing.
    static D3DXVECTOR3 RandomVector(float range);
    // Components drawn with their own ranges, then normalised.
    static D3DXVECTOR3 RandomDirection(float rx, float ry, float rz);
    // One of 20001 evenly spaced values in [-range, range]; a zero range draws nothing.
    static float RandomComponent(float range);

private:
    static inline std::uint32_t state = 0;
    static inline std::uint32_t seedUsed = 0;
};
