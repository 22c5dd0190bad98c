// Sine, cosine and arc tangent computed by the library itself. The C runtimes of the two
// targets do not agree to the last bit (their sinf differ on about one float in a hundred),
// so the library reduces and sums its own series in double and rounds once to float:
// only IEEE additions, multiplications, divisions and square roots, which every target
// rounds alike.
#include <cstring>

#include "math_internal.h"

namespace {

using u128 = unsigned __int128;

constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kInvHalfPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two are short enough that n times them is exact for
// every quarter-turn count n below 2^25.
constexpr double kHalfPi1 = 0x1.921fb54p+0;
constexpr double kHalfPi2 = 0x1.10b4612p-30;
constexpr double kHalfPi3 = -0x1.676733ae8fe48p-60;
// The fraction bits of 2/pi, for arguments too large for the split above.
constexpr u32 kTwoOverPiBits[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                    0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

struct Reduced {
    int quadrant;  // quarter turns, mod 4
    double r;      // the remainder, within about pi/4 of zero
};

// 32 fraction bits of 2/pi from bit `position` (0 is the first bit after the point).
u32 twoOverPiWord(int position) {
    const int word = position >> 5, shift = position & 31;
    const u64 pair = (u64(kTwoOverPiBits[word]) << 32) | kTwoOverPiBits[word + 1];
    return static_cast<u32>(pair >> (32 - shift));
}

// |x| >= 2^25: x = m * 2^k with k >= 2. Bits of 2/pi worth 4 or more quarter turns once
// multiplied by x drop out, so only a 96-bit window of 2/pi starting at fraction bit k - 1
// is needed: m times it, modulo 2^96, is x * 2/pi modulo 4 with 94 fraction bits.
Reduced reduceLarge(f32 x) {
    u32 bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int k = static_cast<int>((bits >> 23) & 0xFF) - 127 - 23;
    const u64 mantissa = (bits & 0x7FFFFF) | 0x800000;
    const int first = k - 2;  // fraction bit k - 1, counted from 0
    const u128 window = (u128(twoOverPiWord(first)) << 64) | (u128(twoOverPiWord(first + 32)) << 32) |
                        twoOverPiWord(first + 64);
    const u128 product = (window * mantissa) & ((u128(1) << 96) - 1);
    int quadrant = static_cast<int>(product >> 94);
    double fraction = static_cast<double>(static_cast<u64>((product & ((u128(1) << 94) - 1)) >> 30)) * 0x1p-64;
    if (fraction >= 0.5) {
        fraction -= 1.0;
        quadrant = (quadrant + 1) & 3;
    }
    double r = fraction * kHalfPi;
    if (bits >> 31) {
        r = -r;
        quadrant = (4 - quadrant) & 3;
    }
    return {quadrant, r};
}

Reduced reduce(f32 x) {
    const double dx = x;
    const double ax = dx < 0 ? -dx : dx;
    if (ax <= 0x1.921fb6p-1) return {0, dx};
    if (ax < 0x1p25) {
        const double n = std::floor(dx * kInvHalfPi + 0.5);
        const double r = ((dx - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
        return {static_cast<int>(static_cast<s64>(n) & 3), r};
    }
    return reduceLarge(x);
}

// Taylor series to the 15th and 16th powers: below a double's precision for |r| <= pi/4.
double sinKernel(double r) {
    const double z = r * r;
    return r + r * z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
               z * (-1.0 / 39916800 + z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000)))))));
}

double cosKernel(double r) {
    const double z = r * r;
    return 1.0 + z * (-1.0 / 2 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                 z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z * (1.0 / 20922789888000))))))));
}

struct DoubleSinCos { double s, c; };

DoubleSinCos sinCosDouble(f32 x) {
    if (!std::isfinite(x)) {
        const double nan = static_cast<double>(x - x);
        return {nan, nan};
    }
    const Reduced reduced = reduce(x);
    const double s = sinKernel(reduced.r), c = cosKernel(reduced.r);
    switch (reduced.quadrant) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

// atan(t) for 0 <= t <= 1: two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), bring
// t below 0.2, where twelve terms of the series are below a double's precision.
double atanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double sum = 0.0;
    for (int k = 11; k >= 0; --k) sum = (k & 1 ? -1.0 : 1.0) / (2 * k + 1) + z * sum;
    return 4.0 * (t * sum);
}

}  // namespace

SinCos sinCos(f32 angle) {
    const DoubleSinCos both = sinCosDouble(angle);
    return {static_cast<f32>(both.s), static_cast<f32>(both.c)};
}

f32 sine(f32 angle) { return static_cast<f32>(sinCosDouble(angle).s); }

f32 tangent(f32 angle) {
    const DoubleSinCos both = sinCosDouble(angle);
    return static_cast<f32>(both.s / both.c);
}

f32 arcTan2(f32 y, f32 x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ax = std::fabs(static_cast<double>(x)), ay = std::fabs(static_cast<double>(y));
    double angle;
    if (ax == ay) {
        angle = ax == 0.0 ? 0.0 : kPi / 4;  // also both infinite
    } else if (ay < ax) {
        angle = atanUnit(ay / ax);
    } else {
        angle = kHalfPi - atanUnit(ax / ay);
    }
    if (std::signbit(x)) angle = kPi - angle;
    return static_cast<f32>(std::signbit(y) ? -angle : angle);
}
