// SPDX-License-Identifier: GPL-3.0-or-later
// Reals read from text and written as text, exactly and whatever the C
// library's locale: the one place the core turns floats and doubles into
// digits and back.
//
// Where the standard library has the floating-point std::from_chars and
// std::to_chars, these are they. Where it lacks them (the libc++ of the
// WebAssembly build), the same results come from the C library in the "C"
// locale: strtof and strtod round correctly, and printf writes the exact
// digits of the binary value, so a number reads and prints to the same bits
// and characters either way. The C-library forms are compiled everywhere,
// so that the tests can hold them against the standard ones.
#pragma once

#include <charconv>
#include <string>
#include <version>

#if defined(__cpp_lib_to_chars) && !defined(KVELMAR_REAL_TEXT_FALLBACK)
#define KVELMAR_STD_REAL_CHARCONV 1
#else
#define KVELMAR_STD_REAL_CHARCONV 0
#endif

// The C-library forms. Only the decimal formats are known: general,
// scientific and fixed.
namespace CLocaleReal {

// As std::from_chars: no leading blanks, no plus sign; a minus, then
// "inf", "infinity", "nan" or "nan(...)" in any case, or decimal digits
// with an optional point and, unless the format is fixed, an exponent
// (required when it is scientific). A value that rounds to infinity, or to
// zero from digits that are not all zeros, is out of range and leaves
// `value` as it was.
std::from_chars_result FromChars(const char *first, const char *last, float &value,
                                 std::chars_format format);
std::from_chars_result FromChars(const char *first, const char *last, double &value,
                                 std::chars_format format);

// As std::to_chars with a precision: what printf's %e, %f or %g writes
// with that precision in the "C" locale, or value_too_large (and last)
// when it does not fit.
std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                             int precision);

} // namespace CLocaleReal

inline std::from_chars_result RealFromChars(const char *first, const char *last, float &value,
                                            std::chars_format format = std::chars_format::general)
{
#if KVELMAR_STD_REAL_CHARCONV
    return std::from_chars(first, last, value, format);
#else
    return CLocaleReal::FromChars(first, last, value, format);
#endif
}

inline std::from_chars_result RealFromChars(const char *first, const char *last, double &value,
                                            std::chars_format format = std::chars_format::general)
{
#if KVELMAR_STD_REAL_CHARCONV
    return std::from_chars(first, last, value, format);
#else
    return CLocaleReal::FromChars(first, last, value, format);
#endif
}

inline std::to_chars_result RealToChars(char *first, char *last, double value,
                                        std::chars_format format, int precision)
{
#if KVELMAR_STD_REAL_CHARCONV
    return std::to_chars(first, last, value, format, precision);
#else
    return CLocaleReal::ToChars(first, last, value, format, precision);
#endif
}

// The fewest significant digits that read back (RealFromChars) as the same
// value, in the general format: at most 17 for a double, 9 for a single,
// and at least the digits before the point, so that 90 is written 90 and
// not 9e+01. "null" for a value that is not a finite number (JSON's word).
std::string ShortestRealText(double value);
std::string ShortestRealText(float value);
