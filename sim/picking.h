// SPDX-License-Identifier: GPL-3.0-or-later
// Picking: the point of the object at rest that a pixel of the view shows.
// The frame's projection run backwards: the pixel's ray from the camera,
// through the same camera (turn, zoom) and projection (view size, scene
// scale) the frame is drawn with, meets the object's rest plane, and the
// point there is taken if it lies on the object.
#pragma once

#include <optional>

#include "gmp/gmp.h"
#include "sim/framescene.h"
#include "sim/simulation.h"
#include "wave/blow.h"

// The point of `obj` at rest under the pixel (column, row) of `view` (device
// pixels, rows from the top, whole numbers at the pixels' centres), the
// camera `scene`'s, in TBlowPoint's terms; nothing for a pixel off the
// object, on its ends, rim or edges, or whose ray never meets its plane in
// front of the camera. The string, a thin band, is picked up to
// StringPickPixels pixels beside it.
std::optional<TBlowPoint> PickRestPoint(const TGMP &view, const TFrameScene &scene,
                                        const TWaveObject &obj, double column, double row);

inline constexpr double StringPickPixels = 3;

// The other way: the pixel (column, row) of `view` that shows the point of
// `obj` at rest, through the same camera and projection; nothing for a
// point behind the camera. For drawing over the frame (a marker), so a
// pick of the pixel gives the point back.
struct TViewPixel
{
    double Column = 0;
    double Row = 0;
};
std::optional<TViewPixel> ProjectRestPoint(const TGMP &view, const TFrameScene &scene,
                                           const TWaveObject &obj, const TBlowPoint &point);

// The same for the simulation's current object under its camera, in the
// view that draws its frames; nothing before an object is current.
std::optional<TBlowPoint> PickCurrentPoint(const TSimulation &sim, const TGMP &view, double column,
                                           double row);
std::optional<TViewPixel> ProjectCurrentPoint(const TSimulation &sim, const TGMP &view,
                                              const TBlowPoint &point);
