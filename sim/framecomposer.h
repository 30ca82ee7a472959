// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the simulation's frames into the 3D view: one frame of the current
// object, with its lower sheet in the full field and the black wireframe
// over a filled membrane, then presents it. The scene says everything the
// frame needs; the composer sets it on the view for the frame and leaves
// nothing of its own behind.
#pragma once

#include <cstdint>

#include "gmp/gmp.h"
#include "sim/framescene.h"
#include "sim/simulation.h"

// Draws one frame of `objs` into the view's back buffer, from ClearFrame up
// to, not including, Flip: the envelope (with the lower sheet under it) in
// the full field, the momentary shape at Phase while running, the object as
// it is otherwise, and the overlay; a mix shown through `mixShape`, the
// tables of its shape pass. It places the scene's camera and light in the
// view. The window, --render and saved animations all draw through here,
// so their frames are the same.
void DrawFrame(TGMP &view, TWaveObjects &objs, TMixShape &mixShape, const TFrameScene &scene);

class TFrameComposer
{
public:
    TFrameComposer(TSimulation &sim, TGMP &view) : FSim(sim), FView(view) {}

    // Takes the simulation's next frame, draws it and presents it with Flip.
    void RenderFrame();

    // Whether a frame drawn now could differ from the last one presented:
    // the animation runs, or something changed since (a command, an input,
    // a reload, or whatever MarkChanged reports, such as a resized view).
    bool FrameChanged() const;
    void MarkChanged() { FForced = true; }

private:
    // What of the view a frame depends on besides the scene: settings that
    // code outside the simulation may change directly.
    struct TViewSettings
    {
        float LightStrength;
        int Width, Height;
        TColor BackColor;
        bool Foreground;
        bool operator==(const TViewSettings &) const = default;
    };
    TViewSettings ViewSettings() const;

    TSimulation &FSim;
    TGMP &FView;
    std::uint64_t FDrawnVersion = 0;
    bool FDrawnOnce = false;
    bool FForced = false;
    TViewSettings FDrawnSettings{};
};
