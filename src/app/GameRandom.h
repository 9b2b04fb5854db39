#pragma once
// The game's one random source: a linear congruential generator with 15-bit draws.
#include <cstdint>

class GameRandom {
public:
    static void Seed(std::uint32_t seed);
    // 0 to 32767.
    static int Next();
    static std::uint32_t SeedUsed() { return seedUsed; }

private:
    static inline std::uint32_t state = 0;
    static inline std::uint32_t seedUsed = 0;
};
