// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the panel shows them: the wavelength read-out's rounding and
// form, and the fixed-point form of the size input. Digits and the decimal
// separator only; the words around them belong to each front end.
#pragma once

#include <cstdint>
#include <string>

// A value rounded for the read-out: at most 3 significant digits and at
// most 2 decimals, whichever keeps fewer, halves away from zero. The value
// shown is Digits * 10^LastPosition, with a minus sign when Negative and
// Digits is not 0. Shown is false for a value that is not finite: there is
// nothing to show, and the read-out gives a dash.
struct TReadOut
{
    bool Shown = false;
    bool Negative = false;
    std::int64_t Digits = 0;
    std::int32_t LastPosition = 0;

    bool operator==(const TReadOut &) const = default;
};

TReadOut RoundForReadOut(double value);

// The read-out's text, UTF-8: below 1000 the integer part, the separator
// and exactly two decimals ("2.00", "0.13"); from 1000 up the significant
// digits with the separator after the first and "E" with an exponent of
// at least two digits ("2E03", "1.23E03"); "–" when nothing is shown.
// decimalSeparator is the locale's, UTF-8.
std::string ReadOutText(const TReadOut &readOut, const std::string &decimalSeparator);

// The frequency ratio's read-out, UTF-8: three decimals with the locale's
// separator ("2.295", "17.704"), rounded from the exact value of the
// double; "–" for a value that is not finite.
std::string RatioText(double ratio, const std::string &decimalSeparator);

// How much slower than the speed chosen the picture runs (the time rule's
// TimeStepScale), as the read-out shows it after its "x": two decimals
// ("0.35"), the same rounding and separator as RatioText.
std::string TimeScaleText(double scale, const std::string &decimalSeparator);

// `value` with `precision` digits after a "." separator, of which only the
// first 7 significant digits carry the value (the rest are zeros); a number
// with more than 7 digits before the separator in scientific notation
// ("1.234568E+07"). No sign on a value that rounds to zero. Empty for a
// value that is not finite. The size input writes its value so.
std::string FixedText(float value, int precision);
