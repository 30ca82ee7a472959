// SPDX-License-Identifier: GPL-3.0-or-later
#include "gmp/colors.h"

#include <cmath>

// Darkening: level * v / 15, with v / 15 kept as a single.
// Brightening: v plus k sixteenths of the way to 31 (k = level - 15), where v
// appears as 15 * (v / 15) with the same single, the sum in double. Where the
// exact value is a half, that single's rounding error decides the direction,
// so the stored float matters and must not be simplified away.
void BuildShadeTable(TShadeTable &table)
{
    for (int v = 0; v < 32; ++v) {
        const float q = v / 15.0f;
        const double a = (31 - v) / 16.0;
        for (int level = 0; level <= 15; ++level)
            table[v][level] = static_cast<std::int32_t>(std::lrint(level * static_cast<double>(q)));
        for (int level = 16; level <= 31; ++level) {
            const int k = level - 15;
            table[v][level] =
                static_cast<std::int32_t>(std::lrint(k * a + 15 * static_cast<double>(q)));
        }
    }
}

std::uint16_t ApplyShade16(const TShadeTable &table, std::uint16_t color, int level)
{
    const int r = (color >> 10) & 0x1F;
    const int g = (color >> 5) & 0x1F;
    const int b = color & 0x1F;
    return static_cast<std::uint16_t>((table[r][level] << 10) + (table[g][level] << 5) +
                                      table[b][level]);
}

void SetObjectColor(TGMPObject &obj, TColor color)
{
    obj.Color = color;
    obj.Color16 = ColorTo16(color);
}
