// SPDX-License-Identifier: GPL-3.0-or-later
// The size rule. The size input takes sizes from MinSize to MaxSize in
// nanometres, stepped by SizeIncrement and shown with SizeDecimals
// decimals; what it holds once a value is written is ShownSize. A size
// sets how far away the object is: a smaller object is moved away from the
// viewer so that it looks smaller.
#pragma once

#include "wave/waveobjects.h"

inline constexpr float MinSize = 0.02f;
inline constexpr float MaxSize = 1.0f;
inline constexpr float SizeIncrement = 0.01f;
inline constexpr int SizeDecimals = 2;

// The value the size input holds once `size` is written into it: held to
// MinSize..MaxSize, written with SizeDecimals decimals (FixedText) and read
// back. 0.555 gives 0.56, 7 gives 1. A value that cannot be written (not
// finite) reads as MinSize, as unreadable text does.
float ShownSize(float size);

// Depth shift per nanometre of size: 200, 10, 100.
double DepthFactor(TWaveKind kind);

// Stores newSize in the object of `kind` (and its lower sheet) and moves
// both by (newSize - old size) * DepthFactor along z. The starting positions
// belong to the size 1.0. A kind outside 0..2 changes nothing.
void ApplySize(TWaveObjects &objs, TWaveKind kind, float newSize);
