// SPDX-License-Identifier: GPL-3.0-or-later
// One period of a running mode as a saved animation holds it: how many
// frames, and the phase of each. The window's and the page's "Animáció
// mentése" and `kvelmar --render`'s GIF of one period all take their frames
// from here.
//
// The classic modes keep the frames the running animation draws:
// ceil(2 pi / step) of them, each one step after the one before, so that
// the last frame ends a little past a whole turn (0.27 % at 0.1 a frame),
// which no one sees where the file starts again.
//
// In the exact modes a mode's step is its frequency ratio times the
// speed's, and a whole number of such steps seldom makes a turn: the loop
// would jump where it starts again (2.3 % of a period past it at f/f1 =
// 2.295, up to 22 % for fast modes). Their period is n = round(2 pi /
// step) frames, at least MinClosedFrames, each 2 pi / n after the one
// before, so the last frame runs into the first.
#pragma once

#include <vector>

#include "gmp/extended.h"
#include "wave/exactmodes.h"

class TAnimationPeriod
{
public:
    // The fewest frames of an exact mode's period: a fast mode keeps a
    // shape a viewer can follow, an eighth of a turn a frame.
    static constexpr int MinClosedFrames = 8;

    // The period of a mode that steps `step` radians a frame in `modes`.
    // A step that is not a number above a millionth of a radian gives no
    // frames.
    static TAnimationPeriod Of(TModes modes, const TExtended &step);

    int Frames() const { return FFrames; }

    // The phase of each frame, the first at `first`, into `phases` (its
    // earlier contents are dropped).
    void Phases(double first, std::vector<double> &phases) const;

private:
    TAnimationPeriod(int frames, bool closed, const TExtended &step)
        : FFrames(frames), FClosed(closed), FStep(step)
    {
    }

    int FFrames;
    bool FClosed; // frames 2 pi / FFrames apart; else FStep apart
    TExtended FStep;
};
