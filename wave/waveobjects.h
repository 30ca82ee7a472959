// SPDX-License-Identifier: GPL-3.0-or-later
// The wave objects and their set-up: the string, the circular membrane and
// the rectangular ("square") membrane, each a mesh object followed by the
// parameters of its mode, the membranes with a lower sheet for the full
// wave field; their starting values, and loading them from the mesh files.
#pragma once

#include <cstdint>
#include <string>

#include "gmp/gmptypes.h"
#include "wave/shapecache.h"

enum TWaveKind : std::uint8_t
{
    wkString = 0,
    wkCircle = 1,
    wkSquare = 2,
};

// Whether `kind` names one of the three objects.
bool IsKnownKind(TWaveKind kind);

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

// The five objects the program works on, and what the shapes keep between
// passes. Several megabytes: allocate it on the heap
// (std::make_unique<TWaveObjects>() zero-fills it).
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
    const TWaveObject &Upper(TWaveKind kind) const;
    // Its lower sheet; nullptr for the string and for a kind outside 0..2.
    TWaveObject *LowerOf(TWaveKind kind);
};

// Set-up. dir is the directory of the mesh files with its trailing '/'.
// A MeshError from the reader propagates before any parameter is set.
void InitStringObject(TWaveObjects &objs, const std::string &dir);
void InitCircleObject(TWaveObjects &objs, const std::string &dir);
void InitSquareObject(TWaveObjects &objs, const std::string &dir);
// The set-up of the object of `kind`; nothing for a kind outside 0..2.
void InitObject(TWaveObjects &objs, TWaveKind kind, const std::string &dir);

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
