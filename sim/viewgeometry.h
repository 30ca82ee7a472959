// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D view as every front end sets it up: its size in device pixels and
// the scale its scene is drawn at, worked out the same way for the window,
// a full screen and headless pictures, so that all draw the same pixels;
// and the view's settings at start.
#pragma once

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
TViewGeometry ViewGeometry(int logicalWidth, int logicalHeight, double ratio);

// The view's settings at start: light strength 0.75, a black background,
// the wireframe mode.
void SetStartView(TGMP &view);

// The start settings at the geometry's size and scene scale.
void SetUpView(TGMP &view, const TViewGeometry &geometry);
