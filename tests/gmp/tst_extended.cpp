// SPDX-License-Identifier: GPL-3.0-or-later
// Extended precision without the extended type (gmp/extended.h), against
// the x87's own long double, which this build has: TExtended operation by
// operation, and every fast form against the formula it replaces, written
// here as it was, in long double. The cases are built to reach the
// rounding boundaries on purpose (float midpoints, exact ties of the
// 64-bit rounding, subnormal results, the float's overflow, non-finite
// inputs), then many millions of random ones; each test also counts the
// cases where plain double arithmetic would have given another float, so
// that a test that never reached the hard cases cannot pass.
#include <QTest>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "gmp/extended.h"
#include "gmp/gmp.h"

namespace {

using Real = long double;
static_assert(LDBL_MANT_DIG == 64, "the reference is the x87's 80-bit long double");

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// --- The formulas as the pipeline had them, in long double --------------------

float ReferenceProductDifference(float a, float b, float c, float d)
{
    return static_cast<float>(static_cast<Real>(a) * b - static_cast<Real>(c) * d);
}

float ReferenceSum(std::int32_t a, float b)
{
    return static_cast<float>(a + static_cast<Real>(b));
}

float ReferenceDot(float ax, float ay, float az, float bx, float by, float bz)
{
    return static_cast<float>(static_cast<Real>(ax) * bx + static_cast<Real>(ay) * by +
                              static_cast<Real>(az) * bz);
}

float ReferenceLength(float x, float y, float z)
{
    const Real rx = x, ry = y, rz = z;
    return static_cast<float>(std::sqrt(rx * rx + ry * ry + rz * rz));
}

float ReferenceQuotientProduct(float a, float b, float c, float d)
{
    return static_cast<float>(static_cast<Real>(a) / b * c * d);
}

float ReferenceQuarterSum(float z0, float z1, float z2, float z3)
{
    return static_cast<float>((static_cast<Real>(z0) + z1 + z2 + z3) * 0.25L);
}

float ReferenceThirdSum(float z0, float z1, float z2)
{
    return static_cast<float>((static_cast<Real>(z0) + z1 + z2) * 0.333L);
}

std::int64_t ReferenceBrighten(int a, float s)
{
    return std::lrint(static_cast<Real>(a) * 0.032258L * s);
}

// --- Comparing ----------------------------------------------------------------

// The same float: the same bits, or both NaN (which NaN an operation passes
// on is the processor's business; nothing downstream sees it).
bool Same(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The long double with the same value as x (exact: 64 bits).
Real ToReal(const TExtended &x)
{
    if (x.IsNaN())
        return std::numeric_limits<Real>::quiet_NaN();
    if (!x.IsFinite() && !(x == TExtended()))
        return x.SignBit() ? -std::numeric_limits<Real>::infinity()
                           : std::numeric_limits<Real>::infinity();
    if (x == TExtended())
        return x.SignBit() ? -0.0L : 0.0L;
    const Real magnitude = std::ldexp(static_cast<Real>(x.Significand()), x.Exponent() - 63);
    return x.SignBit() ? -magnitude : magnitude;
}

bool SameReal(Real a, Real b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

QString Show(float value)
{
    return QString::asprintf("%a", static_cast<double>(value));
}

// --- Inputs -------------------------------------------------------------------

class TInputs
{
public:
    explicit TInputs(std::uint64_t seed) : FRandom(seed) {}

    std::uint64_t Bits() { return FRandom(); }
    int Below(int n) { return static_cast<int>(FRandom() % static_cast<std::uint64_t>(n)); }

    // Any finite float, subnormals included.
    float AnyFloat()
    {
        for (;;) {
            const auto bits = static_cast<std::uint32_t>(FRandom());
            float value;
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value))
                return value;
        }
    }

    // A float of 1 to 24 significant bits around 2^exponent: sums and
    // products of such numbers land exactly on midpoints and ties often.
    float ShortFloat(int exponent)
    {
        const int bits = 1 + Below(24);
        const std::uint32_t significand =
            (1u << (bits - 1)) | (static_cast<std::uint32_t>(FRandom()) & ((1u << (bits - 1)) - 1));
        const float value = std::ldexp(static_cast<float>(significand), exponent - bits + 1);
        return FRandom() % 2 ? -value : value;
    }

    // One of the above, in a window of exponents: mostly short, some wide,
    // some of any size.
    float Mixed(int low, int high)
    {
        const int kind = Below(8);
        if (kind == 0)
            return AnyFloat();
        const int exponent = low + Below(high - low + 1);
        if (kind < 6)
            return ShortFloat(exponent);
        const float value = std::ldexp(static_cast<float>(FRandom() % (1u << 24)), exponent - 24);
        return FRandom() % 2 ? -value : value;
    }

private:
    std::mt19937_64 FRandom;
};

// Counts the cases compared and those where a plain double would have
// rounded to another float than extended precision does.
struct TTally
{
    long long Cases = 0;
    long long DoubleDiffers = 0;
};

} // namespace

class TestExtended : public QObject
{
    Q_OBJECT

private slots:
    void constantsAreTheCompilers();
    void operationsMatchLongDouble_data();
    void operationsMatchLongDouble();
    void randomOperationsMatchLongDouble();
    void conversionsMatchLongDouble();
    void productDifferenceAtMidpoints_data();
    void productDifferenceAtMidpoints();
    void productDifferenceRandom();
    void sumOfIntegerAndFloat();
    void filteredFormsMatchTheirFormulas();
    void brightenMatchesItsFormula();
    void turnsMatchTheirFormula();
    void lightAndVectorsMatchTheirFormulas();
};

void TestExtended::constantsAreTheCompilers()
{
    QVERIFY(SameReal(ToReal(ExtendedBrightenFactor), 0.032258L));
    QVERIFY(SameReal(ToReal(ExtendedThird), 0.333L));
}

// Ties of the 64-bit rounding, cancellation, and every special value.
void TestExtended::operationsMatchLongDouble_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double rows[][2] = {
        {1.0, 0x1p-64},           // exactly half a unit: stays at 1
        {1.0, 0x1.8p-63},         // 1.5 units: to even
        {1.0 + 0x1p-52, 0x1p-64}, // half a unit on an odd significand... of 53 bits
        {0x1.fffffffffffffp0, 0x1p-53},
        {1.0, -0x1p-65},
        {1.0, -0x1p-200},
        {1.0, 0x1p-200},
        {0x1p100, -0x1p36},
        {0x1p64, 1.0},
        {0x1p64, -1.0},
        {0x1.0000000000001p0, -1.0},
        {3.0, 3.0},
        {-3.0, 3.0},
        {-0.0, -0.0},
        {-0.0, 0.0},
        {0.0, -0.0},
        {5.0, -0.0},
        {inf, inf},
        {inf, -inf},
        {-inf, 2.0},
        {0.0, inf},
        {nan, 1.0},
        {1.0, 3.0},
        {2.0, 3.0},
        {1.0, 10.0},
        {1.0, 0x1p-1074},
        {DBL_MAX, DBL_MIN},
        {0x1.123456789abcdp-900, 0x1.fedcba9876543p700},
        {0.0, 0.0},
        {1.0, 0.0},
        {-1.0, 0.0},
    };
    for (const auto &row : rows)
        QTest::addRow("%a, %a", row[0], row[1]) << row[0] << row[1];
}

void TestExtended::operationsMatchLongDouble()
{
    QFETCH(double, a);
    QFETCH(double, b);
    const TExtended x(a), y(b);
    const Real ra = a, rb = b;
    QVERIFY(SameReal(ToReal(x + y), ra + rb));
    QVERIFY(SameReal(ToReal(x - y), ra - rb));
    QVERIFY(SameReal(ToReal(x * y), ra * rb));
    QVERIFY(SameReal(ToReal(x / y), ra / rb));
    QVERIFY(SameReal(ToReal(Sqrt(x)), std::sqrt(ra)));
    QVERIFY(SameReal(ToReal(Sqrt(y)), std::sqrt(rb)));
    // Sums of three: the first sum rounded, then the second.
    const TExtended z(0x1p-64);
    QVERIFY(SameReal(ToReal(x + y + z), ra + rb + 0x1p-64L));
    QCOMPARE(x < y, ra < rb);
    QCOMPARE(x > y, ra > rb);
    QCOMPARE(x == y, ra == rb);
}

// Chains of random operations on values of 64 bits: each result against the
// long double one, and fed on to the next operation.
void TestExtended::randomOperationsMatchLongDouble()
{
    TInputs inputs(1);
    long long compared = 0;
    for (int chain = 0; chain < 200000; ++chain) {
        TExtended x(inputs.Mixed(-60, 60));
        Real rx = ToReal(x);
        for (int step = 0; step < 10; ++step) {
            const float operandValue = inputs.Mixed(-80, 80);
            const TExtended y(operandValue);
            const Real ry = operandValue;
            const int op = inputs.Below(5);
            TExtended result;
            Real expected = 0;
            switch (op) {
            case 0:
                result = x + y;
                expected = rx + ry;
                break;
            case 1:
                result = x - y;
                expected = rx - ry;
                break;
            case 2:
                result = x * y;
                expected = rx * ry;
                break;
            case 3:
                result = x / y;
                expected = rx / ry;
                break;
            default:
                result = Sqrt(x);
                expected = std::sqrt(rx);
                break;
            }
            if (!SameReal(ToReal(result), expected))
                QFAIL(qPrintable(QString::asprintf("op %d of %La and %La: %La, not %La", op, rx, ry,
                                                   ToReal(result), expected)));
            ++compared;
            // Keep the chain finite and away from the format's edges.
            if (!result.IsFinite() || result == TExtended() || std::fabs(expected) > 1e60L ||
                std::fabs(expected) < 1e-60L)
                result = TExtended(inputs.Mixed(-60, 60));
            x = result;
            rx = ToReal(x);
        }
    }
    QVERIFY(compared == 2000000);
}

// To float, to double and to a 64-bit integer, against the conversions of
// long double: every rounding boundary of the three targets, the float's
// and the double's subnormals and overflow, and the integer's range.
void TestExtended::conversionsMatchLongDouble()
{
    TInputs inputs(2);
    auto check = [](const TExtended &x) {
        const Real r = ToReal(x);
        if (!Same(x.ToFloat(), static_cast<float>(r)))
            QFAIL(qPrintable(QString::asprintf("float of %La", r)));
        if (!Same(x.ToDouble(), static_cast<double>(r)))
            QFAIL(qPrintable(QString::asprintf("double of %La", r)));
        if (x.RoundToInteger() != std::llrint(r))
            QFAIL(qPrintable(QString::asprintf("integer of %La", r)));
    };
    // Around the boundaries: a short significand at every exponent of
    // interest, with a last bit on or just beside each rounding position.
    for (int exponent = -1100; exponent <= 1100; ++exponent) {
        for (int k = 0; k < 40; ++k) {
            const std::uint64_t significand =
                (1ull << 63) | (inputs.Bits() & (k < 20 ? 0xFFF0000000000000ull : ~0ull));
            for (std::uint64_t nudge : {0ull, 1ull << 10, (1ull << 10) + 1, (1ull << 39),
                                        (1ull << 39) + 1, (1ull << 40) - 1}) {
                const std::uint64_t s = (significand & ~((1ull << 41) - 1)) | nudge | (1ull << 63);
                check(TExtended::FromParts(false, s, exponent));
                check(TExtended::FromParts(true, s, exponent));
            }
        }
    }
    for (double d : {0.5, 1.5, 2.5, -2.5, 0x1p62, 0x1p63, -0x1p63, 0x1.fffffffffffffp62,
                     -0x1.0000000000001p63, 0.0, -0.0})
        check(TExtended(d));
    check(TExtended(std::numeric_limits<std::int64_t>::min()));
    check(TExtended(std::numeric_limits<std::int64_t>::max()));
    check(TExtended(Infinity));
    check(TExtended(-Infinity));
    check(TExtended(NaN));
}

// a·b − c·d where a·b is a float midpoint M (25 bits, the last set) and
// c·d a power of two near half a unit of M's 64-bit rounding, 2^(E − 64):
// on it (a tie of that rounding: it goes to M, then M to even), just below,
// just above, on both sides; and the same at the float's smallest
// midpoint 2^-150 (a power of two, where the rounding below is one binade
// finer) and at its overflow threshold 2^128 − 2^103.
void TestExtended::productDifferenceAtMidpoints_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::addColumn<float>("d");
    struct TMidpoint
    {
        const char *Name;
        float A, B; // A·B = the midpoint M
        int E;      // M's exponent
    };
    const TMidpoint midpoints[] = {
        // 4097 · 4099 = 16793603: 25 bits, odd.
        {"25-bit near 1", 4097.0f * 0x1p-24f, 4099.0f, 0},
        {"25-bit near 2^-100", 4097.0f * 0x1p-60f, 4099.0f * 0x1p-64f, -100},
        {"25-bit near 2^90", 4097.0f * 0x1p40f, 4099.0f * 0x1p26f, 90},
        // 2^-150, between 0 and the smallest float.
        {"smallest", 0x1p-75f, 0x1p-75f, -150},
        // 3 · 2^-150, between the two smallest floats.
        {"subnormal", 3.0f * 0x1p-75f, 0x1p-75f, -149},
        // (2^25 − 1) · 2^103 = 31 · 601 · 1801 · 2^103: rounding reaches ∞.
        {"overflow", 18631.0f, 1801.0f * 0x1p103f, 127},
    };
    for (const TMidpoint &m : midpoints) {
        for (int sign : {1, -1}) {
            // c·d = sign · 2^k for k around E − 64.
            for (int k = m.E - 67; k <= m.E - 62; ++k) {
                const float c = std::ldexp(1.0f, k / 2);
                const float d = sign * std::ldexp(1.0f, k - k / 2);
                QTest::addRow("%s, -%s2^%d", m.Name, sign > 0 ? "" : "-", k)
                    << m.A << m.B << c << d;
                // Three units instead of one: a 64-bit value beside M.
                QTest::addRow("%s, -%s3*2^%d", m.Name, sign > 0 ? "" : "-", k)
                    << m.A << m.B << c * 3.0f << d;
            }
            // Not far off: the float beside M decides.
            QTest::addRow("%s, -%s2^(E-30)", m.Name, sign > 0 ? "" : "-")
                << m.A << m.B << std::ldexp(1.0f, (m.E - 30) / 2)
                << sign * std::ldexp(1.0f, (m.E - 30) - (m.E - 30) / 2);
            QTest::addRow("%s, nothing", m.Name) << m.A * sign << m.B << 0.0f << 0.0f;
        }
    }
}

void TestExtended::productDifferenceAtMidpoints()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    QFETCH(float, d);
    const float expected = ReferenceProductDifference(a, b, c, d);
    QCOMPARE(Show(ExtendedProductDifference(a, b, c, d)), Show(expected));
    QCOMPARE(Show(ExtendedProductDifference(-a, b, -c, d)), Show(-expected));
}

// Millions of random products of every size and kind, cancelling ones,
// zeros of both signs, and non-finite factors.
void TestExtended::productDifferenceRandom()
{
    TInputs inputs(3);
    TTally tally;
    auto check = [&tally](float a, float b, float c, float d) {
        const float expected = ReferenceProductDifference(a, b, c, d);
        const float got = ExtendedProductDifference(a, b, c, d);
        if (!Same(got, expected))
            QFAIL(qPrintable(
                QString::asprintf("%a*%a - %a*%a: %a, not %a", a, b, c, d, got, expected)));
        ++tally.Cases;
        tally.DoubleDiffers += !Same(
            static_cast<float>(static_cast<double>(a) * b - static_cast<double>(c) * d), expected);
    };
    for (int i = 0; i < 6000000; ++i) {
        switch (i % 6) {
        case 0: // anything
            check(inputs.AnyFloat(), inputs.AnyFloat(), inputs.AnyFloat(), inputs.AnyFloat());
            break;
        case 1: // short numbers near one another: exact midpoints and ties
        {
            const int e = inputs.Below(60) - 30;
            check(inputs.ShortFloat(e), inputs.ShortFloat(0), inputs.ShortFloat(e - 40),
                  inputs.ShortFloat(-inputs.Below(30)));
            break;
        }
        case 2: // cancelling: c·d close to a·b
        {
            const float a = inputs.Mixed(-20, 20);
            const float b = inputs.Mixed(-20, 20);
            const float c = a * (1 + std::ldexp(static_cast<float>(inputs.Below(64) - 32), -23));
            check(a, b, c, b);
            break;
        }
        case 3: // subnormal results
            check(inputs.ShortFloat(-70 - inputs.Below(10)), inputs.ShortFloat(-70),
                  inputs.ShortFloat(-75 - inputs.Below(70)), inputs.ShortFloat(-70));
            break;
        case 4: // beyond the float range
            check(inputs.Mixed(60, 70), inputs.Mixed(58, 70), inputs.Mixed(0, 70),
                  inputs.Mixed(0, 70));
            break;
        default: // a membrane's corner turned by the tilt
            check(inputs.Mixed(-8, 8), 0.5f, inputs.Mixed(-8, 8), -0.866025388f);
            break;
        }
    }
    const float specials[] = {0.0f, -0.0f, Infinity, -Infinity, NaN,
                              1.0f, -2.5f, FLT_MAX,  0x1p-149f};
    for (float a : specials)
        for (float b : specials)
            for (float c : specials)
                for (float d : specials)
                    check(a, b, c, d);
    QVERIFY2(tally.DoubleDiffers > 1000, qPrintable(QString::number(tally.DoubleDiffers)));
}

// An int32 and a float: the ambient level added to a shade, with large
// odd levels (whose floats lie 128 apart) and tiny shades.
void TestExtended::sumOfIntegerAndFloat()
{
    TInputs inputs(4);
    TTally tally;
    auto check = [&tally](std::int32_t a, float b) {
        const float expected = ReferenceSum(a, b);
        const float got = ExtendedSum(a, b);
        if (!Same(got, expected))
            QFAIL(qPrintable(QString::asprintf("%d + %a: %a, not %a", a, b, got, expected)));
        ++tally.Cases;
        tally.DoubleDiffers += !Same(static_cast<float>(a + static_cast<double>(b)), expected);
    };
    // (2^30 + 64·odd) is a float midpoint; 2^(30 − 64) is the tie of the
    // 64-bit rounding above it.
    for (int odd = 1; odd < 2000; odd += 2)
        for (int k = -40; k <= -30; ++k)
            for (float scale : {1.0f, 1.5f, 3.0f}) {
                check((1 << 30) + 64 * odd, scale * std::ldexp(1.0f, k));
                check(-((1 << 30) + 64 * odd), scale * std::ldexp(1.0f, k));
                check((1 << 30) + 64 * odd, -scale * std::ldexp(1.0f, k));
            }
    for (int i = 0; i < 3000000; ++i) {
        const std::int32_t a =
            i % 3 == 0 ? static_cast<std::int32_t>(inputs.Bits()) : inputs.Below(64) - 8;
        check(a, i % 2 ? inputs.AnyFloat() : inputs.Mixed(-60, 5));
    }
    for (float b : {Infinity, -Infinity, NaN, 0.0f, -0.0f})
        for (std::int32_t a : {0, 4, -4, INT_MAX, INT_MIN})
            check(a, b);
    QVERIFY2(tally.DoubleDiffers > 1000, qPrintable(QString::number(tally.DoubleDiffers)));
}

// The forms that compute in double and fall back on TExtended near a
// boundary: dot products, lengths, the shade's quotient and products, the
// depth keys.
void TestExtended::filteredFormsMatchTheirFormulas()
{
    TInputs inputs(5);
    TTally dot, length, quotient, quarter, third;
    auto fail = [](const char *what, float got, float expected) {
        QFAIL(qPrintable(QString::asprintf("%s: %a, not %a", what, got, expected)));
    };
    for (int i = 0; i < 3000000; ++i) {
        // Short numbers of one window of exponents: exact ties are common.
        const int e = inputs.Below(40) - 20;
        const int window = i % 4 == 0 ? 60 : 6;
        float v[6];
        for (float &x : v)
            x = i % 7 == 0 ? inputs.AnyFloat() : inputs.Mixed(e - window, e + window);

        float expected = ReferenceDot(v[0], v[1], v[2], v[3], v[4], v[5]);
        float got = ExtendedDot(v[0], v[1], v[2], v[3], v[4], v[5]);
        if (!Same(got, expected))
            fail("dot", got, expected);
        dot.DoubleDiffers += !Same(static_cast<float>(static_cast<double>(v[0]) * v[3] +
                                                      static_cast<double>(v[1]) * v[4] +
                                                      static_cast<double>(v[2]) * v[5]),
                                   expected);

        expected = ReferenceLength(v[0], v[1], v[2]);
        got = ExtendedLength(v[0], v[1], v[2]);
        if (!Same(got, expected))
            fail("length", got, expected);
        length.DoubleDiffers +=
            !Same(static_cast<float>(std::sqrt(static_cast<double>(v[0]) * v[0] +
                                               static_cast<double>(v[1]) * v[1] +
                                               static_cast<double>(v[2]) * v[2])),
                  expected);

        const float a = i % 2 ? 31.0f : v[3];
        expected = ReferenceQuotientProduct(a, v[0], v[1], v[2]);
        got = ExtendedQuotientProduct(a, v[0], v[1], v[2]);
        if (!Same(got, expected))
            fail("quotient", got, expected);
        quotient.DoubleDiffers +=
            !Same(static_cast<float>(static_cast<double>(a) / v[0] * v[1] * v[2]), expected);

        expected = ReferenceQuarterSum(v[0], v[1], v[2], v[3]);
        got = ExtendedQuarterSum(v[0], v[1], v[2], v[3]);
        if (!Same(got, expected))
            fail("quarter", got, expected);
        quarter.DoubleDiffers += !Same(
            static_cast<float>((static_cast<double>(v[0]) + v[1] + v[2] + v[3]) * 0.25), expected);

        expected = ReferenceThirdSum(v[0], v[1], v[2]);
        got = ExtendedThirdSum(v[0], v[1], v[2]);
        if (!Same(got, expected))
            fail("third", got, expected);
        third.DoubleDiffers +=
            !Same(static_cast<float>((static_cast<double>(v[0]) + v[1] + v[2]) * 0.333), expected);
    }
    // Lengths whose root lies just beside a float midpoint M: x² + y² = M²
    // (x = m² − n², y = 2mn, M = m² + n², odd and of 25 bits) and a small
    // z² that a double sum loses and an extended one keeps.
    for (int m = 4096; m < 4160; ++m) {
        for (int n = 1 + m % 2; n < 400; n += 2) {
            const int k = inputs.Below(40) - 20;
            const float x = std::ldexp(static_cast<float>(m * m - n * n), k);
            const float y = std::ldexp(static_cast<float>(2 * m * n), k);
            const float z = std::ldexp(1.0f, k - 2 - inputs.Below(5));
            const float expected = ReferenceLength(y, z, x);
            const float got = ExtendedLength(y, z, x);
            if (!Same(got, expected))
                fail("length by a midpoint", got, expected);
            length.DoubleDiffers += !Same(static_cast<float>(std::sqrt(static_cast<double>(y) * y +
                                                                       static_cast<double>(z) * z +
                                                                       static_cast<double>(x) * x)),
                                          expected);
        }
    }
    const float specials[] = {0.0f, -0.0f, Infinity, -Infinity, NaN, 1.0f, FLT_MAX, 0x1p-149f};
    for (float x : specials)
        for (float y : specials)
            for (float z : specials) {
                QVERIFY(Same(ExtendedDot(x, y, z, z, x, y), ReferenceDot(x, y, z, z, x, y)));
                QVERIFY(Same(ExtendedLength(x, y, z), ReferenceLength(x, y, z)));
                QVERIFY(Same(ExtendedQuotientProduct(31.0f, x, y, z),
                             ReferenceQuotientProduct(31.0f, x, y, z)));
                QVERIFY(Same(ExtendedQuarterSum(x, y, z, x), ReferenceQuarterSum(x, y, z, x)));
                QVERIFY(Same(ExtendedThirdSum(x, y, z), ReferenceThirdSum(x, y, z)));
            }
    for (const TTally *tally : {&dot, &length, &quotient, &quarter, &third})
        QVERIFY2(tally->DoubleDiffers > 100, qPrintable(QString::number(tally->DoubleDiffers)));
}

// Every channel distance 0..255 with shades of every kind: the program's
// range 0..31 densely, the half-integer boundaries of the rounding, and any
// float (a negative ambient level gives negative shades).
void TestExtended::brightenMatchesItsFormula()
{
    TInputs inputs(6);
    long long doubleDiffers = 0;
    auto check = [&doubleDiffers](int a, float s) {
        const std::int64_t expected = ReferenceBrighten(a, s);
        const std::int64_t got = ExtendedBrighten(a, s);
        if (got != expected)
            QFAIL(qPrintable(QString::asprintf("%d * 0.032258 * %a: %lld, not %lld", a, s,
                                               static_cast<long long>(got),
                                               static_cast<long long>(expected))));
        doubleDiffers += std::llrint(a * 0.032258 * s) != expected;
    };
    for (int a = 0; a <= 255; ++a) {
        for (int i = 0; i < 40000; ++i)
            check(a, static_cast<float>(inputs.Bits() % 31000000) * 1e-6f);
        // Shades that put the product next to a half-integer.
        for (int n = 0; n < 300 && a > 0; ++n) {
            const float s = static_cast<float>((n + 0.5) / (a * 0.032258));
            for (float t : {s, std::nextafter(s, 0.0f), std::nextafter(s, 100.0f)})
                check(a, t);
        }
        for (float s :
             {0.0f, -0.0f, 4.0f, 27.25f, 31.0f, -1e30f, 1e30f, 0x1p-149f, NaN, Infinity, -Infinity})
            check(a, s);
        for (int i = 0; i < 2000; ++i)
            check(a, inputs.AnyFloat());
    }
    QVERIFY2(doubleDiffers > 0, "no case where double rounds otherwise");
}

// RotateVector and RotateObject against the turn as it was: each pair
// turned in long double and rounded to float, a finite value beyond the
// float range held at the largest float.
void TestExtended::turnsMatchTheirFormula()
{
    auto reference = [](float &a, float &b, float angle) {
        const float c = static_cast<float>(std::cos(static_cast<Real>(angle)));
        const float s = static_cast<float>(std::sin(static_cast<Real>(angle)));
        auto round = [](Real value) {
            constexpr Real Largest = FLT_MAX;
            if (std::isfinite(value))
                value = std::clamp(value, -Largest, Largest);
            return static_cast<float>(value);
        };
        const Real oldA = a, oldB = b;
        a = round(oldA * c - oldB * s);
        b = round(oldA * s + oldB * c);
    };
    TInputs inputs(7);
    for (int i = 0; i < 2000000; ++i) {
        const float angle = i % 3 == 0 ? -1.0471976f : inputs.Mixed(-4, 2);
        TGMPVector v{inputs.Mixed(-10, 10), inputs.Mixed(-10, 10), inputs.Mixed(-10, 10), 0};
        if (i % 5 == 0)
            v = {inputs.AnyFloat(), inputs.AnyFloat(), inputs.AnyFloat(), 0};
        TGMPVector expected = v;
        reference(expected.Y, expected.Z, angle); // about x only
        TGMP::RotateVector(v, 1, 0, 0, angle);
        if (!Same(v.Y, expected.Y) || !Same(v.Z, expected.Z))
            QFAIL(qPrintable(QString::asprintf("turn by %a: (%a, %a), not (%a, %a)", angle, v.Y,
                                               v.Z, expected.Y, expected.Z)));
    }
    // The clamp: corners near the float's largest value, non-finite ones.
    for (float y : {FLT_MAX, -FLT_MAX, 0.9f * FLT_MAX, Infinity, -Infinity, NaN, 0.0f, -0.0f})
        for (float z : {FLT_MAX, -FLT_MAX, 1.0f, Infinity, NaN, -0.0f})
            for (float angle : {0.7853982f, -1.0471976f, 3.1415927f, 0.0f, -0.0f}) {
                TGMPVector v{0, y, z, 0};
                TGMPVector expected = v;
                reference(expected.Y, expected.Z, angle);
                TGMP::RotateVector(v, 1, 0, 0, angle);
                QVERIFY(Same(v.Y, expected.Y));
                QVERIFY(Same(v.Z, expected.Z));
            }
}

// The vector helpers and the light's direction against their formulas.
void TestExtended::lightAndVectorsMatchTheirFormulas()
{
    TInputs inputs(8);
    for (int i = 0; i < 1000000; ++i) {
        const TGMPVector a{inputs.Mixed(-12, 12), inputs.Mixed(-12, 12), inputs.Mixed(-12, 12), 0};
        const TGMPVector b{inputs.Mixed(-12, 12), inputs.Mixed(-12, 12), inputs.Mixed(-12, 12), 0};
        TGMPVector cross;
        TGMP::VecCross(a, b, cross);
        const Real ax = a.X, ay = a.Y, az = a.Z, bx = b.X, by = b.Y, bz = b.Z;
        QVERIFY(Same(cross.X, static_cast<float>(ay * bz - az * by)));
        QVERIFY(Same(cross.Y, static_cast<float>(-(ax * bz - az * bx))));
        QVERIFY(Same(cross.Z, static_cast<float>(ax * by - ay * bx)));
        QVERIFY(Same(TGMP::VecDot(a, b), ReferenceDot(a.X, a.Y, a.Z, b.X, b.Y, b.Z)));
        const float length = ReferenceLength(a.X, a.Y, a.Z);
        QVERIFY(Same(TGMP::VecLength(a), length == 0 ? 1e-7f : length));
    }
    TGMP view;
    for (int i = 0; i < 20000; ++i) {
        const TGMPVector light{inputs.Mixed(-10, 10), inputs.Mixed(-10, 10), inputs.Mixed(-10, 10),
                               0};
        view.SetLight(light, {0, 0, 0, 0});
        const Real length = TGMP::VecLength(light);
        QVERIFY(Same(view.FLightDir.X, static_cast<float>(light.X / length)));
        QVERIFY(Same(view.FLightDir.Y, static_cast<float>(light.Y / length)));
        QVERIFY(Same(view.FLightDir.Z, static_cast<float>(light.Z / length)));
    }
}

QTEST_APPLESS_MAIN(TestExtended)
#include "tst_extended.moc"
