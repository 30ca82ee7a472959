// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenesnapshot.h"

#include <cmath>

int FramesOfMix(const TMixMotion &motion)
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
        return 1; // nothing moves
    for (int k = 0; k < motion.Count(); ++k) {
        const TMixTermMotion &term = motion.Term(k);
        const double multiple = term.Ratio / slowest->Ratio;
        if (term.Amplitude != 0 &&
            !(std::fabs(multiple - std::nearbyint(multiple)) <= 1e-9 * multiple))
            return InharmonicMixFrames;
    }
    return FramesPerPeriod(slowest->Step.ToDouble());
}

int FramesOfScene(const TSimulation &sim)
{
    const bool moving = sim.Running() && !sim.FullField();
    if (!moving)
        return 1;
    return sim.State().MixShown ? FramesOfMix(sim.Motion()) : sim.FramesPerPeriod();
}

TSceneSnapshot::TSceneSnapshot(const TSimulation &sim, const TGMP &view)
    : FObjs(std::make_unique<TWaveObjects>(sim.Objects())), FMixShape(sim.MixShape()),
      FScene(sim.Scene())
{
    FView.CopySettingsFrom(view);
    FView.BeforeFlip = view.BeforeFlip;
    if (sim.Current() == nullptr)
        return; // nothing to draw before an object is current
    FFrames = FramesOfScene(sim);
    if (FScene.MixShown)
        return; // the mix's motion moves itself on, one frame at a time
    // The phases are taken now, with the simulation's step as it is now.
    FPhases.reserve(static_cast<std::size_t>(FFrames));
    double phase = FScene.Phase;
    for (int k = 0; k < FFrames; ++k) {
        FPhases.push_back(phase);
        phase = sim.NextPhase(phase);
    }
}

// Each frame starts in the mode the one before left, as in the window. A
// running mix moves on one step after each frame, as the simulation's own.
bool TSceneSnapshot::DrawNext()
{
    if (FDrawn >= FrameCount())
        return false;
    if (!FScene.MixShown)
        FScene.Phase = FPhases[static_cast<std::size_t>(FDrawn)];
    DrawFrame(FView, *FObjs, FMixShape, FScene);
    FView.Flip();
    FScene.Mode = ModeAfterFrame(FScene);
    if (FScene.MixShown && FScene.Running && !FScene.FullField)
        FScene.Mix.Advance();
    ++FDrawn;
    return true;
}
