// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of the circle's every mode and partner at once: 121 tones, a
// second of them at the files' 48 kHz, made in blocks as a player asks.
#include <benchmark/benchmark.h>

#include <array>

#include "wave/soundsynth.h"

namespace {

// The k-th mode in the circle's order at amplitude 1 / (1 + k), phase -90
// degrees, damping 0.05; the default pitch.
void BM_Synth(benchmark::State &state)
{
    TModeMix mix(wkCircle);
    for (int k = 0; k < ModeCount(wkCircle); ++k)
        mix.Set({ModeAt(wkCircle, k), 1.0 / (1 + k), -90});
    mix.SetDamping(0.05);
    TSoundSynth synth(TSoundSynth::FileSampleRate);
    synth.SetMix(mix);
    static std::array<float, 480> block;
    const int blocks = static_cast<int>(TSoundSynth::FileSampleRate) / int(block.size());
    for (auto _ : state) {
        synth.Reset();
        for (int b = 0; b < blocks; ++b)
            synth.Render(block.data(), int(block.size()));
        benchmark::DoNotOptimize(block[0]);
    }
    state.SetItemsProcessed(state.iterations() * synth.Count() *
                            static_cast<long long>(TSoundSynth::FileSampleRate));
}

} // namespace

BENCHMARK(BM_Synth)->Name("BM_Synth/circle_strike")->Unit(benchmark::kMillisecond);
