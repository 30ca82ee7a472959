// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the sound of a motion: samples against the sum of decaying
// cosines worked out here, the tones' levels measured with a windowed
// Goertzel filter, the decay over a period, and the gains.
#include <QtTest>

#include <boost/math/special_functions/bessel.hpp>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "wave/soundsynth.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = 48000;

using TTerms = std::vector<TSoundTerm>;

// s(n / rate) = sum a_k cos(2 pi f1 r_k t + p_k) e^(-D 2 pi f1 r_k t).
double Expected(const TTerms &terms, double damping, double pitch, long long n)
{
    const long double t = static_cast<long double>(n) / Rate;
    long double sum = 0;
    for (const TSoundTerm &term : terms) {
        const long double w = 2 * std::numbers::pi_v<long double> * pitch * term.Ratio;
        sum += term.Amplitude * std::cos(w * t + term.Phase) * std::exp(-damping * w * t);
    }
    return static_cast<double>(sum);
}

std::vector<float> Rendered(TSoundSynth &synth, int count)
{
    std::vector<float> samples(static_cast<std::size_t>(count));
    synth.Render(samples.data(), count);
    return samples;
}

// The amplitude of the tone at `hz` in the samples: a Goertzel filter over
// the Hann-windowed samples, 2 |X| / sum w (so a lone cosine of amplitude A
// gives A, and tones a few hundred hertz away leak nothing measurable).
double ToneAmplitude(const std::vector<float> &samples, double hz)
{
    const double w = 2 * Pi * hz / Rate;
    const double coefficient = 2 * std::cos(w);
    const std::size_t n = samples.size();
    double s1 = 0, s2 = 0, windowSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * Pi * double(i) / double(n - 1));
        windowSum += window;
        const double s0 = window * samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const std::complex<double> x =
        std::complex<double>(s1, 0) - std::polar(1.0, -w) * std::complex<double>(s2, 0);
    return 2 * std::abs(x) / windowSum;
}

double Decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

} // namespace

Q_DECLARE_METATYPE(TTerms)

class TestSoundSynth : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void blocksDoNotMatter();
    void pluckedMiddleHasNoEvenHarmonics();
    void mixLevels();
    void decayPerPeriod();
    void gains();
};

void TestSoundSynth::samples_data()
{
    QTest::addColumn<TTerms>("terms");
    QTest::addColumn<double>("damping");
    QTest::addColumn<double>("pitch");

    // The circle's (1, 0) mode alone: j_{1,1} / j_{0,1}.
    QTest::newRow("single mode") << TTerms{{1, 3.8317059702075125 / 2.404825557695773, 0}} << 0.0
                                 << 220.0;
    QTest::newRow("two-term mix, phases")
        << TTerms{{0.75, 1, -Pi / 2}, {-0.4, 2.2954172674276, Pi / 3}} << 0.0 << 440.0;
    QTest::newRow("damped") << TTerms{{1, 1, 0}, {0.5, 3, Pi / 4}} << 0.05 << 110.0;
    QTest::newRow("highest pitch") << TTerms{{1, 11, 0}} << 0.0 << 4000.0;
}

// Every sample of three seconds, across many fresh starts of the phasors,
// within a float's rounding of the formula.
void TestSoundSynth::samples()
{
    QFETCH(TTerms, terms);
    QFETCH(double, damping);
    QFETCH(double, pitch);
    TSoundSynth synth(Rate);
    synth.SetTerms(terms, damping);
    synth.SetPitch(pitch);
    const std::vector<float> samples = Rendered(synth, int(3 * Rate));
    double worst = 0;
    long long worstAt = 0;
    for (long long n = 0; n < static_cast<long long>(samples.size()); ++n) {
        const double error =
            std::fabs(samples[std::size_t(n)] - Expected(terms, damping, pitch, n));
        if (error > worst) {
            worst = error;
            worstAt = n;
        }
    }
    QVERIFY2(worst < 3e-7, qPrintable(QString("sample %1 off by %2").arg(worstAt).arg(worst)));
    QCOMPARE(synth.Sample(), static_cast<std::int64_t>(3 * Rate));
}

// Cut into blocks of any length, the samples are the same to the bit.
void TestSoundSynth::blocksDoNotMatter()
{
    const TTerms terms{{1, 1, 0.3}, {0.5, 1.5933, -1}, {0.25, 2.1355, 2}};
    TSoundSynth whole(Rate), cut(Rate);
    whole.SetTerms(terms, 0.02);
    cut.SetTerms(terms, 0.02);
    const std::vector<float> expected = Rendered(whole, 10000);
    std::vector<float> pieces(expected.size());
    int at = 0;
    for (int length : {1, 7, 1023, 1, 2048, 333, 4000}) {
        cut.Render(pieces.data() + at, length);
        at += length;
    }
    cut.Render(pieces.data() + at, int(pieces.size()) - at);
    QVERIFY(pieces == expected);

    // Reset starts the same sound again.
    cut.Reset();
    QVERIFY(Rendered(cut, 10000) == expected);
}

// A string plucked at its middle: a_n = 2 sin(n pi / 2) / (n^2 pi^2 / 4) at
// the harmonics n = 1..11. The even ones have no amplitude, so nothing at
// their frequencies may rise above -60 dB of the fundamental.
void TestSoundSynth::pluckedMiddleHasNoEvenHarmonics()
{
    TTerms terms;
    for (int n = 1; n <= 11; ++n)
        terms.push_back({2 * std::sin(n * Pi / 2) / (n * n * Pi * Pi / 4), double(n), 0});
    TSoundSynth synth(Rate);
    synth.SetTerms(terms, 0);
    synth.SetPitch(220);
    const std::vector<float> samples = Rendered(synth, int(Rate));
    const double fundamental = ToneAmplitude(samples, 220);
    QVERIFY(std::fabs(fundamental - 8 / (Pi * Pi)) < 1e-4);
    for (int n = 3; n <= 11; n += 2) // the odd ones are there, as 1 / n^2
        QVERIFY(std::fabs(ToneAmplitude(samples, 220.0 * n) / fundamental - 1.0 / (n * n)) < 1e-3);
    for (int n = 2; n <= 10; n += 2) {
        const double level = Decibels(ToneAmplitude(samples, 220.0 * n) / fundamental);
        QVERIFY2(level < -60, qPrintable(QString("harmonic %1 at %2 dB").arg(n).arg(level)));
    }
}

// A mix of the circle's modes sounds each at j_{m,N+1} / j_{0,1} times the
// pitch, at its amplitude.
void TestSoundSynth::mixLevels()
{
    TModeMix mix(wkCircle);
    QVERIFY(mix.Set({{0, 0, 0, false}, 1, 0}));
    QVERIFY(mix.Set({{1, 0, 0, false}, 0.5, -90}));
    QVERIFY(mix.Set({{0, 0, 2, true}, -0.25, 30}));
    TSoundSynth synth(Rate);
    synth.SetMix(mix);
    synth.SetPitch(220);
    QCOMPARE(synth.Count(), 3);
    const std::vector<float> samples = Rendered(synth, int(Rate));
    const double j01 = boost::math::cyl_bessel_j_zero(0.0, 1);
    const double a00 = ToneAmplitude(samples, 220);
    const double a01 = ToneAmplitude(samples, 220 * boost::math::cyl_bessel_j_zero(0.0, 2) / j01);
    const double a20 = ToneAmplitude(samples, 220 * boost::math::cyl_bessel_j_zero(2.0, 1) / j01);
    QVERIFY(std::fabs(a00 - 1) < 1e-3);
    QVERIFY(std::fabs(a01 / a00 - 0.5) < 1e-3);
    QVERIFY(std::fabs(a20 / a00 - 0.25) < 1e-3);
}

// Under damping D a tone of ratio r loses e^(-2 pi D) of its amplitude
// every period of its own: at 100 Hz a period is 480 samples, and each
// starts at a crest.
void TestSoundSynth::decayPerPeriod()
{
    TSoundSynth synth(Rate);
    synth.SetTerms(TTerms{{1, 1, 0}}, 0.05);
    synth.SetPitch(100);
    const std::vector<float> samples = Rendered(synth, 480 * 20 + 1);
    const double perPeriod = std::exp(-2 * Pi * 0.05);
    for (int k = 0; k < 20; ++k)
        QVERIFY(std::fabs(samples[std::size_t(480 * (k + 1))] / samples[std::size_t(480 * k)] -
                          perPeriod) < 1e-5);
}

// The bound holds every sample within half of full scale; the peak gain
// brings the largest to exactly half.
void TestSoundSynth::gains()
{
    const TTerms terms{{1, 1, 0}, {-0.5, 2, 0.5}, {0.25, 3, 1}};
    TSoundSynth synth(Rate);
    synth.SetTerms(terms, 0);
    QCOMPARE(synth.BoundGain(), 0.5 / 1.75);
    synth.SetGain(synth.BoundGain());
    std::vector<float> samples = Rendered(synth, int(Rate));
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    QVERIFY(peak <= 0.5f && peak > 0.4f);

    const double gain = PeakGain(samples);
    float scaledPeak = 0;
    for (float s : samples)
        scaledPeak = std::max(scaledPeak, float(std::fabs(s * gain)));
    QCOMPARE(scaledPeak, 0.5f);
    QCOMPARE(PeakGain(std::vector<float>(10, 0.0f)), 1.0);

    // Pitch is held to its range.
    synth.SetPitch(5);
    QCOMPARE(synth.Pitch(), TSoundSynth::MinPitch);
    synth.SetPitch(1e6);
    QCOMPARE(synth.Pitch(), TSoundSynth::MaxPitch);
}

QTEST_APPLESS_MAIN(TestSoundSynth)
#include "tst_soundsynth.moc"
