// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/readout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "gmp/realtext.h"

namespace {

// ---------------------------------------------------------------------------
// The read-out

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

int DecimalDigitCount(std::int64_t value)
{
    return static_cast<int>(std::to_string(value).size());
}

// Rounded values below 1000: integer part, separator, two decimals.
std::string FixedReadOut(const TReadOut &rounded, const std::string &separator)
{
    const std::int64_t hundredths = rounded.Digits * PowerOfTen(rounded.LastPosition + 2);
    const std::int64_t decimals = hundredths % 100;
    return std::to_string(hundredths / 100) + separator + (decimals < 10 ? "0" : "") +
           std::to_string(decimals);
}

// 1000 and above: significant digits with the separator after the first
// (none when one digit is left), "E" and an exponent of at least two digits.
std::string ExponentReadOut(TReadOut rounded, const std::string &separator)
{
    while (rounded.Digits % 10 == 0) {
        rounded.Digits /= 10;
        ++rounded.LastPosition;
    }
    const std::string digits = std::to_string(rounded.Digits);
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += separator + digits.substr(1);
    }
    const int exponent = rounded.LastPosition + static_cast<int>(digits.size()) - 1;
    return text + "E" + (exponent < 10 ? "0" : "") + std::to_string(exponent);
}

// ---------------------------------------------------------------------------
// The size input's form

constexpr int SignificantDigits = 7; // digits a single holds reliably
constexpr int MaxDecimals = 18;      // more decimals than this are never written

// The value with "." as the separator and no grouping. RealToChars never
// follows the C library's locale, which a front end may have set from the
// environment; a plain printf would. Empty if the value does not fit,
// which no float does.
std::string CDigits(double value, std::chars_format format, int precision)
{
    std::array<char, 64> buffer;
    const auto [end, error] =
        RealToChars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// "-0.00" says nothing that "0.00" does not: a value that rounds to zero
// is written without its sign.
void DropSignOfZero(std::string &digits)
{
    if (digits.starts_with('-') && digits.find_first_of("123456789") == std::string::npos)
        digits.erase(0, 1);
}

// The decimal exponent of "d.dddddde+xx".
int ExponentOf(const std::string &scientific)
{
    const std::size_t mark = scientific.find('e');
    if (mark == std::string::npos)
        return 0;
    const char *first = scientific.data() + mark + 1;
    if (*first == '+')
        ++first; // from_chars takes a minus but no plus
    int exponent = 0;
    std::from_chars(first, scientific.data() + scientific.size(), exponent);
    return exponent;
}

} // namespace

// The decision is taken on the exact decimal expansion of the binary value
// (RealToChars with enough precision writes every digit of a double): the
// read-out rounds the value the computation gave, not a shorter decimal
// text of it. So a true tie such as 0.125 goes up to 0.13, while the double
// nearest 0.285 (0.28499999...) gives 0.28 and the one nearest 0.445
// (0.44500...07) gives 0.45. With the exact digits, "half or more" is simply
// "the first dropped digit is 5 or more".
TReadOut RoundForReadOut(double value)
{
    if (!std::isfinite(value)) {
        return {};
    }
    constexpr int AllDigits = 767; // no double has more significant digits
    std::array<char, AllDigits + 16> text{};
    const auto written = RealToChars(text.data(), text.data() + text.size(), std::fabs(value),
                                     std::chars_format::scientific, AllDigits - 1);
    // text is "d.ddd...e[+-]xx": mantissa digits at 0 and 2..e-1.
    const char *exponentMark = std::find(text.data(), written.ptr, 'e');
    const char *exponentText = exponentMark + 1;
    if (*exponentText == '+') {
        ++exponentText;
    }
    int exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);

    auto digitAt = [&](int index) -> int { // index 0 is the leading digit
        if (index < 0) {
            return 0;
        }
        const char *p = index == 0 ? text.data() : text.data() + 1 + index;
        return p < exponentMark ? *p - '0' : 0;
    };

    const int lastPosition = std::max(exponent - 2, -2);
    const int keep = exponent - lastPosition + 1; // at most 3, may be 0 or less
    std::int64_t digits = 0;
    for (int i = 0; i < keep; ++i) {
        digits = digits * 10 + digitAt(i);
    }
    if (keep >= 0 && digitAt(keep) >= 5) {
        ++digits;
    }
    return {true, value < 0, digits, lastPosition};
}

std::string ReadOutText(const TReadOut &readOut, const std::string &decimalSeparator)
{
    if (!readOut.Shown) {
        return "\xE2\x80\x93"; // "–": no value
    }
    if (readOut.Digits == 0) {
        return "0" + decimalSeparator + "00"; // no sign on a value that rounds to zero
    }
    const bool thousandOrMore = readOut.LastPosition + DecimalDigitCount(readOut.Digits) - 1 >= 3;
    const std::string magnitude = thousandOrMore ? ExponentReadOut(readOut, decimalSeparator)
                                                 : FixedReadOut(readOut, decimalSeparator);
    return (readOut.Negative ? "-" : "") + magnitude;
}

namespace {

// `value` with `decimals` fixed decimals and the separator given; "–" for a
// value that is not finite.
std::string FixedDecimals(double value, int decimals, const std::string &decimalSeparator)
{
    std::string digits =
        std::isfinite(value) ? CDigits(value, std::chars_format::fixed, decimals) : std::string();
    if (digits.empty())
        return "\xE2\x80\x93"; // "–": no value
    DropSignOfZero(digits);
    const std::size_t point = digits.find('.');
    return digits.substr(0, point) + decimalSeparator + digits.substr(point + 1);
}

} // namespace

std::string RatioText(double ratio, const std::string &decimalSeparator)
{
    constexpr int RatioDecimals = 3;
    return FixedDecimals(ratio, RatioDecimals, decimalSeparator);
}

std::string TimeScaleText(double scale, const std::string &decimalSeparator)
{
    constexpr int ScaleDecimals = 2;
    return FixedDecimals(scale, ScaleDecimals, decimalSeparator);
}

std::string FixedText(float value, int precision)
{
    if (!std::isfinite(value))
        return {};
    precision = std::clamp(precision, 0, MaxDecimals);

    // The decimal exponent of the value once rounded to 7 significant digits.
    std::string digits =
        CDigits(double(value), std::chars_format::scientific, SignificantDigits - 1);
    if (digits.empty())
        return {};
    const int exponent = ExponentOf(digits);
    if (exponent >= SignificantDigits) {
        std::replace(digits.begin(), digits.end(), 'e', 'E');
        return digits;
    }

    // Round once, to whichever comes first: the 7th significant digit or
    // the last decimal shown. Decimals beyond the 7th digit are zeros.
    const int decimals = std::min(precision, SignificantDigits - 1 - exponent);
    digits = CDigits(double(value), std::chars_format::fixed, decimals);
    if (digits.empty())
        return {};
    DropSignOfZero(digits);
    if (precision > decimals) {
        if (decimals == 0)
            digits += '.';
        digits += std::string(precision - decimals, '0');
    }
    return digits;
}
