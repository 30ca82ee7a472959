// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of a motion: each term of a mix heard as a tone at its
// frequency ratio times the pitch f1,
//   s(t) = g sum_k a_k cos(2 pi f1 r_k t + p_k) e^(-D 2 pi f1 r_k t),
// the same sum the picture moves by, with tau = 2 pi f1 t. Samples are
// made block by block into the caller's buffer: each term turns a complex
// phasor, multiplied once a sample, and every AnchorSamples samples the
// phasors are worked out afresh from t itself (in double), so the error of
// the products never grows beyond one stretch. Where the anchors fall
// depends on the sample's number only, so the samples do not depend on how
// the caller cuts the time into blocks. Plain values of fixed capacity:
// nothing is allocated, in Render or anywhere else.
//
// The gain: a file scales its samples so the largest is half of full scale
// (PeakGain over the whole sound, made once at gain 1); a sound played as
// it is made cannot look ahead, and uses BoundGain, 0.5 / sum |a_k|, which
// holds every sample within half of full scale however the terms add up.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "wave/modemix.h"

// One tone: amplitude a, frequency ratio r against the fundamental, phase
// p in radians at t = 0.
struct TSoundTerm
{
    double Amplitude = 0;
    double Ratio = 0;
    double Phase = 0;
};

class TSoundSynth
{
public:
    static constexpr int Capacity = MaxMixTerms;
    static constexpr double DefaultPitch = 220;
    static constexpr double MinPitch = 20;
    static constexpr double MaxPitch = 4000;
    static constexpr double FileSampleRate = 48000;
    // Samples between two fresh starts of the phasors.
    static constexpr int AnchorSamples = 1024;

    explicit TSoundSynth(double sampleRate = FileSampleRate);

    // The tones (at most Capacity; the rest are left out) and the damping
    // D. Both start the sound again at t = 0.
    void SetTerms(std::span<const TSoundTerm> terms, double damping);
    // A mix's terms, each at its mode's frequency ratio (ModeRatio), its
    // phase from degrees, and its damping.
    void SetMix(const TModeMix &mix);
    // f1 in Hz, held to MinPitch..MaxPitch; the time reached is kept.
    void SetPitch(double hz);
    void SetSampleRate(double rate);
    void SetGain(double gain) { FGain = gain; }

    double Pitch() const { return FPitch; }
    double SampleRate() const { return FRate; }
    double Gain() const { return FGain; }
    int Count() const { return FCount; }
    double Damping() const { return FDamping; }
    // The number of the next sample (t = Sample() / SampleRate()).
    std::int64_t Sample() const { return FSample; }

    // Back to t = 0.
    void Reset();
    // The next `count` samples into out[0..count-1].
    void Render(float *out, int count);

    // 0.5 / sum |a_k|: no sample reaches beyond half of full scale (0 when
    // every amplitude is 0).
    double BoundGain() const;

private:
    // Lanes padded to whole groups of four, the padding silent.
    static constexpr int Lanes = (Capacity + 3) / 4 * 4;

    void Anchor();
    void UpdateSteps();

    double FRate;
    double FPitch = DefaultPitch;
    double FGain = 1;
    double FDamping = 0;
    int FCount = 0;
    std::int64_t FSample = 0;
    std::array<TSoundTerm, Capacity> FTerms{};
    // Each term's phasor a_k e^((i - D) w_k t + i p_k) and its step
    // e^((i - D) w_k / rate), real and imaginary parts apart.
    std::array<double, Lanes> FRe{}, FIm{}, FStepRe{}, FStepIm{};
};

// The gain that makes the largest of the samples half of full scale, 1
// for silence.
double PeakGain(std::span<const float> samples);
