// SPDX-License-Identifier: GPL-3.0-or-later
// The mesh object record: fixed-capacity polygon stages, no pointers, so a
// whole object can be copied with one assignment and a new one is all zeros
// when value-initialised (new TGMPObject() or TGMPObject{}).
#pragma once

#include <cstdint>

#include "dib16/dib16.h" // TColor

constexpr int GMPMaxPolygons = 8001;  // polygons 0..8000 per stage
constexpr int GMPMaxVertices = 32001; // vertex table of the mesh reader

struct TGMPVector
{
    float X;
    float Y;
    float Z;
    float W; // carried along, never computed by the view; the wave model keeps radii here
};

struct TGMPPolygon
{
    TGMPVector Vertices[4];
    std::int32_t VertexCount; // 3 or 4
    std::uint8_t Visible;     // 0 or 1, meaningful in View only
    float Depth;              // sort key, meaningful in View only
    TColor ShadeColor;
    std::uint16_t ShadeColor16;
    std::uint8_t ShadeLevel; // 0..31
};

struct TGMPObject
{
    TGMPPolygon Model[GMPMaxPolygons];
    TGMPPolygon World[GMPMaxPolygons];
    TGMPPolygon View[GMPMaxPolygons];
    std::int32_t Count;
    TColor Color;
    std::uint16_t Color16;
    TGMPVector Position;
};

enum TRenderMode : std::uint8_t
{
    rmWireframe = 0,
    rmSolid = 1,
    rmSolidShade = 2,
    rmSolidTexture = 3,
    rmShadedTexture = 4,
};
