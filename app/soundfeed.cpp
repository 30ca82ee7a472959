// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/soundfeed.h"

#include "sim/scenesound.h"
#include "sim/simulation.h"

bool TSoundFeed::Follow(const TSimulation &sim, double pitchHz, bool struck)
{
    const TSceneFacts facts = DescribeScene(sim);
    if (FKnown && !struck && pitchHz == FPitch && SameSound(facts, FHeard))
        return false;
    FHeard = facts;
    FPitch = pitchHz;
    FKnown = true;
    SetUpSceneSound(FSynth, sim, pitchHz);
    FSynth.SetGain(FSynth.BoundGain());
    return true;
}

// The facts the tones are made of: in the classic modes one tone, whatever
// the object; in the exact modes each term's amplitude, ratio and phase,
// and the damping.
bool TSoundFeed::SameSound(const TSceneFacts &a, const TSceneFacts &b)
{
    if (a.Modes != b.Modes)
        return false;
    if (a.Modes == TModes::Classic)
        return true;
    if (a.MixCount != b.MixCount || a.HasDamping != b.HasDamping || a.Damping != b.Damping)
        return false;
    for (int k = 0; k < a.MixCount; ++k) {
        const TMixFact &x = a.Mix[static_cast<std::size_t>(k)];
        const TMixFact &y = b.Mix[static_cast<std::size_t>(k)];
        if (x.FrequencyRatio != y.FrequencyRatio || x.Term.Amplitude != y.Term.Amplitude ||
            x.Term.PhaseDeg != y.Term.PhaseDeg)
            return false;
    }
    return true;
}
