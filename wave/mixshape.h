// SPDX-License-Identifier: GPL-3.0-or-later
// The shape pass of a mix: the sum of up to 121 modes laid into an object's
// mesh once per frame, and the full wave field of the mix, the envelopes
// +-A sum_k |a_k phi_k|.
//
// A sum over every term at every corner would cost 121 x 32,000 products a
// frame. The modes separate instead: each is a column factor of one
// coordinate times a group factor of the point,
//   string     sin((N + 1) pi x / S)                      x 1
//   circle     J_m(j_{m,N+1} w / S) / P_m                 x cos(m theta), sin(m theta)
//   rectangle  sin((N + 1) pi x / S)                      x sin((2M + 2) pi y / S)
// and many corners share the coordinate (the circle's rings their radius,
// the rectangle's columns their x). So a frame sums each group's column
// factors with the frame's coefficients once per distinct coordinate, then
// each distinct point of the mesh takes one product per group, and the
// corners take their point's value.
//
// The tables (the distinct points and coordinates, each corner's point,
// the column and group factors) are made from the corners as loaded, when
// the mesh, the span or the polygon count changes (never per frame); their
// size follows the mesh, bounded by its capacity of corners, so a damaged
// mesh is drawn too. The only allocations are theirs.
//
// A one-term mix at amplitude 1 without damping is no sum: it is laid in
// as the single exact mode is (ApplyModeShape), bit for bit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "wave/mixmotion.h"
#include "wave/waveobjects.h"

class TMixShape
{
public:
    // Lays the mix in motion into the objects of its kind: the momentary
    // shape at the motion's phases, or with fullField the envelopes,
    // +A sum_k |a_k phi_k| on the upper sheet and its negative on the lower
    // one (written only without filledWire, as the single mode's). The
    // string's full field puts the upper envelope on corners 0 and 1 and
    // the lower one on corners 2 and 3. A motion without terms lays the
    // object flat.
    void Apply(TWaveObjects &objs, const TMixMotion &motion, bool fullField, bool filledWire);

    // The largest value of sum_k |a_k phi_k| over the corners of the
    // motion's object (its upper envelope over the object's amplitude),
    // from the same tables; the mesh is not changed beyond laying the
    // membranes' sheets flat, as Apply does. 0 for a motion without terms
    // or an object without corners.
    double EnvelopePeak(TWaveObjects &objs, const TMixMotion &motion);

    // Makes the tables of the object of `kind` from its corners now, all of
    // them, so that the first mix or blow laid into it costs what later
    // ones do. Nothing drawn changes.
    void Prepare(TWaveObjects &objs, TWaveKind kind);

    // The separable form of one object's modes, made from its corners.
    struct TTables
    {
        // What they were made from: the mesh's lay (TMembraneSheets::Lays,
        // TStringFactors::Loads), the polygons used and the span.
        bool Valid = false;
        std::uint32_t Lays = 0;
        int Polygons = 0;
        std::int32_t Span = 0;

        int Points = 0;      // distinct corners
        int Coordinates = 0; // distinct column coordinates (radii, x)
        int Columns = 0;     // column factors: the string's 11, the circle's 66, the rectangle's 6
        int Groups = 0;      // group factors: 1, 11, 6
        std::vector<std::int32_t> CornerPoint;     // polygon * 4 + corner -> point
        std::vector<std::int32_t> FirstCorner;     // point -> a corner of it
        std::vector<std::int32_t> PointCoordinate; // point -> coordinate
        std::vector<float> CoordinateValue;        // the coordinate itself
        std::vector<double> Column;                // [column][coordinate], made when first used
        std::vector<std::uint8_t> ColumnMade;
        std::vector<double> Group; // [group][point]
        // Scratch of each frame: the groups' sums per coordinate, the points' values.
        std::vector<double> Sums;
        std::vector<double> Values;
        std::vector<float> PointZ;
    };

private:
    std::array<TTables, 3> FTables; // by TWaveKind
};
