// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D view's size in device pixels and the scale its scene is drawn at,
// worked out the same way for the window and for headless pictures, so
// that both draw the same pixels.
#pragma once

#include <cmath>

#include "gmp/gmp.h"

struct TViewGeometry
{
    int Width = TGMP::SceneWidth;   // device pixels
    int Height = TGMP::SceneHeight; // device pixels
    double SceneScale = 1;          // the TGMP's scene scale
};

// A view of logicalWidth x logicalHeight at the device pixel ratio `ratio`:
// its surfaces have the device pixels (rounded), and the 480 x 406 scene is
// fitted into it (the smaller of the two ratios) at that pixel ratio. The
// window's view (480 x 406) at ratio s: 480 s x 406 s, scene scale s.
inline TViewGeometry ViewGeometry(int logicalWidth, int logicalHeight, double ratio)
{
    TViewGeometry geometry;
    geometry.Width = static_cast<int>(std::lrint(logicalWidth * ratio));
    geometry.Height = static_cast<int>(std::lrint(logicalHeight * ratio));
    geometry.SceneScale = ratio * TGMP::FitSceneScale(logicalWidth, logicalHeight);
    return geometry;
}
