// SPDX-License-Identifier: GPL-3.0-or-later
// Colour helpers of the 3D view: the shade table that darkens or brightens
// 5-bit channel values, its use on a 5-5-5 pixel, and setting an object's
// colour. ColorTo16 itself lives in dib16/dib16.h, beside the canvas that
// needs it.
#pragma once

#include <cstdint>

#include "dib16/dib16.h"
#include "gmp/gmptypes.h"

// Indexed [v][level]: v a 5-bit channel value, level a shade level, both
// 0..31. Level 15 leaves v unchanged, lower levels darken it linearly
// towards 0, higher ones brighten it linearly towards 31.
using TShadeTable = std::int32_t[32][32];

void BuildShadeTable(TShadeTable &table);

// Each channel of a 5-5-5 colour looked up at the given level (0..31, not
// checked: callers pass a shade level).
std::uint16_t ApplyShade16(const TShadeTable &table, std::uint16_t color, int level);

// Sets Color and the matching 5-5-5 Color16, so the two always agree.
void SetObjectColor(TGMPObject &obj, TColor color);
