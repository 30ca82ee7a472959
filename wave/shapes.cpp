// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gmp/gmp.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Every shape writes corners 0..3 of each polygon, whatever its vertex count.
constexpr int ShapeCorners = 4;

// The counts' sums and products are 32-bit integers. Counts typed out of
// range can be anything, so the sum is formed wider and wrapped back to 32
// bits (modular since C++20) instead of overflowing.
std::int32_t Int32(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

// Polygons in use. Count is never above the capacity in a record that came
// through the reader; clamping it keeps a damaged record from being written
// past its end.
int UsedPolygons(const TGMPObject &obj)
{
    return std::clamp(obj.Count, 0, GMPMaxPolygons);
}

// Corners of a polygon that the tilt turns (3 or 4).
int UsedCorners(const TGMPPolygon &polygon)
{
    return std::clamp(polygon.VertexCount, 0, ShapeCorners);
}

// sin(halfWaves * pi * x / span): halfWaves half-waves over the span, nodes
// at both ends.
double HalfWaveSine(std::int32_t halfWaves, float x, std::int32_t span)
{
    return std::sin(halfWaves * Pi * x / span);
}

// ---------------------------------------------------------------------------
// The string

// The string lies along x and is never tilted; the shape replaces y.
void EnsureStringFactors(const TWaveObject &str, TStringFactors &factors, int count)
{
    const std::int32_t key[3] = {str.Span, str.Nodes, count};
    if (factors.Valid && std::equal(key, key + 3, factors.Key))
        return;
    const std::int32_t halfWaves = Int32(std::int64_t{str.Nodes} + 1);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            factors.Factor[i][k] = HalfWaveSine(halfWaves, str.Model[i].Vertices[k].X, str.Span);
    std::copy(key, key + 3, factors.Key);
    factors.Valid = true;
}

// ---------------------------------------------------------------------------
// The membranes: what sets the circle and the rectangle apart is the factor
// of each corner. The rest, the flat sheets, the envelopes, the momentary
// shape and the tilt, is one routine for both.

// Each factor type says how it fills a sheet's factors and what its key
// holds besides the span, the counts and the polygons: which shape it is
// (Tag) and the nodal diameters where they matter.

// The classic factors are a formula of each corner on its own.
template <typename TFactor> void FillEachCorner(const TWaveObject &obj, TFlatSheet &flat, int count)
{
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            TFactor::Compute(obj, flat.Corners[i][k], flat.FactorA[i][k], flat.FactorB[i][k]);
}

// The circle's radial factor c(w) = sin(pi * (S - (2N + 1) * w) / (2S)):
// 1 at the centre, N nodal circles inside and a node at the rim w = S.
struct TCircleFactor
{
    static constexpr bool TwoFactors = false;
    static constexpr std::int32_t Tag = 0;
    static std::int32_t KeyNodes2(const TWaveObject &) { return 0; }
    static std::int32_t KeyDiameters(const TModeChoice &) { return 0; }
    static void Compute(const TWaveObject &obj, const TGMPVector &corner, double &a, double &)
    {
        const std::int32_t oddCount = Int32(2 * std::int64_t{obj.Nodes} + 1);
        const std::int32_t twoSpan = Int32(2 * std::int64_t{obj.Span});
        a = std::sin(Pi * (obj.Span - oddCount * static_cast<double>(corner.W)) / twoSpan);
    }
    static void Fill(const TWaveObject &obj, TFlatSheet &flat, int count, const TModeChoice &)
    {
        FillEachCorner<TCircleFactor>(obj, flat, count);
    }
};

// The circle's Bessel mode in the exact modes, J_m(j_{m,N+1} w / S) / P_m
// cos(m theta), with the angle in the flat sheet's plane. The mode's zeros
// and peak are found once per fill, and the sheet is filled in one go, so
// that the Bessel function is evaluated once per ring, not per corner.
struct TBesselFactor
{
    static constexpr bool TwoFactors = false;
    static constexpr std::int32_t Tag = 1;
    static std::int32_t KeyNodes2(const TWaveObject &) { return 0; }
    static std::int32_t KeyDiameters(const TModeChoice &choice) { return choice.Diameters; }
    static void Fill(const TWaveObject &obj, TFlatSheet &flat, int count, const TModeChoice &choice)
    {
        const TCircleBesselMode mode(choice.Diameters, obj.Nodes);
        mode.FillFactors(flat.Corners, count, obj.Span, flat.FactorA);
    }
};

// The rectangle's factor is a product: N + 1 half-waves over the side S
// across x, and across y M + 1 half-waves over the side S / 2, i.e. wave
// number (2M + 2) * pi / S. The same in both modes.
struct TRectangleFactor
{
    static constexpr bool TwoFactors = true;
    static constexpr std::int32_t Tag = 0;
    static std::int32_t KeyNodes2(const TWaveObject &obj) { return obj.Nodes2; }
    static std::int32_t KeyDiameters(const TModeChoice &) { return 0; }
    static void Compute(const TWaveObject &obj, const TGMPVector &corner, double &a, double &b)
    {
        a = HalfWaveSine(Int32(std::int64_t{obj.Nodes} + 1), corner.X, obj.Span);
        b = HalfWaveSine(Int32(2 * std::int64_t{obj.Nodes2} + 2), corner.Y, obj.Span);
    }
    static void Fill(const TWaveObject &obj, TFlatSheet &flat, int count, const TModeChoice &)
    {
        FillEachCorner<TRectangleFactor>(obj, flat, count);
    }
};

// Makes the sheet's factors those of obj's mode over its first `count`
// polygons: computed only when the shape, the mode or the count changed.
template <typename TFactor>
void EnsureFactors(const TWaveObject &obj, TFlatSheet &flat, int count, const TModeChoice &choice)
{
    constexpr int KeySize = 6;
    const std::int32_t key[KeySize] = {obj.Span, obj.Nodes,    TFactor::KeyNodes2(obj),
                                       count,    TFactor::Tag, TFactor::KeyDiameters(choice)};
    if (flat.FactorsValid && std::equal(key, key + KeySize, flat.FactorKey))
        return;
    TFactor::Fill(obj, flat, count, choice);
    std::copy(key, key + KeySize, flat.FactorKey);
    flat.FactorsValid = true;
}

// The corner's whole factor: the circle's c, the rectangle's product.
template <typename TFactor> double Factor(const TFlatSheet &flat, int i, int k)
{
    if constexpr (TFactor::TwoFactors)
        return flat.FactorA[i][k] * flat.FactorB[i][k];
    else
        return flat.FactorA[i][k];
}

// The full field on the flat sheets: |A f| on the upper sheet and, when
// asked, -|A f| on the lower one from its own values.
template <typename TFactor>
void Envelopes(const TWaveObject &upper, TFlatSheet &flatUpper, const TWaveObject &lower,
               TFlatSheet &flatLower, bool writeLower, const TModeChoice &choice)
{
    const int count = UsedPolygons(upper);
    EnsureFactors<TFactor>(upper, flatUpper, count, choice);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatUpper.Corners[i][k].Z =
                static_cast<float>(std::fabs(upper.Amplitude * Factor<TFactor>(flatUpper, i, k)));
    if (!writeLower)
        return;
    EnsureFactors<TFactor>(lower, flatLower, count, choice);
    flatLower.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatLower.Corners[i][k].Z =
                static_cast<float>(-std::fabs(lower.Amplitude * Factor<TFactor>(flatLower, i, k)));
}

// The momentary shape, upper sheet only: a cos(phase) A, times b for the
// rectangle, multiplied in this order.
template <typename TFactor>
void AtPhase(const TWaveObject &upper, TFlatSheet &flatUpper, double phase,
             const TModeChoice &choice)
{
    const double cosPhase = std::cos(phase);
    const int count = UsedPolygons(upper);
    EnsureFactors<TFactor>(upper, flatUpper, count, choice);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < ShapeCorners; ++k) {
            double z = flatUpper.FactorA[i][k] * cosPhase * upper.Amplitude;
            if constexpr (TFactor::TwoFactors)
                z *= flatUpper.FactorB[i][k];
            flatUpper.Corners[i][k].Z = static_cast<float>(z);
        }
    }
}

// Lays a tilted sheet flat into its store: every corner, the corners in
// use turned back about x exactly as the sheet itself would be turned.
void LayFlat(const TWaveObject &sheet, TFlatSheet &flat)
{
    const float untilt = -MembraneTilt;
    const int count = UsedPolygons(sheet);
    for (int i = 0; i < count; ++i) {
        const TGMPPolygon &polygon = sheet.Model[i];
        for (int k = 0; k < ShapeCorners; ++k) {
            flat.Corners[i][k] = polygon.Vertices[k];
        }
        TGMP::RotateVectors(flat.Corners[i], UsedCorners(polygon), 1, 0, 0, untilt);
    }
}

// The drawn sheet: its flat corners tilted as at set-up. A sheet that
// already holds them, tilted, is left as it is.
void TiltFromFlat(TFlatSheet &flat, TWaveObject &sheet)
{
    if (flat.Tilted)
        return;
    flat.Tilted = true;
    const int count = UsedPolygons(sheet);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < ShapeCorners; ++k) {
            sheet.Model[i].Vertices[k] = flat.Corners[i][k];
        }
    }
    TiltMembrane(sheet, MembraneTilt);
}

// The membranes' shapes work on the flat sheets, then tilt both sheets
// afresh from them (lower first). In the filled-wireframe display the lower
// sheet keeps what it last received.
template <typename TFactor>
void MembraneShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                   bool filledWire, double phase, const TModeChoice &choice)
{
    if (!flat.Kept)
        KeepSheets(upper, lower, flat);
    if (fullField)
        Envelopes<TFactor>(upper, flat.Upper, lower, flat.Lower, !filledWire, choice);
    else
        AtPhase<TFactor>(upper, flat.Upper, phase, choice);
    TiltFromFlat(flat.Lower, lower);
    TiltFromFlat(flat.Upper, upper);
}

} // namespace

// In the full field corners 0 and 1 take the upper envelope and corners 2
// and 3 the lower one, signs kept, so each polygon spans the band between
// them.
void StringShape(TWaveObject &str, TStringFactors &factors, bool fullField, double phase)
{
    const int count = UsedPolygons(str);
    EnsureStringFactors(str, factors, count);
    const double amplitude = str.Amplitude;
    if (fullField) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < ShapeCorners; ++k) {
                const double s = factors.Factor[i][k];
                str.Model[i].Vertices[k].Y =
                    static_cast<float>(k < 2 ? amplitude * s : -amplitude * s);
            }
        }
    } else {
        const double cosPhase = std::cos(phase);
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < ShapeCorners; ++k)
                str.Model[i].Vertices[k].Y =
                    static_cast<float>(factors.Factor[i][k] * cosPhase * amplitude);
    }
}

void CircleShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase, const TModeChoice &choice)
{
    if (choice.Modes == TModes::Exact)
        MembraneShape<TBesselFactor>(upper, lower, flat, fullField, filledWire, phase, choice);
    else
        MembraneShape<TCircleFactor>(upper, lower, flat, fullField, filledWire, phase, choice);
}

void SquareShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase)
{
    MembraneShape<TRectangleFactor>(upper, lower, flat, fullField, filledWire, phase, {});
}

void ApplyShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire, double phase,
                const TModeChoice &choice)
{
    switch (kind) {
    case wkString:
        StringShape(objs.FStringObj, objs.FStringFactors, fullField, phase);
        break;
    case wkCircle:
        CircleShape(objs.FCircleObj, objs.FCircleLower, objs.FCircleFlat, fullField, filledWire,
                    phase, choice);
        break;
    case wkSquare:
        SquareShape(objs.FSquareObj, objs.FSquareLower, objs.FSquareFlat, fullField, filledWire,
                    phase);
        break;
    }
}

void KeepSheets(const TWaveObject &upper, const TWaveObject &lower, TMembraneSheets &flat)
{
    LayFlat(upper, flat.Upper);
    LayFlat(lower, flat.Lower);
    for (TFlatSheet *sheet : {&flat.Upper, &flat.Lower}) {
        sheet->FactorsValid = false;
        sheet->Tilted = false;
    }
    flat.Kept = true;
}

void ForgetShapeCaches(TWaveObjects &objs)
{
    objs.FStringFactors.Valid = false;
    for (TMembraneSheets *flat : {&objs.FCircleFlat, &objs.FSquareFlat}) {
        for (TFlatSheet *sheet : {&flat->Upper, &flat->Lower}) {
            sheet->FactorsValid = false;
            sheet->Tilted = false;
        }
    }
}
