// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's sound plays, worked out on the window's side: the
// tones of the scene shown (SetUpSceneSound) at the pitch chosen. Follow
// is called after every command; it sets the tones up afresh only when
// what is heard changes (the modes, the terms of the motion shown, their
// damping, the pitch) or a blow starts the motion again, so turning the
// view or changing the speed leaves the sound ringing on.
#pragma once

#include "sim/scenefacts.h"
#include "wave/soundsynth.h"

class TSimulation;

class TSoundFeed
{
public:
    // True when the tones changed: Synth() holds them, from t = 0, with
    // the gain that keeps every sample within half of full scale.
    bool Follow(const TSimulation &sim, double pitchHz, bool struck);
    const TSoundSynth &Synth() const { return FSynth; }
    // Forgets what was heard: the next Follow sets the tones up.
    void Forget() { FKnown = false; }

private:
    static bool SameSound(const TSceneFacts &a, const TSceneFacts &b);

    TSoundSynth FSynth;
    TSceneFacts FHeard;
    double FPitch = 0;
    bool FKnown = false;
};
