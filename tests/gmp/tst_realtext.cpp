// SPDX-License-Identifier: GPL-3.0-or-later
// Reals as text: the C-library forms that stand in for the floating-point
// std::from_chars and std::to_chars where the standard library lacks them
// (the WebAssembly build) against the standard ones, which this build has.
// The same digits must give the same bits, the same value the same
// characters, the same errors and the same end of the number, also in a
// locale whose decimal separator is a comma (ctest runs this a second time
// so).
#include <QTest>

#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gmp/realtext.h"

namespace {

constexpr std::chars_format Formats[] = {std::chars_format::general, std::chars_format::scientific,
                                         std::chars_format::fixed};

const char *FormatName(std::chars_format format)
{
    switch (format) {
    case std::chars_format::general:
        return "general";
    case std::chars_format::scientific:
        return "scientific";
    case std::chars_format::fixed:
        return "fixed";
    default:
        return "hex";
    }
}

// Two results are the same when the error and the end agree and, on
// success, the values have the same bits (any NaN of the same sign counts
// as that NaN: the payload is the library's business).
template <typename Real> bool SameValue(Real a, Real b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename Real>
QString FromCharsMismatch(const std::string &text, std::chars_format format)
{
    const char *first = text.data();
    const char *last = first + text.size();
    // An untouched value shows as the marker on both sides.
    Real expected = Real(-42.5);
    Real actual = Real(-42.5);
    const std::from_chars_result want = std::from_chars(first, last, expected, format);
    const std::from_chars_result got = CLocaleReal::FromChars(first, last, actual, format);
    if (want.ec == got.ec && want.ptr == got.ptr && SameValue(expected, actual))
        return {};
    return QString("\"%1\" (%2, %3): std ec %4 end %5 value %6, C ec %7 end %8 value %9")
        .arg(QString::fromStdString(text), FormatName(format),
             sizeof(Real) == sizeof(float) ? "float" : "double")
        .arg(static_cast<int>(want.ec))
        .arg(want.ptr - first)
        .arg(static_cast<double>(expected), 0, 'g', 17)
        .arg(static_cast<int>(got.ec))
        .arg(got.ptr - first)
        .arg(static_cast<double>(actual), 0, 'g', 17);
}

// The first mismatch of the text in any format and either type; empty when
// there is none.
QString AnyFromCharsMismatch(const std::string &text)
{
    for (std::chars_format format : Formats) {
        QString mismatch = FromCharsMismatch<float>(text, format);
        if (mismatch.isEmpty())
            mismatch = FromCharsMismatch<double>(text, format);
        if (!mismatch.isEmpty())
            return mismatch;
    }
    return {};
}

QString ToCharsMismatch(double value, std::chars_format format, int precision, std::size_t room)
{
    std::vector<char> want(room + 1, '#');
    std::vector<char> got(room + 1, '#');
    const std::to_chars_result a =
        std::to_chars(want.data(), want.data() + room, value, format, precision);
    const std::to_chars_result b =
        CLocaleReal::ToChars(got.data(), got.data() + room, value, format, precision);
    const bool sameError = a.ec == b.ec && a.ptr - want.data() == b.ptr - got.data();
    // On success the characters must agree and nothing after them change.
    const bool sameText = a.ec != std::errc{} || want == got;
    if (sameError && sameText)
        return {};
    return QString("%1 (%2, precision %3, room %4): std \"%5\" ec %6, C \"%7\" ec %8")
        .arg(value, 0, 'g', 17)
        .arg(FormatName(format))
        .arg(precision)
        .arg(room)
        .arg(QString::fromLatin1(want.data(), a.ptr - want.data()))
        .arg(static_cast<int>(a.ec))
        .arg(QString::fromLatin1(got.data(), b.ptr - got.data()))
        .arg(static_cast<int>(b.ec));
}

// Exact decimal digits of a long double: glibc's printf writes every
// digit of the binary value when asked for enough.
std::string ExactDigits(long double value)
{
    char text[6000];
    std::snprintf(text, sizeof text, "%.5000Le", value);
    std::string digits = text;
    // Trailing zeros of the mantissa say nothing: drop them.
    const std::size_t e = digits.find('e');
    std::size_t end = e;
    while (end > 0 && digits[end - 1] == '0')
        --end;
    if (digits[end - 1] == '.')
        --end;
    return digits.substr(0, end).append(digits, e);
}

// The same exact decimal with one more digit after the last: just above the
// value in magnitude.
std::string JustBeyond(const std::string &exact)
{
    const std::size_t e = exact.find('e');
    const std::string mantissa = exact.substr(0, e);
    std::string text = mantissa;
    text.append(mantissa.find('.') == std::string::npos ? ".000001" : "000001");
    return text.append(exact, e);
}

// The same exact decimal cut one digit short and that digit lowered: just
// below the value in magnitude (for a value whose last digit is 5, as every
// midpoint's is).
std::string JustShort(const std::string &exact)
{
    const std::size_t e = exact.find('e');
    std::string mantissa = exact.substr(0, e);
    if (mantissa.back() == '5')
        mantissa.back() = '4';
    return mantissa.append("9999").append(exact, e);
}

template <typename Real> std::vector<std::string> MidpointTexts(Real value)
{
    // Halfway between two neighbours of float or double: exact in long
    // double (one bit more than a double, 64 bits). Above the largest
    // finite value, halfway to the next power of two, where rounding
    // reaches infinity.
    const Real next = std::nextafter(value, std::numeric_limits<Real>::infinity());
    const Real before = std::nextafter(value, Real(0));
    const long double middle = std::isinf(next)
                                   ? value + (static_cast<long double>(value) - before) / 2
                                   : (static_cast<long double>(value) + next) / 2;
    const std::string exact = ExactDigits(middle);
    std::vector<std::string> texts = {exact, JustBeyond(exact), JustShort(exact)};
    for (std::size_t i = 0, n = texts.size(); i < n; ++i)
        texts.push_back(std::string(1, '-').append(texts[i]));
    return texts;
}

} // namespace

class TestRealText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsLikeTheStandard_data();
    void readsLikeTheStandard();
    void readsMidpointsLikeTheStandard();
    void readsRandomNumbersLikeTheStandard();
    void writesLikeTheStandard_data();
    void writesLikeTheStandard();
    void writesRandomNumbersLikeTheStandard();
    void standardFormsAreUsedWhereTheyExist();
};

void TestRealText::initTestCase()
{
    // The C library's locale from the environment; the second run has a
    // comma as its decimal separator, which neither form may follow.
    std::setlocale(LC_ALL, "");
    const QByteArray cDecimalPoint = qgetenv("KVELMAR_C_DECIMAL_POINT");
    if (!cDecimalPoint.isEmpty())
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), cDecimalPoint);
}

void TestRealText::readsLikeTheStandard_data()
{
    QTest::addColumn<QByteArray>("text");
    const char *const texts[] = {
        // Plain numbers and the pattern's edges.
        "0", "-0", "1", "-1", "0.1", "1.5", ".5", "5.", "-.5", "007", "1.000000", "-12.75e-3",
        "1e5", "1E5", "1e+5", "1e-5", "1e", "1e+", "1e-", "1.5e5x", "1..2", "e5", ".", "-", "+1",
        " 1", "1 ", "0x1p3", "1,5", "1.5f",
        // Words.
        "inf", "INF", "-Inf", "infinity", "-INFINITY", "infinit", "infinityx", "nan", "-nan", "NaN",
        "nan(abc_12)", "nan(", "nan()", "nan(a b)", "nanx", "in", "na",
        // float: the largest, the midpoint above it, subnormals, the
        // smallest and half of it.
        "3.4028234663852886e38", "3.4028235677973366e38", "3.4028235677973362e38", "3.40282357e38",
        "1e39", "-1e39", "1.1754943508222875e-38", "1.4012984643248171e-45", "1e-45",
        "7.006492321624085e-46", "7.0064923216240862e-46", "7e-46", "1e-46",
        // double: the same.
        "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e309",
        "2.2250738585072014e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1e-320", "1e-400",
        // Halfway by digits: 2^24 + 1, 2^53 + 1, 1 + 2^-24, and just past.
        "16777217", "16777219", "9007199254740993", "9007199254740995",
        "1.000000059604644775390625", "1.000000059604644775390625000000001",
        "1.000000059604644775390624999999999",
        // Long digit strings, huge exponents.
        "0.000000000000000000000000000000000000000000000000000000000000000000000000001e80",
        "123456789012345678901234567890123456789012345678901234567890e-40",
        "1e99999999999999999999", "1e-99999999999999999999", "0e99999999999999999999",
        "-0.0e-99999999999999999999", "00000000000000000000000000000000000000000000001.5"};
    for (const char *text : texts)
        QTest::newRow(text) << QByteArray(text);
    // 800 digits of an exact double.
    QTest::newRow("800 digits") << QByteArray(ExactDigits(0.1L + 1e-300L).c_str());
}

void TestRealText::readsLikeTheStandard()
{
    QFETCH(QByteArray, text);
    const QString mismatch = AnyFromCharsMismatch(text.toStdString());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// The exact midpoints between neighbouring floats and doubles of every
// range, and decimals just beside them: the rounding of ties to even and
// of the digits beyond the 17th.
void TestRealText::readsMidpointsLikeTheStandard()
{
    std::mt19937_64 random(23);
    std::vector<double> doubles = {1.0,       0.1,
                                   DBL_MAX,   -DBL_MAX,
                                   DBL_MIN,   0x1p-1074,
                                   0x1p-1060, 0x1.fffffffffffffp-1023,
                                   1e22,      9007199254740992.0};
    std::vector<float> floats = {1.0f,      0.1f,      FLT_MAX,     FLT_MIN,
                                 0x1p-149f, 0x1p-140f, 16777216.0f, 0x1.fffffep-127f};
    for (int i = 0; i < 1500; ++i) {
        doubles.push_back(std::bit_cast<double>(random() & ~(std::uint64_t{1} << 63)));
        floats.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7FFFFFFF));
    }
    int compared = 0;
    auto check = [&compared](const std::string &text) {
        const QString mismatch = AnyFromCharsMismatch(text);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        ++compared;
    };
    for (double value : doubles)
        if (std::isfinite(value))
            for (const std::string &text : MidpointTexts(value))
                check(text);
    for (float value : floats)
        if (std::isfinite(value))
            for (const std::string &text : MidpointTexts(value))
                check(text);
    QVERIFY(compared > 15000);
}

// Random bits of every kind, written short, to 9, 17 and 25 significant
// digits and in fixed notation, and random digit strings with random
// exponents.
void TestRealText::readsRandomNumbersLikeTheStandard()
{
    std::mt19937_64 random(2023);
    char buffer[512];
    auto check = [](const char *first, const char *last) {
        const QString mismatch = AnyFromCharsMismatch(std::string(first, last));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    };
    for (int i = 0; i < 60000; ++i) {
        const double value = std::bit_cast<double>(random());
        const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        for (double v : {value, static_cast<double>(single)}) {
            char *end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
            check(buffer, end);
            for (int digits : {9, 17, 25}) {
                end = std::to_chars(buffer, buffer + sizeof buffer, v,
                                    std::chars_format::scientific, digits - 1)
                          .ptr;
                check(buffer, end);
            }
            if (std::fabs(v) < 1e30 && std::fabs(v) > 1e-30) {
                end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 40)
                          .ptr;
                check(buffer, end);
            }
        }
        std::string digits = random() % 2 ? "-" : "";
        const int count = 1 + static_cast<int>(random() % 30);
        for (int k = 0; k < count; ++k) {
            digits += static_cast<char>('0' + random() % 10);
            if (k == static_cast<int>(random() % 40))
                digits += '.';
        }
        digits += 'e';
        digits += std::to_string(static_cast<int>(random() % 700) - 350);
        check(digits.data(), digits.data() + digits.size());
    }
}

void TestRealText::writesLikeTheStandard_data()
{
    QTest::addColumn<double>("value");
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.5,
                             0.1,
                             0.125,
                             0.285,
                             0.445,
                             2.5,
                             1e21,
                             1e22,
                             123456.789,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             0x1p-1074,
                             -0x1p-1074,
                             FLT_MAX,
                             0x1p-149,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (double value : values)
        QTest::addRow("%.17g", value) << value;
}

// Every format, precisions from none to every digit a double has, and
// buffers from too small by one to large enough.
void TestRealText::writesLikeTheStandard()
{
    QFETCH(double, value);
    for (std::chars_format format : Formats) {
        for (int precision : {-1, 0, 1, 2, 3, 5, 6, 9, 16, 17, 20, 40, 766, 1100}) {
            char probe[1500];
            const std::to_chars_result full =
                std::to_chars(probe, probe + sizeof probe, value, format, precision);
            QVERIFY(full.ec == std::errc{});
            const std::size_t length = static_cast<std::size_t>(full.ptr - probe);
            for (std::size_t room : {length - 1, length, length + 1, length + 40}) {
                if (room > length + 40) // length 0 cannot be
                    continue;
                const QString mismatch = ToCharsMismatch(value, format, precision, room);
                QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            }
        }
    }
}

void TestRealText::writesRandomNumbersLikeTheStandard()
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random());
        const std::chars_format format = Formats[i % 3];
        // The read-out's exact digits, and the precisions a display uses.
        const int precision = i % 7 == 0 ? 766 : static_cast<int>(random() % 25);
        const QString mismatch = ToCharsMismatch(value, format, precision, 1200);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

// This build has the floating-point std::from_chars, so the core uses it.
void TestRealText::standardFormsAreUsedWhereTheyExist()
{
    QCOMPARE(KVELMAR_STD_REAL_CHARCONV, 1);
}

QTEST_APPLESS_MAIN(TestRealText)
#include "tst_realtext.moc"
