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

// Taylor's series on [-pi/4, pi/4], where their last terms fall below a double's last bit.
SineCosine NearZero(double r) {
    double r2 = r * r;
    double sine = 0;
    double cosine = 0;
    double sineTerm = r;
    double cosineTerm = 1;
    for (int n = 1; n <= 17; n += 2) {
        sine += sineTerm;
        cosine += cosineTerm;
        sineTerm *= -r2 / ((n + 1) * (n + 2));
        cosineTerm *= -r2 / (n * (n + 1));
    }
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
