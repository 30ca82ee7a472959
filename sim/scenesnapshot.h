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
// animation (TSimulation::Period, a mix's too), one frame of a still or
// full-field scene.
int FramesOfScene(const TSimulation &sim);

class TSceneSnapshot
{
public:
    // Copies the wave objects, the scene and the view's settings. It gives
    // FramesOfScene frames: a running animation's period from the current
    // phase on, at the phases TSimulation::Period gives (in the classic
    // modes the frames the window draws next; in the exact ones a closed
    // loop, 2 pi / n apart; a mix's a closed loop of its common period, or
    // the frames the window draws next; a blow's the frames from the blow
    // on); a still or full-field scene's one frame.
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
    TAnimationPeriod FPeriod;
    int FFrames = 0;
    std::vector<double> FPhases; // the phase of each frame (not for a mix)
    TMixMotion FFirstMix;        // a mix's motion at the first frame
    int FDrawn = 0;
};
