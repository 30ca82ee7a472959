// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenesnapshot.h"

#include <algorithm>

TSceneSnapshot::TSceneSnapshot(const TSimulation &sim, const TGMP &view, int periodFrames)
    : FObjs(std::make_unique<TWaveObjects>(sim.Objects())), FScene(SceneOf(sim))
{
    FView.CopySettingsFrom(view);
    FView.BeforeFlip = view.BeforeFlip;
    if (sim.Current() == nullptr)
        return; // nothing to draw before an object is current
    const bool moving = FScene.Running && !FScene.FullField;
    const int frames = moving ? std::max(periodFrames, 1) : 1;
    // The phases are taken now, with the simulation's step as it is now.
    FPhases.reserve(static_cast<std::size_t>(frames));
    double phase = FScene.Phase;
    for (int k = 0; k < frames; ++k) {
        FPhases.push_back(phase);
        phase = sim.NextPhase(phase);
    }
}

bool TSceneSnapshot::DrawNext()
{
    if (FDrawn >= FrameCount())
        return false;
    FScene.Phase = FPhases[static_cast<std::size_t>(FDrawn)];
    DrawFrame(FView, *FObjs, FScene);
    FView.Flip();
    ++FDrawn;
    return true;
}
