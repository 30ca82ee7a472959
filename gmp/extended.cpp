// SPDX-License-Identifier: GPL-3.0-or-later
#include "gmp/extended.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

using U128 = unsigned __int128;

using ExtendedDetail::BitsOf;
using ExtendedDetail::DoubleOf;

// The position of the highest set bit of a non-zero value.
int TopBit(U128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 127 - __builtin_clzll(high);
    return 63 - __builtin_clzll(static_cast<std::uint64_t>(value));
}

// The significand with its lowest `drop` bits (1 or more) rounded off, to
// nearest with halves to even; the result may carry into one bit more.
std::uint64_t RoundOff(std::uint64_t significand, int drop)
{
    if (drop > 64)
        return 0; // below half the unit
    const std::uint64_t kept = drop == 64 ? 0 : significand >> drop;
    const std::uint64_t rest = drop == 64 ? significand : significand & ((1ull << drop) - 1);
    const std::uint64_t half = 1ull << (drop - 1);
    return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
}

// The floor of the square root of a value of 2^126 or more.
std::uint64_t FloorSqrt(U128 value)
{
    // The double's root is within 2^12 of the true one; one Newton step
    // from it leaves less than 1, which the two loops settle.
    const double estimate = std::sqrt(static_cast<double>(value));
    U128 root = estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
    root = (root + value / root) / 2;
    if (root > ~std::uint64_t{0})
        root = ~std::uint64_t{0};
    while (root * root > value)
        --root;
    while (root < ~std::uint64_t{0} && (root + 1) * (root + 1) <= value)
        ++root;
    return static_cast<std::uint64_t>(root);
}

} // namespace

// --- TExtended --------------------------------------------------------------

TExtended::TExtended(float value) : TExtended(static_cast<double>(value)) {}

TExtended::TExtended(double value)
{
    const std::uint64_t bits = BitsOf(value);
    FNegative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (field == 0x7FF) {
        FKind = fraction == 0 ? TKind::Infinity : TKind::NaN;
    } else if (field == 0 && fraction == 0) {
        FKind = TKind::Zero;
    } else if (field == 0) { // subnormal: fraction × 2^-1074
        const int top = 63 - __builtin_clzll(fraction);
        FKind = TKind::Finite;
        FSignificand = fraction << (63 - top);
        FExponent = top - 1074;
    } else {
        FKind = TKind::Finite;
        FSignificand = (fraction | (1ull << 52)) << 11;
        FExponent = field - 1023;
    }
}

TExtended::TExtended(std::int64_t value)
{
    if (value == 0)
        return;
    FNegative = value < 0;
    const std::uint64_t magnitude =
        FNegative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const int top = 63 - __builtin_clzll(magnitude);
    FKind = TKind::Finite;
    FSignificand = magnitude << (63 - top);
    FExponent = top;
}

TExtended TExtended::Special(TKind kind, bool negative)
{
    TExtended x;
    x.FKind = kind;
    x.FNegative = negative;
    return x;
}

// magnitude × 2^scale (magnitude not 0), rounded to 64 bits. A magnitude
// that stands for an inexact value has its lowest bit set ("jammed") and at
// least two bits between that bit and the first one rounded off: then the
// lowest bit only says that something non-zero lies below, and every
// rounding decision above it comes out as for the exact value.
TExtended TExtended::Rounded(bool negative, U128 magnitude, int scale)
{
    const int top = TopBit(magnitude);
    if (top <= 63)
        return FromParts(negative, static_cast<std::uint64_t>(magnitude) << (63 - top),
                         scale + top);
    const int shift = top - 63;
    auto significand = static_cast<std::uint64_t>(magnitude >> shift);
    const U128 rest = magnitude & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    int exponent = scale + top;
    if (rest > half || (rest == half && (significand & 1) != 0)) {
        if (++significand == 0) { // carried out: 2^64
            significand = 1ull << 63;
            ++exponent;
        }
    }
    return FromParts(negative, significand, exponent);
}

TExtended operator+(const TExtended &a, const TExtended &b)
{
    using TKind = TExtended::TKind;
    if (a.FKind == TKind::NaN || b.FKind == TKind::NaN)
        return TExtended::Special(TKind::NaN, false);
    if (a.FKind == TKind::Infinity) {
        if (b.FKind == TKind::Infinity && a.FNegative != b.FNegative)
            return TExtended::Special(TKind::NaN, false); // ∞ − ∞
        return a;
    }
    if (b.FKind == TKind::Infinity)
        return b;
    if (a.FKind == TKind::Zero && b.FKind == TKind::Zero)
        return TExtended::Special(TKind::Zero, a.FNegative && b.FNegative);
    if (a.FKind == TKind::Zero)
        return b;
    if (b.FKind == TKind::Zero)
        return a;

    // x the larger in magnitude. Its significand goes to bits 125..62 of a
    // 128-bit frame (room for the carry above); y's is shifted down by the
    // difference of the exponents, what falls off jammed into bit 0. Bits
    // fall off only when y is 2^63 times smaller or more, and then x − y
    // still reaches bit 124: the jam lies 60 bits below the rounding.
    const bool swap = b.FExponent > a.FExponent ||
                      (b.FExponent == a.FExponent && b.FSignificand > a.FSignificand);
    const TExtended &x = swap ? b : a;
    const TExtended &y = swap ? a : b;
    const int distance = x.FExponent - y.FExponent;
    const U128 large = U128{x.FSignificand} << 62;
    U128 small = 1; // y lies wholly below the frame: only its jam is left
    if (distance < 126) {
        const U128 full = U128{y.FSignificand} << 62;
        small = full >> distance;
        if ((small << distance) != full)
            small |= 1;
    }
    const int scale = x.FExponent - 125;
    if (x.FNegative == y.FNegative)
        return TExtended::Rounded(x.FNegative, large + small, scale);
    if (large == small)
        return TExtended(); // exact cancellation gives +0
    return TExtended::Rounded(x.FNegative, large - small, scale);
}

TExtended operator*(const TExtended &a, const TExtended &b)
{
    using TKind = TExtended::TKind;
    const bool negative = a.FNegative != b.FNegative;
    if (a.FKind == TKind::NaN || b.FKind == TKind::NaN)
        return TExtended::Special(TKind::NaN, false);
    if (a.FKind == TKind::Infinity || b.FKind == TKind::Infinity) {
        if (a.FKind == TKind::Zero || b.FKind == TKind::Zero)
            return TExtended::Special(TKind::NaN, false); // 0 × ∞
        return TExtended::Special(TKind::Infinity, negative);
    }
    if (a.FKind == TKind::Zero || b.FKind == TKind::Zero)
        return TExtended::Special(TKind::Zero, negative);
    // The whole product, 127 or 128 bits.
    return TExtended::Rounded(negative, U128{a.FSignificand} * b.FSignificand,
                              a.FExponent + b.FExponent - 126);
}

TExtended operator/(const TExtended &a, const TExtended &b)
{
    using TKind = TExtended::TKind;
    const bool negative = a.FNegative != b.FNegative;
    if (a.FKind == TKind::NaN || b.FKind == TKind::NaN)
        return TExtended::Special(TKind::NaN, false);
    if (a.FKind == TKind::Infinity)
        return TExtended::Special(b.FKind == TKind::Infinity ? TKind::NaN : TKind::Infinity,
                                  negative);
    if (b.FKind == TKind::Infinity)
        return TExtended::Special(TKind::Zero, negative);
    if (b.FKind == TKind::Zero)
        return TExtended::Special(a.FKind == TKind::Zero ? TKind::NaN : TKind::Infinity, negative);
    if (a.FKind == TKind::Zero)
        return TExtended::Special(TKind::Zero, negative);
    // 64 or 65 quotient bits, two more from the remainder, the rest jammed.
    const U128 dividend = U128{a.FSignificand} << 64;
    const U128 quotient = dividend / b.FSignificand;
    const U128 remainder = (dividend % b.FSignificand) << 2;
    U128 magnitude = (quotient << 2) | (remainder / b.FSignificand);
    if (remainder % b.FSignificand != 0)
        magnitude |= 1;
    return TExtended::Rounded(negative, magnitude, a.FExponent - b.FExponent - 66);
}

TExtended Sqrt(const TExtended &a)
{
    using TKind = TExtended::TKind;
    if (a.FKind == TKind::NaN || (a.FNegative && a.FKind != TKind::Zero))
        return TExtended::Special(TKind::NaN, false);
    if (a.FKind != TKind::Finite)
        return a; // ±0, +∞
    // a = s × 2^(e − 63) = n × 2^(e − 63 − m) with n = s × 2^m and the
    // power even: m is 63 or 64, so n lies in [2^126, 2^128) and its root
    // r in [2^63, 2^64). The root of an integer is never r + 1/2, so it
    // rounds up exactly when n − r² > r, with no tie.
    const int shift = (a.FExponent % 2 == 0) ? 63 : 64;
    const U128 n = U128{a.FSignificand} << shift;
    std::uint64_t root = FloorSqrt(n);
    int exponent = (a.FExponent - 63 - shift) / 2 + 63;
    if (n - U128{root} * root > root) {
        if (++root == 0) {
            root = 1ull << 63;
            ++exponent;
        }
    }
    return TExtended::FromParts(false, root, exponent);
}

bool operator<(const TExtended &a, const TExtended &b)
{
    using TKind = TExtended::TKind;
    if (a.FKind == TKind::NaN || b.FKind == TKind::NaN)
        return false;
    if (a.FKind == TKind::Zero && b.FKind == TKind::Zero)
        return false;
    if (a.FNegative != b.FNegative)
        return a.FNegative;
    // One sign: compare the magnitudes, reversed for negative values.
    auto rank = [](const TExtended &x) {
        return x.FKind == TKind::Zero ? 0 : x.FKind == TKind::Finite ? 1 : 2;
    };
    const TExtended &small = a.FNegative ? b : a;
    const TExtended &large = a.FNegative ? a : b;
    if (rank(small) != rank(large))
        return rank(small) < rank(large);
    if (rank(small) != 1)
        return false; // both zero or both infinite
    if (small.FExponent != large.FExponent)
        return small.FExponent < large.FExponent;
    return small.FSignificand < large.FSignificand;
}

bool operator==(const TExtended &a, const TExtended &b)
{
    using TKind = TExtended::TKind;
    if (a.FKind == TKind::NaN || b.FKind == TKind::NaN)
        return false;
    if (a.FKind == TKind::Zero || b.FKind == TKind::Zero)
        return a.FKind == b.FKind;
    return a.FKind == b.FKind && a.FNegative == b.FNegative &&
           (a.FKind == TKind::Infinity ||
            (a.FExponent == b.FExponent && a.FSignificand == b.FSignificand));
}

// The significand rounded to the bits a format with `precision` bits and
// smallest normal exponent `minExponent` keeps at this exponent (fewer
// below it: the subnormals); the value is the result × 2^exponent.
std::int64_t TExtended::RoundedShift(int precision, int minExponent, int &exponent) const
{
    int kept = precision;
    if (FExponent < minExponent)
        kept -= minExponent - FExponent;
    const int drop = 64 - kept;
    exponent = FExponent - 63 + drop;
    return static_cast<std::int64_t>(RoundOff(FSignificand, drop));
}

float TExtended::ToFloat() const
{
    switch (FKind) {
    case TKind::NaN:
        return std::numeric_limits<float>::quiet_NaN();
    case TKind::Infinity:
        return FNegative ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    case TKind::Zero:
        return FNegative ? -0.0f : 0.0f;
    case TKind::Finite:
        break;
    }
    // Exact, or beyond the largest float and so infinite, as rounding
    // with an unbounded exponent and then overflowing is.
    int exponent = 0;
    const std::int64_t kept = RoundedShift(24, -126, exponent);
    const float magnitude = std::ldexp(static_cast<float>(kept), exponent);
    return FNegative ? -magnitude : magnitude;
}

double TExtended::ToDouble() const
{
    switch (FKind) {
    case TKind::NaN:
        return std::numeric_limits<double>::quiet_NaN();
    case TKind::Infinity:
        return FNegative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
    case TKind::Zero:
        return FNegative ? -0.0 : 0.0;
    case TKind::Finite:
        break;
    }
    int exponent = 0;
    const std::int64_t kept = RoundedShift(53, -1022, exponent);
    const double magnitude = std::ldexp(static_cast<double>(kept), exponent);
    return FNegative ? -magnitude : magnitude;
}

std::int64_t TExtended::RoundToInteger() const
{
    constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();
    if (FKind == TKind::Zero)
        return 0;
    if (FKind != TKind::Finite || FExponent >= 63)
        return Indefinite; // -2^63 itself also stores as this value
    const std::uint64_t magnitude = RoundOff(FSignificand, 63 - FExponent);
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Indefinite;
    return FNegative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// --- Exact paths of the fast forms ------------------------------------------

namespace {

using ExtendedDetail::SumError;

// Half a unit in the 64th significant bit of x = hi + lo, hi = RN53(x):
// 2^(E − 64) for the exponent E of x. E is hi's own, except when hi is a
// power of two and lo takes x below it (towards zero): then x lies one
// binade lower. Needs |hi| >= 2^-958 (or hi = lo = 0).
double HalfUnit64(double hi, double lo)
{
    const std::uint64_t bits = BitsOf(hi);
    double half = DoubleOf(bits & 0x7FF0000000000000ull) * 0x1p-64; // 2^e of |hi|, times 2^-64
    const bool powerOfTwo = (bits & 0x000FFFFFFFFFFFFFull) == 0;
    if (powerOfTwo && lo != 0 && (lo < 0) != (hi < 0))
        half *= 0.5;
    return half;
}

// Of hi and its neighbour on lo's side, the one whose last bit is odd:
// for lo != 0 that is RO53(hi + lo), hi + lo rounded to odd.
double TowardOdd(double hi, double lo)
{
    std::uint64_t bits = BitsOf(hi);
    if ((bits & 1) == 0)
        bits += (lo > 0) == (hi > 0) ? 1 : ~std::uint64_t{0}; // one step up or down in magnitude
    return DoubleOf(bits);
}

// RN24(RN64(x)) for x = hi + lo exactly, hi = RN53(x), |hi| >= 2^-958 or
// x = 0.
//
// Proof. Let u = 2^(E − 63) be the spacing of 64-bit values around x
// (HalfUnit64 gives u / 2). hi is a multiple of u (its last bit weighs
// 2^(E − 52), or 2^(E − 51) when x lies just below a power of two hi), and
// counted in u it is even, so RN64(x) = hi + k·u with k = lo / u rounded to
// nearest, halves to even.
// - |lo| <= u / 2: k = 0, RN64(x) = hi, and the result is RN24(hi).
// - Otherwise k != 0 and |k·u| <= |lo| + u/2 <= half a double step, so
//   RN64(x), like x itself, lies strictly between hi and its neighbouring
//   double on lo's side, or at their midpoint (which is no double). Both
//   round to odd to the same one of the two: RO53(RN64(x)) =
//   TowardOdd(hi, lo). Rounding to odd to p bits and then to nearest to q
//   bits is rounding to nearest once when p >= q + 2 (Boldo and
//   Melquiond, "Emulation of FMA and correctly rounded sums: proved
//   algorithms using rounding to odd", 2008); here 53 >= 24 + 2, also for
//   the float's subnormals, which the double covers with room to spare. So
//   RN24(RN64(x)) = RN24(RO53(RN64(x))) = RN24(TowardOdd(hi, lo)).
// In particular, when hi is a float midpoint M: the result is RN24(M)
// (halves to even) while |lo| <= u / 2, and the neighbour on lo's side
// beyond it.
float RoundPairToFloat(double hi, double lo)
{
    if (!std::isfinite(hi))
        return static_cast<float>(hi);
    if (!(std::fabs(lo) > HalfUnit64(hi, lo)))
        return static_cast<float>(hi);
    return static_cast<float>(TowardOdd(hi, lo));
}

// Whether a + b, then + c (and + d) are exact in double: then the sums are
// exact in extended too.
bool ExactSums(double a, double b, double c, double d = 0)
{
    const double ab = a + b;
    const double abc = ab + c;
    const double abcd = abc + d;
    return SumError(a, b, ab) == 0 && SumError(ab, c, abc) == 0 && SumError(abc, d, abcd) == 0;
}

} // namespace

namespace ExtendedDetail {

float ProductDifferenceNearMidpoint(double ab, double cd, double hi)
{
    return RoundPairToFloat(hi, SumError(ab, -cd, hi));
}

float SumNearMidpoint(double a, double b, double hi)
{
    return RoundPairToFloat(hi, SumError(a, b, hi));
}

float ExactDot(double p1, double p2, double p3)
{
    if (ExactSums(p1, p2, p3))
        return static_cast<float>((p1 + p2) + p3);
    return (TExtended(p1) + TExtended(p2) + TExtended(p3)).ToFloat();
}

float ExactLength(float x, float y, float z)
{
    const TExtended ex(x), ey(y), ez(z);
    return Sqrt(ex * ex + ey * ey + ez * ez).ToFloat();
}

float ExactQuotientProduct(float a, float b, float c, float d)
{
    return (TExtended(a) / TExtended(b) * TExtended(c) * TExtended(d)).ToFloat();
}

// Sums of floats of like size are often exact, and then the float of a
// quarter of them is the float of the double.
float ExactQuarterSum(float z0, float z1, float z2, float z3)
{
    if (ExactSums(z0, z1, z2, z3))
        return static_cast<float>(0.25 * (((static_cast<double>(z0) + z1) + z2) + z3));
    return ((TExtended(z0) + TExtended(z1) + TExtended(z2) + TExtended(z3)) * TExtended(0.25))
        .ToFloat();
}

float ExactThirdSum(float z0, float z1, float z2)
{
    return ((TExtended(z0) + TExtended(z1) + TExtended(z2)) * ExtendedThird).ToFloat();
}

std::int64_t ExactBrighten(int a, float s)
{
    return (TExtended(a) * ExtendedBrightenFactor * TExtended(s)).RoundToInteger();
}

} // namespace ExtendedDetail
