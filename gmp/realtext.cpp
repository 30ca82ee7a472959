// SPDX-License-Identifier: GPL-3.0-or-later
#include "gmp/realtext.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h> // newlocale, uselocale (POSIX)
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with the lower-case word, in any case.
bool StartsWithWord(const char *p, const char *last, const char *word)
{
    for (; *word != '\0'; ++p, ++word)
        if (p == last || Lower(*p) != *word)
            return false;
    return true;
}

bool IsNanPayload(char c)
{
    return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '_';
}

// The part of the text that std::from_chars takes as a number.
struct TRealPattern
{
    const char *End = nullptr; // nullptr: no number
    bool NotFinite = false;    // infinity or NaN, written out
    bool NonZeroDigit = false; // a digit of the mantissa is not 0
};

const char *SkipDigits(const char *p, const char *last, bool &nonZero)
{
    for (; p != last && IsDigit(*p); ++p)
        nonZero |= *p != '0';
    return p;
}

// Infinity or NaN after the sign, if the text names one.
const char *MatchNotFinite(const char *p, const char *last)
{
    if (StartsWithWord(p, last, "inf"))
        return StartsWithWord(p + 3, last, "inity") ? p + 8 : p + 3;
    if (!StartsWithWord(p, last, "nan"))
        return nullptr;
    p += 3;
    if (p != last && *p == '(') {
        const char *q = p + 1;
        while (q != last && IsNanPayload(*q))
            ++q;
        if (q != last && *q == ')')
            return q + 1;
    }
    return p;
}

// The exponent's end, if [p, last) starts with a whole one ("e", an
// optional sign, digits); nullptr otherwise.
const char *MatchExponent(const char *p, const char *last)
{
    if (p == last || Lower(*p) != 'e')
        return nullptr;
    ++p;
    if (p != last && (*p == '+' || *p == '-'))
        ++p;
    bool unused = false;
    const char *end = SkipDigits(p, last, unused);
    return end == p ? nullptr : end;
}

TRealPattern MatchReal(const char *first, const char *last, std::chars_format format)
{
    TRealPattern match;
    const char *p = first;
    if (p != last && *p == '-')
        ++p;
    if (const char *end = MatchNotFinite(p, last)) {
        match.End = end;
        match.NotFinite = true;
        return match;
    }
    const char *digitsStart = p;
    p = SkipDigits(p, last, match.NonZeroDigit);
    std::ptrdiff_t digits = p - digitsStart;
    if (p != last && *p == '.') {
        const char *fraction = p + 1;
        p = SkipDigits(fraction, last, match.NonZeroDigit);
        digits += p - fraction;
    }
    if (digits == 0)
        return match;
    if (format != std::chars_format::fixed) {
        const char *exponentEnd = MatchExponent(p, last);
        if (exponentEnd != nullptr)
            p = exponentEnd;
        else if (format == std::chars_format::scientific)
            return match; // the exponent is required
    }
    match.End = p;
    return match;
}

// The "C" locale, made once; numbers are read and written in it whatever
// locale the program runs in.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Makes the "C" locale the calling thread's own while it lives.
class TCLocaleScope
{
public:
    TCLocaleScope() : FPrevious(uselocale(CLocale())) {}
    ~TCLocaleScope() { uselocale(FPrevious); }
    TCLocaleScope(const TCLocaleScope &) = delete;
    TCLocaleScope &operator=(const TCLocaleScope &) = delete;

private:
    locale_t FPrevious;
};

float StringToReal(const char *text, float)
{
    return std::strtof(text, nullptr);
}

double StringToReal(const char *text, double)
{
    return std::strtod(text, nullptr);
}

template <typename Real>
std::from_chars_result FromCharsInC(const char *first, const char *last, Real &value,
                                    std::chars_format format)
{
    if (format == std::chars_format::hex)
        return {first, std::errc::invalid_argument}; // not one of the decimal formats
    const TRealPattern match = MatchReal(first, last, format);
    if (match.End == nullptr)
        return {first, std::errc::invalid_argument};
    // The number alone, ended by a NUL: strtod would read on past the
    // pattern (a plus sign, hexadecimal, an exponent the format forbids).
    const std::string text(first, match.End);
    Real read;
    {
        const TCLocaleScope c;
        read = StringToReal(text.c_str(), Real{});
    }
    if (!match.NotFinite && (std::isinf(read) || (read == 0 && match.NonZeroDigit)))
        return {match.End, std::errc::result_out_of_range};
    value = read;
    return {match.End, std::errc{}};
}

} // namespace

namespace CLocaleReal {

std::from_chars_result FromChars(const char *first, const char *last, float &value,
                                 std::chars_format format)
{
    return FromCharsInC(first, last, value, format);
}

std::from_chars_result FromChars(const char *first, const char *last, double &value,
                                 std::chars_format format)
{
    return FromCharsInC(first, last, value, format);
}

std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                             int precision)
{
    const char *conversion = nullptr;
    switch (format) {
    case std::chars_format::scientific:
        conversion = "%.*e";
        break;
    case std::chars_format::fixed:
        conversion = "%.*f";
        break;
    case std::chars_format::general:
        conversion = "%.*g";
        break;
    default:
        return {last, std::errc::value_too_large}; // hexadecimal is not written here
    }
    const TCLocaleScope c;
    const int length = std::snprintf(nullptr, 0, conversion, precision, value);
    if (length < 0 || length > last - first)
        return {last, std::errc::value_too_large};
    // Written with its NUL into a string of its own, then copied: nothing
    // after the digits is touched.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion, precision, value);
    std::copy(text.data(), text.data() + length, first);
    return {first + length, std::errc{}};
}

} // namespace CLocaleReal

namespace {

template <typename TReal> std::string ShortestText(TReal value, int mostDigits)
{
    if (!std::isfinite(value))
        return "null";
    const double magnitude = std::fabs(static_cast<double>(value));
    const int wholeDigits = magnitude >= 1 ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
    std::array<char, 64> buffer;
    std::string text;
    for (int digits = std::min(wholeDigits, mostDigits); digits <= mostDigits; ++digits) {
        const auto written =
            RealToChars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                        std::chars_format::general, digits);
        text.assign(buffer.data(), written.ptr);
        TReal back{};
        RealFromChars(text.data(), text.data() + text.size(), back);
        if (back == value)
            break;
    }
    return text;
}

} // namespace

std::string ShortestRealText(double value)
{
    return ShortestText(value, 17);
}

std::string ShortestRealText(float value)
{
    return ShortestText(value, 9);
}
