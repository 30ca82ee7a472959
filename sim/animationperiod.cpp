// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/animationperiod.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/speed.h"

TAnimationPeriod TAnimationPeriod::Of(TModes modes, const TExtended &step)
{
    const double radians = step.ToDouble();
    if (modes != TModes::Exact || FramesPerPeriod(radians) == 0)
        return {FramesPerPeriod(radians), false, step};
    const long turn = std::lrint(2 * std::numbers::pi / radians);
    return {static_cast<int>(std::max<long>(turn, MinClosedFrames)), true, step};
}

// The classic frames add the step at extended precision, as the running
// animation does (TSimulation::NextPhase); the closed ones are each worked
// out from the first, so no error piles up over the turn.
void TAnimationPeriod::Phases(double first, std::vector<double> &phases) const
{
    phases.clear();
    phases.reserve(static_cast<std::size_t>(FFrames));
    double phase = first;
    for (int k = 1; k <= FFrames; ++k) {
        phases.push_back(phase);
        phase = FClosed ? first + 2 * std::numbers::pi * k / FFrames
                        : (TExtended(phase) + FStep).ToDouble();
    }
}
