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
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

// The fill path's four-lane code runs in SSE2 registers, which every
// x86-64 processor has, and in WebAssembly's 128-bit SIMD (-msimd128) in
// the browser edition: the same operations lane for lane, so the same
// pixels. KVELMAR_NO_SIMD builds the plain one-lane-at-a-time path instead.
#if defined(__SSE2__) && !defined(KVELMAR_NO_SIMD)
#define KVELMAR_SSE2 1
#else
#define KVELMAR_SSE2 0
#endif
#if defined(__wasm_simd128__) && !defined(KVELMAR_NO_SIMD)
#define KVELMAR_WASM_SIMD 1
#else
#define KVELMAR_WASM_SIMD 0
#endif

#include "gmp/gmp.h"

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

#if KVELMAR_SSE2
namespace {

// SpanColumn with SpanRow (or CanvasRow) of one corner, side by side in one
// register as the same IEEE double operations: lane 0 the column, lane 1 the
// row. The column's offset is negated before it is rounded, which gives
// minus the rounded offset because rounding halves to even and the clamp are
// both symmetric about 0.
__m128i ProjectLanes(const TGMPVector &v, double focal, int centreX, int centreY, bool fromBottom)
{
    const __m128d product = _mm_mul_pd(_mm_set1_pd(focal), _mm_set_pd(v.Y, v.X));
    const __m128d offset = _mm_div_pd(product, _mm_set1_pd(v.Z));
    // Lane 0: -0 + (-offset.x); lane 1: centre - offset.y or centre + offset.y.
    const __m128d negate = _mm_set_pd(fromBottom ? -0.0 : 0.0, -0.0);
    const __m128d value = _mm_add_pd(_mm_set_pd(centreY, -0.0), _mm_xor_pd(offset, negate));
    // RoundClamped on both lanes: NaN becomes 0, the rest is clamped.
    const __m128d limit = _mm_set1_pd(CoordinateLimit);
    const __m128d finite = _mm_and_pd(value, _mm_cmpord_pd(value, value));
    const __m128d clamped =
        _mm_min_pd(_mm_max_pd(finite, _mm_sub_pd(_mm_setzero_pd(), limit)), limit);
    return _mm_add_epi32(_mm_cvtpd_epi32(clamped), _mm_setr_epi32(centreX, 0, 0, 0));
}

} // namespace
#elif KVELMAR_WASM_SIMD
namespace {

// The lanes' minimum and maximum as SSE2's minpd and maxpd (and minps and
// maxps) take them: the first operand where it is the smaller (larger),
// else the second. WebAssembly's pseudo-minimum and -maximum are those
// with the operands swapped.
v128_t MinPd(v128_t a, v128_t b)
{
    return wasm_f64x2_pmin(b, a);
}

v128_t MaxPd(v128_t a, v128_t b)
{
    return wasm_f64x2_pmax(b, a);
}

// ProjectLanes of the SSE2 path (see there), in WebAssembly's lanes. The
// clamped lanes lie within ±1e6, far below 2^51: adding 1.5 · 2^52 rounds
// each to the nearest integer n, halves to even (as SSE2's conversion in
// the default mode), and leaves n in two's complement in the double's low
// 32 bits, which the shuffle gathers (WebAssembly's own conversion
// truncates and saturates, and costs several instructions on x86).
v128_t ProjectLanes(const TGMPVector &v, double focal, int centreX, int centreY, bool fromBottom)
{
    const v128_t product = wasm_f64x2_mul(wasm_f64x2_splat(focal), wasm_f64x2_make(v.X, v.Y));
    const v128_t offset = wasm_f64x2_div(product, wasm_f64x2_splat(v.Z));
    const v128_t negate = wasm_f64x2_make(-0.0, fromBottom ? -0.0 : 0.0);
    const v128_t value =
        wasm_f64x2_add(wasm_f64x2_make(-0.0, centreY), wasm_v128_xor(offset, negate));
    const v128_t limit = wasm_f64x2_splat(CoordinateLimit);
    const v128_t finite = wasm_v128_and(value, wasm_f64x2_eq(value, value));
    const v128_t clamped =
        MinPd(MaxPd(finite, wasm_f64x2_sub(wasm_f64x2_splat(0.0), limit)), limit);
    const v128_t shifted = wasm_f64x2_add(clamped, wasm_f64x2_splat(0x1.8p52));
    const v128_t rounded = wasm_i32x4_shuffle(shifted, wasm_i32x4_splat(0), 0, 2, 4, 4);
    return wasm_i32x4_add(rounded, wasm_i32x4_make(centreX, 0, 0, 0));
}

} // namespace
#endif

TGMP::TScreenPoint TGMP::ProjectPoint(const TGMPVector &v, TRowOrigin origin) const
{
#if KVELMAR_SSE2
    const __m128i point =
        ProjectLanes(v, FFocal * FSceneScale, FCenterX, FCenterY, origin == TRowOrigin::Bottom);
    return {_mm_cvtsi128_si32(point), _mm_cvtsi128_si32(_mm_shuffle_epi32(point, 1))};
#elif KVELMAR_WASM_SIMD
    const v128_t point =
        ProjectLanes(v, FFocal * FSceneScale, FCenterX, FCenterY, origin == TRowOrigin::Bottom);
    return {wasm_i32x4_extract_lane(point, 0), wasm_i32x4_extract_lane(point, 1)};
#else
    return {SpanColumn(v.X, v.Z),
            origin == TRowOrigin::Bottom ? SpanRow(v.Y, v.Z) : CanvasRow(v.Y, v.Z)};
#endif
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
// step to take. With SSE2 the four lanes are one register each.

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

#if KVELMAR_SSE2 || KVELMAR_WASM_SIMD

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

#endif
#if KVELMAR_SSE2

__m128i SpanMask(int from, int to, int block)
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(SpanMasks.Lanes[from][to]) + block);
}

#elif KVELMAR_WASM_SIMD

v128_t SpanMask(int from, int to, int block)
{
    return wasm_v128_load(SpanMasks.Lanes[from][to] + 8 * block);
}

#endif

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
#if KVELMAR_SSE2
    const auto leftAddress = reinterpret_cast<std::uintptr_t>(row + left);
    auto *blocks = reinterpret_cast<__m128i *>(leftAddress & ~std::uintptr_t{15});
    const int from = static_cast<int>(leftAddress & 15) / 2;
    const int to = from + (right - left);
    // The first block holds a pixel of the picture, so the two end in the
    // surface's slack at the latest.
    if (to < 16) {
        const __m128i fill = _mm_set1_epi16(static_cast<short>(rows.Color));
        for (int b = 0; b < 2; ++b) {
            const __m128i span = SpanMask(from, to, b);
            const __m128i old = _mm_load_si128(blocks + b);
            const __m128i change = _mm_and_si128(_mm_xor_si128(old, fill), span);
            _mm_store_si128(blocks + b, _mm_xor_si128(old, change));
        }
        return;
    }
#elif KVELMAR_WASM_SIMD
    const auto leftAddress = reinterpret_cast<std::uintptr_t>(row + left);
    auto *blocks = reinterpret_cast<std::uint16_t *>(leftAddress & ~std::uintptr_t{15});
    const int from = static_cast<int>(leftAddress & 15) / 2;
    const int to = from + (right - left);
    if (to < 16) {
        const v128_t fill = wasm_i16x8_splat(static_cast<std::int16_t>(rows.Color));
        for (int b = 0; b < 2; ++b) {
            const v128_t span = SpanMask(from, to, b);
            const v128_t old = wasm_v128_load(blocks + 8 * b);
            const v128_t change = wasm_v128_and(wasm_v128_xor(old, fill), span);
            wasm_v128_store(blocks + 8 * b, wasm_v128_xor(old, change));
        }
        return;
    }
#endif
    std::fill(row + left, row + right + 1, rows.Color);
}

// The rows of the surface from the given one up, to be filled in the colour.
TFlatRows FlatRowsFrom(TDIB16bit &surface, int first, std::uint16_t color)
{
    return {surface.RowInMemory(first), surface.GetStride() / 2, surface.GetWidth(), color};
}

} // namespace

// Steps each edge that starts below the given row up to it, one float
// addition per row as WalkEdge does across rows outside the surface.
void TGMP::TEdgeLanes::StepTo(int row)
{
    for (int e = 0; e < 4; ++e)
        for (int r = FirstRow[e]; r < row && r <= FirstRow[e] + Rows[e]; ++r)
            X[e] = X[e] + Slope[e];
}

#if KVELMAR_SSE2

namespace {

// Bitwise choice: a where the mask is set, b elsewhere.
__m128i Choose(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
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

__m128i LanesBelow(int n)
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(LaneMasks.Below[n]));
}

__m128i LastLane(int n)
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(LaneMasks.Last[n]));
}

// The least and the greatest of four floats, in lane 0 of each.
__m128 LeastOfLanes(__m128 v)
{
    v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
}

__m128 GreatestOfLanes(__m128 v)
{
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
}

// The edge lanes in registers (see the comment above DrawFlat).
struct TEdgeRegisters
{
    __m128i FirstRow;
    __m128i Rows;
    __m128 X;
    __m128 Slope;
};

// Corner columns and rows, one corner a lane, to edge lanes.
TEdgeRegisters EdgeRegisters(__m128i columns, __m128i rows, int n)
{
    // The next corner of each lane: the following one, corner 0 after the last.
    const __m128i nextColumns = Choose(LastLane(n), _mm_shuffle_epi32(columns, 0),
                                       _mm_shuffle_epi32(columns, _MM_SHUFFLE(0, 3, 2, 1)));
    const __m128i nextRows = Choose(LastLane(n), _mm_shuffle_epi32(rows, 0),
                                    _mm_shuffle_epi32(rows, _MM_SHUFFLE(0, 3, 2, 1)));
    const __m128i upwards = _mm_cmpgt_epi32(nextRows, rows);
    const __m128i lowerColumn = Choose(upwards, columns, nextColumns);
    const __m128i lowerRow = Choose(upwards, rows, nextRows);
    const __m128i steps = _mm_sub_epi32(Choose(upwards, nextRows, rows), lowerRow);
    const __m128i across = _mm_sub_epi32(Choose(upwards, nextColumns, columns), lowerColumn);
    const __m128i crosses =
        _mm_andnot_si128(_mm_cmpeq_epi32(steps, _mm_setzero_si128()), LanesBelow(n));
    const __m128i divisor = Choose(crosses, steps, _mm_set1_epi32(1));
    // (double) across / steps, rounded to float, two lanes at a time.
    const __m128 low = _mm_cvtpd_ps(_mm_div_pd(_mm_cvtepi32_pd(across), _mm_cvtepi32_pd(divisor)));
    const __m128 high =
        _mm_cvtpd_ps(_mm_div_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(across, across)),
                                _mm_cvtepi32_pd(_mm_unpackhi_epi64(divisor, divisor))));
    return {Choose(crosses, lowerRow, _mm_set1_epi32(NowhereRow)), _mm_and_si128(crosses, steps),
            _mm_cvtepi32_ps(lowerColumn), _mm_movelh_ps(low, high)};
}

// WalkAndFillRows of the scalar path, four lanes at once. Clamp: whether
// x needs RoundWalkX's clamp, which on a surface narrower than a million
// columns it never does: the walkers' x stays within about 3 million of the
// centre column, from the projection's bound and the float drift of two
// million steps.
template <bool Clamp>
void WalkAndFillRows(const TEdgeRegisters &edges, const TFlatRows &rows, int first, int last)
{
    // An edge crosses the row while the rows it has walked, k, lie in
    // 0..Rows: one unsigned comparison, made signed by flipping the top bit.
    const __m128i flip = _mm_set1_epi32(INT_MIN);
    const __m128i steps = _mm_xor_si128(edges.Rows, flip);
    __m128i walked = _mm_xor_si128(_mm_sub_epi32(_mm_set1_epi32(first), edges.FirstRow), flip);
    __m128 x = edges.X;
    const __m128 limit = _mm_set1_ps(WalkLimit);
    const __m128 lowLimit = _mm_set1_ps(-WalkLimit);
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    std::uint16_t *row = rows.Row;
    for (int r = first; r <= last; ++r, row += rows.RowStep) {
        const __m128 outside = _mm_castsi128_ps(_mm_cmpgt_epi32(walked, steps));
        // RoundWalkX of each lane, kept as a float: a whole number below
        // 2^24, so adding or subtracting it from 0 or infinity is exact.
        const __m128 clamped = Clamp ? _mm_min_ps(_mm_max_ps(x, lowLimit), limit) : x;
        const __m128 rounded = _mm_cvtepi32_ps(_mm_cvtps_epi32(clamped));
        // The least of the lanes crossing the row, and the least of their
        // negatives, side by side: the lanes outside count as infinity.
        const __m128 away = _mm_and_ps(outside, infinity);
        const __m128 candidates = _mm_add_ps(rounded, away);
        const __m128 negated = _mm_sub_ps(away, rounded);
        __m128 least =
            _mm_min_ps(_mm_movelh_ps(candidates, negated), _mm_movehl_ps(negated, candidates));
        least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128i ends = _mm_cvtps_epi32(least); // lane 0 the least, lane 2 minus the greatest
        FillFlatRow(rows, row, _mm_cvtsi128_si32(ends),
                    -_mm_cvtsi128_si32(_mm_shuffle_epi32(ends, _MM_SHUFFLE(2, 2, 2, 2))));
        x = _mm_add_ps(x, _mm_andnot_ps(outside, edges.Slope));
        walked = _mm_add_epi32(walked, _mm_set1_epi32(1));
    }
}

} // namespace

void TGMP::DrawFlat(const TGMPPolygon &p)
{
    const int n = FillCorners(p);
    if (n < 2)
        return; // no edge, or one from the corner to itself
    // All four corners are projected; the lanes beyond n are not used.
    __m128i corner[4];
    for (int k = 0; k < 4; ++k)
        corner[k] = ProjectLanes(p.Vertices[k], FFocal * FSceneScale, FCenterX, FCenterY, true);
    const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(corner[0], corner[1]));
    const __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(corner[2], corner[3]));
    const __m128i columns = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i rows = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));

    // Rows are below 2^24 in size, so as floats they compare exactly.
    const __m128 used = _mm_castsi128_ps(LanesBelow(n));
    const __m128 rowValues = _mm_cvtepi32_ps(rows);
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const int lowest = _mm_cvtss_si32(
        LeastOfLanes(_mm_or_ps(_mm_and_ps(used, rowValues), _mm_andnot_ps(used, infinity))));
    const int highest = _mm_cvtss_si32(GreatestOfLanes(_mm_or_ps(
        _mm_and_ps(used, rowValues), _mm_andnot_ps(used, _mm_sub_ps(_mm_setzero_ps(), infinity)))));
    const int first = std::max(lowest, 0);
    const int last = std::min(highest, FBufHeight - 1);
    if (lowest >= highest || first > last)
        return; // all on one row, or no row on the surface

    TEdgeRegisters edges = EdgeRegisters(columns, rows, n);
    if (lowest < first) {
        TEdgeLanes lanes;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes.FirstRow), edges.FirstRow);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes.Rows), edges.Rows);
        _mm_storeu_ps(lanes.X, edges.X);
        _mm_storeu_ps(lanes.Slope, edges.Slope);
        lanes.StepTo(first);
        edges.X = _mm_loadu_ps(lanes.X);
    }
    const TFlatRows surface = FlatRowsFrom(*FBackDIB, first, FFillColor16);
    if (FBufWidth <= 1'000'000)
        ::WalkAndFillRows<false>(edges, surface, first, last);
    else
        ::WalkAndFillRows<true>(edges, surface, first, last);
}

#elif KVELMAR_WASM_SIMD

// The SSE2 path above in WebAssembly's lanes, operation for operation (see
// the comments there). Where the two instruction sets differ: WebAssembly's
// bitwise choice and "and not" take their operands in another order, its
// float-to-integer conversions truncate (so the lanes are rounded to
// nearest first, which is what SSE2's conversions do in the default mode),
// and its pseudo-minimum and -maximum take SSE2's operands swapped.

namespace {

v128_t Choose(v128_t mask, v128_t a, v128_t b)
{
    return wasm_v128_bitselect(a, b, mask);
}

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

v128_t LanesBelow(int n)
{
    return wasm_v128_load(LaneMasks.Below[n]);
}

v128_t LastLane(int n)
{
    return wasm_v128_load(LaneMasks.Last[n]);
}

v128_t MinPs(v128_t a, v128_t b)
{
    return wasm_f32x4_pmin(b, a);
}

v128_t MaxPs(v128_t a, v128_t b)
{
    return wasm_f32x4_pmax(b, a);
}

v128_t LeastOfLanes(v128_t v)
{
    v = MinPs(v, wasm_i32x4_shuffle(v, v, 2, 3, 0, 1));
    return MinPs(v, wasm_i32x4_shuffle(v, v, 1, 0, 3, 2));
}

v128_t GreatestOfLanes(v128_t v)
{
    v = MaxPs(v, wasm_i32x4_shuffle(v, v, 2, 3, 0, 1));
    return MaxPs(v, wasm_i32x4_shuffle(v, v, 1, 0, 3, 2));
}

struct TEdgeRegisters
{
    v128_t FirstRow;
    v128_t Rows;
    v128_t X;
    v128_t Slope;
};

TEdgeRegisters EdgeRegisters(v128_t columns, v128_t rows, int n)
{
    const v128_t nextColumns = Choose(LastLane(n), wasm_i32x4_shuffle(columns, columns, 0, 0, 0, 0),
                                      wasm_i32x4_shuffle(columns, columns, 1, 2, 3, 0));
    const v128_t nextRows = Choose(LastLane(n), wasm_i32x4_shuffle(rows, rows, 0, 0, 0, 0),
                                   wasm_i32x4_shuffle(rows, rows, 1, 2, 3, 0));
    const v128_t upwards = wasm_i32x4_gt(nextRows, rows);
    const v128_t lowerColumn = Choose(upwards, columns, nextColumns);
    const v128_t lowerRow = Choose(upwards, rows, nextRows);
    const v128_t steps = wasm_i32x4_sub(Choose(upwards, nextRows, rows), lowerRow);
    const v128_t across = wasm_i32x4_sub(Choose(upwards, nextColumns, columns), lowerColumn);
    const v128_t crosses =
        wasm_v128_andnot(LanesBelow(n), wasm_i32x4_eq(steps, wasm_i32x4_splat(0)));
    const v128_t divisor = Choose(crosses, steps, wasm_i32x4_splat(1));
    const v128_t low = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_div(
        wasm_f64x2_convert_low_i32x4(across), wasm_f64x2_convert_low_i32x4(divisor)));
    const v128_t high = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_div(
        wasm_f64x2_convert_low_i32x4(wasm_i32x4_shuffle(across, across, 2, 3, 2, 3)),
        wasm_f64x2_convert_low_i32x4(wasm_i32x4_shuffle(divisor, divisor, 2, 3, 2, 3))));
    return {Choose(crosses, lowerRow, wasm_i32x4_splat(NowhereRow)), wasm_v128_and(crosses, steps),
            wasm_f32x4_convert_i32x4(lowerColumn), wasm_i32x4_shuffle(low, high, 0, 1, 4, 5)};
}

template <bool Clamp>
void WalkAndFillRows(const TEdgeRegisters &edges, const TFlatRows &rows, int first, int last)
{
    const v128_t flip = wasm_i32x4_splat(INT_MIN);
    const v128_t steps = wasm_v128_xor(edges.Rows, flip);
    v128_t walked = wasm_v128_xor(wasm_i32x4_sub(wasm_i32x4_splat(first), edges.FirstRow), flip);
    v128_t x = edges.X;
    const v128_t limit = wasm_f32x4_splat(WalkLimit);
    const v128_t lowLimit = wasm_f32x4_splat(-WalkLimit);
    const v128_t infinity = wasm_f32x4_splat(std::numeric_limits<float>::infinity());
    std::uint16_t *row = rows.Row;
    for (int r = first; r <= last; ++r, row += rows.RowStep) {
        const v128_t outside = wasm_i32x4_gt(walked, steps);
        const v128_t clamped = Clamp ? MinPs(MaxPs(x, lowLimit), limit) : x;
        // SSE2 converts to integers and back; for the walkers' x, which stays
        // far below 2^31 (and is never NaN), that is the nearest whole
        // number, halves to even, which WebAssembly rounds to in one step.
        const v128_t rounded = wasm_f32x4_nearest(clamped);
        const v128_t away = wasm_v128_and(outside, infinity);
        const v128_t candidates = wasm_f32x4_add(rounded, away);
        const v128_t negated = wasm_f32x4_sub(away, rounded);
        v128_t least = MinPs(wasm_i32x4_shuffle(candidates, negated, 0, 1, 4, 5),
                             wasm_i32x4_shuffle(candidates, negated, 2, 3, 6, 7));
        least = MinPs(least, wasm_i32x4_shuffle(least, least, 1, 0, 3, 2));
        // Whole numbers already: the truncation is exact. Lane 0 the least,
        // lane 2 minus the greatest.
        const v128_t ends = wasm_i32x4_trunc_sat_f32x4(least);
        FillFlatRow(rows, row, wasm_i32x4_extract_lane(ends, 0), -wasm_i32x4_extract_lane(ends, 2));
        x = wasm_f32x4_add(x, wasm_v128_andnot(edges.Slope, outside));
        walked = wasm_i32x4_add(walked, wasm_i32x4_splat(1));
    }
}

} // namespace

void TGMP::DrawFlat(const TGMPPolygon &p)
{
    const int n = FillCorners(p);
    if (n < 2)
        return; // no edge, or one from the corner to itself
    v128_t corner[4];
    // Not unrolled: emscripten 3.1.6's clang 14 at -O2 does not finish
    // compiling the four projections unrolled (its SLP vectorizer).
#pragma clang loop unroll(disable)
    for (int k = 0; k < 4; ++k)
        corner[k] = ProjectLanes(p.Vertices[k], FFocal * FSceneScale, FCenterX, FCenterY, true);
    const v128_t low = wasm_i32x4_shuffle(corner[0], corner[1], 0, 1, 4, 5);
    const v128_t high = wasm_i32x4_shuffle(corner[2], corner[3], 0, 1, 4, 5);
    const v128_t columns = wasm_i32x4_shuffle(low, high, 0, 2, 4, 6);
    const v128_t rows = wasm_i32x4_shuffle(low, high, 1, 3, 5, 7);

    const v128_t used = LanesBelow(n);
    const v128_t rowValues = wasm_f32x4_convert_i32x4(rows);
    const v128_t infinity = wasm_f32x4_splat(std::numeric_limits<float>::infinity());
    // Whole numbers as floats: the conversion back is exact.
    const int lowest = static_cast<int>(
        wasm_f32x4_extract_lane(LeastOfLanes(Choose(used, rowValues, infinity)), 0));
    const int highest = static_cast<int>(wasm_f32x4_extract_lane(
        GreatestOfLanes(Choose(used, rowValues, wasm_f32x4_neg(infinity))), 0));
    const int first = std::max(lowest, 0);
    const int last = std::min(highest, FBufHeight - 1);
    if (lowest >= highest || first > last)
        return; // all on one row, or no row on the surface

    TEdgeRegisters edges = EdgeRegisters(columns, rows, n);
    if (lowest < first) {
        TEdgeLanes lanes;
        wasm_v128_store(lanes.FirstRow, edges.FirstRow);
        wasm_v128_store(lanes.Rows, edges.Rows);
        wasm_v128_store(lanes.X, edges.X);
        wasm_v128_store(lanes.Slope, edges.Slope);
        lanes.StepTo(first);
        edges.X = wasm_v128_load(lanes.X);
    }
    const TFlatRows surface = FlatRowsFrom(*FBackDIB, first, FFillColor16);
    if (FBufWidth <= 1'000'000)
        ::WalkAndFillRows<false>(edges, surface, first, last);
    else
        ::WalkAndFillRows<true>(edges, surface, first, last);
}

#else

// The edge lanes of the corners (see the comment above DrawFlat).
TGMP::TEdgeLanes TGMP::EdgeLanes(const TScreenPoint corner[4], int n)
{
    TEdgeLanes lanes{};
    for (int e = 0; e < 4; ++e) {
        const TScreenPoint a = corner[e < n ? e : 0];
        const TScreenPoint b = corner[e + 1 < n ? e + 1 : 0];
        const bool upwards = a.y < b.y;
        const TScreenPoint lower = upwards ? a : b;
        const TScreenPoint upper = upwards ? b : a;
        const int rows = upper.y - lower.y;
        const bool crosses = e < n && rows != 0;
        lanes.FirstRow[e] = crosses ? lower.y : NowhereRow;
        lanes.Rows[e] = crosses ? rows : 0;
        lanes.X[e] = static_cast<float>(lower.x);
        lanes.Slope[e] =
            static_cast<float>(static_cast<double>(upper.x - lower.x) / (crosses ? rows : 1));
    }
    return lanes;
}

// Rows first..last: each edge crossing the row gives its rounded x, and the
// least and the greatest of them make the row's span, which is filled; then
// the crossing edges step to the next row.
void TGMP::WalkAndFillRows(TEdgeLanes edges, int first, int last)
{
    const TFlatRows rows = FlatRowsFrom(*FBackDIB, first, FFillColor16);
    std::uint16_t *row = rows.Row;
    for (int r = first; r <= last; ++r, row += rows.RowStep) {
        int least = INT_MAX;
        int greatest = INT_MIN;
        for (int e = 0; e < 4; ++e) {
            if (r < edges.FirstRow[e] || r > edges.FirstRow[e] + edges.Rows[e])
                continue;
            least = std::min(least, RoundWalkX(edges.X[e]));
            greatest = std::max(greatest, RoundWalkX(edges.X[e]));
            edges.X[e] = edges.X[e] + edges.Slope[e];
        }
        FillFlatRow(rows, row, least, greatest);
    }
}

void TGMP::DrawFlat(const TGMPPolygon &p)
{
    const int n = FillCorners(p);
    TScreenPoint corner[4];
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int k = 0; k < n; ++k) {
        corner[k] = ProjectPoint(p.Vertices[k], TRowOrigin::Bottom);
        lowest = std::min(lowest, corner[k].y);
        highest = std::max(highest, corner[k].y);
    }
    const int first = std::max(lowest, 0);
    const int last = std::min(highest, FBufHeight - 1);
    if (lowest >= highest || first > last)
        return; // no corner, all on one row, or no row on the surface

    TEdgeLanes edges = EdgeLanes(corner, n);
    if (lowest < first)
        edges.StepTo(first);
    WalkAndFillRows(edges, first, last);
}

#endif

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
