// The rasteriser: DrawObject runs the pipeline and draws the View stage as
// outlines on the back buffer's canvas or as filled polygons. A filled
// polygon is scan-converted into a per-row span table (leftmost and rightmost
// column of each row, plus texture coordinates at both ends in the texture
// modes) and the spans are then filled row by row. There is no depth buffer:
// polygons are drawn in View order.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gmp/gmp.h"

namespace {

// Screen coordinates are kept well inside the int range so that no
// projection of an extreme point and no span arithmetic can overflow.
constexpr double CoordinateLimit = 1e6;
constexpr float WalkLimit = 1e7f;

// Round to nearest, halves to even (the default rounding mode), of values
// already known to fit an int. With SSE2 a single instruction; lrint
// otherwise.
inline int RoundToInt(double value)
{
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    return static_cast<int>(std::lrint(value));
#endif
}

inline int RoundToInt(float value)
{
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(value));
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

// Corners used by the flat fill modes; guards against a corrupt count.
int FillCorners(const TGMPPolygon &p)
{
    return std::clamp(p.VertexCount, 0, 4);
}

} // namespace

// --- Projection -----------------------------------------------------------
// The column is rounded before it is subtracted from the centre, the row
// after the subtraction. Span rows count from the bottom of the picture,
// canvas rows from the top.

int TGMP::SpanColumn(float x, float z) const
{
    const double offset = static_cast<double>(FFocal) * x / z;
    return FCenterX - RoundClamped(offset, CoordinateLimit);
}

int TGMP::SpanRow(float y, float z) const
{
    const double offset = static_cast<double>(FFocal) * y / z;
    return RoundClamped(FCenterY - offset, CoordinateLimit);
}

int TGMP::CanvasRow(float y, float z) const
{
    const double offset = static_cast<double>(FFocal) * y / z;
    return RoundClamped(FCenterY + offset, CoordinateLimit);
}

// SpanColumn with SpanRow (or CanvasRow) of one corner. With SSE2 the two
// divisions and roundings go side by side in one register, as the same IEEE
// double operations: the column's offset is negated and rounded, which
// gives minus the rounded offset because rounding halves to even and the
// clamp are both symmetric about 0.
TGMP::TScreenPoint TGMP::ProjectPoint(const TGMPVector &v, TRowOrigin origin) const
{
#if defined(__SSE2__) && !defined(KVELMAR_NO_SIMD)
    const __m128d product = _mm_mul_pd(_mm_set1_pd(FFocal), _mm_set_pd(v.Y, v.X));
    const __m128d offset = _mm_div_pd(product, _mm_set1_pd(v.Z));
    // Lane 0: -0 + (-offset.x); lane 1: centre - offset.y or centre + offset.y.
    const __m128d negate = _mm_set_pd(origin == TRowOrigin::Bottom ? -0.0 : 0.0, -0.0);
    const __m128d value = _mm_add_pd(_mm_set_pd(FCenterY, -0.0), _mm_xor_pd(offset, negate));
    // RoundClamped on both lanes: NaN becomes 0, the rest is clamped.
    const __m128d limit = _mm_set1_pd(CoordinateLimit);
    const __m128d finite = _mm_and_pd(value, _mm_cmpord_pd(value, value));
    const __m128d clamped =
        _mm_min_pd(_mm_max_pd(finite, _mm_sub_pd(_mm_setzero_pd(), limit)), limit);
    const __m128i rounded = _mm_cvtpd_epi32(clamped);
    return {FCenterX + _mm_cvtsi128_si32(rounded),
            _mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, 1))};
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

    ToWorld(Obj);
    ToView(Obj);
    LightObject(Obj);
    if (mode >= rmSolidShade)
        SortByDepth(Obj);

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

void TGMP::ProjectEdgeOf(const TGMPVector &a, const TGMPVector &b)
{
    ProjectEdge(a.X, a.Y, a.Z, b.X, b.Y, b.Z);
}

// Outline: a triangle closes after three edges, anything else after four.
void TGMP::DrawOutline(const TGMPPolygon &p)
{
    const TGMPVector *v = p.Vertices;
    ProjectEdgeOf(v[0], v[1]);
    ProjectEdgeOf(v[1], v[2]);
    if (p.VertexCount == 3) {
        ProjectEdgeOf(v[2], v[0]);
    } else {
        ProjectEdgeOf(v[2], v[3]);
        ProjectEdgeOf(v[3], v[0]);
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

// Up to four edges of a polygon as WalkEdge sets them up: from the lower end
// (smaller row) to the upper, x starting at the lower end's column and
// stepping by the float slope. A horizontal edge, which WalkEdge skips, and
// an unused lane never cross a row: their last row lies below their first.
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
        lanes.FirstRow[e] = crosses ? lower.y : 1;
        lanes.LastRow[e] = crosses ? upper.y : 0;
        lanes.X[e] = static_cast<float>(lower.x);
        lanes.Slope[e] =
            static_cast<float>(static_cast<double>(upper.x - lower.x) / (crosses ? rows : 1));
    }
    return lanes;
}

// Steps each edge that starts below the given row up to it, one float
// addition per row as WalkEdge does across rows outside the surface.
void TGMP::TEdgeLanes::StepTo(int row)
{
    for (int e = 0; e < 4; ++e)
        for (int r = FirstRow[e]; r < row && r <= LastRow[e]; ++r)
            X[e] = X[e] + Slope[e];
}

// Rows first..last: each edge crossing the row gives its rounded x, and the
// least and the greatest of them make the row's span, which is filled; then
// the crossing edges step to the next row. With SSE2 the four edges go side
// by side in one register.
void TGMP::WalkAndFillRows(const TEdgeLanes &edges, int first, int last)
{
    const std::ptrdiff_t rowStep = FBackDIB->GetStride() / 2;
    std::uint16_t *row = FBackDIB->RowInMemory(first);
    const std::uint8_t *end =
        FBackDIB->Bits() + static_cast<std::ptrdiff_t>(FBackDIB->GetStride()) * FBufHeight;
#if defined(__SSE2__) && !defined(KVELMAR_NO_SIMD)
    const __m128i firstRow = _mm_loadu_si128(reinterpret_cast<const __m128i *>(edges.FirstRow));
    const __m128i lastRow = _mm_loadu_si128(reinterpret_cast<const __m128i *>(edges.LastRow));
    const __m128 slope = _mm_loadu_ps(edges.Slope);
    __m128 x = _mm_loadu_ps(edges.X);
    const __m128 limit = _mm_set1_ps(WalkLimit);
    const __m128 lowLimit = _mm_set1_ps(-WalkLimit);
    const __m128 none = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 minusNone = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    for (int r = first; r <= last; ++r, row += rowStep) {
        const __m128i here = _mm_set1_epi32(r);
        const __m128 outside = _mm_castsi128_ps(
            _mm_or_si128(_mm_cmpgt_epi32(firstRow, here), _mm_cmpgt_epi32(here, lastRow)));
        // RoundWalkX of each lane, kept as a float: whole numbers below 2^24.
        const __m128 rounded =
            _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(x, lowLimit), limit)));
        __m128 least = _mm_or_ps(_mm_andnot_ps(outside, rounded), _mm_and_ps(outside, none));
        __m128 greatest =
            _mm_or_ps(_mm_andnot_ps(outside, rounded), _mm_and_ps(outside, minusNone));
        least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(1, 0, 3, 2)));
        least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(2, 3, 0, 1)));
        greatest =
            _mm_max_ps(greatest, _mm_shuffle_ps(greatest, greatest, _MM_SHUFFLE(1, 0, 3, 2)));
        greatest =
            _mm_max_ps(greatest, _mm_shuffle_ps(greatest, greatest, _MM_SHUFFLE(2, 3, 0, 1)));
        FillFlatRow(row, _mm_cvtss_si32(least), _mm_cvtss_si32(greatest), end);
        x = _mm_add_ps(x, _mm_andnot_ps(outside, slope));
    }
#else
    float x[4];
    std::copy(edges.X, edges.X + 4, x);
    for (int r = first; r <= last; ++r, row += rowStep) {
        int least = INT_MAX;
        int greatest = INT_MIN;
        for (int e = 0; e < 4; ++e) {
            if (r < edges.FirstRow[e] || r > edges.LastRow[e])
                continue;
            least = std::min(least, RoundWalkX(x[e]));
            greatest = std::max(greatest, RoundWalkX(x[e]));
            x[e] = x[e] + edges.Slope[e];
        }
        FillFlatRow(row, least, greatest, end);
    }
#endif
}

// FlatSpanRow for a span from least to greatest, with the row's first pixel
// and the end of the surface's memory at hand. A short span (the usual one on a fine mesh) is
// written as a blend into the two aligned blocks of 8 pixels from the one holding its left end:
// pixels outside the span get their own value back. That takes no branch on
// the span's length, and a neighbouring polygon's blend of the same blocks
// finds its data in the store buffer instead of waiting for it.
void TGMP::FillFlatRow(std::uint16_t *row, int least, int greatest, const std::uint8_t *end)
{
    const int left = std::max(least, 0);
    const int right = std::min(greatest, FBufWidth - 1);
    if (left > right)
        return; // wholly left or right of the surface
#if defined(__SSE2__) && !defined(KVELMAR_NO_SIMD)
    const auto leftAddress = reinterpret_cast<std::uintptr_t>(row + left);
    auto *blocks = reinterpret_cast<__m128i *>(leftAddress & ~std::uintptr_t{15});
    const int from = static_cast<int>(leftAddress & 15) / 2;
    const int to = from + (right - left);
    if (to < 16 && reinterpret_cast<std::uint8_t *>(blocks + 2) <= end) {
        const __m128i first = _mm_set1_epi16(static_cast<short>(from));
        const __m128i last = _mm_set1_epi16(static_cast<short>(to));
        const __m128i color = _mm_set1_epi16(static_cast<short>(FFillColor16));
        __m128i column = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        for (int b = 0; b < 2; ++b) {
            const __m128i outside =
                _mm_or_si128(_mm_cmpgt_epi16(first, column), _mm_cmpgt_epi16(column, last));
            const __m128i old = _mm_load_si128(blocks + b);
            _mm_store_si128(blocks + b, _mm_or_si128(_mm_and_si128(outside, old),
                                                     _mm_andnot_si128(outside, color)));
            column = _mm_add_epi16(column, _mm_set1_epi16(8));
        }
        return;
    }
#endif
    std::fill(row + left, row + right + 1, FFillColor16);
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
    for (int r = y1; r <= lastRow; ++r) {
        if (r >= 0) {
            if (FSpanMin[r] == EmptySpan) {
                FSpanMin[r] = FSpanMax[r] = RoundWalkX(x);
                MarkSpanRow(r);
            } else {
                if (FSpanMin[r] > x)
                    FSpanMin[r] = RoundWalkX(x);
                if (FSpanMax[r] < x)
                    FSpanMax[r] = RoundWalkX(x);
            }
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
    for (int r = A.y; r <= lastRow; ++r) {
        if (r >= 0) {
            const int U = u / 256;
            const int V = v / 256;
            std::int32_t *tex = FSpanTex[r];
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
    const std::int32_t *tex = FSpanTex[row];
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
