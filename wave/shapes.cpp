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
void EnsureStringFactors(const TWaveObject &str, std::int32_t nodes, TStringFactors &factors,
                         int count)
{
    const std::int32_t key[3] = {str.Span, nodes, count};
    if (factors.Valid && std::equal(key, key + 3, factors.Key))
        return;
    const std::int32_t halfWaves = Int32(std::int64_t{nodes} + 1);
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

// The mode a pass lays in: the modes' shapes, and the counts (the circle's
// nodal diameters and partner only in the exact modes), the lower sheet's
// of its own: a sheet follows its own object's counts.
struct TLaidMode
{
    TModes Modes;
    TModeIndex Index;
    TModeIndex LowerIndex;
};

// Each factor type says how it fills a sheet's factors and what its key
// holds besides the span, the counts and the polygons: which shape it is
// (Tag) and the nodal diameters where they matter.

// The classic factors are a formula of each corner on its own.
template <typename TFactor>
void FillEachCorner(const TWaveObject &obj, const TModeIndex &index, TFlatSheet &flat, int count)
{
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            TFactor::Compute(obj, index, flat.Corners[i][k], flat.FactorA[i][k],
                             flat.FactorB[i][k]);
}

// The circle's radial factor c(w) = sin(pi * (S - (2N + 1) * w) / (2S)):
// 1 at the centre, N nodal circles inside and a node at the rim w = S.
struct TCircleFactor
{
    static constexpr bool TwoFactors = false;
    static std::int32_t Tag(const TModeIndex &) { return 0; }
    static std::int32_t KeyNodes2(const TModeIndex &) { return 0; }
    static std::int32_t KeyDiameters(const TModeIndex &) { return 0; }
    static void Compute(const TWaveObject &obj, const TModeIndex &index, const TGMPVector &corner,
                        double &a, double &)
    {
        const std::int32_t oddCount = Int32(2 * std::int64_t{index.Nodes} + 1);
        const std::int32_t twoSpan = Int32(2 * std::int64_t{obj.Span});
        a = std::sin(Pi * (obj.Span - oddCount * static_cast<double>(corner.W)) / twoSpan);
    }
    static void Fill(const TWaveObject &obj, const TModeIndex &index, TFlatSheet &flat, int count)
    {
        FillEachCorner<TCircleFactor>(obj, index, flat, count);
    }
};

// The circle's Bessel mode in the exact modes, J_m(j_{m,N+1} w / S) / P_m
// cos(m theta) (sin(m theta) for the partner), with the angle in the flat
// sheet's plane. The mode's zeros and peak are found once per fill, and the
// sheet is filled in one go, so that the Bessel function is evaluated once
// per ring, not per corner.
struct TBesselFactor
{
    static constexpr bool TwoFactors = false;
    static std::int32_t Tag(const TModeIndex &index) { return index.Partner ? 2 : 1; }
    static std::int32_t KeyNodes2(const TModeIndex &) { return 0; }
    static std::int32_t KeyDiameters(const TModeIndex &index) { return index.Diameters; }
    static void Fill(const TWaveObject &obj, const TModeIndex &index, TFlatSheet &flat, int count)
    {
        const TCircleBesselMode mode(index.Diameters, index.Nodes);
        mode.FillFactors(flat.Corners, count, obj.Span, flat.FactorA, index.Partner);
    }
};

// The rectangle's factor is a product: N + 1 half-waves over the side S
// across x, and across y M + 1 half-waves over the side S / 2, i.e. wave
// number (2M + 2) * pi / S. The same in both modes.
struct TRectangleFactor
{
    static constexpr bool TwoFactors = true;
    static std::int32_t Tag(const TModeIndex &) { return 0; }
    static std::int32_t KeyNodes2(const TModeIndex &index) { return index.Nodes2; }
    static std::int32_t KeyDiameters(const TModeIndex &) { return 0; }
    static void Compute(const TWaveObject &obj, const TModeIndex &index, const TGMPVector &corner,
                        double &a, double &b)
    {
        a = HalfWaveSine(Int32(std::int64_t{index.Nodes} + 1), corner.X, obj.Span);
        b = HalfWaveSine(Int32(2 * std::int64_t{index.Nodes2} + 2), corner.Y, obj.Span);
    }
    static void Fill(const TWaveObject &obj, const TModeIndex &index, TFlatSheet &flat, int count)
    {
        FillEachCorner<TRectangleFactor>(obj, index, flat, count);
    }
};

// Makes the sheet's factors those of obj's mode over its first `count`
// polygons: computed only when the shape, the mode or the count changed.
template <typename TFactor>
void EnsureFactors(const TWaveObject &obj, TFlatSheet &flat, int count, const TModeIndex &index)
{
    constexpr int KeySize = 6;
    const std::int32_t key[KeySize] = {obj.Span, index.Nodes,         TFactor::KeyNodes2(index),
                                       count,    TFactor::Tag(index), TFactor::KeyDiameters(index)};
    if (flat.FactorsValid && std::equal(key, key + KeySize, flat.FactorKey))
        return;
    TFactor::Fill(obj, index, flat, count);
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
               TFlatSheet &flatLower, bool writeLower, const TModeIndex &index,
               const TModeIndex &lowerIndex)
{
    const int count = UsedPolygons(upper);
    EnsureFactors<TFactor>(upper, flatUpper, count, index);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatUpper.Corners[i][k].Z =
                static_cast<float>(std::fabs(upper.Amplitude * Factor<TFactor>(flatUpper, i, k)));
    if (!writeLower)
        return;
    EnsureFactors<TFactor>(lower, flatLower, count, lowerIndex);
    flatLower.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatLower.Corners[i][k].Z =
                static_cast<float>(-std::fabs(lower.Amplitude * Factor<TFactor>(flatLower, i, k)));
}

// The momentary shape, upper sheet only: a cos(phase) A, times b for the
// rectangle, multiplied in this order.
template <typename TFactor>
void AtPhase(const TWaveObject &upper, TFlatSheet &flatUpper, double phase, const TModeIndex &index)
{
    const double cosPhase = std::cos(phase);
    const int count = UsedPolygons(upper);
    EnsureFactors<TFactor>(upper, flatUpper, count, index);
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
                   bool filledWire, double phase, const TLaidMode &mode)
{
    PrepareSheets(upper, lower, flat);
    if (fullField)
        Envelopes<TFactor>(upper, flat.Upper, lower, flat.Lower, !filledWire, mode.Index,
                           mode.LowerIndex);
    else
        AtPhase<TFactor>(upper, flat.Upper, phase, mode.Index);
    TiltSheets(upper, lower, flat);
}

// In the full field corners 0 and 1 take the upper envelope and corners 2
// and 3 the lower one, signs kept, so each polygon spans the band between
// them.
void StringModeShape(TWaveObject &str, std::int32_t nodes, TStringFactors &factors, bool fullField,
                     double phase)
{
    const int count = UsedPolygons(str);
    EnsureStringFactors(str, nodes, factors, count);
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

void CircleModeShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                     bool filledWire, double phase, const TLaidMode &mode)
{
    if (mode.Modes == TModes::Exact)
        MembraneShape<TBesselFactor>(upper, lower, flat, fullField, filledWire, phase, mode);
    else
        MembraneShape<TCircleFactor>(upper, lower, flat, fullField, filledWire, phase, mode);
}

void LayMode(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire, double phase,
             const TLaidMode &mode)
{
    switch (kind) {
    case wkString:
        StringModeShape(objs.FStringObj, mode.Index.Nodes, objs.FStringFactors, fullField, phase);
        break;
    case wkCircle:
        CircleModeShape(objs.FCircleObj, objs.FCircleLower, objs.FCircleFlat, fullField, filledWire,
                        phase, mode);
        break;
    case wkSquare:
        MembraneShape<TRectangleFactor>(objs.FSquareObj, objs.FSquareLower, objs.FSquareFlat,
                                        fullField, filledWire, phase, mode);
        break;
    }
}

// The counts a sheet holds, and the circle's nodal diameters of the
// choice: the mode the node inputs name.
TModeIndex CountsOf(TWaveKind kind, const TWaveObject &sheet, const TModeChoice &choice)
{
    TModeIndex index;
    index.Nodes = sheet.Nodes;
    if (kind == wkSquare)
        index.Nodes2 = sheet.Nodes2;
    if (kind == wkCircle)
        index.Diameters = choice.Diameters;
    return index;
}

TLaidMode ObjectMode(TWaveKind kind, const TWaveObject &upper, const TWaveObject &lower,
                     const TModeChoice &choice)
{
    return {choice.Modes, CountsOf(kind, upper, choice), CountsOf(kind, lower, choice)};
}

} // namespace

void PrepareSheets(const TWaveObject &upper, const TWaveObject &lower, TMembraneSheets &flat)
{
    if (!flat.Kept)
        KeepSheets(upper, lower, flat);
}

void TiltSheets(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat)
{
    TiltFromFlat(flat.Lower, lower);
    TiltFromFlat(flat.Upper, upper);
}

void StringShape(TWaveObject &str, TStringFactors &factors, bool fullField, double phase)
{
    StringModeShape(str, str.Nodes, factors, fullField, phase);
}

void CircleShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase, const TModeChoice &choice)
{
    CircleModeShape(upper, lower, flat, fullField, filledWire, phase,
                    ObjectMode(wkCircle, upper, lower, choice));
}

void SquareShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase)
{
    MembraneShape<TRectangleFactor>(upper, lower, flat, fullField, filledWire, phase,
                                    ObjectMode(wkSquare, upper, lower, {}));
}

void ApplyShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire, double phase,
                const TModeChoice &choice)
{
    if (!IsKnownKind(kind))
        return;
    const TWaveObject &upper = objs.Upper(kind);
    const TWaveObject *lower = objs.LowerOf(kind);
    LayMode(objs, kind, fullField, filledWire, phase,
            ObjectMode(kind, upper, lower != nullptr ? *lower : upper, choice));
}

void ApplyModeShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire,
                    double phase, const TModeIndex &index)
{
    LayMode(objs, kind, fullField, filledWire, phase, {TModes::Exact, index, index});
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
    ++flat.Lays;
}

void ForgetShapeCaches(TWaveObjects &objs)
{
    objs.FStringFactors.Valid = false;
    ++objs.FStringFactors.Loads;
    for (TMembraneSheets *flat : {&objs.FCircleFlat, &objs.FSquareFlat}) {
        ++flat->Lays;
        for (TFlatSheet *sheet : {&flat->Upper, &flat->Lower}) {
            sheet->FactorsValid = false;
            sheet->Tilted = false;
        }
    }
}
