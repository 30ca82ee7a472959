// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/viewgeometry.h"

#include <cmath>

TViewGeometry ViewGeometry(int logicalWidth, int logicalHeight, double ratio)
{
    TViewGeometry geometry;
    // lrint rounds halves to even in the default rounding mode: a height of 406 at ratio 1.75 is
    // 710.5 and becomes 710.
    geometry.Width = static_cast<int>(std::lrint(logicalWidth * ratio));
    geometry.Height = static_cast<int>(std::lrint(logicalHeight * ratio));
    // The fit uses logical sizes, so the pixel ratio enters only once.
    geometry.SceneScale = ratio * TGMP::FitSceneScale(logicalWidth, logicalHeight);
    return geometry;
}

void SetStartView(TGMP &view)
{
    view.LightStrength = 0.75f;
    view.SetBackColor(0); // black
    view.RenderMode = rmWireframe;
}

void SetUpView(TGMP &view, const TViewGeometry &geometry)
{
    view.SetSceneScale(geometry.SceneScale);
    view.Resize(geometry.Width, geometry.Height);
    // Overwrites any light, background or mode set earlier.
    SetStartView(view);
}
