/*
 * Mixes the bits of integers into numbers that look random: lattice points hash to fixed values
 * that ValueNoise blends and Fbm stacks, while Random hashes a stepping state. The hashing relies
 * on unsigned arithmetic wrapping at 32 bits. No state is shared, so two generators with one seed
 * give the same sequence.
 */
#pragma once
// Deterministic randomness: the same numbers on every run and every machine.
#include <cmath>
#include <cstdint>

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    return Hash(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ Hash(static_cast<std::uint32_t>(y) + seed));
}

// 0 to 1 at a lattice point.
inline float Lattice(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smooth value noise, 0 to 1; period wraps the lattice so textures tile.
inline float ValueNoise(float x, float y, std::uint32_t seed, int period = 0) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        // The second remainder brings negatives into range: with period 8, -1 becomes 7.
        if (period > 0) {
            i = ((i % period) + period) % period;
            j = ((j % period) + period) % period;
        }
        return Lattice(i, j, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Several octaves of value noise, 0 to 1.
inline float Fbm(float x, float y, std::uint32_t seed, int octaves, int period = 0) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101U, period);
        norm += amp;
        x *= 2;
        y *= 2;
        // Doubles with the coordinates, so that each octave still tiles at the same edge; 0 stays
        // unwrapped.
        period *= 2;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, restores the 0 to 1 range; octaves
    // must be at least 1.
    return sum / norm;
}

// Small generator for scattering things (drops, grains, notes).
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed) {}
    std::uint32_t Next() {
        state = state * 1664525U + 1013904223U;
        return Hash(state);
    }
    // Divides by one more than the largest masked value, so the result stays below 1.
    float Unit() { return static_cast<float>(Next() & 0xFFFFFF) / static_cast<float>(0x1000000); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float Signed() { return Unit() * 2 - 1; }

private:
    std::uint32_t state;
};
