// The rasteriser: DrawObject runs the pipeline and draws the View stage as
// outlines on the back buffer's canvas or as filled polygons. A filled
// polygon is scan-converted into a per-row span table (leftmost and rightmost
// column of each row, plus texture coordinates at both ends in the texture
// modes) and the spans are then filled row by row. There is no depth buffer:
// polygons are drawn in View order.
#include <algorithm>
#include <cmath>
#include <cstdint>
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
// scale 1 the product is the focal length itself, exactly. Span rows count from the bottom of the
// picture, canvas rows from the top.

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

// Flat fill: the edges V0-V1, ..., V(n-2)-V(n-1), then the closing edge.
// Each corner is projected once and its point shared by its two edges,
// which gives the spans ProjectEdge would give edge by edge.
void TGMP::DrawFlat(const TGMPPolygon &p)
{
    const int n = FillCorners(p);
    TScreenPoint corner[4];
    for (int k = 0; k < n; ++k) {
        const TGMPVector &v = p.Vertices[k];
        corner[k] = {SpanColumn(v.X, v.Z), SpanRow(v.Y, v.Z)};
    }
    ClearSpans();
    for (int k = 0; k < n; ++k) {
        const TScreenPoint a = corner[k];
        const TScreenPoint b = corner[k + 1 < n ? k + 1 : 0];
        WalkEdge(a.x, a.y, b.x, b.y);
    }
    FillSpans();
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
