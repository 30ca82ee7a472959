// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the scene the simulation shows and of the view that draws it:
// it draws the frames the window would draw next, one at a time, without
// touching the simulation or its view, which go on (or change) meanwhile.
// Saving an animation draws its frames here.
#pragma once

#include <memory>
#include <vector>

#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"

// The frames of the scene the simulation shows: one period of a running
// animation (FramesPerPeriod at the mode's step; a mix's FramesOfMix), one
// frame of a still or full-field scene.
int FramesOfScene(const TSimulation &sim);

// An inharmonic mix never repeats: its animation covers 4 s at the frame
// loop's 60 passes a second.
inline constexpr int InharmonicMixFrames = 4 * 60;

// The frames an animation of a running mix saves: when every moving term's
// ratio is a whole multiple of the slowest one's (the string's mixes
// always; a mode and its partner), one common period, the frames that
// bring the slowest once round; otherwise InharmonicMixFrames. 1 when no
// term moves (every amplitude 0).
int FramesOfMix(const TMixMotion &motion);

class TSceneSnapshot
{
public:
    // Copies the wave objects, the scene and the view's settings. It gives
    // FramesOfScene frames: a running animation's first at the current phase
    // and each one step of the simulation further; a still or full-field
    // scene's one frame.
    TSceneSnapshot(const TSimulation &sim, const TGMP &view);

    int FrameCount() const { return FFrames; }
    int FramesDrawn() const { return FDrawn; }

    // Draws the next frame and presents it through View().Present; false
    // when every frame has been drawn.
    bool DrawNext();

    // The snapshot's own view: set its Present to receive the frames.
    TGMP &View() { return FView; }

private:
    TGMP FView;
    std::unique_ptr<TWaveObjects> FObjs;
    TMixShape FMixShape;
    TFrameScene FScene;
    int FFrames = 0;
    std::vector<double> FPhases; // the phase of each frame (not for a mix)
    int FDrawn = 0;
};
