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

TAnimationPeriod TAnimationPeriod::OfMix(const TMixMotion &motion)
{
    // The slowest term that moves, and whether every other is a whole
    // multiple of it (to a billionth: the ratios are rounded doubles).
    const TMixTermMotion *slowest = nullptr;
    for (int k = 0; k < motion.Count(); ++k) {
        const TMixTermMotion &term = motion.Term(k);
        if (term.Amplitude != 0 && (slowest == nullptr || term.Ratio < slowest->Ratio))
            slowest = &term;
    }
    if (slowest == nullptr)
        return {1, false, motion.TauStep()};
    if (motion.Damping() > 0)
        return {InharmonicMixFrames, false, motion.TauStep()};
    for (int k = 0; k < motion.Count(); ++k) {
        const TMixTermMotion &term = motion.Term(k);
        const double multiple = term.Ratio / slowest->Ratio;
        if (term.Amplitude != 0 &&
            !(std::fabs(multiple - std::nearbyint(multiple)) <= 1e-9 * multiple))
            return {InharmonicMixFrames, false, motion.TauStep()};
    }
    const TAnimationPeriod period = Of(TModes::Exact, slowest->Step);
    return {period.FFrames, period.FClosed, slowest->Step, slowest->Ratio};
}

TAnimationPeriod TAnimationPeriod::OfBlow(const TMixMotion &motion)
{
    return {InharmonicMixFrames, false, motion.TauStep()};
}

// A closed mix's frames are each worked out from the first, as an exact
// mode's: the slowest term 2 pi k / n on, every other r_k / r_slowest times
// that.
void TAnimationPeriod::MixAt(const TMixMotion &first, int frame, TMixMotion &motion) const
{
    if (frame == 0) {
        motion = first;
    } else if (FClosed && FBaseRatio > 0) {
        motion.LoopFrom(first, 2 * std::numbers::pi * frame / FFrames, FBaseRatio);
    } else {
        motion.Advance();
    }
}
