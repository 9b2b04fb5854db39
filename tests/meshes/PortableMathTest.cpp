/*
 * Checks the float functions of PortableMath against the standard library's double-precision ones.
 * A table pairs each function with its reference and a range, and one loop feeds both the same
 * inputs and measures how many floats apart the results lie. A second test covers what sampling
 * cannot be relied on to hit: exact values at zero and at the ends of a domain, and NaN for input
 * outside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "platform/PortableMath.h"

namespace {

// Floats apart, counting through the ordered bit patterns.
std::int64_t UlpsApart(float a, float b) {
    // Negative floats have bit patterns that grow with magnitude, so they are mirrored below zero.
    // Both zeros map to 0, and the smallest negative float maps to -1. The 64-bit result keeps the
    // later subtraction from overflowing.
    auto ordered = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? std::int64_t(INT32_MIN) - bits : std::int64_t(bits);
    };
    return std::llabs(ordered(a) - ordered(b));
}

struct Function {
    const char* name;
    float (*ours)(float);
    double (*reference)(double);
    float low;
    float high;
};

// The range for tan stops short of pi / 2, about 1.5708, where the function has no bound.
const Function kFunctions[] = {
    {"sin", PortableMath::Sin, [](double x) { return std::sin(x); }, -2000, 2000},
    {"cos", PortableMath::Cos, [](double x) { return std::cos(x); }, -2000, 2000},
    {"tan", PortableMath::Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
    {"acos", PortableMath::Acos, [](double x) { return std::acos(x); }, -1, 1},
};

// Each is the double-precision value rounded to float: never a float step off, and all but a
// handful of ties exactly it.
TEST(PortableMath, AgreesWithDoublePrecisionRoundedOnce) {
    // The fixed seed repeats the same samples on each run. The generator is shared by the rows, so
    // a new row shifts the samples of those after it.
    std::mt19937 random(99);
    for (const Function& f : kFunctions) {
        SCOPED_TRACE(f.name);
        std::uniform_real_distribution<float> pick(f.low, f.high);
        int exact = 0;
        constexpr int kSamples = 200000;
        for (int i = 0; i < kSamples; ++i) {
            // The first 2000 samples form an even grid, the rest are random. For sin the grid step
            // is 2, so i = 1000 lands on 0; the grid stops one step before high.
            float x = i < 2000 ? f.low + (f.high - f.low) * i / 2000 : pick(random);
            float expected = static_cast<float>(f.reference(x));
            float got = f.ours(x);
            // A failed assertion leaves the whole test, so a broken function gives one message
            // with its input instead of thousands.
            ASSERT_LE(UlpsApart(got, expected), 1) << x;
            exact += got == expected ? 1 : 0;
        }
        EXPECT_GE(exact, kSamples - 20);
    }
}

TEST(PortableMath, KeepsTheEdgesOfItsDomains) {
    struct Case {
        float got;
        float expected;
    };
    const float pi = static_cast<float>(3.14159265358979323846);
    const Case cases[] = {
        {PortableMath::Sin(0), 0},         {PortableMath::Cos(0), 1},          {PortableMath::Acos(1), 0},
        {PortableMath::Acos(-1), pi},      {PortableMath::Acos(0), pi / 2},    {PortableMath::Tan(0), 0},
        {PortableMath::Hypot(3, 4), 5},    {PortableMath::Hypot(-3, 0), 3},    {PortableMath::Sin(-0.0f), -0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares unequal even to itself, so these cases cannot go in the table above.
    for (float outside : {1.0001f, -1.5f, nan}) EXPECT_TRUE(std::isnan(PortableMath::Acos(outside))) << outside;
    for (float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(PortableMath::Sin(x)));
        EXPECT_TRUE(std::isnan(PortableMath::Cos(x)));
        EXPECT_TRUE(std::isnan(PortableMath::Tan(x)));
    }
}

}  // namespace
