// SPDX-License-Identifier: GPL-3.0-or-later
// The wavelength of each object's mode, in nanometres.
#pragma once

#include "wave/waveobjects.h"

// String and circle: 2 Size / (N + 1). Rectangle, Size long across x and
// Size / 2 across y: 1 / sqrt(((N + 1) / (2 Size))^2 + ((M + 1) / Size)^2).
// NaN where the counts leave no half-wave (a count of -1, typed while
// editing), and for a kind outside 0..2.
double Wavelength(const TWaveObjects &objs, TWaveKind kind);
