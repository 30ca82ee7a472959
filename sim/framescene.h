// SPDX-License-Identifier: GPL-3.0-or-later
// What one frame shows, as plain data: the simulation hands it out, the
// frame composer draws it. Everything a frame needs of the view that the
// simulation decides travels here, so the composer sets it from the scene
// for each frame and the simulation is its one owner.
#pragma once

#include "gmp/gmptypes.h"
#include "wave/exactmodes.h"
#include "wave/mixmotion.h"
#include "wave/waveobjects.h"

struct TFrameScene
{
    TWaveKind Kind = wkString;
    bool FullField = false;
    bool Running = false;
    bool FilledWire = false; // the black wireframe over a filled membrane
    // The mode the frame starts drawing in (see ObjectMode).
    TRenderMode Mode = rmWireframe;
    // The current object's own colour, which the black overlay puts back.
    TColor SavedColor = 0;
    double Phase = 0; // radians, of a running animation's frame
    // The shapes: the classic or the exact modes, and the circle's nodal
    // diameters (which only the circle's exact mode shows).
    TModeChoice Modes;
    // A mix of modes in place of the counts' mode, in motion at this
    // frame's phases (the simulation moves it on after the frame is taken).
    bool MixShown = false;
    TMixMotion Mix;
    // Seen from behind or below (a turned view), the lower sheet of the full
    // field is the nearer one and is drawn over the upper.
    bool LowerOnTop = false;
    TGMPVector CameraPosition{};
    TGMPVector CameraRotation{}; // radians about x, then y, then z
    TGMPVector Light{};          // where the light comes from; it points at the origin
};

// The mode the current object is drawn in: the scene's, except that the
// string's shapes bring their own, its envelope filled and its moving shape
// as a wireframe.
TRenderMode ObjectMode(const TFrameScene &scene);

// Whether the current object gets the black wireframe over it: the filled
// wireframe display of a membrane.
bool HasOverlay(const TFrameScene &scene);

// The mode a frame leaves behind for the next one: the mode it drew the
// object in, or the filled mode after a black overlay. The next frame
// starts from it until a display command sets the mode again, so a mode
// the string's shapes brought stays with a membrane chosen after it.
TRenderMode ModeAfterFrame(const TFrameScene &scene);
