// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/picking.h"

#include <cmath>

namespace {

struct TPoint3
{
    double X, Y, Z;
};

// The turns of the geometry pipeline (TGMP::RotateVector's), in double:
// about x the pair (y, z), about y (z, x), about z (x, y), each
// (a, b) := (a cos - b sin, a sin + b cos).
void TurnPair(double &a, double &b, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double turnedA = a * c - b * s;
    b = a * s + b * c;
    a = turnedA;
}

TPoint3 TurnX(TPoint3 v, double angle)
{
    TurnPair(v.Y, v.Z, angle);
    return v;
}

TPoint3 TurnY(TPoint3 v, double angle)
{
    TurnPair(v.Z, v.X, angle);
    return v;
}

TPoint3 TurnZ(TPoint3 v, double angle)
{
    TurnPair(v.X, v.Y, angle);
    return v;
}

// View space takes world space less the camera turned by the negated
// camera angles about x, then y, then z: back by the angles about z, then
// y, then x.
TPoint3 ViewToWorldDirection(const TPoint3 &v, const TGMPVector &rotation)
{
    return TurnX(TurnY(TurnZ(v, rotation.Z), rotation.Y), rotation.X);
}

// Half the width of the string's band at rest (the mesh's y runs from
// -0.25 to 0.25).
constexpr double StringHalfWidth = 0.25;

// The object's own plane: the membranes' flat sheets are tilted about x
// by MembraneTilt, the string is not.
double TiltOf(TWaveKind kind)
{
    return kind == wkString ? 0.0 : static_cast<double>(MembraneTilt);
}

// World space into view space: ViewToWorldDirection run backwards.
TPoint3 WorldToViewDirection(const TPoint3 &v, const TGMPVector &rotation)
{
    return TurnZ(TurnY(TurnX(v, -rotation.X), -rotation.Y), -rotation.Z);
}

} // namespace

std::optional<TBlowPoint> PickRestPoint(const TGMP &view, const TFrameScene &scene,
                                        const TWaveObject &obj, double column, double row)
{
    if (!IsKnownKind(obj.Kind) || obj.Span <= 0)
        return std::nullopt;
    // The projection: column = cx - f x / z, row = cy + f y / z (view space
    // looks along -z). The ray through the pixel at view depth 1.
    const double focal = view.FFocal * view.SceneScale();
    const TPoint3 ray{(column - view.FCenterX) / focal, (view.FCenterY - row) / focal, -1};
    // Into the object's own frame: world less its position, untilted.
    const double tilt = TiltOf(obj.Kind);
    const TGMPVector &camera = scene.CameraPosition;
    const TPoint3 origin = TurnX({static_cast<double>(camera.X) - obj.Position.X,
                                  static_cast<double>(camera.Y) - obj.Position.Y,
                                  static_cast<double>(camera.Z) - obj.Position.Z},
                                 -tilt);
    const TPoint3 direction = TurnX(ViewToWorldDirection(ray, scene.CameraRotation), -tilt);
    // The rest plane z = 0, in front of the camera: t is the view depth.
    if (direction.Z == 0)
        return std::nullopt;
    const double depth = -origin.Z / direction.Z;
    if (!(depth > 0))
        return std::nullopt;
    const double x = origin.X + depth * direction.X;
    const double y = origin.Y + depth * direction.Y;
    const double span = obj.Span;
    TBlowPoint point;
    switch (obj.Kind) {
    case wkString: {
        // The band lies along x; a pixel's footprint at that depth is
        // depth / focal.
        const double reach = StringHalfWidth + StringPickPixels * depth / focal;
        if (!(std::fabs(y) <= reach))
            return std::nullopt;
        point = {x / span, 0};
        break;
    }
    case wkCircle:
        point = {x / span, y / span};
        break;
    case wkSquare:
        point = {x / span, y / (span / 2)};
        break;
    }
    if (!IsInsideObject(obj.Kind, point))
        return std::nullopt;
    return point;
}

std::optional<TBlowPoint> PickCurrentPoint(const TSimulation &sim, const TGMP &view, double column,
                                           double row)
{
    if (sim.Current() == nullptr)
        return std::nullopt;
    return PickRestPoint(view, sim.Scene(), *sim.Current(), column, row);
}

std::optional<TViewPixel> ProjectRestPoint(const TGMP &view, const TFrameScene &scene,
                                           const TWaveObject &obj, const TBlowPoint &point)
{
    if (!IsKnownKind(obj.Kind) || obj.Span <= 0)
        return std::nullopt;
    // The point in the object's own frame, as PickRestPoint reads it.
    const double span = obj.Span;
    TPoint3 local{point.X * span, 0, 0};
    if (obj.Kind == wkCircle)
        local.Y = point.Y * span;
    else if (obj.Kind == wkSquare)
        local.Y = point.Y * (span / 2);
    // Tilted into the world, less the camera, turned into view space.
    const TPoint3 tilted = TurnX(local, TiltOf(obj.Kind));
    const TGMPVector &camera = scene.CameraPosition;
    const TPoint3 v = WorldToViewDirection({obj.Position.X + tilted.X - camera.X,
                                            obj.Position.Y + tilted.Y - camera.Y,
                                            obj.Position.Z + tilted.Z - camera.Z},
                                           scene.CameraRotation);
    const double depth = -v.Z;
    if (!(depth > 0))
        return std::nullopt;
    const double focal = view.FFocal * view.SceneScale();
    return TViewPixel{view.FCenterX + focal * v.X / depth, view.FCenterY - focal * v.Y / depth};
}

std::optional<TViewPixel> ProjectCurrentPoint(const TSimulation &sim, const TGMP &view,
                                              const TBlowPoint &point)
{
    if (sim.Current() == nullptr)
        return std::nullopt;
    return ProjectRestPoint(view, sim.Scene(), *sim.Current(), point);
}
