// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenesound.h"

#include <array>
#include <numbers>

#include "sim/scenefacts.h"

// Reads the tones from the scene's facts, gathers them in a fixed local array and hands the
// synthesizer only the filled part, then the pitch.
void SetUpSceneSound(TSoundSynth &synth, const TSimulation &sim, double pitchHz)
{
    const TSceneFacts facts = DescribeScene(sim);
    std::array<TSoundTerm, TSoundSynth::Capacity> terms{};
    int count = 0;
    double damping = 0;
    if (facts.Modes == TModes::Classic) {
        // Amplitude 1, ratio 1, phase 0: the tone sounds at pitchHz itself, and damping stays 0.
        terms[0] = {1, 1, 0};
        count = 1;
    } else {
        // Relies on MixCount being at most Capacity. Phases turn from degrees into radians: 90
        // becomes pi / 2.
        for (int k = 0; k < facts.MixCount; ++k) {
            const TMixFact &fact = facts.Mix[static_cast<std::size_t>(k)];
            terms[static_cast<std::size_t>(count++)] = {fact.Term.Amplitude, fact.FrequencyRatio,
                                                        fact.Term.PhaseDeg * std::numbers::pi /
                                                            180};
        }
        damping = facts.HasDamping ? facts.Damping : 0;
    }
    synth.SetTerms(std::span(terms.data(), static_cast<std::size_t>(count)), damping);
    synth.SetPitch(pitchHz);
}
