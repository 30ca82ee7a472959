// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the simulation's frames into the 3D view: one frame of the current
// object, with its lower sheet in the full field and the black wireframe
// over a filled membrane, then presents it.
#pragma once

#include <cstdint>

#include "gmp/gmp.h"
#include "sim/simulation.h"

// What decides a frame: the current object's kind, the simulation's flags,
// the colour the overlay gives back, and the phase of a running animation.
struct TFrameScene
{
    TWaveKind Kind = wkString;
    bool FullField = false;
    bool Running = false;
    bool FilledWire = false;
    TColor SavedColor = 0;
    double Phase = 0;
    // Seen from behind or below (a turned view), the lower sheet of the full
    // field is the nearer one and is drawn over the upper.
    bool LowerOnTop = false;
};

// The scene the simulation shows now.
TFrameScene SceneOf(const TSimulation &sim);

// Draws one frame of `objs` into the view's back buffer, from ClearFrame up
// to, not including, Flip: the envelope (with the lower sheet under it) in
// the full field, the momentary shape at Phase while running, the object as
// it is otherwise, and the overlay. Both the window and saved animations
// draw through here, so their frames are the same.
void DrawFrame(TGMP &view, TWaveObjects &objs, const TFrameScene &scene);

class TFrameComposer
{
public:
    TFrameComposer(TSimulation &sim, TGMP &view) : FSim(sim), FView(view) {}

    // Draws one frame and presents it with Flip; a running animation then
    // advances the phase by one step.
    void RenderFrame();

    // Whether a frame drawn now could differ from the last one presented:
    // the animation runs, or something changed since (a command, an input,
    // a reload, or whatever MarkChanged reports, such as a resized view).
    bool FrameChanged() const;
    void MarkChanged() { FForced = true; }

private:
    // What of the view a frame depends on besides the simulation: settings
    // that code outside the simulation may change directly.
    struct TViewSettings
    {
        TRenderMode Mode;
        TGMPVector CamPos, CamRot;
        float LightStrength;
        int Width, Height;
        TColor BackColor;
        bool Foreground;
    };
    TViewSettings ViewSettings() const;
    static bool Same(const TViewSettings &a, const TViewSettings &b);

    TSimulation &FSim;
    TGMP &FView;
    std::uint64_t FDrawnVersion = 0;
    bool FDrawnOnce = false;
    bool FForced = false;
    TViewSettings FDrawnSettings{};
};
