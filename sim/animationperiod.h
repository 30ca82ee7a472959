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
//
// A mix of modes repeats only when every ratio of its moving terms is a
// whole multiple of the slowest one's (the string's mixes always; a mode
// and its partner): its period is the slowest term's, closed as an exact
// mode's, every term moving (r_k / r_slowest) 2 pi / n a frame. Any other
// mix never repeats: its animation holds InharmonicMixFrames frames, those
// the window draws next. Nor does a damped mix, whose swing dies away.
//
// A blow (a strike or a pluck) is saved from the blow on: the
// InharmonicMixFrames frames that follow it, whatever its terms.
#pragma once

#include <vector>

#include "gmp/extended.h"
#include "wave/exactmodes.h"
#include "wave/mixmotion.h"

// An inharmonic mix's animation: 4 s at the frame loop's 60 passes a second.
inline constexpr int InharmonicMixFrames = 4 * 60;

class TAnimationPeriod
{
public:
    TAnimationPeriod() : TAnimationPeriod(0, false, {}) {} // no frames

    // The fewest frames of an exact mode's period: a fast mode keeps a
    // shape a viewer can follow, an eighth of a turn a frame.
    static constexpr int MinClosedFrames = 8;

    // The period of a mode that steps `step` radians a frame in `modes`.
    // A step that is not a number above a millionth of a radian gives no
    // frames.
    static TAnimationPeriod Of(TModes modes, const TExtended &step);
    // The period of a running mix from its motion: 1 frame when no term
    // moves (every amplitude 0).
    static TAnimationPeriod OfMix(const TMixMotion &motion);
    // The frames of a blow's motion: InharmonicMixFrames, each one step of
    // tau after the one before.
    static TAnimationPeriod OfBlow(const TMixMotion &motion);

    int Frames() const { return FFrames; }

    // The phase of each frame, the first at `first`, into `phases` (its
    // earlier contents are dropped).
    void Phases(double first, std::vector<double> &phases) const;
    // A mix's motion at `frame` (0 the first, which is `first`), into
    // `motion`: asked for frame after frame, from 0, with the same
    // `motion` (an inharmonic mix moves on from the frame before).
    void MixAt(const TMixMotion &first, int frame, TMixMotion &motion) const;

private:
    TAnimationPeriod(int frames, bool closed, const TExtended &step, double baseRatio = 0)
        : FFrames(frames), FClosed(closed), FStep(step), FBaseRatio(baseRatio)
    {
    }

    int FFrames;
    bool FClosed; // frames 2 pi / FFrames apart; else FStep apart
    TExtended FStep;
    double FBaseRatio; // a closed mix's: the slowest moving term's ratio
};
