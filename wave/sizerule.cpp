// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/sizerule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "gmp/realtext.h"
#include "wave/readout.h"

namespace {

void MoveDepth(TWaveObject &obj, double shift)
{
    // The sum is formed in double and rounded to float once, on storing.
    obj.Position.Z = static_cast<float>(obj.Position.Z + shift);
}

} // namespace

float ShownSize(float size)
{
    const std::string text = FixedText(std::clamp(size, MinSize, MaxSize), SizeDecimals);
    double value = 0;
    const auto [end, error] = RealFromChars(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text: leftover characters count as unreadable too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return MinSize;
    return static_cast<float>(value);
}

double DepthFactor(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return 200;
    case wkCircle:
        return 10;
    case wkSquare:
        return 100;
    }
    return 0;
}

void ApplySize(TWaveObjects &objs, TWaveKind kind, float newSize)
{
    // Checked first because Upper throws for an unknown kind.
    if (!IsKnownKind(kind)) {
        return;
    }
    TWaveObject &upper = objs.Upper(kind);
    TWaveObject *lower = objs.LowerOf(kind);
    // Read before the new size overwrites it, since the move depends on the difference.
    const double oldSize = upper.Size;
    upper.Size = newSize;
    if (lower) {
        lower->Size = newSize;
    }
    // The circle going from 1.0 to 0.5 shifts by -0.5 * 10 = -5; the string would shift by -100.
    const double shift = (static_cast<double>(newSize) - oldSize) * DepthFactor(kind);
    MoveDepth(upper, shift);
    if (lower) {
        // The upper sheet's shift is used for both, so their distance in depth stays the same.
        MoveDepth(*lower, shift);
    }
}
