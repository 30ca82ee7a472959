// SPDX-License-Identifier: GPL-3.0-or-later
// The standing-wave model: the wave objects, their set-up from the mesh
// files, the mode shapes laid into their meshes frame by frame, the size rule
// and the wavelength read-out. Plain C++; the main window calls into it.
#pragma once

#include <cstdint>
#include <string>

#include "gmp/gmptypes.h"
#include "gmp/texts.h"

enum TWaveKind : std::uint8_t
{
    wkString = 0,
    wkCircle = 1,
    wkSquare = 2,
};

// A mesh object followed by the parameters of its mode. A plain value:
// copied whole, all zeros when value-initialised.
struct TWaveObject : TGMPObject
{
    double Amplitude;    // peak deflection in mesh units
    std::int32_t Span;   // length of the string, radius of the circle, x side of the rectangle
    double Size;         // size in nanometres as set by the user
    std::int32_t Nodes;  // interior nodes / nodal circles / nodal lines across x
    std::int32_t Nodes2; // nodal lines across y (rectangle), -1 otherwise
    TWaveKind Kind;
};

// The mesh file of each object.
inline constexpr const char *StringMeshFile = "Hur.kep";
inline constexpr const char *CircleMeshFile = "K\xC3\xB6r.kep"; // "Kör.kep" in UTF-8
inline constexpr const char *SquareMeshFile = "Tegla.kep";

// Tilt of the membranes about the x axis, as a single.
inline constexpr float MembraneTilt = -1.0471976f;

// The corners of one membrane sheet laid flat (untilted), where every
// shape pass writes its z. The tilted sheet that is drawn is derived from
// it afresh on each pass, so no pass builds on the rounding of the last.
struct TFlatSheet
{
    TGMPVector Corners[GMPMaxPolygons][4];
    // Each corner's mode factor (the circle's c(w); the rectangle's factors
    // across x in A and across y in B). They depend only on the flat
    // corners, the span and the counts, so they are computed when those
    // change, not on every pass; FactorKey says for which.
    double FactorA[GMPMaxPolygons][4];
    double FactorB[GMPMaxPolygons][4];
    std::int32_t FactorKey[4]; // span, nodes, nodes2, polygons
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
};

// The string's factor sin((N + 1) pi x / S) at each corner, for the span,
// count and polygons in Key; the string's x never changes between loads.
struct TStringFactors
{
    double Factor[GMPMaxPolygons][4];
    std::int32_t Key[3];
    bool Valid;
};

// The five objects the program works on. Several megabytes: allocate it on
// the heap (std::make_unique<TWaveObjects>() zero-fills it).
struct TWaveObjects
{
    TWaveObject FStringObj;
    TWaveObject FCircleObj;
    TWaveObject FCircleLower;
    TWaveObject FSquareObj;
    TWaveObject FSquareLower;
    TMembraneSheets FCircleFlat;
    TMembraneSheets FSquareFlat;
    TStringFactors FStringFactors;

    // The object of that kind; std::invalid_argument for a kind outside 0..2.
    TWaveObject &Upper(TWaveKind kind);
    // Its lower sheet; nullptr for the string and for a kind outside 0..2.
    TWaveObject *LowerOf(TWaveKind kind);
};

// Set-up. dir is the directory of the mesh files with its trailing '/'.
// A MeshError from the reader propagates before any parameter is set.
void InitStringObject(TWaveObjects &objs, const std::string &dir);
void InitCircleObject(TWaveObjects &objs, const std::string &dir);
void InitSquareObject(TWaveObjects &objs, const std::string &dir);

// The starting parameters of the object of `kind`, and its lower sheet as a
// copy of it, without loading a mesh: for an object whose mesh file could
// not be read, so it can still be selected (and shows nothing).
void SetStartParameters(TWaveObjects &objs, TWaveKind kind);

// The steps of the membranes' set-up, exposed for tests and benchmarks.
// StoreRadii keeps each corner's distance from the z axis in W (corners
// 0..VertexCount-1); TiltMembrane turns the Model stage about the x axis by
// angle (MembraneTilt at set-up).
void StoreRadii(TGMPObject &obj);
void TiltMembrane(TGMPObject &obj, float angle);

// Lays the mode shape of `kind` into its object(s): the envelopes when
// fullField, else the momentary shape at phase (radians). The lower sheet
// is written only in the full field with filledWire clear. The string sets
// renderMode (rmSolidShade for the envelope, rmWireframe when animating).
// A kind outside 0..2 does nothing.
void ApplyShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire, double phase,
                TRenderMode &renderMode);

// The three shapes on their own objects. The membranes' shapes write z into
// the flat sheets and tilt both sheets from them into upper and lower;
// the lower flat sheet is written only when fullField and not filledWire,
// and otherwise keeps what it last received.
void StringShape(TWaveObject &str, TStringFactors &factors, bool fullField, double phase,
                 TRenderMode &renderMode);
void CircleShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase);
void SquareShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase);

// The middle of the object at rest, in world space: the string's midpoint,
// the disc's centre, the rectangle's centre tilted as its sheet is. It
// follows the object's position, so also its depth under the size rule.
// It rests on the extents the mesh files have (Span along x; the
// rectangle Span / 2 across y), not on the mesh, so a mode shape never
// moves it.
TGMPVector RestCentre(const TWaveObject &obj);

// The direction the object's face looks at rest, in world space: +z for
// the string's band, the membranes' +z turned by their tilt. The start
// camera sees that face.
TGMPVector RestNormal(TWaveKind kind);

// Depth shift per nanometre of size: 200, 10, 100.
double DepthFactor(TWaveKind kind);

// The size rule: stores newSize in the object of `kind` (and its lower
// sheet) and moves both by (newSize - old size) * DepthFactor along z.
void ApplySize(TWaveObjects &objs, TWaveKind kind, float newSize);

// Forgets the cached mode factors and tilted sheets, so the next pass
// computes everything afresh (tests compare the two ways).
void ForgetShapeCaches(TWaveObjects &objs);

// Wavelength in nanometres of the object of `kind`.
double Wavelength(const TWaveObjects &objs, TWaveKind kind);

// The read-out number: at most 3 significant digits and 2 decimals, halves
// away from zero, two decimals padded, E notation from 1000 up.
// decimalSeparator is UTF-8 (the locale's). A value that is not finite
// gives a dash.
std::string FormatWavelength(double lambda, const std::string &decimalSeparator);

// The read-out's label, "Hullámhossz:". The window translates it (context
// "TSimulation") where a caption starts with it.
inline constexpr const char *WavelengthLabel = QT_TRANSLATE_NOOP("TSimulation", "Hullámhossz:");

// WavelengthLabel + number + " nm" (UTF-8).
std::string WavelengthCaption(double lambda, const std::string &decimalSeparator);
