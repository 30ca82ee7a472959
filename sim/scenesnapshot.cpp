// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenesnapshot.h"

int FramesOfScene(const TSimulation &sim)
{
    const bool moving = sim.Running() && !sim.FullField();
    return moving ? sim.Period().Frames() : 1;
}

TSceneSnapshot::TSceneSnapshot(const TSimulation &sim, const TGMP &view)
    : FObjs(std::make_unique<TWaveObjects>(sim.Objects())), FMixShape(sim.MixShape()),
      FScene(sim.Scene()), FPeriod(sim.Period())
{
    FView.CopySettingsFrom(view);
    FView.BeforeFlip = view.BeforeFlip;
    if (sim.Current() == nullptr)
        return; // nothing to draw before an object is current
    FFrames = FramesOfScene(sim);
    if (FScene.MixShown) {
        // The mix's motion moves on frame by frame; a blow's from the blow.
        FFirstMix = FScene.Mix;
        if (sim.BlowShown() != nullptr)
            FFirstMix.Start(sim.Mix(), FScene.Mix.TauStep());
        return;
    }
    // The phases are taken now, with the simulation's step as it is now.
    if (FFrames == 1)
        FPhases.assign(1, FScene.Phase);
    else
        FPeriod.Phases(FScene.Phase, FPhases);
}

// Each frame starts in the mode the one before left, as in the window.
bool TSceneSnapshot::DrawNext()
{
    if (FDrawn >= FrameCount())
        return false;
    if (!FScene.MixShown)
        FScene.Phase = FPhases[static_cast<std::size_t>(FDrawn)];
    else if (FScene.Running && !FScene.FullField)
        FPeriod.MixAt(FFirstMix, FDrawn, FScene.Mix);
    DrawFrame(FView, *FObjs, FMixShape, FScene);
    FView.Flip();
    FScene.Mode = ModeAfterFrame(FScene);
    ++FDrawn;
    return true;
}
