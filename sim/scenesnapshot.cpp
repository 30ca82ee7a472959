// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenesnapshot.h"

int FramesOfScene(const TSimulation &sim)
{
    const bool moving = sim.Running() && !sim.FullField();
    return moving ? sim.Period().Frames() : 1;
}

TSceneSnapshot::TSceneSnapshot(const TSimulation &sim, const TGMP &view)
    : FObjs(std::make_unique<TWaveObjects>(sim.Objects())), FScene(sim.Scene())
{
    FView.CopySettingsFrom(view);
    FView.BeforeFlip = view.BeforeFlip;
    if (sim.Current() == nullptr)
        return; // nothing to draw before an object is current
    // The phases are taken now, with the simulation's step as it is now.
    if (FramesOfScene(sim) == 1)
        FPhases.assign(1, FScene.Phase);
    else
        sim.Period().Phases(FScene.Phase, FPhases);
}

// Each frame starts in the mode the one before left, as in the window.
bool TSceneSnapshot::DrawNext()
{
    if (FDrawn >= FrameCount())
        return false;
    FScene.Phase = FPhases[static_cast<std::size_t>(FDrawn)];
    DrawFrame(FView, *FObjs, FScene);
    FView.Flip();
    FScene.Mode = ModeAfterFrame(FScene);
    ++FDrawn;
    return true;
}
