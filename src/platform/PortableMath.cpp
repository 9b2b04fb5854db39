#include "platform/PortableMath.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Pi/2 in two parts: the first has its low bits clear, so that k times it is exact for the
// quarter turns k of any angle a game turns through.
constexpr double kHalfPiHigh = 1.57079632673412561417;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 0.63661977236758134308;

struct SineCosine {
    double sine;
    double cosine;
};

// Taylor's series on [-pi/4, pi/4], to the terms that fall below a double's last bit there,
// smallest first.
SineCosine NearZero(double r) {
    constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880, s11 = -1.0 / 39916800,
                     s13 = 1.0 / 6227020800.0, s15 = -1.0 / 1307674368000.0, s17 = 1.0 / 355687428096000.0;
    constexpr double c2 = -1.0 / 2, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320, c10 = -1.0 / 3628800,
                     c12 = 1.0 / 479001600, c14 = -1.0 / 87178291200.0, c16 = 1.0 / 20922789888000.0;
    double r2 = r * r;
    double sine =
        r + r * r2 * (s3 + r2 * (s5 + r2 * (s7 + r2 * (s9 + r2 * (s11 + r2 * (s13 + r2 * (s15 + r2 * s17)))))));
    double cosine =
        1 + r2 * (c2 + r2 * (c4 + r2 * (c6 + r2 * (c8 + r2 * (c10 + r2 * (c12 + r2 * (c14 + r2 * c16)))))));
    return {sine, cosine};
}

SineCosine Turn(float x) {
    double angle = x;
    double quarters = std::floor(angle * kTwoOverPi + 0.5);
    double r = (angle - quarters * kHalfPiHigh) - quarters * kHalfPiLow;
    SineCosine near = NearZero(r);
    switch (static_cast<long long>(std::fmod(quarters, 4.0) + 4) % 4) {
    case 0:
        return near;
    case 1:
        return {near.cosine, -near.sine};
    case 2:
        return {-near.sine, -near.cosine};
    default:
        return {-near.cosine, near.sine};
    }
}

// The arc tangent of t >= 0: folded to [0, 2 - sqrt 3], then Taylor's series.
double ArcTangent(double t) {
    if (t > 1) return kPi / 2 - ArcTangent(1 / t);
    constexpr double kRootThree = 1.73205080756887729353;
    constexpr double kTwelfthTurn = 0.26794919243112270647;  // tan(pi/12)
    if (t > kTwelfthTurn) return kPi / 6 + ArcTangent((kRootThree * t - 1) / (kRootThree + t));
    double t2 = t * t;
    double sum = 0;
    double power = t;
    for (int n = 1; n <= 31; n += 2) {
        sum += (n % 4 == 1 ? power : -power) / n;
        power *= t2;
    }
    return sum;
}

}  // namespace

namespace PortableMath {

float Sin(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Turn(x).sine);
}

float Cos(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Turn(x).cosine);
}

float Tan(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    SineCosine turned = Turn(x);
    return static_cast<float>(turned.sine / turned.cosine);
}

float Acos(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    if (x == -1.0f) return static_cast<float>(kPi);
    double c = x;
    // Half the angle has the tangent sqrt((1 - c) / (1 + c)); both sums are exact.
    return static_cast<float>(2 * ArcTangent(std::sqrt((1 - c) / (1 + c))));
}

float Hypot(float x, float y) {
    double a = x;
    double b = y;
    return static_cast<float>(std::sqrt(a * a + b * b));
}

}  // namespace PortableMath
