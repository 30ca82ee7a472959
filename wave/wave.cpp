// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "gmp/extended.h"
#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "gmp/realtext.h"

namespace {

constexpr double Pi = std::numbers::pi;
const TExtended LargestFloat(std::numeric_limits<float>::max());

constexpr TColor Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | (green << 8) | (blue << 16); // TColor is 0x00BBGGRR
}

// The counts' sums and products are 32-bit integers. Counts typed out of
// range can be anything, so the sum is formed wider and wrapped back to 32
// bits (modular since C++20) instead of overflowing.
std::int32_t Int32(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

// Starting values of one object; its mesh file comes from the caller.
struct TStartValues
{
    double Amplitude;
    std::int32_t Span;
    std::int32_t Nodes2;
    TColor Color;
    float X, Y, Z;
    TWaveKind Kind;
};

constexpr TStartValues StringStart{10.0, 100, -1, Rgb(0, 255, 0), -50, 0, -150, wkString};
constexpr TStartValues CircleStart{0.2, 1, -1, Rgb(255, 0, 0), 0, 5, 0, wkCircle};
constexpr TStartValues SquareStart{3.6, 32, 0, Rgb(0, 0, 255), -16, 0, -45, wkSquare};
constexpr TColor CircleLowerColor = Rgb(164, 0, 0);
constexpr TColor SquareLowerColor = Rgb(0, 0, 164);

// Sets the parameters only: Color16, Position.W and the mesh stay as they are.
void SetStartValues(TWaveObject &obj, const TStartValues &start)
{
    obj.Amplitude = start.Amplitude;
    obj.Span = start.Span;
    obj.Size = 1.0;
    obj.Nodes = 0;
    obj.Nodes2 = start.Nodes2;
    obj.Color = start.Color;
    obj.Position.X = start.X;
    obj.Position.Y = start.Y;
    obj.Position.Z = start.Z;
    obj.Kind = start.Kind;
}

// Loads the mesh. A file that is not "3DG1" is an error like one that
// cannot be read: the user would otherwise see an empty view with no word
// of why. The reader leaves the polygons as they were; the MeshError
// leaves here before any parameter is set.
void LoadMesh(TWaveObject &obj, const std::string &dir, const char *fileName)
{
    const std::string path = dir + fileName;
    if (LoadObject(obj, path) == -2)
        throw MeshError(MsgNotMesh, path, 1);
}

// sin(halfWaves * pi * x / span): halfWaves half-waves over the span, nodes
// at both ends.
double HalfWaveSine(std::int32_t halfWaves, float x, std::int32_t span)
{
    return std::sin(halfWaves * Pi * x / span);
}

// The circle's radial factor c(w) = sin(pi * (S - (2N + 1) * w) / (2S)):
// 1 at the centre, N nodal circles inside and a node at the rim w = S.
double CircleFactor(const TWaveObject &obj, float w)
{
    const std::int32_t oddCount = Int32(2 * std::int64_t{obj.Nodes} + 1);
    const std::int32_t twoSpan = Int32(2 * std::int64_t{obj.Span});
    return std::sin(Pi * (obj.Span - oddCount * static_cast<double>(w)) / twoSpan);
}

// The rectangle's factor across x: N + 1 half-waves over the side S.
double SquareFactorX(const TWaveObject &obj, float x)
{
    return HalfWaveSine(Int32(std::int64_t{obj.Nodes} + 1), x, obj.Span);
}

// Across y: M + 1 half-waves over the side S / 2, i.e. wave number
// (2M + 2) * pi / S.
double SquareFactorY(const TWaveObject &obj, float y)
{
    return HalfWaveSine(Int32(2 * std::int64_t{obj.Nodes2} + 2), y, obj.Span);
}

// Every shape writes corners 0..3 of each polygon, whatever its vertex count.
constexpr int ShapeCorners = 4;

// Polygons in use. Count is never above the capacity in a record that came
// through the reader; clamping it keeps a damaged record from being written
// past its end.
int UsedPolygons(const TGMPObject &obj)
{
    return std::clamp(obj.Count, 0, GMPMaxPolygons);
}

// Corners of a polygon that take part in the radius pass (3 or 4).
int UsedCorners(const TGMPPolygon &polygon)
{
    return std::clamp(polygon.VertexCount, 0, ShapeCorners);
}

bool IsKnownKind(TWaveKind kind)
{
    return kind == wkString || kind == wkCircle || kind == wkSquare;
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

void MoveDepth(TWaveObject &obj, double shift)
{
    obj.Position.Z = static_cast<float>(obj.Position.Z + shift);
}

} // namespace

// ---------------------------------------------------------------------------
// The five objects

TWaveObject &TWaveObjects::Upper(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return FStringObj;
    case wkCircle:
        return FCircleObj;
    case wkSquare:
        return FSquareObj;
    }
    throw std::invalid_argument("unknown wave kind");
}

TWaveObject *TWaveObjects::LowerOf(TWaveKind kind)
{
    switch (kind) {
    case wkCircle:
        return &FCircleLower;
    case wkSquare:
        return &FSquareLower;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Set-up

void StoreRadii(TGMPObject &obj)
{
    const int count = UsedPolygons(obj);
    for (int i = 0; i < count; ++i) {
        TGMPPolygon &polygon = obj.Model[i];
        for (int k = 0; k < UsedCorners(polygon); ++k) {
            TGMPVector &v = polygon.Vertices[k];
            // In extended precision (gmp/extended.h models it exactly, so
            // the radii are the same on every platform).
            const TExtended x(v.X);
            const TExtended y(v.Y);
            // A corner near the edge of the float range can lie further out
            // than a float reaches; its radius is held at the largest float,
            // since an infinite one would make the shape's sine NaN.
            const TExtended radius = Sqrt(x * x + y * y);
            v.W = radius > LargestFloat ? std::numeric_limits<float>::max() : radius.ToFloat();
        }
    }
}

void TiltMembrane(TGMPObject &obj, float angle)
{
    TGMP::RotateObject(obj, 1, 0, 0, angle);
}

void InitStringObject(TWaveObjects &objs, const std::string &dir)
{
    LoadMesh(objs.FStringObj, dir, StringMeshFile);
    SetStartValues(objs.FStringObj, StringStart);
    objs.FStringFactors.Valid = false; // a new mesh: new x
}

void InitCircleObject(TWaveObjects &objs, const std::string &dir)
{
    TWaveObject &circle = objs.FCircleObj;
    LoadMesh(circle, dir, CircleMeshFile);
    SetStartValues(circle, CircleStart);
    StoreRadii(circle); // before the tilt: the distance within the disc's own plane
    TiltMembrane(circle, MembraneTilt);
    objs.FCircleLower = circle;
    objs.FCircleLower.Color = CircleLowerColor;
    KeepSheets(circle, objs.FCircleLower, objs.FCircleFlat);
}

void InitSquareObject(TWaveObjects &objs, const std::string &dir)
{
    TWaveObject &square = objs.FSquareObj;
    LoadMesh(square, dir, SquareMeshFile);
    SetStartValues(square, SquareStart);
    TiltMembrane(square, MembraneTilt);
    objs.FSquareLower = square;
    objs.FSquareLower.Color = SquareLowerColor;
    KeepSheets(square, objs.FSquareLower, objs.FSquareFlat);
}

void SetStartParameters(TWaveObjects &objs, TWaveKind kind)
{
    switch (kind) {
    case wkString:
        SetStartValues(objs.FStringObj, StringStart);
        objs.FStringFactors.Valid = false;
        break;
    case wkCircle:
        SetStartValues(objs.FCircleObj, CircleStart);
        objs.FCircleLower = objs.FCircleObj;
        objs.FCircleLower.Color = CircleLowerColor;
        objs.FCircleFlat.Kept = false;
        break;
    case wkSquare:
        SetStartValues(objs.FSquareObj, SquareStart);
        objs.FSquareLower = objs.FSquareObj;
        objs.FSquareLower.Color = SquareLowerColor;
        objs.FSquareFlat.Kept = false;
        break;
    }
}

// ---------------------------------------------------------------------------
// Mode shapes

// The string lies along x and is never tilted; the shape replaces y. In the
// full field corners 0 and 1 take the upper envelope and corners 2 and 3 the
// lower one, signs kept, so each polygon spans the band between them.
void StringShape(TWaveObject &str, TStringFactors &factors, bool fullField, double phase,
                 TRenderMode &renderMode)
{
    const int count = UsedPolygons(str);
    const std::int32_t key[3] = {str.Span, str.Nodes, count};
    if (!factors.Valid || !std::equal(key, key + 3, factors.Key)) {
        const std::int32_t halfWaves = Int32(std::int64_t{str.Nodes} + 1);
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < ShapeCorners; ++k)
                factors.Factor[i][k] =
                    HalfWaveSine(halfWaves, str.Model[i].Vertices[k].X, str.Span);
        std::copy(key, key + 3, factors.Key);
        factors.Valid = true;
    }
    const double amplitude = str.Amplitude;
    if (fullField) {
        renderMode = rmSolidShade;
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < ShapeCorners; ++k) {
                const double s = factors.Factor[i][k];
                str.Model[i].Vertices[k].Y =
                    static_cast<float>(k < 2 ? amplitude * s : -amplitude * s);
            }
        }
    } else {
        renderMode = rmWireframe;
        const double cosPhase = std::cos(phase);
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < ShapeCorners; ++k)
                str.Model[i].Vertices[k].Y =
                    static_cast<float>(factors.Factor[i][k] * cosPhase * amplitude);
    }
}

namespace {

// Makes the sheet's factors those of obj's mode over its first `count`
// polygons: computed only when the mode or the count changed.
void EnsureCircleFactors(const TWaveObject &obj, TFlatSheet &flat, int count)
{
    const std::int32_t key[4] = {obj.Span, obj.Nodes, 0, count};
    if (flat.FactorsValid && std::equal(key, key + 4, flat.FactorKey))
        return;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flat.FactorA[i][k] = CircleFactor(obj, flat.Corners[i][k].W);
    std::copy(key, key + 4, flat.FactorKey);
    flat.FactorsValid = true;
}

void EnsureSquareFactors(const TWaveObject &obj, TFlatSheet &flat, int count)
{
    const std::int32_t key[4] = {obj.Span, obj.Nodes, obj.Nodes2, count};
    if (flat.FactorsValid && std::equal(key, key + 4, flat.FactorKey))
        return;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < ShapeCorners; ++k) {
            flat.FactorA[i][k] = SquareFactorX(obj, flat.Corners[i][k].X);
            flat.FactorB[i][k] = SquareFactorY(obj, flat.Corners[i][k].Y);
        }
    }
    std::copy(key, key + 4, flat.FactorKey);
    flat.FactorsValid = true;
}

// The full field of the circle on the flat sheets: |A c(w)| on the upper
// sheet and, when asked, -|A c(w)| on the lower one from its own values.
void CircleEnvelopes(const TWaveObject &upper, TFlatSheet &flatUpper, const TWaveObject &lower,
                     TFlatSheet &flatLower, bool writeLower)
{
    const int count = UsedPolygons(upper);
    EnsureCircleFactors(upper, flatUpper, count);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatUpper.Corners[i][k].Z =
                static_cast<float>(std::fabs(upper.Amplitude * flatUpper.FactorA[i][k]));
    if (!writeLower)
        return;
    EnsureCircleFactors(lower, flatLower, count);
    flatLower.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatLower.Corners[i][k].Z =
                static_cast<float>(-std::fabs(lower.Amplitude * flatLower.FactorA[i][k]));
}

// The momentary shape of the circle, upper sheet only.
void CircleAtPhase(const TWaveObject &upper, TFlatSheet &flatUpper, double phase)
{
    const double cosPhase = std::cos(phase);
    const int count = UsedPolygons(upper);
    EnsureCircleFactors(upper, flatUpper, count);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatUpper.Corners[i][k].Z =
                static_cast<float>(flatUpper.FactorA[i][k] * cosPhase * upper.Amplitude);
}

// The full field of the rectangle, as for the circle, with the product of
// its two factors.
void SquareEnvelopes(const TWaveObject &upper, TFlatSheet &flatUpper, const TWaveObject &lower,
                     TFlatSheet &flatLower, bool writeLower)
{
    const int count = UsedPolygons(upper);
    EnsureSquareFactors(upper, flatUpper, count);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatUpper.Corners[i][k].Z = static_cast<float>(
                std::fabs(upper.Amplitude * (flatUpper.FactorA[i][k] * flatUpper.FactorB[i][k])));
    if (!writeLower)
        return;
    EnsureSquareFactors(lower, flatLower, count);
    flatLower.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatLower.Corners[i][k].Z = static_cast<float>(
                -std::fabs(lower.Amplitude * (flatLower.FactorA[i][k] * flatLower.FactorB[i][k])));
}

// The momentary shape of the rectangle, upper sheet only.
void SquareAtPhase(const TWaveObject &upper, TFlatSheet &flatUpper, double phase)
{
    const double cosPhase = std::cos(phase);
    const int count = UsedPolygons(upper);
    EnsureSquareFactors(upper, flatUpper, count);
    flatUpper.Tilted = false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flatUpper.Corners[i][k].Z = static_cast<float>(
                flatUpper.FactorA[i][k] * cosPhase * upper.Amplitude * flatUpper.FactorB[i][k]);
}

// Both sheets tilted afresh from their flat corners (lower first).
void TiltSheets(TMembraneSheets &flat, TWaveObject &upper, TWaveObject &lower)
{
    TiltFromFlat(flat.Lower, lower);
    TiltFromFlat(flat.Upper, upper);
}

} // namespace

// The membranes' shapes work on the flat sheets. In the filled-wireframe
// display the lower sheet keeps what it last received.
void CircleShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase)
{
    if (!flat.Kept)
        KeepSheets(upper, lower, flat);
    if (fullField) {
        CircleEnvelopes(upper, flat.Upper, lower, flat.Lower, !filledWire);
    } else {
        CircleAtPhase(upper, flat.Upper, phase);
    }
    TiltSheets(flat, upper, lower);
}

void SquareShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase)
{
    if (!flat.Kept)
        KeepSheets(upper, lower, flat);
    if (fullField) {
        SquareEnvelopes(upper, flat.Upper, lower, flat.Lower, !filledWire);
    } else {
        SquareAtPhase(upper, flat.Upper, phase);
    }
    TiltSheets(flat, upper, lower);
}

void ApplyShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire, double phase,
                TRenderMode &renderMode)
{
    switch (kind) {
    case wkString:
        StringShape(objs.FStringObj, objs.FStringFactors, fullField, phase, renderMode);
        break;
    case wkCircle:
        CircleShape(objs.FCircleObj, objs.FCircleLower, objs.FCircleFlat, fullField, filledWire,
                    phase);
        break;
    case wkSquare:
        SquareShape(objs.FSquareObj, objs.FSquareLower, objs.FSquareFlat, fullField, filledWire,
                    phase);
        break;
    }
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

// ---------------------------------------------------------------------------
// Size

double DepthFactor(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return 200;
    case wkCircle:
        return 10;
    case wkSquare:
        return 100;
    }
    return 0;
}

// A smaller object moves away from the viewer (towards -z) so that it looks
// smaller; the starting positions belong to the size 1.0.
void ApplySize(TWaveObjects &objs, TWaveKind kind, float newSize)
{
    if (!IsKnownKind(kind)) {
        return;
    }
    TWaveObject &upper = objs.Upper(kind);
    TWaveObject *lower = objs.LowerOf(kind);
    const double oldSize = upper.Size;
    upper.Size = newSize;
    if (lower) {
        lower->Size = newSize;
    }
    const double shift = (static_cast<double>(newSize) - oldSize) * DepthFactor(kind);
    MoveDepth(upper, shift);
    if (lower) {
        MoveDepth(*lower, shift);
    }
}

// ---------------------------------------------------------------------------
// Centre

// The tilt's cosine and sine stay in long double here (and in RestNormal):
// no proof or exhaustive test shows that the double functions round to the
// same values. They only place a turned camera, once a frame. Where long
// double is not the x87's format (WebAssembly's is a 113-bit one) the
// floats agree unless a value lies within 2^-64 of a float midpoint; the
// module's turned scenes are compared with the native ones.
TGMPVector RestCentre(const TWaveObject &obj)
{
    long double x = 0;
    long double y = 0;
    long double z = 0;
    switch (obj.Kind) {
    case wkString:
        x = obj.Span / 2.0L;
        break;
    case wkCircle:
        break; // the disc lies about its own origin
    case wkSquare: {
        // (Span / 2, Span / 4, 0) on the flat sheet, turned about x as the
        // sheet is tilted.
        const long double tilt = MembraneTilt;
        x = obj.Span / 2.0L;
        y = obj.Span / 4.0L * std::cos(tilt);
        z = obj.Span / 4.0L * std::sin(tilt);
        break;
    }
    }
    return {static_cast<float>(obj.Position.X + x), static_cast<float>(obj.Position.Y + y),
            static_cast<float>(obj.Position.Z + z), 0.0f};
}

TGMPVector RestNormal(TWaveKind kind)
{
    if (kind == wkString)
        return {0.0f, 0.0f, 1.0f, 0.0f};
    const long double tilt = MembraneTilt; // +z turned about x, as the sheet is
    return {0.0f, static_cast<float>(-std::sin(tilt)), static_cast<float>(std::cos(tilt)), 0.0f};
}

// ---------------------------------------------------------------------------
// Wavelength

namespace {

constexpr double NoWavelength = std::numeric_limits<double>::quiet_NaN();

// String and circle: lambda = 2 * Size / (N + 1). N = -1 (typed while
// editing) leaves no half-wave: there is no wavelength to show.
double HalfWaveWavelength(const TWaveObject &obj)
{
    const std::int32_t halfWaves = Int32(std::int64_t{obj.Nodes} + 1);
    if (halfWaves == 0) {
        return NoWavelength;
    }
    return 2 * obj.Size / halfWaves;
}

// Rectangle Size long across x and Size / 2 across y, N + 1 and M + 1
// half-waves: lambda = 1 / sqrt(((N + 1) / (2 Size))^2 + ((M + 1) / Size)^2).
// A size of 0 gives 0, the limit of the formula and what the string and the
// circle show for that size; no half-wave in either direction gives none.
double SquareWavelength(const TWaveObject &obj)
{
    const std::int32_t halfWavesX = Int32(std::int64_t{obj.Nodes} + 1);
    const std::int32_t halfWavesY = Int32(std::int64_t{obj.Nodes2} + 1);
    if (halfWavesX == 0 && halfWavesY == 0) {
        return NoWavelength;
    }
    if (obj.Size == 0) {
        return 0;
    }
    const double kx = halfWavesX / (2 * obj.Size);
    const double ky = halfWavesY / obj.Size;
    return 1 / std::sqrt(kx * kx + ky * ky);
}

// The rounded read-out: Digits * 10^LastPosition.
struct TRoundedValue
{
    std::int64_t Digits;
    int LastPosition;
};

// Rounds a positive finite value to at most 3 significant digits and at most
// 2 decimals, whichever keeps fewer, halves away from zero.
//
// The decision is taken on the exact decimal expansion of the binary value
// (to_chars with enough precision writes every digit of a double), as the
// original formatted the binary value and not the decimal text it came from.
// So a true tie such as 0.125 goes up to 0.13, while the double nearest
// 0.285 (0.28499999...) gives 0.28 and the one nearest 0.445 (0.44500...07)
// gives 0.45. With the exact digits, "half or more" is simply "the first
// dropped digit is 5 or more".
TRoundedValue RoundForReadOut(double value)
{
    constexpr int AllDigits = 767; // no double has more significant digits
    std::array<char, AllDigits + 16> text{};
    const auto written = RealToChars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::scientific, AllDigits - 1);
    // text is "d.ddd...e[+-]xx": mantissa digits at 0 and 2..e-1.
    const char *exponentMark = std::find(text.data(), written.ptr, 'e');
    const char *exponentText = exponentMark + 1;
    if (*exponentText == '+') {
        ++exponentText;
    }
    int exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);

    auto digitAt = [&](int index) -> int { // index 0 is the leading digit
        if (index < 0) {
            return 0;
        }
        const char *p = index == 0 ? text.data() : text.data() + 1 + index;
        return p < exponentMark ? *p - '0' : 0;
    };

    const int lastPosition = std::max(exponent - 2, -2);
    const int keep = exponent - lastPosition + 1; // at most 3, may be 0 or less
    std::int64_t digits = 0;
    for (int i = 0; i < keep; ++i) {
        digits = digits * 10 + digitAt(i);
    }
    if (keep >= 0 && digitAt(keep) >= 5) {
        ++digits;
    }
    return {digits, lastPosition};
}

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

int DecimalDigitCount(std::int64_t value)
{
    return static_cast<int>(std::to_string(value).size());
}

// Rounded values below 1000: integer part, separator, two decimals.
std::string FixedText(TRoundedValue rounded, const std::string &separator)
{
    const std::int64_t hundredths = rounded.Digits * PowerOfTen(rounded.LastPosition + 2);
    const std::int64_t decimals = hundredths % 100;
    return std::to_string(hundredths / 100) + separator + (decimals < 10 ? "0" : "") +
           std::to_string(decimals);
}

// 1000 and above: significant digits with the separator after the first
// (none when one digit is left), "E" and an exponent of at least two digits.
std::string ExponentText(TRoundedValue rounded, const std::string &separator)
{
    while (rounded.Digits % 10 == 0) {
        rounded.Digits /= 10;
        ++rounded.LastPosition;
    }
    const std::string digits = std::to_string(rounded.Digits);
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += separator + digits.substr(1);
    }
    const int exponent = rounded.LastPosition + static_cast<int>(digits.size()) - 1;
    return text + "E" + (exponent < 10 ? "0" : "") + std::to_string(exponent);
}

} // namespace

double Wavelength(const TWaveObjects &objs, TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return HalfWaveWavelength(objs.FStringObj);
    case wkCircle:
        return HalfWaveWavelength(objs.FCircleObj);
    case wkSquare:
        return SquareWavelength(objs.FSquareObj);
    }
    return NoWavelength;
}

std::string FormatWavelength(double lambda, const std::string &decimalSeparator)
{
    if (!std::isfinite(lambda)) {
        return "\xE2\x80\x93"; // "–": no wavelength
    }
    const TRoundedValue rounded = RoundForReadOut(std::fabs(lambda));
    if (rounded.Digits == 0) {
        return "0" + decimalSeparator + "00"; // no sign on a value that rounds to zero
    }
    const bool thousandOrMore = rounded.LastPosition + DecimalDigitCount(rounded.Digits) - 1 >= 3;
    const std::string magnitude = thousandOrMore ? ExponentText(rounded, decimalSeparator)
                                                 : FixedText(rounded, decimalSeparator);
    return (lambda < 0 ? "-" : "") + magnitude;
}

std::string WavelengthCaption(double lambda, const std::string &decimalSeparator)
{
    return WavelengthLabel + FormatWavelength(lambda, decimalSeparator) + " nm";
}
