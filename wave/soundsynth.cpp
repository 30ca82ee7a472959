// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/soundsynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Sums up to Capacity decaying cosines into float samples by turning one complex phasor per term.
// Terms, damping, pitch and rate determine two derived sets: the step that multiplies each phasor
// once a sample, and the phasors themselves, computed from the sample number. A change to any of
// those inputs must refresh both sets before the next Render, which advances phasors and sample
// number together. The gain only scales the finished sum, so changing it needs no refresh.
TSoundSynth::TSoundSynth(double sampleRate) : FRate(sampleRate)
{
    Reset();
}

void TSoundSynth::SetTerms(std::span<const TSoundTerm> terms, double damping)
{
    FCount = static_cast<int>(std::min<std::size_t>(terms.size(), Capacity));
    std::copy_n(terms.begin(), FCount, FTerms.begin());
    FDamping = damping;
    Reset();
}

void TSoundSynth::SetMix(const TModeMix &mix)
{
    std::array<TSoundTerm, Capacity> terms{};
    int count = 0;
    for (const TMixTerm &term : mix)
        terms[static_cast<std::size_t>(count++)] = {term.Amplitude,
                                                    ModeRatio(mix.Kind(), term.Index),
                                                    term.PhaseDeg * std::numbers::pi / 180};
    SetTerms(std::span(terms.data(), static_cast<std::size_t>(count)), mix.Damping());
}

void TSoundSynth::SetPitch(double hz)
{
    FPitch = std::clamp(hz, MinPitch, MaxPitch);
    UpdateSteps();
    // The phasors become what they would be had the new pitch sounded since t = 0.
    Anchor();
}

void TSoundSynth::SetSampleRate(double rate)
{
    // The time reached stays where it was: the sample's number follows.
    const double t = static_cast<double>(FSample) / FRate;
    FRate = rate;
    // One second at 48000 is sample 48000; after a change to 44100 it is sample 44100.
    FSample = static_cast<std::int64_t>(std::llround(t * FRate));
    UpdateSteps();
    Anchor();
}

void TSoundSynth::Reset()
{
    FSample = 0;
    UpdateSteps();
    Anchor();
}

void TSoundSynth::UpdateSteps()
{
    // Clearing every lane keeps the padding silent: going from 4 terms to 2, lanes 2 and 3 would
    // otherwise still be summed.
    FStepRe.fill(0);
    FStepIm.fill(0);
    for (int k = 0; k < FCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double w = 2 * std::numbers::pi * FPitch * FTerms[i].Ratio / FRate;
        // The decay per sample grows with w, so with positive damping higher ratios fade faster.
        const double decay = std::exp(-FDamping * w);
        FStepRe[i] = decay * std::cos(w);
        FStepIm[i] = decay * std::sin(w);
    }
}

// The phasors at the sample reached, from the formula: the turns f1 r_k t
// are reduced to a fraction before the angle is formed, so the angle keeps
// its precision however long the sound runs.
void TSoundSynth::Anchor()
{
    FRe.fill(0);
    FIm.fill(0);
    const double t = static_cast<double>(FSample) / FRate;
    for (int k = 0; k < FCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const TSoundTerm &term = FTerms[i];
        const double turns = FPitch * term.Ratio * t;
        const double angle = 2 * std::numbers::pi * (turns - std::floor(turns)) + term.Phase;
        const double size =
            term.Amplitude * std::exp(-FDamping * 2 * std::numbers::pi * FPitch * term.Ratio * t);
        FRe[i] = size * std::cos(angle);
        FIm[i] = size * std::sin(angle);
    }
}

void TSoundSynth::Render(float *out, int count)
{
    // Rounded up to whole groups of four: 5 terms run 8 lanes.
    const int lanes = (FCount + 3) / 4 * 4;
    while (count > 0) {
        const int intoStretch = static_cast<int>(FSample % AnchorSamples);
        // Stops at the next anchor: at sample 1000 a request for 100 is made as 24, then 76.
        const int block = std::min(count, AnchorSamples - intoStretch);
        for (int n = 0; n < block; ++n) {
            // Four sums side by side: the terms' products are independent,
            // and the additions need not wait for each other.
            double sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < lanes; k += 4) {
                for (int j = 0; j < 4; ++j) {
                    const auto i = static_cast<std::size_t>(k + j);
                    // Both old parts are kept, since each new part needs both.
                    const double re = FRe[i];
                    const double im = FIm[i];
                    sum[j] += re;
                    FRe[i] = re * FStepRe[i] - im * FStepIm[i];
                    FIm[i] = re * FStepIm[i] + im * FStepRe[i];
                }
            }
            // Only the real parts are heard; the sums were taken before the turn, so they belong
            // to the current sample.
            out[n] = static_cast<float>(FGain * ((sum[0] + sum[1]) + (sum[2] + sum[3])));
        }
        out += block;
        count -= block;
        FSample += block;
        if (FSample % AnchorSamples == 0)
            Anchor();
    }
}

double TSoundSynth::BoundGain() const
{
    double total = 0;
    for (int k = 0; k < FCount; ++k)
        total += std::fabs(FTerms[static_cast<std::size_t>(k)].Amplitude);
    // Amplitudes 3 and -1 give 0.5 / 4 = 0.125.
    return total > 0 ? 0.5 / total : 0;
}

double PeakGain(std::span<const float> samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 0.5 / static_cast<double>(peak) : 1;
}
