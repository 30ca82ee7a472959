// SPDX-License-Identifier: GPL-3.0-or-later
// Extended-precision arithmetic without the extended type.
//
// The renderer's formulas are defined in the 80-bit extended format (a
// 64-bit significand, every operation rounded to nearest, halves to even),
// rounded to float or to an integer where one receives them. On x86 that is
// `long double`. Elsewhere `long double` is something else: in WebAssembly
// it is a 113-bit format done in software, ten times slower than the whole
// frame and not the same numbers. The pieces here give the extended
// results from double arithmetic and integers, bit for bit, on every
// platform:
//
// - TExtended models the format itself exactly, in integers: slow, and the
//   reference for the fast forms below (and their fallback where a fast
//   form cannot decide).
// - The fast forms compute in double and prove, case by case, that the
//   double result rounds to the same float or integer; each says why.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// A value of the 80-bit extended format: zero, infinity, NaN, or
// Significand × 2^(Exponent − 63) with the top bit of the significand set.
// Every operation rounds its exact result to 64 significant bits, to
// nearest with halves to even, as the x87 does in its default mode. The
// exponent is an int: the values the program forms (floats, their
// products, sums and quotients) stay far inside the format's range, so the
// format's overflow and denormals are not modelled. A NaN has no payload
// and its sign is not defined.
class TExtended
{
public:
    constexpr TExtended() = default; // +0
    explicit TExtended(float value);
    explicit TExtended(double value);
    explicit TExtended(std::int64_t value);
    explicit TExtended(int value) : TExtended(static_cast<std::int64_t>(value)) {}

    // ±significand × 2^(exponent − 63); significand's top bit set.
    static constexpr TExtended FromParts(bool negative, std::uint64_t significand, int exponent)
    {
        TExtended x;
        x.FKind = TKind::Finite;
        x.FNegative = negative;
        x.FSignificand = significand;
        x.FExponent = exponent;
        return x;
    }

    friend TExtended operator+(const TExtended &a, const TExtended &b);
    friend TExtended operator-(const TExtended &a, const TExtended &b) { return a + -b; }
    friend TExtended operator*(const TExtended &a, const TExtended &b);
    friend TExtended operator/(const TExtended &a, const TExtended &b);
    friend TExtended Sqrt(const TExtended &a);
    TExtended operator-() const
    {
        TExtended x = *this;
        x.FNegative = !x.FNegative;
        return x;
    }
    // IEEE comparisons: false whenever a NaN takes part; -0 == +0.
    friend bool operator<(const TExtended &a, const TExtended &b);
    friend bool operator>(const TExtended &a, const TExtended &b) { return b < a; }
    friend bool operator==(const TExtended &a, const TExtended &b);

    // Rounded to nearest, halves to even, with the target's subnormals
    // and its overflow to infinity.
    float ToFloat() const;
    double ToDouble() const;
    // The nearest integer, halves to even, as the x87 stores a 64-bit
    // integer: INT64_MIN ("integer indefinite") for NaN, infinity and
    // anything beyond the range.
    std::int64_t RoundToInteger() const;

    bool IsNaN() const { return FKind == TKind::NaN; }
    bool IsFinite() const { return FKind == TKind::Zero || FKind == TKind::Finite; }
    bool SignBit() const { return FNegative; }
    std::uint64_t Significand() const { return FSignificand; }
    int Exponent() const { return FExponent; }

private:
    enum class TKind : std::uint8_t
    {
        Zero,
        Finite,
        Infinity,
        NaN,
    };
    static TExtended Special(TKind kind, bool negative);
    static TExtended Rounded(bool negative, unsigned __int128 magnitude, int scale);
    std::int64_t RoundedShift(int bits, int minExponent, int &exponent) const;

    TKind FKind = TKind::Zero;
    bool FNegative = false;
    std::uint64_t FSignificand = 0;
    int FExponent = 0;
};

// --- Fast forms ---------------------------------------------------------------
//
// Notation: RN53, RN64 and RN24 round to nearest, halves to even, to 53
// (double), 64 (extended) and 24 (float) significant bits; RN24 also knows
// the float's subnormals and its overflow. The extended result of a formula
// is what RN64 after every operation gives; each form below gives RN24 of
// it (or the integer it rounds to) from double arithmetic, inline where the
// common case is decided and out of line (gmp/extended.cpp) where it is not.

// 0.032258 and 0.333 as the compiler makes the extended constants 0.032258L
// and 0.333L (the tests hold them against those).
inline constexpr TExtended ExtendedBrightenFactor =
    TExtended::FromParts(false, 0x8420F6F08CC575C0ull, -5);
inline constexpr TExtended ExtendedThird = TExtended::FromParts(false, 0xAA7EF9DB22D0E560ull, -2);

namespace ExtendedDetail {

inline std::uint64_t BitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double DoubleOf(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether x rounds to float as the extended value it stands for does, and
// plainly, given f = float(x): x lies in the float's normal range below its
// largest value and more than `ulps` units in its last place from a float
// midpoint (halfway between two neighbouring floats); or x is zero, which
// the callers' doubles only are when their exact values are (no product,
// quotient or sum of floats underflows in double).
//
// The range is read from f: rounding keeps the order, so FLT_MIN < |f| <
// FLT_MAX puts x strictly between them too. A midpoint has 25 significant
// bits, the last one set: bits 28..0 of the double are 1 followed by zeros,
// so x's distance from the nearest one is |bits 28..0 − 2^28| units, exactly
// within x's binade and at worst twice too much across the power of two at
// its lower end (the float spacing halves there). x's last place is
// 2^(e − 52), so a bound c·2^-50·|x| on the distance between x and the
// extended value is less than 8c units, and `ulps` = 16c covers it with
// that factor 2. Everything else (midpoints, the float's subnormals, values
// at or beyond its largest, NaN) is left to the exact path.
inline bool RoundsPlainly(double x, float f, std::uint32_t ulps = 0)
{
    constexpr float Smallest = 0x1p-126f; // FLT_MIN
    constexpr float Largest = 0x1.fffffep127f;
    const auto low = static_cast<std::uint32_t>(BitsOf(x)) & 0x1FFFFFFF;
    const float magnitude = std::fabs(f);
    return ((magnitude > Smallest && magnitude < Largest) || x == 0) &&
           low - (0x10000000 - ulps) > 2 * ulps; // unsigned: |low − 2^28| > ulps
}

// Knuth's TwoSum: the error of s = RN53(a + b), so that a + b = s + error
// exactly. It needs no order of magnitudes and is exact unless the sum
// overflows (none here does).
inline double SumError(double a, double b, double s)
{
    const double bPart = s - a;
    const double aPart = s - bPart;
    return (a - aPart) + (b - bPart);
}

// Whether every value within `bound` of d rounds to the same float as d.
// Only the float's normal range is looked at (2^-125 <= |d| < 2^127). d's
// distance to the nearest midpoint is read from its low 29 bits: exact
// inside d's binade, at worst twice too large across the power of two at
// its lower end (the float spacing halves there), hence the factor 2.
inline bool RoundsToFloatAlike(double d, double bound)
{
    const double magnitude = std::fabs(d);
    if (!(magnitude >= 0x1p-125 && magnitude < 0x1p127))
        return false;
    const std::uint64_t bits = BitsOf(d);
    const auto offset = static_cast<std::int64_t>(bits & 0x1FFFFFFF) - 0x10000000;
    const double unit = DoubleOf(bits & 0x7FF0000000000000ull) * 0x1p-52; // d's last place
    return static_cast<double>(offset < 0 ? -offset : offset) * unit > 2 * bound;
}

// The exact paths, for what the inline tests leave open.
float ProductDifferenceNearMidpoint(double ab, double cd, double hi);
float SumNearMidpoint(double a, double b, double hi);
float ExactDot(double p1, double p2, double p3);
float ExactLength(float x, float y, float z);
float ExactQuotientProduct(float a, float b, float c, float d);
float ExactQuarterSum(float z0, float z1, float z2, float z3);
float ExactThirdSum(float z0, float z1, float z2);
std::int64_t ExactBrighten(int a, float s);

} // namespace ExtendedDetail

// a·b − c·d of floats, formed in extended precision and rounded to float.
//
// a·b and c·d have at most 48 significant bits and lie between 2^-298 and
// 2^256 (or are zero): exact in double and in extended. So x = a·b − c·d
// is exactly hi + lo with hi = RN53(x) and lo its TwoSum error, and the
// extended result is RN24(RN64(x)). Most of the time it is simply RN24(hi):
// when hi is no float midpoint, RN24(RN64(x)) = RN24(x) = RN24(hi).
// - RN24(x) = RN24(hi): a midpoint M strictly between x and hi, or equal to
//   x, would be a double (25 bits) at least as near x as hi, and x = M would
//   make hi = M. So none lies between them, and both round alike.
// - RN24(RN64(x)) = RN24(x): likewise no midpoint lies strictly between x
//   and RN64(x); and RN64(x) = M would need |x − M| <= 2^(E − 64) (E the
//   exponent of x), far below half a double step, so RN53(x) = M: hi would
//   be that midpoint.
// When the difference is exact in double (TwoSum's lo is 0) it is exact in
// extended as well, and hi's float is the result, midpoint or not. Else,
// where hi may be a midpoint, lies in the float's subnormal range or at or
// beyond its largest value, lo decides: see RoundPairToFloat in
// gmp/extended.cpp. NaN and infinity pass through alike (products with
// non-finite factors follow the same IEEE rules in both formats; which NaN
// comes out nothing downstream can see).
inline float ExtendedProductDifference(float a, float b, float c, float d)
{
    const double ab = static_cast<double>(a) * b;
    const double cd = static_cast<double>(c) * d;
    const double hi = ab - cd;
    const float f = static_cast<float>(hi);
    if (ExtendedDetail::RoundsPlainly(hi, f) || ExtendedDetail::SumError(ab, -cd, hi) == 0)
        [[likely]]
        return f;
    return ExtendedDetail::ProductDifferenceNearMidpoint(ab, cd, hi);
}

// For callers that form several differences of products at once and test
// them together (the turns, the cross product): hi = RN53(a·b − c·d) as
// above, and whether float(hi) is the extended result.
inline double ProductDifference(float a, float b, float c, float d)
{
    return static_cast<double>(a) * b - static_cast<double>(c) * d;
}

inline bool RoundsPlainlyToFloat(double productDifference, float rounded)
{
    return ExtendedDetail::RoundsPlainly(productDifference, rounded);
}

// The float nearest the extended sum of an integer and a float: both are
// doubles, and their sum is hi + lo exactly, as for the products above.
// An exact double sum (lo = 0, the common case for a small integer and a
// shade) is exact in extended too: its float is the result, midpoint or
// not.
inline float ExtendedSum(std::int32_t a, float b)
{
    const double x = a;
    const double y = b;
    const double hi = x + y;
    const float f = static_cast<float>(hi);
    if (ExtendedDetail::RoundsPlainly(hi, f) || ExtendedDetail::SumError(x, y, hi) == 0) [[likely]]
        return f;
    return ExtendedDetail::SumNearMidpoint(x, y, hi);
}

// The forms below compute in double and bound the distance between the
// double result d and the extended one E. With u = 2^-53 and v = 2^-64 the
// relative error of one rounding, a chain of n roundings of products and
// quotients stays within about n(u + v) of the exact value in both, and a
// sum within about n(u + v) times the sum of the magnitudes of its terms.
// So |d − E| stays below the bound each form uses (with at least a factor
// 1.5 to spare), and where no rounding boundary of the target lies within
// it, E rounds as d does. Else (rarely: d near a midpoint, or a sum that
// cancels) the exact path forms E with TExtended. Zero, infinity and NaN
// take the exact path unless said otherwise.

// A·B of two float vectors (x, y, z), summed left to right in extended
// precision and rounded to float. Of exact products:
// |d − E| <= 2(u + v)(1 + u)(|p1| + |p2| + |p3|).
inline float ExtendedDot(float ax, float ay, float az, float bx, float by, float bz)
{
    const double p1 = static_cast<double>(ax) * bx;
    const double p2 = static_cast<double>(ay) * by;
    const double p3 = static_cast<double>(az) * bz;
    const double d = (p1 + p2) + p3;
    const float f = static_cast<float>(d);
    // Without much cancellation (Σ|p| <= 8|d|) the bound is below
    // 8·2^-50·|d|: 128 units of d's last place.
    const double magnitudes = (std::fabs(p1) + std::fabs(p2)) + std::fabs(p3);
    if (magnitudes <= 8 * std::fabs(d) && ExtendedDetail::RoundsPlainly(d, f, 128)) [[likely]]
        return f;
    if (ExtendedDetail::RoundsToFloatAlike(d, 0x1p-50 * magnitudes))
        return f;
    return ExtendedDetail::ExactDot(p1, p2, p3);
}

// sqrt(x² + y² + z²), every step in extended precision, rounded to float.
// A sum of non-negative squares and its root: |d − E| <= 2.01(u + v)·d.
inline float ExtendedLength(float x, float y, float z)
{
    const double sum =
        (static_cast<double>(x) * x + static_cast<double>(y) * y) + static_cast<double>(z) * z;
    const double d = std::sqrt(sum);
    const float f = static_cast<float>(d);
    if (ExtendedDetail::RoundsPlainly(d, f, 16)) [[likely]] // c = 1
        return f;
    return ExtendedDetail::ExactLength(x, y, z);
}

// a / b × c × d, left to right in extended precision, rounded to float.
// Three roundings, none of which can underflow in double (a float quotient
// and products of floats): |d − E| <= 3.01(u + v)·|d|. A zero comes from a
// zero factor or a division by infinity, and has the same sign in both.
inline float ExtendedQuotientProduct(float a, float b, float c, float d)
{
    const double r = ((static_cast<double>(a) / b) * c) * d;
    const float f = static_cast<float>(r);
    if (ExtendedDetail::RoundsPlainly(r, f, 16)) [[likely]] // c = 1
        return f;
    return ExtendedDetail::ExactQuotientProduct(a, b, c, d);
}

// A polygon's depth key: the sum of its corners' z, left to right in
// extended precision, times the extended factor, rounded to float:
// (z0 + z1 + z2 + z3) × 0.25 and (z0 + z1 + z2) × 0.333.
//
// The quarter is exact in both formats (no sum of floats is that small).
// Four floats of like size (the largest at most 2^26 times the smallest,
// none zero, as the corners of a polygon are) add up exactly in double:
// they are all multiples of the smallest one's last place, and their sums
// stay below 2^52 of those. Then the extended sums are exact as well, and
// the float of the double quarter is the result (a NaN among them gives
// NaN either way). Otherwise
// |d − E| <= 3.01(u + v) Σ|z|.
inline float ExtendedQuarterSum(float z0, float z1, float z2, float z3)
{
    const double quarter = 0.25 * (((static_cast<double>(z0) + z1) + z2) + z3);
    const double a0 = std::fabs(z0), a1 = std::fabs(z1), a2 = std::fabs(z2), a3 = std::fabs(z3);
    const double smallest = std::min(std::min(a0, a1), std::min(a2, a3));
    const double largest = std::max(std::max(a0, a1), std::max(a2, a3));
    if (largest <= 0x1p26 * smallest && smallest > 0) [[likely]]
        return static_cast<float>(quarter);
    if (ExtendedDetail::RoundsToFloatAlike(quarter, 0x1p-52 * (((a0 + a1) + a2) + a3)))
        return static_cast<float>(quarter);
    return ExtendedDetail::ExactQuarterSum(z0, z1, z2, z3);
}

// Two roundings of the sum, the factor's own (0.333 in double lies within
// u + v of 0.333L) and the product's: |d − E| <= 0.333 · 4.1(u + v) Σ|z|.
inline float ExtendedThirdSum(float z0, float z1, float z2)
{
    const double sum = (static_cast<double>(z0) + z1) + z2;
    const double d = sum * 0.333;
    const float f = static_cast<float>(d);
    // Without much cancellation (Σ|z| <= 8|sum|) the bound is below
    // 8.2·2^-50·|d|: 160 units of d's last place cover it.
    const double magnitudes = (std::fabs(static_cast<double>(z0)) + std::fabs(z1)) + std::fabs(z2);
    if (magnitudes <= 8 * std::fabs(sum) && ExtendedDetail::RoundsPlainly(d, f, 160)) [[likely]]
        return f;
    if (ExtendedDetail::RoundsToFloatAlike(d, 0x1p-50 * 0.34 * magnitudes))
        return f;
    return ExtendedDetail::ExactThirdSum(z0, z1, z2);
}

// round(a × 0.032258 × s) for an integer a in 0..255, left to right in
// extended precision, as the x87 stores the integer (see RoundToInteger).
// The factor's own error and two products: |d − E| <= (4.01u + 2.01v)·|d|;
// the rounding boundaries are the half-integers. The nearest integer of
// |d| < 2^30 comes from adding and taking away 2^52, which rounds the
// fraction away in the current (nearest) mode, halves to even.
inline std::int64_t ExtendedBrighten(int a, float s)
{
    const double d = (a * 0.032258) * s;
    const double magnitude = std::fabs(d);
    if (magnitude < 0x1p30) {
        const double rounded = (magnitude + 0x1p52) - 0x1p52;
        if (std::fabs(std::fabs(magnitude - rounded) - 0.5) > 0x1p-50 * magnitude)
            return static_cast<std::int64_t>(d < 0 ? -rounded : rounded);
    }
    return ExtendedDetail::ExactBrighten(a, s);
}
