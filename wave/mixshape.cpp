// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/mixshape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "wave/shapes.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int ShapeCorners = 4;
constexpr int CircleNodeCount = MaxCircleNodes + 1;
constexpr int MaxGroups = 2 * MaxDiameters + 1; // the circle's: 1, cos(m theta), sin(m theta)

using TTables = TMixShape::TTables;

// A single's bits and back (the module's library has no std::bit_cast).
std::uint32_t BitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOfBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int UsedPolygons(const TGMPObject &obj)
{
    return std::clamp(obj.Count, 0, GMPMaxPolygons);
}

std::size_t Size(int count)
{
    return static_cast<std::size_t>(count);
}

// sin(halfWaves pi x / span), as the single modes' shapes work it out.
double HalfWaveSine(std::int32_t halfWaves, float x, std::int32_t span)
{
    return std::sin(halfWaves * Pi * x / span);
}

// ---------------------------------------------------------------------------
// How each object's modes separate

// The corners the tables are made from: the string's own, the membranes'
// upper flat sheet.
const TGMPVector &CornerOf(const TWaveObjects &objs, TWaveKind kind, int polygon, int corner)
{
    if (kind == wkString)
        return objs.FStringObj.Model[polygon].Vertices[corner];
    const TMembraneSheets &flat = kind == wkCircle ? objs.FCircleFlat : objs.FSquareFlat;
    return flat.Upper.Corners[polygon][corner];
}

// What tells two points apart: the string's x, the circle's x, y and
// stored radius, the rectangle's x and y; by their bits, so that even
// corners that are not numbers are told apart.
std::array<std::uint32_t, 3> PointKey(TWaveKind kind, const TGMPVector &v)
{
    const std::uint32_t x = BitsOf(v.X);
    switch (kind) {
    case wkString:
        return {x, 0, 0};
    case wkCircle:
        return {x, BitsOf(v.Y), BitsOf(v.W)};
    case wkSquare:
        break;
    }
    return {x, BitsOf(v.Y), 0};
}

// The coordinate of the column factors: the radius for the circle, x else.
float CoordinateOf(TWaveKind kind, const TGMPVector &v)
{
    return kind == wkCircle ? v.W : v.X;
}

int ColumnCount(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return MaxStringNodes + 1;
    case wkCircle:
        return (MaxDiameters + 1) * CircleNodeCount;
    case wkSquare:
        break;
    }
    return MaxSquareNodes + 1;
}

int GroupCount(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return 1;
    case wkCircle:
        return MaxGroups;
    case wkSquare:
        break;
    }
    return MaxSquareNodes + 1;
}

// A term's column and group: the string's N and its one group; the
// circle's (m, N) and m's cos or sin (group 0 the m = 0 modes, 1..5 the
// cos(m theta), 6..10 the sin(m theta)); the rectangle's N and M.
std::pair<int, int> ColumnAndGroup(TWaveKind kind, const TModeIndex &index)
{
    switch (kind) {
    case wkString:
        return {index.Nodes, 0};
    case wkCircle: {
        const int m = index.Diameters;
        const int group = m == 0 ? 0 : index.Partner ? MaxDiameters + m : m;
        return {m * CircleNodeCount + index.Nodes, group};
    }
    case wkSquare:
        break;
    }
    return {index.Nodes, index.Nodes2};
}

// The column factor at a coordinate: the string's and the rectangle's
// sine across x, the circle's radial Bessel factor (TCircleBesselMode's own).
double ColumnFactor(TWaveKind kind, int column, float coordinate, std::int32_t span)
{
    if (kind == wkCircle)
        return CircleBesselMode(column / CircleNodeCount, column % CircleNodeCount)
            .Radial(coordinate, span);
    return HalfWaveSine(column + 1, coordinate, span);
}

// The group factor at a corner: 1; the circle's cos(m theta) or
// sin(m theta) (TCircleBesselMode's own); the rectangle's sine across y.
double GroupFactor(TWaveKind kind, int group, const TGMPVector &corner, std::int32_t span)
{
    switch (kind) {
    case wkString:
        return 1;
    case wkCircle:
        if (group == 0)
            return 1;
        return group <= MaxDiameters
                   ? CircleBesselMode(group, 0).Angular(corner, false)
                   : CircleBesselMode(group - MaxDiameters, 0).Angular(corner, true);
    case wkSquare:
        break;
    }
    return HalfWaveSine(2 * group + 2, corner.Y, span);
}

// ---------------------------------------------------------------------------
// Making the tables

std::uint32_t LaysOf(const TWaveObjects &objs, TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return objs.FStringFactors.Loads;
    case wkCircle:
        return objs.FCircleFlat.Lays;
    case wkSquare:
        break;
    }
    return objs.FSquareFlat.Lays;
}

// The distinct points of the corners in use, each corner's point, and the
// distinct coordinates of the points.
void FindPoints(TTables &t, const TWaveObjects &objs, TWaveKind kind)
{
    const int corners = t.Polygons * ShapeCorners;
    std::vector<std::pair<std::array<std::uint32_t, 3>, std::int32_t>> keyed(Size(corners));
    for (int c = 0; c < corners; ++c)
        keyed[Size(c)] = {PointKey(kind, CornerOf(objs, kind, c / ShapeCorners, c % ShapeCorners)),
                          c};
    std::sort(keyed.begin(), keyed.end());
    t.CornerPoint.assign(Size(corners), 0);
    std::vector<std::int32_t> firstCorner; // of each point
    for (int c = 0; c < corners; ++c) {
        if (c == 0 || keyed[Size(c)].first != keyed[Size(c - 1)].first)
            firstCorner.push_back(keyed[Size(c)].second);
        t.CornerPoint[Size(keyed[Size(c)].second)] =
            static_cast<std::int32_t>(firstCorner.size() - 1);
    }
    t.Points = static_cast<int>(firstCorner.size());

    std::vector<std::pair<std::uint32_t, std::int32_t>> coordinates(Size(t.Points));
    for (int p = 0; p < t.Points; ++p) {
        const int c = firstCorner[Size(p)];
        const float value =
            CoordinateOf(kind, CornerOf(objs, kind, c / ShapeCorners, c % ShapeCorners));
        coordinates[Size(p)] = {BitsOf(value), p};
    }
    std::sort(coordinates.begin(), coordinates.end());
    t.PointCoordinate.assign(Size(t.Points), 0);
    t.CoordinateValue.clear();
    for (int i = 0; i < t.Points; ++i) {
        if (i == 0 || coordinates[Size(i)].first != coordinates[Size(i - 1)].first)
            t.CoordinateValue.push_back(FloatOfBits(coordinates[Size(i)].first));
        t.PointCoordinate[Size(coordinates[Size(i)].second)] =
            static_cast<std::int32_t>(t.CoordinateValue.size() - 1);
    }
    t.Coordinates = static_cast<int>(t.CoordinateValue.size());

    t.FirstCorner = std::move(firstCorner);
}

// The circle's group factors of every point: the angle is worked out once
// a point and serves all its cos(m theta) and sin(m theta), the values
// TCircleBesselMode::Angular gives.
void CircleGroups(TTables &t, const TWaveObjects &objs)
{
    const std::size_t points = Size(t.Points);
    for (std::size_t p = 0; p < points; ++p) {
        const int c = t.FirstCorner[p];
        const TGMPVector &corner = CornerOf(objs, wkCircle, c / ShapeCorners, c % ShapeCorners);
        const double theta =
            std::atan2(static_cast<double>(corner.Y), static_cast<double>(corner.X));
        t.Group[p] = 1;
        for (int m = 1; m <= MaxDiameters; ++m) {
            t.Group[Size(m) * points + p] = std::cos(m * theta);
            t.Group[Size(MaxDiameters + m) * points + p] = std::sin(m * theta);
        }
    }
}

// The group factors of every point.
void MakeGroups(TTables &t, const TWaveObjects &objs, TWaveKind kind)
{
    t.Group.assign(Size(t.Groups) * Size(t.Points), 0);
    if (kind == wkCircle) {
        CircleGroups(t, objs);
        return;
    }
    for (int p = 0; p < t.Points; ++p) {
        const int c = t.FirstCorner[Size(p)];
        const TGMPVector &corner = CornerOf(objs, kind, c / ShapeCorners, c % ShapeCorners);
        for (int g = 0; g < t.Groups; ++g)
            t.Group[Size(g) * Size(t.Points) + Size(p)] = GroupFactor(kind, g, corner, t.Span);
    }
}

// Makes the tables again when the mesh or the polygons used changed. A
// new span keeps the points and their coordinates (the sorting is the
// costly part of the mesh's tables) and the circle's group factors, which
// do not depend on it: only the factors measured against the span are made
// again. The column factors are worked out when a term first needs them
// (the circle's Bessel functions are the costly part).
void EnsureTables(TTables &t, const TWaveObjects &objs, TWaveKind kind)
{
    const TWaveObject &obj = objs.Upper(kind);
    const int polygons = UsedPolygons(obj);
    const std::uint32_t lays = LaysOf(objs, kind);
    const bool sameMesh = t.Valid && t.Lays == lays && t.Polygons == polygons;
    if (sameMesh && t.Span == obj.Span)
        return;
    const bool groupsKept = sameMesh && kind == wkCircle;
    t.Lays = lays;
    t.Polygons = polygons;
    t.Span = obj.Span;
    t.Columns = ColumnCount(kind);
    t.Groups = GroupCount(kind);
    if (!sameMesh)
        FindPoints(t, objs, kind);
    if (!groupsKept)
        MakeGroups(t, objs, kind);
    t.Column.assign(Size(t.Columns) * Size(t.Coordinates), 0);
    t.ColumnMade.assign(Size(t.Columns), 0);
    t.Sums.assign(Size(t.Groups) * Size(t.Coordinates), 0);
    t.Values.assign(Size(t.Points), 0);
    t.PointZ.assign(Size(t.Points), 0);
    t.Valid = true;
}

const double *ColumnOf(TTables &t, TWaveKind kind, int column)
{
    double *values = t.Column.data() + Size(column) * Size(t.Coordinates);
    if (!t.ColumnMade[Size(column)]) {
        for (int i = 0; i < t.Coordinates; ++i)
            values[i] = ColumnFactor(kind, column, t.CoordinateValue[Size(i)], t.Span);
        t.ColumnMade[Size(column)] = 1;
    }
    return values;
}

// ---------------------------------------------------------------------------
// One frame

// Each point's value: sum_k c_k column_k(coordinate) group_k(point), the
// coefficients c_k the frame's (a_k cos(theta_k) e^(-D r_k tau)); for the
// envelope sum_k |a_k| |column_k| |group_k|.
void SumTerms(TTables &t, TWaveKind kind, const TMixMotion &motion, bool envelope)
{
    const std::size_t coordinates = Size(t.Coordinates);
    const std::size_t points = Size(t.Points);
    std::array<bool, MaxGroups> used{};
    for (int k = 0; k < motion.Count(); ++k) {
        const TMixTermMotion &term = motion.Term(k);
        if (term.Amplitude == 0)
            continue;
        const auto [column, group] = ColumnAndGroup(kind, term.Index);
        const double *factors = ColumnOf(t, kind, column);
        double *sums = t.Sums.data() + Size(group) * coordinates;
        if (!used[Size(group)]) {
            std::fill(sums, sums + coordinates, 0.0);
            used[Size(group)] = true;
        }
        if (envelope) {
            const double size = std::fabs(term.Amplitude);
            for (std::size_t i = 0; i < coordinates; ++i)
                sums[i] += size * std::fabs(factors[i]);
        } else {
            const double coefficient = motion.Coefficient(k);
            for (std::size_t i = 0; i < coordinates; ++i)
                sums[i] += coefficient * factors[i];
        }
    }
    double *values = t.Values.data();
    std::fill(values, values + points, 0.0);
    const std::int32_t *coordinateOf = t.PointCoordinate.data();
    for (int g = 0; g < t.Groups; ++g) {
        if (!used[Size(g)])
            continue;
        const double *sums = t.Sums.data() + Size(g) * coordinates;
        const double *group = t.Group.data() + Size(g) * points;
        if (envelope) {
            for (std::size_t p = 0; p < points; ++p)
                values[p] += sums[coordinateOf[p]] * std::fabs(group[p]);
        } else {
            for (std::size_t p = 0; p < points; ++p)
                values[p] += sums[coordinateOf[p]] * group[p];
        }
    }
}

// The points' values times the amplitude (negated for a lower envelope),
// as singles.
void ScaleValues(TTables &t, double amplitude)
{
    for (std::size_t p = 0; p < Size(t.Points); ++p)
        t.PointZ[p] = static_cast<float>(t.Values[p] * amplitude);
}

// Each corner of a flat sheet takes its point's z; the drawn sheet is then
// tilted from it afresh.
void WriteSheet(const TTables &t, TFlatSheet &flat)
{
    const std::int32_t *pointOf = t.CornerPoint.data();
    for (int i = 0; i < t.Polygons; ++i)
        for (int k = 0; k < ShapeCorners; ++k)
            flat.Corners[i][k].Z = t.PointZ[Size(pointOf[i * ShapeCorners + k])];
    flat.Tilted = false;
}

void StringMix(TTables &t, TWaveObject &str, const TMixMotion &motion, bool fullField)
{
    SumTerms(t, wkString, motion, fullField);
    ScaleValues(t, str.Amplitude);
    const std::int32_t *pointOf = t.CornerPoint.data();
    for (int i = 0; i < t.Polygons; ++i) {
        for (int k = 0; k < ShapeCorners; ++k) {
            const float y = t.PointZ[Size(pointOf[i * ShapeCorners + k])];
            str.Model[i].Vertices[k].Y = fullField && k >= 2 ? -y : y;
        }
    }
}

void MembraneMix(TTables &t, TWaveKind kind, TWaveObject &upper, TWaveObject &lower,
                 TMembraneSheets &flat, const TMixMotion &motion, bool fullField, bool filledWire)
{
    SumTerms(t, kind, motion, fullField);
    ScaleValues(t, upper.Amplitude);
    WriteSheet(t, flat.Upper);
    if (fullField && !filledWire) {
        ScaleValues(t, -lower.Amplitude);
        WriteSheet(t, flat.Lower);
    }
    TiltSheets(upper, lower, flat);
}

// The tables of the object of `kind`, made from its corners as they are
// now; the membranes' tables come from the flat sheets, laid flat first.
TTables &TablesFor(std::array<TTables, 3> &tables, TWaveObjects &objs, TWaveKind kind)
{
    TTables &t = tables[kind];
    if (kind != wkString) {
        const bool circle = kind == wkCircle;
        PrepareSheets(circle ? objs.FCircleObj : objs.FSquareObj,
                      circle ? objs.FCircleLower : objs.FSquareLower,
                      circle ? objs.FCircleFlat : objs.FSquareFlat);
    }
    EnsureTables(t, objs, kind);
    return t;
}

} // namespace

void TMixShape::Apply(TWaveObjects &objs, const TMixMotion &motion, bool fullField, bool filledWire)
{
    const TWaveKind kind = motion.Kind();
    if (!IsKnownKind(kind))
        return;
    if (motion.IsSingleMode()) {
        const TMixTermMotion &term = motion.Term(0);
        ApplyModeShape(objs, kind, fullField, filledWire, term.Phase, term.Index);
        return;
    }
    TTables &t = TablesFor(FTables, objs, kind);
    switch (kind) {
    case wkString:
        StringMix(t, objs.FStringObj, motion, fullField);
        break;
    case wkCircle:
        MembraneMix(t, kind, objs.FCircleObj, objs.FCircleLower, objs.FCircleFlat, motion,
                    fullField, filledWire);
        break;
    case wkSquare:
        MembraneMix(t, kind, objs.FSquareObj, objs.FSquareLower, objs.FSquareFlat, motion,
                    fullField, filledWire);
        break;
    }
}

void TMixShape::Prepare(TWaveObjects &objs, TWaveKind kind)
{
    if (!IsKnownKind(kind))
        return;
    TTables &t = TablesFor(FTables, objs, kind);
    for (int column = 0; column < t.Columns; ++column)
        ColumnOf(t, kind, column);
}

double TMixShape::EnvelopePeak(TWaveObjects &objs, const TMixMotion &motion)
{
    const TWaveKind kind = motion.Kind();
    if (!IsKnownKind(kind))
        return 0;
    TTables &t = TablesFor(FTables, objs, kind);
    SumTerms(t, kind, motion, true);
    double peak = 0;
    for (std::size_t p = 0; p < Size(t.Points); ++p)
        peak = std::max(peak, t.Values[p]);
    return peak;
}
