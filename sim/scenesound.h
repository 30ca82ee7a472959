// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of what a simulation shows, as the tones of a TSoundSynth: in
// the classic modes one tone at the pitch (every mode swings at the
// fundamental's rate there); in the exact modes the terms the scene's
// facts list (DescribeScene: the mix's that move, or the single mode as
// one term; a strike's or a pluck's terms), each at its frequency ratio and
// phase, with the damping of the motion shown.
#pragma once

#include "sim/simulation.h"
#include "wave/soundsynth.h"

// Sets the synthesizer's tones, damping and pitch, and starts it at t = 0.
void SetUpSceneSound(TSoundSynth &synth, const TSimulation &sim, double pitchHz);
