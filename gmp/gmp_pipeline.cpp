// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry pipeline: model to world to camera space, visibility and flat
// lighting, back-to-front order, plus rotations and the small vector helpers.
//
// Every formula is evaluated in extended precision (a 64-bit significand)
// and rounded to float where a float receives it, so results do not depend
// on how the compiler would have evaluated the same expression in float.
// The forms of gmp/extended.h give those results from double arithmetic,
// bit for bit, on every platform; only the sine and cosine of a turn are
// still taken in long double (see MakeTurn).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "gmp/extended.h"
#include "gmp/gmp.h"

namespace {

using Real = long double;

// The cosine and sine of a rotation, rounded to float as they are stored.
struct TTurn
{
    float c;
    float s;
};

// The sine and cosine in long double: no proof or exhaustive test shows
// that the double functions round to the same floats (the maths library
// rounds them within an ulp, not always correctly), so they stay in the
// extended format where the platform has it. A turn costs two of them per
// call, not per corner (RotateVectors turns many vectors with one). Where
// long double is not the x87's format (in WebAssembly it is a 113-bit one,
// where each sine takes microseconds), the floats agree unless the sine or
// cosine lies within 2^-64 of a float midpoint: the scene checksums of the
// module against the native build check the angles the program uses.
TTurn MakeTurn(float angle)
{
    return {static_cast<float>(std::cos(static_cast<Real>(angle))),
            static_cast<float>(std::sin(static_cast<Real>(angle)))};
}

// x·y − z·w in extended precision, rounded to float. A finite corner close
// to the edge of the float range can turn to a value beyond it; that value
// is held at the largest float instead of becoming infinite, because the
// next turn would make the infinity NaN (∞ − ∞), and the membranes are
// turned back and forth every frame. Every value within the range rounds
// as before.
//
// The extended value v is finite exactly when x and z are (c and s always
// are): a product of finite floats is finite in any format, and one with an
// infinite or NaN factor is infinite or NaN. For a finite v, holding v at
// ±FLT_MAX and then rounding to float is rounding v to float and then
// holding an infinite float at ±FLT_MAX: a v beyond FLT_MAX rounds to
// FLT_MAX or to infinity, and one within the range never to infinity. So
// the float that ExtendedProductDifference gives (see its proof in
// gmp/extended.h: hi = RN53 of the exact difference is all it needs unless
// hi may be a float midpoint, and then TwoSum's lo decides whether the
// 64-bit rounding lands on the midpoint; subnormal results included) is
// held instead, when it is infinite and x and z are finite.
float Turned(float x, float y, float z, float w)
{
    const float value = ExtendedProductDifference(x, y, z, w);
    if (std::isinf(value) && std::isfinite(x) && std::isfinite(z))
        return std::copysign(std::numeric_limits<float>::max(), value);
    return value;
}

// TurnPair for the pairs whose doubles do not round plainly to float.
[[gnu::noinline]] void TurnPairNearEdges(float &a, float &b, TTurn t)
{
    const float oldA = a;
    const float oldB = b;
    a = Turned(oldA, t.c, oldB, t.s);
    b = Turned(oldA, t.s, oldB, -t.c);
}

// Turns the pair (a, b) by the angle: (a, b) := (a·c − b·s, a·s + b·c).
// Both new values come from the old pair. a·s + b·c is a·s − b·(−c)
// exactly, also in the sign of a zero. Both doubles are tested first, so
// that the common case has no call in it: when both round plainly, they
// lie below FLT_MAX and need no clamp. Always inlined, as TurnVector: the
// shape pass turns every corner every frame, and in WebAssembly a call per
// corner cost a fifth of the frame.
[[gnu::always_inline]] inline void TurnPair(float &a, float &b, TTurn t)
{
    const double first = ProductDifference(a, t.c, b, t.s);
    const double second = ProductDifference(a, t.s, b, -t.c);
    const float newA = static_cast<float>(first);
    const float newB = static_cast<float>(second);
    if (RoundsPlainlyToFloat(first, newA) && RoundsPlainlyToFloat(second, newB)) [[likely]] {
        a = newA;
        b = newB;
        return;
    }
    TurnPairNearEdges(a, b, t);
}

// The three conditional rotations of RotateObject and RotateVector, in their
// order: about z, then x, then y. The y rotation turns (z, x).
[[gnu::always_inline]] inline void TurnVector(TGMPVector &v, bool aboutX, bool aboutY, bool aboutZ,
                                              TTurn t)
{
    if (aboutZ)
        TurnPair(v.X, v.Y, t);
    if (aboutX)
        TurnPair(v.Y, v.Z, t);
    if (aboutY)
        TurnPair(v.Z, v.X, t);
}

// The camera's inverse rotation, about x, then y, then z, by the negated
// camera angles (radians for corners and light alike).
struct TCameraTurn
{
    TTurn x;
    TTurn y;
    TTurn z;
};

TCameraTurn MakeCameraTurn(const TGMPVector &camRot)
{
    return {MakeTurn(-camRot.X), MakeTurn(-camRot.Y), MakeTurn(-camRot.Z)};
}

// A turn by the angle 0 (cosine 1, sine 0) gives back every finite
// coordinate unchanged, at most with the sign of a zero changed, which
// nothing downstream can see. The program's camera never turns, so the
// corners skip the arithmetic then.
bool IsIdentity(const TCameraTurn &t)
{
    return t.x.c == 1 && t.x.s == 0 && t.y.c == 1 && t.y.s == 0 && t.z.c == 1 && t.z.s == 0;
}

void ApplyCameraTurn(TGMPVector &v, const TCameraTurn &t)
{
    TurnVector(v, true, false, false, t.x);
    TurnVector(v, false, true, false, t.y);
    TurnVector(v, false, false, true, t.z);
}

// Polygons in use; guards against a corrupt Count.
int UsedPolygons(const TGMPObject &obj)
{
    return std::clamp(obj.Count, 0, GMPMaxPolygons);
}

// Corners a polygon really has; guards against a corrupt VertexCount.
int UsedCorners(const TGMPPolygon &p)
{
    return std::clamp(p.VertexCount, 0, 4);
}

// A corner at Z = −1 or less lies in front of the near plane. Written as a
// "less or equal" so that a corner with a NaN coordinate is not in front.
bool InFrontOfNearPlane(const TGMPVector &v)
{
    return v.Z <= -1.0f;
}

bool PolygonVisible(const TGMPPolygon &p)
{
    const int corners = p.VertexCount == 4 ? 4 : 3;
    for (int k = 0; k < corners; ++k)
        if (!InFrontOfNearPlane(p.Vertices[k]))
            return false;
    return true;
}

// c + Round((255 − c) × 0.032258 × s), clamped to a byte. The factor is
// 0.032258 as the shading has always used, not 1/31; the lift is the
// 64-bit integer the extended product rounds to.
std::uint32_t BrightenChannel(std::uint32_t c, float s)
{
    const std::int64_t lift = ExtendedBrighten(255 - static_cast<int>(c), s);
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(c) + lift, 0, 255));
}

// A channel equal to one already brightened takes its result: the objects'
// colours are pure red, green or blue, two channels alike.
TColor BrightenColor(TColor color, float s)
{
    const std::uint32_t r = color & 0xFF;
    const std::uint32_t g = (color >> 8) & 0xFF;
    const std::uint32_t b = (color >> 16) & 0xFF;
    const std::uint32_t red = BrightenChannel(r, s);
    const std::uint32_t green = g == r ? red : BrightenChannel(g, s);
    const std::uint32_t blue = b == g ? green : b == r ? red : BrightenChannel(b, s);
    return red + 256 * green + 65536 * blue;
}

float DepthKey(const TGMPPolygon &p)
{
    const TGMPVector *v = p.Vertices;
    if (p.VertexCount == 3)
        return ExtendedThirdSum(v[0].Z, v[1].Z, v[2].Z);
    if (p.VertexCount == 4)
        return ExtendedQuarterSum(v[0].Z, v[1].Z, v[2].Z, v[3].Z);
    return p.Depth;
}

// The sum or difference of two floats, formed in long double and rounded to
// float, is the float sum or difference itself: a long double holds more
// than twice a float's 24 significant bits (64 >= 2 * 24 + 2), and then
// rounding first to long double and then to float gives the correctly
// rounded float result (double rounding is innocuous; Figueroa, "When is
// double rounding innocuous?", 1995). So ToWorld and ToView add and subtract
// in float, which gives the same bits without going through the x87 unit.
// Sums that overflow, NaN and infinity come out alike too.
float Add(float a, float b)
{
    return a + b;
}

float Subtract(float a, float b)
{
    return a - b;
}

// World := Model moved by the position, for one polygon: all four corners,
// whatever VertexCount says.
void MoveToWorld(const TGMPPolygon &src, TGMPPolygon &dst, const TGMPVector &pos)
{
    for (int k = 0; k < 4; ++k) {
        dst.Vertices[k].X = Add(src.Vertices[k].X, pos.X);
        dst.Vertices[k].Y = Add(src.Vertices[k].Y, pos.Y);
        dst.Vertices[k].Z = Add(src.Vertices[k].Z, pos.Z);
    }
    dst.VertexCount = src.VertexCount;
    dst.ShadeColor = src.ShadeColor;
    dst.ShadeColor16 = src.ShadeColor16;
}

// View := World in camera space, for one polygon.
void MoveToView(const TGMPPolygon &src, TGMPPolygon &dst, const TGMPVector &camPos,
                const TCameraTurn &turn, bool turns)
{
    for (int k = 0; k < 4; ++k) {
        TGMPVector &v = dst.Vertices[k];
        v.X = Subtract(src.Vertices[k].X, camPos.X);
        v.Y = Subtract(src.Vertices[k].Y, camPos.Y);
        v.Z = Subtract(src.Vertices[k].Z, camPos.Z);
        if (turns)
            ApplyCameraTurn(v, turn);
    }
    dst.VertexCount = src.VertexCount;
    dst.ShadeColor = src.ShadeColor;
    dst.ShadeColor16 = src.ShadeColor16;
}

} // namespace

void TGMP::ToWorld(TGMPObject &Obj)
{
    for (int i = 0; i < UsedPolygons(Obj); ++i)
        MoveToWorld(Obj.Model[i], Obj.World[i], Obj.Position);
}

void TGMP::ToView(TGMPObject &Obj)
{
    if (UsedPolygons(Obj) == 0)
        return;
    const TCameraTurn turn = MakeCameraTurn(FCamRot);
    const bool turns = !IsIdentity(turn);
    for (int i = 0; i < UsedPolygons(Obj); ++i)
        MoveToView(Obj.World[i], Obj.View[i], FCamPos, turn, turns);
    TurnLight();
}

// The light does not depend on the polygon: it is turned once.
void TGMP::TurnLight()
{
    FLightView = FLightDir;
    ApplyCameraTurn(FLightView, MakeCameraTurn(FCamRot));
}

void TGMP::LightObject(TGMPObject &Obj)
{
    const TObjectLight light = LightFor(Obj.Color);
    for (int i = 0; i < UsedPolygons(Obj); ++i)
        LightPolygon(Obj.View[i], light);
}

// What lighting an object's polygons needs besides each polygon's normal.
//
// A polygon facing away from the light (N · L <= 0 and finite) under a light
// strength that is 0 or more and finite gets 31 / |N| × (N · L) ×
// LightStrength <= 0: 31 / |N| is positive and finite (|N| is at least
// 1e-7), or 0 when |N| is infinite. So its s is 0 before the ambient term,
// and its shade and colour are the same for every such polygon of the
// object: worked out once here, they spare those polygons the square root,
// the division and the colour. (An infinite N · L is left to the formula:
// times a 31 / |N| of 0 it makes NaN.)
TGMP::TObjectLight TGMP::LightFor(TColor color) const
{
    TObjectLight light{};
    light.Color = color;
    light.Textured = RenderMode == rmSolidTexture || RenderMode == rmShadedTexture;
    light.AwayIsUnlit = LightStrength >= 0 && std::isfinite(LightStrength);
    light.Unlit.Shade = AddAmbient(0);
    if (!light.Textured) {
        light.Unlit.Color = BrightenColor(color, light.Unlit.Shade);
        light.Unlit.Color16 = ColorTo16(light.Unlit.Color);
    }
    return light;
}

// s from the light's term: 0 at least, then the ambient level added, 31 at
// most.
float TGMP::AddAmbient(float s) const
{
    // Written as "not at least 0" so that NaN counts as unlit too: corners
    // so far apart that the normal overflows (0 × ∞), or a NaN light,
    // leave the polygon at the ambient shade, like a degenerate one.
    if (!(s >= 0))
        s = 0;
    s = ExtendedSum(FAmbient, s);
    if (s > 31)
        s = 31;
    return s;
}

void TGMP::LightPolygon(TGMPPolygon &p, const TObjectLight &light) const
{
    if (!PolygonVisible(p)) {
        p.Visible = 0;
        return;
    }
    TGMPVector n;
    FaceNormal(p.Vertices[0], p.Vertices[1], p.Vertices[2], n);
    p.Visible = 1;
    const float facing = VecDot(n, FLightView);
    if (light.AwayIsUnlit && facing <= 0 && std::isfinite(facing)) {
        Shade(p, light.Unlit, light.Textured);
        return;
    }
    const float s = AddAmbient(ExtendedQuotientProduct(31, VecLength(n), facing, LightStrength));
    TShade shade{s, 0, 0};
    if (!light.Textured) {
        shade.Color = BrightenColor(light.Color, s);
        shade.Color16 = ColorTo16(shade.Color);
    }
    Shade(p, shade, light.Textured);
}

// The colour fields are left as they are in the texture modes.
void TGMP::Shade(TGMPPolygon &p, const TShade &shade, bool textured)
{
    if (!textured) {
        p.ShadeColor = shade.Color;
        p.ShadeColor16 = shade.Color16;
    }
    p.ShadeLevel = static_cast<std::uint8_t>(std::lrint(shade.Shade));
}

// Orders View by ascending depth key, stable: polygons with equal keys keep
// their order, exactly as repeated neighbour exchanges would leave them. The
// (key, position) pairs are sorted in scratch arrays allocated with the
// component, then the polygons are moved to their places.
void TGMP::SortByDepth(TGMPObject &Obj)
{
    const int count = UsedPolygons(Obj);
    bool anyNaN = false;
    for (int i = 0; i < count; ++i)
        anyNaN |= SetDepthKey(Obj.View[i], i);
    OrderByDepthKeys(Obj, anyNaN);
}

// Sets the polygon's Depth and records it with the polygon's position;
// tells whether the key is NaN.
bool TGMP::SetDepthKey(TGMPPolygon &p, int position)
{
    p.Depth = DepthKey(p);
    FSortKeys[position] = {p.Depth, position};
    return std::isnan(p.Depth);
}

void TGMP::OrderByDepthKeys(TGMPObject &Obj, bool anyNaN)
{
    const int count = UsedPolygons(Obj);
    TDepthKey *keys = FSortKeys.get();
    // A NaN key is neither less nor greater than any other, so "ascending"
    // means nothing there: such a stage keeps the order the merge sort has
    // always given it.
    if (anyNaN)
        keys = MergeSortKeys(keys, FSortMerge.get(), count);
    else
        keys = RadixSortKeys(keys, FSortMerge.get(), count);
    MoveToOrder(Obj.View, keys, count);
}

// The stages DrawObject runs, ToWorld, ToView, LightObject and, when sorted,
// SortByDepth, with the work on each polygon done in one go: every stage
// reads of a polygon only what the stages before it wrote of the same
// polygon (and the light, which ToView turns before any polygon is lit), so
// this is the same as running the stages one after the other, with one pass
// over the polygons instead of four.
void TGMP::RunPipeline(TGMPObject &Obj, bool sorted)
{
    const int count = UsedPolygons(Obj);
    if (count == 0)
        return;
    const TCameraTurn turn = MakeCameraTurn(FCamRot);
    const bool turns = !IsIdentity(turn);
    TurnLight();
    const TObjectLight light = LightFor(Obj.Color);
    bool anyNaN = false;
    for (int i = 0; i < count; ++i) {
        MoveToWorld(Obj.Model[i], Obj.World[i], Obj.Position);
        MoveToView(Obj.World[i], Obj.View[i], FCamPos, turn, turns);
        LightPolygon(Obj.View[i], light);
        if (sorted)
            anyNaN |= SetDepthKey(Obj.View[i], i);
    }
    if (sorted)
        OrderByDepthKeys(Obj, anyNaN);
}

// Bottom-up merge sort of the pairs; returns the array that holds the result
// (keys or merged). Takes from the right run only when its key is strictly
// smaller, so equal keys keep their order.
TGMP::TDepthKey *TGMP::MergeSortKeys(TDepthKey *keys, TDepthKey *merged, int count)
{
    for (int width = 1; width < count; width *= 2) {
        for (int left = 0; left < count; left += 2 * width) {
            const int mid = std::min(left + width, count);
            const int right = std::min(left + 2 * width, count);
            int a = left;
            int b = mid;
            int out = left;
            while (a < mid && b < right)
                merged[out++] = keys[b].Depth < keys[a].Depth ? keys[b++] : keys[a++];
            while (a < mid)
                merged[out++] = keys[a++];
            while (b < right)
                merged[out++] = keys[b++];
        }
        std::swap(keys, merged);
    }
    return keys;
}

namespace {

// A float key (not NaN) as an unsigned integer in the same order: negative
// floats reversed below the positive ones, -0 and +0 one key as they are
// equal.
std::uint32_t OrderedBits(float key)
{
    if (key == 0)
        return 0x80000000u;
    std::uint32_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

constexpr int RadixBits = 8;
constexpr int RadixBuckets = 1 << RadixBits; // as FRadixCounts holds them
constexpr int RadixPasses = 4;               // 4 x 8 bits: the 32 of a key

int Digit(std::uint32_t bits, int pass)
{
    return static_cast<int>((bits >> (pass * RadixBits)) & (RadixBuckets - 1));
}

} // namespace

// Least-significant-digit radix sort of the pairs on the ordered bits of
// their keys, 8 bits a pass. Each pass is stable, so the whole is the
// stable ascending order that the merge sort gives for keys without NaN. A
// pass whose digit is the same for every key changes nothing and is left
// out. Returns the array that holds the result.
TGMP::TDepthKey *TGMP::RadixSortKeys(TDepthKey *keys, TDepthKey *spare, int count)
{
    // counts[pass * RadixBuckets + digit]: first how many keys have the
    // digit, then where the next of them goes.
    std::uint32_t *counts = FRadixCounts.get();
    std::fill(counts, counts + RadixPasses * RadixBuckets, 0u);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t bits = OrderedBits(keys[i].Depth);
        for (int pass = 0; pass < RadixPasses; ++pass)
            ++counts[pass * RadixBuckets + Digit(bits, pass)];
    }
    for (int pass = 0; pass < RadixPasses; ++pass) {
        std::uint32_t *next = counts + pass * RadixBuckets;
        if (count == 0 || next[Digit(OrderedBits(keys[0].Depth), pass)] == std::uint32_t(count))
            continue;
        std::uint32_t sum = 0;
        for (int bucket = 0; bucket < RadixBuckets; ++bucket)
            sum += std::exchange(next[bucket], sum);
        for (int i = 0; i < count; ++i)
            spare[next[Digit(OrderedBits(keys[i].Depth), pass)]++] = keys[i];
        std::swap(keys, spare);
    }
    return keys;
}

// Moves each polygon to the place its pair holds, following the cycles of
// the permutation so that every polygon is copied once. The positions in the
// pairs are used up as marks.
void TGMP::MoveToOrder(TGMPPolygon *polygons, TDepthKey *order, int count)
{
    for (int start = 0; start < count; ++start) {
        if (order[start].Index == start)
            continue;
        const TGMPPolygon held = polygons[start];
        int to = start;
        for (;;) {
            const int from = order[to].Index;
            order[to].Index = to;
            if (from == start) {
                polygons[to] = held;
                break;
            }
            polygons[to] = polygons[from];
            to = from;
        }
    }
}

void TGMP::SetLight(TGMPVector LightPos, TGMPVector Target)
{
    TGMPVector d;
    VecSub(LightPos, Target, d);
    const TExtended length(VecLength(d));
    FLightDir.X = (TExtended(d.X) / length).ToFloat();
    FLightDir.Y = (TExtended(d.Y) / length).ToFloat();
    FLightDir.Z = (TExtended(d.Z) / length).ToFloat();
}

void TGMP::RotateObject(TGMPObject &Obj, float X, float Y, float Z, float Angle)
{
    const TTurn turn = MakeTurn(Angle);
    const int count = UsedPolygons(Obj);
    for (int i = 0; i < count; ++i) {
        TGMPPolygon &p = Obj.Model[i];
        for (int k = 0; k < UsedCorners(p); ++k)
            TurnVector(p.Vertices[k], X != 0, Y != 0, Z != 0, turn);
    }
}

void TGMP::RotateVector(TGMPVector &V, float X, float Y, float Z, float Angle)
{
    TurnVector(V, X != 0, Y != 0, Z != 0, MakeTurn(Angle));
}

void TGMP::RotateVectors(TGMPVector *V, int count, float X, float Y, float Z, float Angle)
{
    const TTurn turn = MakeTurn(Angle);
    for (int k = 0; k < count; ++k)
        TurnVector(V[k], X != 0, Y != 0, Z != 0, turn);
}

// In float: the same bits as the long double difference rounded to float
// (see Subtract).
void TGMP::VecSub(const TGMPVector &A, const TGMPVector &B, TGMPVector &R)
{
    R.X = Subtract(A.X, B.X);
    R.Y = Subtract(A.Y, B.Y);
    R.Z = Subtract(A.Z, B.Z);
}

namespace {

// VecCross for the vectors whose doubles do not all round plainly.
[[gnu::noinline]] void CrossNearEdges(const TGMPVector &A, const TGMPVector &B, TGMPVector &R)
{
    const float x = ExtendedProductDifference(A.Y, B.Z, A.Z, B.Y);
    const float y = -ExtendedProductDifference(A.X, B.Z, A.Z, B.X);
    const float z = ExtendedProductDifference(A.X, B.Y, A.Y, B.X);
    R.X = x;
    R.Y = y;
    R.Z = z;
}

} // namespace

void TGMP::VecCross(const TGMPVector &A, const TGMPVector &B, TGMPVector &R)
{
    // Computed into locals first so that R may alias A or B. Rounding is
    // symmetric, so the negated difference rounds to the negated float.
    const double x = ProductDifference(A.Y, B.Z, A.Z, B.Y);
    const double y = ProductDifference(A.X, B.Z, A.Z, B.X);
    const double z = ProductDifference(A.X, B.Y, A.Y, B.X);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fz = static_cast<float>(z);
    if (RoundsPlainlyToFloat(x, fx) && RoundsPlainlyToFloat(y, fy) && RoundsPlainlyToFloat(z, fz))
        [[likely]] {
        R.X = fx;
        R.Y = -fy;
        R.Z = fz;
        return;
    }
    CrossNearEdges(A, B, R);
}

void TGMP::FaceNormal(const TGMPVector &A, const TGMPVector &B, const TGMPVector &C, TGMPVector &N)
{
    TGMPVector e1;
    TGMPVector e2;
    VecSub(B, A, e1);
    VecSub(C, A, e2);
    VecCross(e1, e2, N);
}

float TGMP::VecLength(const TGMPVector &V)
{
    const float length = ExtendedLength(V.X, V.Y, V.Z);
    // Never 0, so that a division by the length is always defined.
    return length == 0.0f ? 1e-7f : length;
}

float TGMP::VecDot(const TGMPVector &A, const TGMPVector &B)
{
    return ExtendedDot(A.X, A.Y, A.Z, B.X, B.Y, B.Z);
}
