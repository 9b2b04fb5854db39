/*
 * Pins down the game's random numbers: the raw sequence for a seed, the spread of RandomRange, and
 * how many draws each helper takes. All helpers feed on one shared sequence, so each test seeds it
 * first, and a helper that took one draw more or less would shift every later result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "app/GameRandom.h"

namespace {

// Seed 1 gives the familiar first numbers of rand on Windows. The other rows cover both ends of
// the 32-bit seed.
TEST(GameRandom, FirstDrawsForKnownSeeds) {
    const struct {
        std::uint32_t seed;
        std::vector<int> draws;
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
    };
    for (const auto& c : cases) {
        GameRandom::Seed(c.seed);
        std::vector<int> draws;
        for (std::size_t i = 0; i < c.draws.size(); ++i) draws.push_back(GameRandom::Next());
        EXPECT_EQ(draws, c.draws) << "seed " << c.seed;
    }
}

// Many draws of RandomRange(a, b): every value inside, on the 0.0001 grid.
struct RangeSample {
    // Starts the wrong way round, so that the first draw replaces both bounds.
    float lowest = 1e9f;
    float highest = -1e9f;
    bool offGrid = false;
    std::map<int, int> byIntegerPart;
};

RangeSample Sample(float a, float b, int count) {
    RangeSample sample;
    for (int i = 0; i < count; ++i) {
        float v = GameRandom::RandomRange(a, b);
        sample.lowest = std::min(sample.lowest, v);
        sample.highest = std::max(sample.highest, v);
        double steps = static_cast<double>(v) * 10000.0;
        // The slack of 0.05 of a step absorbs float rounding, since most multiples of 0.0001 have
        // no exact float form.
        if (std::fabs(steps - std::round(steps)) > 0.05) sample.offGrid = true;
        // Uses floor and not a plain cast, so -0.5 counts under -1 and not together with 0.5 under
        // 0.
        ++sample.byIntegerPart[static_cast<int>(std::floor(v))];
    }
    return sample;
}

TEST(GameRandom, RandomRangeStaysInItsBoundsOnTheGrid) {
    const struct {
        float a;
        // The table includes swapped bounds, equal bounds and ranges that cross or stay below
        // zero.
        float b;
    } cases[] = {
        {0.1f, 1.5f}, {1.5f, 0.1f}, {2.25f, 2.75f}, {3, 3}, {0, 10}, {-1, 1}, {-0.5f, 0.5f}, {-1.5f, -0.5f},
        {-2, -0.0001f}, {-7.3f, 4.6f},
    };
    GameRandom::Seed(12345);
    for (const auto& c : cases) {
        RangeSample s = Sample(c.a, c.b, 20000);
        float lo = std::min(c.a, c.b);
        float hi = std::max(c.a, c.b);
        EXPECT_GE(s.lowest, lo - 1e-5f) << c.a << ", " << c.b;
        EXPECT_LE(s.highest, hi + 1e-5f) << c.a << ", " << c.b;
        EXPECT_FALSE(s.offGrid) << c.a << ", " << c.b;
        // The extremes have to come within one percent of each end. The extra 1e-4 keeps the
        // strict comparison true for the range from 3 to 3, whose width is 0.
        EXPECT_LT(s.lowest, lo + (hi - lo) * 0.01f + 1e-4f) << "reaches near its low end";
        EXPECT_GT(s.highest, hi - (hi - lo) * 0.01f - 1e-4f) << "reaches near its high end";
    }
}

// The integer part is drawn first, so 0.1 to 1 and 1 to 1.5 each get about half of the values
// despite their different widths. An even spread would put about 25700 below 1. The allowance of
// 600 is six standard deviations for 40000 draws.
TEST(GameRandom, RandomRangeDrawsEachIntegerPartEquallyOften) {
    GameRandom::Seed(777);
    RangeSample s = Sample(0.1f, 1.5f, 40000);
    // The value 1.0 itself can come from either part; the rest splits by integer part.
    int zero = s.byIntegerPart[0];
    int one = s.byIntegerPart[1];
    EXPECT_EQ(zero + one, 40000);
    EXPECT_NEAR(zero, 20000, 600);
    EXPECT_NEAR(one, 20000, 600);
    EXPECT_GE(s.lowest, 0.1f - 1e-6f);
    EXPECT_LE(s.highest, 1.5f + 1e-6f);
}

TEST(GameRandom, RandomRangeTakesTwoDrawsFromTheSequence) {
    GameRandom::Seed(1);
    // Draws 41 and 18467: integer part 0 + 41 % 2 = 1, fraction in [0, 5000]: 18467 % 5001 = 3464.
    EXPECT_NEAR(GameRandom::RandomRange(0.1f, 1.5f), 1.3464f, 1e-5f);
    // The third number of seed 1, which shows that exactly two draws were used.
    EXPECT_EQ(GameRandom::Next(), 6334);
}

TEST(GameRandom, VectorsDrawOnlyForNonZeroRanges) {
    const struct {
        const char* name;
        D3DXVECTOR3 ranges;
        bool direction;
        int drawsUsed;
    } cases[] = {
        {"vector of range 0", {0, 0, 0}, false, 0},
        {"vector of range 3", {3, 3, 3}, false, 3},
        {"direction along x only", {2, 0, 0}, true, 1},
        {"direction in the ground plane", {1, 0, 1}, true, 2},
        {"direction anywhere", {1, 0.5f, 4}, true, 3},
    };
    for (const auto& c : cases) {
        GameRandom::Seed(99);
        std::vector<int> expected;
        // Records one draw more than the helper should take. After reseeding and calling it, the
        // next draw matches the last one recorded only if the count was right.
        for (int i = 0; i < c.drawsUsed + 1; ++i) expected.push_back(GameRandom::Next());
        GameRandom::Seed(99);
        D3DXVECTOR3 v = c.direction ? GameRandom::RandomDirection(c.ranges.x, c.ranges.y, c.ranges.z)
                                    : GameRandom::RandomVector(c.ranges.x);
        EXPECT_EQ(GameRandom::Next(), expected.back()) << c.name << " used the wrong number of draws";
        // The first component comes from the first draw.
        if (c.drawsUsed > 0 && !c.direction) {
            // The remainder minus 10000 runs from -10000 to 10000, so with range 3 a remainder of
            // 0 gives -3, 10000 gives 0 and 20000 gives 3.
            EXPECT_FLOAT_EQ(v.x, static_cast<float>(expected[0] % 20001 - 10000) * (c.ranges.x * 0.0001f)) << c.name;
        }
        // A zero range gives a component of exactly 0. The reverse, that a non-zero range gives a
        // non-zero value, relies on the fixed seed, as a draw may also land on 0.
        EXPECT_EQ(c.ranges.x == 0, v.x == 0) << c.name;
        EXPECT_EQ(c.ranges.y == 0, v.y == 0) << c.name;
        EXPECT_EQ(c.ranges.z == 0, v.z == 0) << c.name;
        if (c.direction) {
            EXPECT_NEAR(D3DXVec3Length(&v), 1, 1e-5f) << c.name;
        }
    }
}

TEST(GameRandom, VectorComponentsCoverTheirRange) {
    GameRandom::Seed(2024);
    float lowest = 0;
    // Starting both at 0 works because the range lies on both sides of it.
    float highest = 0;
    for (int i = 0; i < 30000; ++i) {
        D3DXVECTOR3 v = GameRandom::RandomVector(2.5f);
        for (float c : {v.x, v.y, v.z}) {
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        }
    }
    EXPECT_GE(lowest, -2.5f);
    EXPECT_LE(highest, 2.5f);
    // 90000 components on a grid of 0.00025 should come within 0.05 of both ends.
    EXPECT_LT(lowest, -2.45f);
    EXPECT_GT(highest, 2.45f);
}

}  // namespace
