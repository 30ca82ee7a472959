// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/waveobjects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "gmp/extended.h"
#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "wave/shapes.h"

namespace {

const TExtended LargestFloat(std::numeric_limits<float>::max());

constexpr TColor Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | (green << 8) | (blue << 16); // TColor is 0x00BBGGRR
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
        throw MeshError({TMeshErrorCode::NotMesh, path, 1});
}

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
    return std::clamp(polygon.VertexCount, 0, 4);
}

} // namespace

bool IsKnownKind(TWaveKind kind)
{
    return kind == wkString || kind == wkCircle || kind == wkSquare;
}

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

const TWaveObject &TWaveObjects::Upper(TWaveKind kind) const
{
    return const_cast<TWaveObjects *>(this)->Upper(kind);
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
    ++objs.FStringFactors.Loads;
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

void InitObject(TWaveObjects &objs, TWaveKind kind, const std::string &dir)
{
    switch (kind) {
    case wkString:
        InitStringObject(objs, dir);
        break;
    case wkCircle:
        InitCircleObject(objs, dir);
        break;
    case wkSquare:
        InitSquareObject(objs, dir);
        break;
    }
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
