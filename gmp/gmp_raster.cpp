// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser: DrawObject runs the pipeline and draws the View stage as
// outlines on the back buffer's canvas or as filled polygons. A filled
// polygon is scan-converted into a per-row span table (leftmost and rightmost
// column of each row, plus texture coordinates at both ends in the texture
// modes) and the spans are then filled row by row. There is no depth buffer:
// polygons are drawn in View order.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gmp/gmp.h"
#include "gmp/lanes.h"

// The flat fill and the corners' projection run in four lanes side by side
// (gmp/lanes.h): SSE2 registers, WebAssembly's SIMD in the browser edition,
// or plain C++ one lane at a time elsewhere and with KVELMAR_NO_SIMD. The
// same operations lane for lane, so the same pixels.
using lanes::TDoubles;
using lanes::TFloats;
using lanes::TInts;

namespace {

// Screen coordinates are kept well inside the int range so that no
// projection of an extreme point and no span arithmetic can overflow.
constexpr double CoordinateLimit = 1e6;
constexpr float WalkLimit = 1e7f;

// Round to nearest, halves to even (the default rounding mode), of values
// already known to fit an int. With SSE2 a single instruction; in
// WebAssembly nearest and truncation, two; lrint otherwise.
inline int RoundToInt(double value)
{
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#elif defined(__wasm__)
    return static_cast<int>(std::nearbyint(value));
#else
    return static_cast<int>(std::lrint(value));
#endif
}

inline int RoundToInt(float value)
{
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(value));
#elif defined(__wasm__)
    return static_cast<int>(std::nearbyint(value));
#else
    return static_cast<int>(std::lrint(value));
#endif
}

// Round after clamping to +-limit (NaN becomes 0).
int RoundClamped(double value, double limit)
{
    if (!(value >= -limit))
        value = std::isnan(value) ? 0.0 : -limit;
    else if (value > limit)
        value = limit;
    return RoundToInt(value);
}

// Round of an x accumulated by a walker; the projection bounds it already,
// the clamp keeps float drift from ever reaching the int range.
inline int RoundWalkX(float x)
{
    return RoundToInt(std::clamp(x, -WalkLimit, WalkLimit));
}

// The first row of an edge lane that never crosses a row: far below every
// row, with no step to take (see DrawFlat).
constexpr std::int32_t NowhereRow = -(1 << 30);

// Corners used by the flat fill modes; guards against a corrupt count.
int FillCorners(const TGMPPolygon &p)
{
    return std::clamp(p.VertexCount, 0, 4);
}

// True when a and b are non-zero floats of one sign and one exponent: the
// floats between them lie on a grid of one spacing.
bool SameBinade(float a, float b)
{
    return a != 0 && b != 0 && std::signbit(a) == std::signbit(b) && std::ilogb(a) == std::ilogb(b);
}

// How many more times x may move by step with every point, and every sum
// x + slope on the way, well inside the binade of x: there each addition
// rounds on the same grid and moves x by the same step.
std::int64_t StepsInsideBinade(float x, double step, float slope)
{
    if (step == 0)
        return INT64_MAX; // x + slope rounds back to x, at every row
    const double magnitude = std::fabs(x);
    const double low = std::ldexp(1.0, std::ilogb(x)); // the binade is [low, 2 low)
    const double margin = std::fabs(slope) + std::fabs(step);
    const bool outwards = (step > 0) == (x > 0);
    const double room = outwards ? 2 * low - margin - magnitude : magnitude - low - margin;
    // room is less than the binade's width 2 low, and |step| is at least one
    // float spacing of the binade, low / 2^23: the ratio lies between about
    // -2.5 and 2^23. The clamp only guards the conversion should that bound
    // ever change.
    const double steps = std::clamp(room / std::fabs(step) - 1, 0.0, 1e18); // fits an int64
    return static_cast<std::int64_t>(steps);
}

// x after `rows` rows of x := x + slope, each sum rounded to float: exactly
// what walking the rows one by one leaves, without visiting every row. An
// edge from a corner close to the near plane can start a million rows below
// the surface, and a mesh of thousands of such edges would take seconds.
//
// Within one binade (the floats of one sign and exponent) the floats lie on
// one grid, and adding the same slope moves x by the same number of grid
// steps every row, once a first step has settled the tie of rounding half
// to even. So when two rows in a row moved x by the same step inside one
// binade, x can jump by that step for as many rows as stay inside it.
// Near the binade's ends, and across zero, it steps row by row.
float StepRows(float x, float slope, std::int64_t rows)
{
    double lastStep = NAN; // the step of the previous row, if inside one binade
    while (rows > 0) {
        float next = x + slope;
        --rows;
        const bool inside = SameBinade(x, next);
        const double step = static_cast<double>(next) - x; // exact inside a binade
        if (inside && step == lastStep) {
            const std::int64_t jump = std::min(rows, StepsInsideBinade(next, step, slope));
            next = static_cast<float>(next + static_cast<double>(jump) * step); // on the grid
            rows -= jump;
        }
        lastStep = inside ? step : NAN;
        x = next;
    }
    return x;
}

} // namespace

// --- Projection -----------------------------------------------------------
// The column is rounded before it is subtracted from the centre, the row
// after the subtraction. The scene scale multiplies the focal length; at
// scale 1 the product is the focal length itself, exactly. Span rows count
// from the bottom of the picture, canvas rows from the top.

int TGMP::SpanColumn(float x, float z) const
{
    const double offset = FFocal * FSceneScale * x / z;
    return FCenterX - RoundClamped(offset, CoordinateLimit);
}

int TGMP::SpanRow(float y, float z) const
{
    const double offset = FFocal * FSceneScale * y / z;
    return RoundClamped(FCenterY - offset, CoordinateLimit);
}

int TGMP::CanvasRow(float y, float z) const
{
    const double offset = FFocal * FSceneScale * y / z;
    return RoundClamped(FCenterY + offset, CoordinateLimit);
}

namespace {

// SpanColumn with SpanRow (or CanvasRow) of one corner, side by side as the
// same IEEE double operations: lane 0 the column, lane 1 the row. The
// column's offset is negated before it is rounded, which gives minus the
// rounded offset because rounding halves to even and the clamp are both
// symmetric about 0.
TInts ProjectLanes(const TGMPVector &v, double focal, int centreX, int centreY, bool fromBottom)
{
    const TDoubles offset = TDoubles::Splat(focal) * TDoubles::Of(v.X, v.Y) / TDoubles::Splat(v.Z);
    // Lane 0: -0 + (-offset.x); lane 1: centre - offset.y or centre + offset.y.
    const TDoubles negate = TDoubles::Of(-0.0, fromBottom ? -0.0 : 0.0);
    const TDoubles value = TDoubles::Of(-0.0, centreY) + (offset ^ negate);
    // RoundClamped on both lanes: NaN becomes 0, the rest is clamped.
    const TDoubles clamped = Min(Max(ZeroNaN(value), TDoubles::Splat(-CoordinateLimit)),
                                 TDoubles::Splat(CoordinateLimit));
    return RoundToInts(clamped) + TInts::Of(centreX, 0, 0, 0);
}

} // namespace

TGMP::TScreenPoint TGMP::ProjectPoint(const TGMPVector &v, TRowOrigin origin) const
{
    const TInts point =
        ProjectLanes(v, FFocal * FSceneScale, FCenterX, FCenterY, origin == TRowOrigin::Bottom);
    return {Lane<0>(point), Lane<1>(point)};
}

// --- DrawObject -------------------------------------------------------------

void TGMP::DrawObject(TGMPObject &Obj)
{
    const TRenderMode mode = RenderMode;
    if (mode > rmShadedTexture)
        return;

    RunPipeline(Obj, mode >= rmSolidShade); // ToWorld, ToView, LightObject, SortByDepth

    if (mode == rmWireframe)
        FBackCanvas.SetPenColor(Obj.Color);
    if (mode == rmSolid)
        FFillColor16 = Obj.Color16;

    const int count = std::clamp(Obj.Count, 0, GMPMaxPolygons);
    for (int i = 0; i < count; ++i) {
        const TGMPPolygon &p = Obj.View[i];
        if (!p.Visible)
            continue;
        switch (mode) {
        case rmWireframe:
            DrawOutline(p);
            break;
        case rmSolid:
            DrawFlat(p);
            break;
        case rmSolidShade:
            FFillColor16 = p.ShadeColor16;
            DrawFlat(p);
            break;
        case rmSolidTexture:
            DrawTextured(p);
            break;
        case rmShadedTexture:
            FShadeLevel = p.ShadeLevel;
            DrawTextured(p);
            break;
        }
    }
}

// Outline: a triangle closes after three edges, anything else after four.
// This is ProjectEdge for each edge with each corner projected once: an
// edge's ends are the canvas points of its two corners.
void TGMP::DrawOutline(const TGMPPolygon &p)
{
    const int corners = p.VertexCount == 3 ? 3 : 4;
    TScreenPoint point[4];
    for (int k = 0; k < corners; ++k)
        point[k] = ProjectPoint(p.Vertices[k], TRowOrigin::Top);
    for (int k = 0; k < corners; ++k) {
        const TScreenPoint &to = point[k + 1 < corners ? k + 1 : 0];
        DrawLine(point[k].x, point[k].y, to.x, to.y);
    }
}

// Flat fill: the edges V0-V1, ..., V(n-2)-V(n-1), then the closing edge,
// walked as WalkEdge walks them and the spans filled as FillSpans fills
// them, in fewer steps with the very same pixels:
// - Each corner is projected once and its point shared by its two edges.
// - A closed outline crosses every row from its lowest corner to its
//   highest, so every row of that range inside the surface has a span.
// - WalkEdge keeps the rounded x of an edge when it lies outside the span
//   so far. Rounding never reverses an order, so a row's span runs from the
//   least to the greatest rounded x of the edges crossing it, whichever
//   edge comes first. So the edges walk side by side, row by row, and each
//   row is filled as soon as it is walked; no span table is needed.
//
// The edges are lanes: lane e holds the edge from corner e to the next one
// (corner 0 after the last), set up as WalkEdge sets it up: from the lower
// end (smaller row) to the upper, x starting at the lower end's column and
// stepping by the float slope, Rows the steps from its first row to its
// last. A horizontal edge, which WalkEdge skips, and a lane beyond the
// corners never cross a row of the surface: they start far below it with no
// step to take. The lanes are gmp/lanes.h's: with SSE2 or WebAssembly SIMD,
// one register each.

namespace {

// The rows of the surface that a flat polygon fills, from its first row up,
// and the colour.
struct TFlatRows
{
    std::uint16_t *Row; // the first row's first pixel
    std::ptrdiff_t RowStep;
    int Width;
    std::uint16_t Color;
};

// The rows of the surface from the given one up, to be filled in the colour.
TFlatRows FlatRowsFrom(TDIB16bit &surface, int first, std::uint16_t color)
{
    return {surface.RowInMemory(first), surface.GetStride() / 2, surface.GetWidth(), color};
}

// The pixels from..to of a window of 16 (from 0..7, to from..15), in two
// blocks of 8: entry [from][to], lanes all ones inside the span.
struct alignas(16) TSpanMasks
{
    std::uint16_t Lanes[8][16][16];
};

constexpr TSpanMasks MakeSpanMasks()
{
    TSpanMasks masks{};
    for (int from = 0; from < 8; ++from)
        for (int to = from; to < 16; ++to)
            for (int k = from; k <= to; ++k)
                masks.Lanes[from][to][k] = 0xFFFF;
    return masks;
}

constexpr TSpanMasks SpanMasks = MakeSpanMasks();

// Pixels from..to of the 16 that start at `window` (16-byte aligned) in the
// colour, as a blend of its two blocks of 8: the others get their own value
// back. The lanes take two pixels each; the blend is bit by bit.
void FillWindow(std::uint16_t *window, int from, int to, std::uint16_t color)
{
    const TInts fill = TInts::Splat(static_cast<std::int32_t>(color * 0x10001u));
    for (int block = 0; block < 2; ++block) {
        std::uint16_t *pixels = window + 8 * block;
        const TInts span = TInts::Load(SpanMasks.Lanes[from][to] + 8 * block);
        const TInts old = TInts::Load(pixels);
        (old ^ ((old ^ fill) & span)).Store(pixels);
    }
}

// FlatSpanRow for a span from least to greatest, with the row's first pixel
// at hand.
//
// A short span (the usual one on a fine mesh) is written as a blend into the
// two aligned blocks of 8 pixels from the one holding its left end: pixels
// outside the span get their own value back. That takes no branch on the
// span's length, and a neighbouring polygon's blend of the same blocks finds
// its data in the store buffer instead of waiting for it.
inline void FillFlatRow(const TFlatRows &rows, std::uint16_t *row, int least, int greatest)
{
    const int left = std::max(least, 0);
    const int right = std::min(greatest, rows.Width - 1);
    if (left > right)
        return; // wholly left or right of the surface
    const auto leftAddress = reinterpret_cast<std::uintptr_t>(row + left);
    auto *window = reinterpret_cast<std::uint16_t *>(leftAddress & ~std::uintptr_t{15});
    const int from = static_cast<int>(leftAddress & 15) / 2;
    const int to = from + (right - left);
    // The window's first block holds a pixel of the picture, so the two end
    // in the surface's slack at the latest.
    if (to < 16)
        FillWindow(window, from, to, rows.Color);
    else
        std::fill(row + left, row + right + 1, rows.Color);
}

// Lanes 0..n-1 set, and lane n-1 alone set, for n = 0..4.
struct alignas(16) TLaneMasks
{
    std::int32_t Below[5][4];
    std::int32_t Last[5][4];
};

constexpr TLaneMasks MakeLaneMasks()
{
    TLaneMasks masks{};
    for (int n = 0; n <= 4; ++n)
        for (int e = 0; e < 4; ++e) {
            masks.Below[n][e] = e < n ? -1 : 0;
            masks.Last[n][e] = e == n - 1 ? -1 : 0;
        }
    return masks;
}

constexpr TLaneMasks LaneMasks = MakeLaneMasks();

TInts LanesBelow(int n)
{
    return TInts::Load(LaneMasks.Below[n]);
}

TInts LastLane(int n)
{
    return TInts::Load(LaneMasks.Last[n]);
}

// The least and the greatest of four floats.
float Least(TFloats v)
{
    v = Min(v, SwapHalves(v));
    return Lane<0>(Min(v, SwapPairs(v)));
}

float Greatest(TFloats v)
{
    v = Max(v, SwapHalves(v));
    return Lane<0>(Max(v, SwapPairs(v)));
}

// The corners' columns and rows, one corner a lane.
struct TCorners
{
    TInts Columns;
    TInts Rows;
};

// All four corners are projected; the lanes beyond the polygon's corners
// are not used.
TCorners ProjectCorners(const TGMPPolygon &p, double focal, int centreX, int centreY)
{
    TInts point[4];
#if defined(__wasm__)
    // Not unrolled: emscripten 3.1.6's clang 14 at -O2 does not finish
    // compiling the four projections unrolled (its SLP vectorizer).
#pragma clang loop unroll(disable)
#endif
    for (int k = 0; k < 4; ++k)
        point[k] = ProjectLanes(p.Vertices[k], focal, centreX, centreY, true);
    const TInts low = LowHalves(point[0], point[1]);
    const TInts high = LowHalves(point[2], point[3]);
    return {EvenLanes(low, high), OddLanes(low, high)};
}

// The lowest and the highest row of the first n corners.
struct TRowRange
{
    int Lowest;
    int Highest;
};

TRowRange CornerRows(TInts rows, int n)
{
    // Rows are below 2^24 in size, so as floats they compare exactly, and
    // their least and greatest convert back exactly.
    const TInts used = LanesBelow(n);
    const TFloats values = ToFloats(rows);
    const float infinity = std::numeric_limits<float>::infinity();
    return {static_cast<int>(Least(Choose(used, values, TFloats::Splat(infinity)))),
            static_cast<int>(Greatest(Choose(used, values, TFloats::Splat(-infinity))))};
}

// The edge lanes (see the comment above DrawFlat).
struct TEdges
{
    TInts FirstRow;
    TInts Rows;
    TFloats X;
    TFloats Slope;
};

// The edges of the first n corners.
TEdges Edges(const TCorners &corners, int n)
{
    const TInts columns = corners.Columns;
    const TInts rows = corners.Rows;
    // The next corner of each lane: the following one, corner 0 after the last.
    const TInts nextColumns = Choose(LastLane(n), BroadcastFirst(columns), NextLanes(columns));
    const TInts nextRows = Choose(LastLane(n), BroadcastFirst(rows), NextLanes(rows));
    const TInts upwards = Greater(nextRows, rows);
    const TInts lowerColumn = Choose(upwards, columns, nextColumns);
    const TInts lowerRow = Choose(upwards, rows, nextRows);
    const TInts steps = Choose(upwards, nextRows, rows) - lowerRow;
    const TInts across = Choose(upwards, nextColumns, columns) - lowerColumn;
    const TInts crosses = WhereNot(Equal(steps, TInts::Splat(0)), LanesBelow(n));
    const TInts divisor = Choose(crosses, steps, TInts::Splat(1));
    return {Choose(crosses, lowerRow, TInts::Splat(NowhereRow)), Where(crosses, steps),
            ToFloats(lowerColumn), Quotients(across, divisor)};
}

// Steps each edge that starts below the given row up to it, one float
// addition per row as WalkEdge does across rows outside the surface.
void StepTo(TEdges &edges, int row)
{
    alignas(16) std::int32_t firstRow[4];
    alignas(16) std::int32_t rows[4];
    alignas(16) float x[4];
    alignas(16) float slope[4];
    edges.FirstRow.Store(firstRow);
    edges.Rows.Store(rows);
    edges.X.Store(x);
    edges.Slope.Store(slope);
    for (int e = 0; e < 4; ++e)
        for (int r = firstRow[e]; r < row && r <= firstRow[e] + rows[e]; ++r)
            x[e] = x[e] + slope[e];
    edges.X = TFloats::Load(x);
}

// Rows first..last: each edge crossing the row gives its rounded x, and the
// least and the greatest of them make the row's span, which is filled; then
// the crossing edges step to the next row. Clamp: whether x needs
// RoundWalkX's clamp, which on a surface narrower than a million columns it
// never does: the walkers' x stays within about 3 million of the centre
// column, from the projection's bound and the float drift of two million
// steps.
template <bool Clamp>
void WalkAndFillRows(const TEdges &edges, const TFlatRows &rows, int first, int last)
{
    // An edge crosses the row while the rows it has walked, k, lie in
    // 0..Rows: one unsigned comparison, made signed by flipping the top bit.
    const TInts flip = TInts::Splat(INT_MIN);
    const TInts steps = edges.Rows ^ flip;
    TInts walked = (TInts::Splat(first) - edges.FirstRow) ^ flip;
    TFloats x = edges.X;
    const TFloats limit = TFloats::Splat(WalkLimit);
    const TFloats infinity = TFloats::Splat(std::numeric_limits<float>::infinity());
    std::uint16_t *row = rows.Row;
    for (int r = first; r <= last; ++r, row += rows.RowStep) {
        const TInts outside = Greater(walked, steps);
        // RoundWalkX of each lane, kept as a float: a whole number below
        // 2^24, so adding or subtracting it from 0 or infinity is exact.
        const TFloats clamped = Clamp ? Min(Max(x, TFloats::Splat(-WalkLimit)), limit) : x;
        const TFloats rounded = RoundToWhole(clamped);
        // The least of the lanes crossing the row, and the least of their
        // negatives, side by side: the lanes outside count as infinity.
        const TFloats away = Where(outside, infinity);
        const TFloats candidates = rounded + away;
        const TFloats negated = away - rounded;
        TFloats least = Min(LowHalves(candidates, negated), HighHalves(candidates, negated));
        least = Min(least, SwapPairs(least));
        const TInts ends = ToInts(least); // lane 0 the least, lane 2 minus the greatest
        FillFlatRow(rows, row, Lane<0>(ends), -Lane<2>(ends));
        x = x + WhereNot(outside, edges.Slope);
        walked = walked + TInts::Splat(1);
    }
}

} // namespace

void TGMP::DrawFlat(const TGMPPolygon &p)
{
    const int n = FillCorners(p);
    if (n < 2)
        return; // no edge, or one from the corner to itself
    const TCorners corners = ProjectCorners(p, FFocal * FSceneScale, FCenterX, FCenterY);
    const TRowRange range = CornerRows(corners.Rows, n);
    const int first = std::max(range.Lowest, 0);
    const int last = std::min(range.Highest, FBufHeight - 1);
    if (range.Lowest >= range.Highest || first > last)
        return; // all on one row, or no row on the surface

    TEdges edges = Edges(corners, n);
    if (range.Lowest < first)
        StepTo(edges, first);
    const TFlatRows surface = FlatRowsFrom(*FBackDIB, first, FFillColor16);
    if (FBufWidth <= 1'000'000)
        WalkAndFillRows<false>(edges, surface, first, last);
    else
        WalkAndFillRows<true>(edges, surface, first, last);
}

// Texture fill: a triangle maps its corners to (63, 0), (0, 127),
// (127, 127); a quadrilateral to (127, 0), (127, 127), (0, 127), (0, 0).
void TGMP::DrawTextured(const TGMPPolygon &p)
{
    const TGMPVector *v = p.Vertices;
    ClearSpans();
    if (p.VertexCount == 3) {
        TexEdge(v[0], v[1], {63, 0}, {0, 127});
        TexEdge(v[1], v[2], {0, 127}, {127, 127});
        TexEdge(v[2], v[0], {127, 127}, {63, 0});
    } else {
        TexEdge(v[0], v[1], {127, 0}, {127, 127});
        TexEdge(v[1], v[2], {127, 127}, {0, 127});
        TexEdge(v[2], v[3], {0, 127}, {0, 0});
        TexEdge(v[3], v[0], {0, 0}, {127, 0});
    }
    FillSpans();
}

// --- Edges ----------------------------------------------------------------------

void TGMP::ProjectEdge(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const int X1 = SpanColumn(x1, z1);
    const int X2 = SpanColumn(x2, z2);
    if (RenderMode == rmWireframe) {
        DrawLine(X1, CanvasRow(y1, z1), X2, CanvasRow(y2, z2));
    } else if (RenderMode == rmSolid || RenderMode == rmSolidShade) {
        WalkEdge(X1, SpanRow(y1, z1), X2, SpanRow(y2, z2));
    }
}

// One outline edge; the canvas leaves the end point undrawn, the next edge
// starts there.
void TGMP::DrawLine(int x1, int y1, int x2, int y2)
{
    FBackCanvas.MoveTo(x1, y1);
    FBackCanvas.LineTo(x2, y2);
}

// Remembers that a walker wrote this row, so that ClearSpans and FillSpans
// visit only the rows in use.
void TGMP::MarkSpanRow(int row)
{
    FSpanTop = std::min(FSpanTop, row);
    FSpanBottom = std::max(FSpanBottom, row);
}

// Widens the spans of the rows the edge crosses. x steps by one float
// addition per row, also across rows outside the surface, so the visible
// part of a clipped edge lies where it would lie unclipped. The comparisons
// use the stored integer against the unrounded x.
void TGMP::WalkEdge(int x1, int y1, int x2, int y2)
{
    if (y1 == y2)
        return; // a horizontal edge: its ends are covered by its neighbours
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float slope = static_cast<float>(static_cast<double>(x2 - x1) / (y2 - y1));
    float x = static_cast<float>(x1);
    const int lastRow = std::min(y2, FBufHeight - 1); // no row beyond the surface is written
    if (lastRow < 0)
        return;
    const int firstRow = std::max(y1, 0);
    x = StepRows(x, slope, firstRow - y1); // the rows below the surface
    for (int r = firstRow; r <= lastRow; ++r) {
        if (FSpanMin[r] == EmptySpan) {
            FSpanMin[r] = FSpanMax[r] = RoundWalkX(x);
            MarkSpanRow(r);
        } else {
            if (FSpanMin[r] > x)
                FSpanMin[r] = RoundWalkX(x);
            if (FSpanMax[r] < x)
                FSpanMax[r] = RoundWalkX(x);
        }
        x = x + slope;
    }
}

void TGMP::TexEdge(const TGMPVector &A, const TGMPVector &B, TTexCoord texA, TTexCoord texB)
{
    if (RenderMode != rmSolidTexture && RenderMode != rmShadedTexture)
        return;
    const TScreenPoint a{SpanColumn(A.X, A.Z), SpanRow(A.Y, A.Z)};
    const TScreenPoint b{SpanColumn(B.X, B.Z), SpanRow(B.Y, B.Z)};
    WalkTexEdge(a, b, texA, texB);
}

// As WalkEdge, and records the texture coordinates where a span end moves.
// u and v step in 8.8 fixed point with truncating division.
void TGMP::WalkTexEdge(TScreenPoint A, TScreenPoint B, TTexCoord texA, TTexCoord texB)
{
    if (A.y == B.y)
        return;
    if (A.y > B.y) {
        std::swap(A, B);
        std::swap(texA, texB);
    }
    const int dy = B.y - A.y;
    const float slope = static_cast<float>(static_cast<double>(B.x - A.x) / dy);
    float x = static_cast<float>(A.x);
    const int du = (texB.u - texA.u) * 256 / dy;
    const int dv = (texB.v - texA.v) * 256 / dy;
    int u = texA.u * 256;
    int v = texA.v * 256;
    const int lastRow = std::min(B.y, FBufHeight - 1);
    if (lastRow < 0)
        return;
    // The rows below the surface. At most dy rows of du and dv, each at most
    // 127 * 256 / dy: the products stay small.
    const int firstRow = std::max(A.y, 0);
    const int below = firstRow - A.y;
    x = StepRows(x, slope, below);
    u += below * du;
    v += below * dv;
    for (int r = firstRow; r <= lastRow; ++r) {
        const int U = u / 256;
        const int V = v / 256;
        std::int32_t *tex = FSpanTex[r].data();
        if (FSpanMin[r] == EmptySpan) {
            FSpanMin[r] = FSpanMax[r] = RoundWalkX(x);
            tex[0] = tex[2] = U;
            tex[1] = tex[3] = V;
            MarkSpanRow(r);
        } else {
            if (FSpanMax[r] < x) {
                FSpanMax[r] = RoundWalkX(x);
                tex[2] = U;
                tex[3] = V;
            }
            if (FSpanMin[r] > x) {
                FSpanMin[r] = RoundWalkX(x);
                tex[0] = U;
                tex[1] = V;
            }
        }
        x = x + slope;
        u += du;
        v += dv;
    }
}

// --- Spans ----------------------------------------------------------------------

// Marks every row empty. Rows no walker touched are empty already, so only
// the touched ones are reset.
void TGMP::ClearSpans()
{
    for (int r = FSpanTop; r <= FSpanBottom; ++r)
        FSpanMin[r] = EmptySpan;
    FSpanTop = MaxHeight;
    FSpanBottom = -1;
}

void TGMP::HLine16(int row, int x1, int x2)
{
    FBackDIB->HLine(row, x1, x2, FFillColor16);
}

void TGMP::FillSpans()
{
    const bool textured = RenderMode == rmSolidTexture || RenderMode == rmShadedTexture;
    const int last = std::min(FSpanBottom, FBufHeight - 1);
    for (int r = std::max(FSpanTop, 0); r <= last; ++r) {
        if (FSpanMin[r] == EmptySpan)
            continue;
        if (textured)
            TextureSpanRow(r);
        else
            FlatSpanRow(r);
    }
}

// A flat span clipped to the surface; one wholly outside draws nothing.
void TGMP::FlatSpanRow(int row)
{
    const int left = std::max(FSpanMin[row], 0);
    if (left > FBufWidth - 1)
        return;
    const int right = std::min(FSpanMax[row], FBufWidth - 1);
    if (right >= 0)
        HLine16(row, left, right);
}

// A texture span, one texel per pixel. u and v step by 1/n of the way per
// pixel (n pixels), so the last pixel samples (n − 1)/n of the way. Pixels
// left of the surface are skipped by advancing u and v by the same number of
// steps at once, which gives the same values as stepping through them; a span
// wholly outside the surface draws nothing.
void TGMP::TextureSpanRow(int row)
{
    const std::int32_t *tex = FSpanTex[row].data();
    const int first = FSpanMin[row];
    const int last = FSpanMax[row];
    const int n = last - first + 1;
    const int du = (tex[2] - tex[0]) * 256 / n;
    const int dv = (tex[3] - tex[1]) * 256 / n;
    const int start = std::max(first, 0);
    const int stop = std::min(last, FBufWidth - 1);
    if (start > stop)
        return; // wholly outside: stepping up to it could overflow u and v
    int u = tex[0] * 256 + du * (start - first);
    int v = tex[1] * 256 + dv * (start - first);
    auto *pixels = reinterpret_cast<std::uint16_t *>(
        FBackDIB->Bits() + static_cast<std::ptrdiff_t>(row) * FBackDIB->GetStride());
    for (int x = start; x <= stop; ++x) {
        // The walkers keep u and v within 0..127 texels; the mask only keeps
        // a corrupt table from reading outside the texture.
        const std::uint16_t texel = FTexture[(u / 256) & 127][(v / 256) & 127];
        pixels[x] = RenderMode == rmShadedTexture ? ApplyShade16(texel, FShadeLevel) : texel;
        u += du;
        v += dv;
    }
}
