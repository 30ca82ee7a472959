// SPDX-License-Identifier: GPL-3.0-or-later
// What the mode shapes keep between passes: each membrane sheet laid flat,
// and the mode factors of every corner, worked out when the counts change
// rather than on every pass. Held inside TWaveObjects, so nothing is
// allocated while the program runs.
#pragma once

#include <cstdint>

#include "gmp/gmptypes.h"

// The corners of one membrane sheet laid flat (untilted), where every
// shape pass writes its z. The tilted sheet that is drawn is derived from
// it afresh on each pass, so no pass builds on the rounding of the last.
struct TFlatSheet
{
    TGMPVector Corners[GMPMaxPolygons][4];
    // Each corner's mode factor (the circle's c(w), or its Bessel factor in
    // the exact modes; the rectangle's factors across x in A and across y
    // in B). They depend only on the flat corners, the span, the counts and
    // which shape is laid in, so they are computed when those change, not
    // on every pass; FactorKey says for which.
    double FactorA[GMPMaxPolygons][4];
    double FactorB[GMPMaxPolygons][4];
    // span, nodes, nodes2, polygons, which shape (0 the classic one, 1 the
    // circle's Bessel mode), nodal diameters
    std::int32_t FactorKey[6];
    bool FactorsValid;
    bool Tilted; // the drawn sheet holds these corners, tilted
};

// Both sheets of a membrane, flat. Kept is false until the sheets have been
// laid flat once: set-up and every reload clear it, and the next shape pass
// takes the tilted sheets as they are then (set up, or built by hand).
struct TMembraneSheets
{
    TFlatSheet Upper;
    TFlatSheet Lower;
    bool Kept;
    // Grows each time the sheets are laid flat afresh (a load, a reload) or
    // their caches are forgotten: the mix's tables, kept elsewhere, are
    // made again when it changes.
    std::uint32_t Lays;
};

// The string's factor sin((N + 1) pi x / S) at each corner, for the span,
// count and polygons in Key; the string's x never changes between loads.
struct TStringFactors
{
    double Factor[GMPMaxPolygons][4];
    std::int32_t Key[3];
    bool Valid;
    // Grows with each mesh loaded and each time the caches are forgotten,
    // as TMembraneSheets::Lays.
    std::uint32_t Loads;
};
