// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound (Szimuláció › Hang) without a sound server: the
// PULSE_SERVER of these tests leads nowhere, so the output cannot start,
// the window says so once and the tests pull the samples themselves, as the
// audio sink would. The item and the pitch are remembered; pausing and
// stopping fade the sound out within 10 ms and new tones fade in over the
// old, with no step larger than such a ramp allows; a blow's tones reach the
// audio side, the modes a centre strike sets going and no others; reading
// allocates nothing, in either sample format.
#include <QAction>
#include <QApplication>
#include <QAudioFormat>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

#include "app/foform.h"
#include "app/mixerwindow.h"
#include "app/soundplayer.h"
#include "app/soundsetting.h"
#include "app/soundsource.h"
#include "common/besselformulas.h"
#include "common/countingnew.h"
#include "common/windowtest.h"
#include "sim/picking.h"
#include "sim/scenefacts.h"
#include "sim/simulation.h"
#include "wave/soundsynth.h"

namespace {

const QString NoDevice =
    QString::fromUtf8("Nincs hangeszköz: a hang nem szólhat, a kép ugyanúgy mozog tovább.");

// The samples are at most half of full scale; each moves from the one
// before by no more than a tone of the highest frequency at that amplitude
// does, plus one step of a 10 ms ramp over the whole range.
double LargestStep(double highestHz, double rate)
{
    return 0.5 * 2 * std::numbers::pi * highestHz / rate + 1.0 / (0.010 * rate) + 1e-6;
}

// The highest frequency the scene sounds at.
double HighestHz(const TFoForm &f)
{
    const TSceneFacts facts = DescribeScene(f.Simulation());
    double ratio = 1;
    for (int k = 0; k < facts.MixCount; ++k)
        ratio = std::max(ratio, facts.Mix[static_cast<std::size_t>(k)].FrequencyRatio);
    return f.Pitch() * ratio;
}

double MaxStep(const std::vector<float> &s)
{
    double step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::fabs(double(s[i]) - s[i - 1]));
    return step;
}

// The amplitude of the tone at `hz` in the samples, Hann-windowed.
double AmplitudeAt(const std::vector<float> &s, double hz, double rate)
{
    std::complex<double> sum = 0;
    double weights = 0;
    const double n = double(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / n);
        sum += w * double(s[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * double(i) / rate);
        weights += w;
    }
    return 2 * std::abs(sum) / weights;
}

} // namespace

class TSoundTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFoForm> FForm;

    static QString Status(const TFoForm &f)
    {
        return Find<QStatusBar>(f, "StatusBar1")->currentMessage();
    }

    // A window with the sound on, shown: its output could not start, so
    // nothing but the test pulls the samples.
    TFoForm &SoundingForm()
    {
        StoreSound(true);
        TFoForm &f = ShowForm(FForm);
        [&] { QTRY_COMPARE(Status(f), NoDevice); }();
        return f;
    }

    static std::vector<float> Pull(TFoForm &f, int count)
    {
        std::vector<float> s(static_cast<std::size_t>(count));
        f.SoundPlayer().Source().Pull(s.data(), count);
        return s;
    }

    static double Rate(TFoForm &f) { return f.SoundPlayer().Source().Format().sampleRate(); }

private slots:
    void initTestCase()
    {
        qputenv("PULSE_SERVER", "unix:/nonexistent/kvelmar-tests");
        QVERIFY2(PrepareWindowTests(), "the generated mesh files are missing");
    }
    void cleanup()
    {
        FForm.reset();
        InstallLanguage(TLanguage::Hungarian);
        QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar")).clear();
    }

    // The item: off the first time, checkable, remembered; the pitch set in
    // the mixer is remembered too.
    void remembered()
    {
        TFoForm &f = ShowForm(FForm);
        QAction *item = Find<QAction>(f, "Hang");
        QCOMPARE(item->text(), QString("Hang"));
        QVERIFY(item->isCheckable() && !item->isChecked() && !f.SoundOn());
        QVERIFY(Find<QMenu>(f, "Szimulacio")->actions().contains(item));
        QCOMPARE(f.Pitch(), 220.0);
        item->trigger();
        QVERIFY(f.SoundOn() && StoredSound());
        Find<QAction>(f, "ModusokKeverese")->trigger();
        auto *pitch = Find<QSpinBox>(*f.Mixer(), "Hangmagassag");
        QCOMPARE(pitch->value(), 220);
        QCOMPARE(pitch->minimum(), 20);
        QCOMPARE(pitch->maximum(), 4000);
        pitch->setValue(330);
        QCOMPARE(f.Pitch(), 330.0);

        TFoForm &again = ShowForm(FForm);
        QVERIFY(Find<QAction>(again, "Hang")->isChecked() && again.SoundOn());
        QCOMPARE(again.Pitch(), 330.0);
        Find<QAction>(again, "ModusokKeverese")->trigger();
        QCOMPARE(Find<QSpinBox>(*again.Mixer(), "Hangmagassag")->value(), 330);
        Find<QAction>(again, "Hang")->trigger();
        QVERIFY(!again.SoundOn() && !StoredSound());
        InstallLanguage(TLanguage::English);
        QTRY_COMPARE(Find<QAction>(again, "Hang")->text(), QString("Sound"));
    }

    // No sound device: the window starts and draws as ever, and the status
    // bar says so once, not again when the sound is turned off and on.
    void noDevice()
    {
        TFoForm &f = SoundingForm();
        QVERIFY(f.FrameLoopRunning() || !f.View()->LastFrame().isNull());
        Find<QAction>(f, "Start")->trigger();
        const QImage before = f.View()->LastFrame().copy();
        f.RenderFrame();
        f.RenderFrame();
        QVERIFY(f.View()->LastFrame() != before);
        Find<QStatusBar>(f, "StatusBar1")->clearMessage();
        Find<QAction>(f, "Hang")->trigger();
        Find<QAction>(f, "Hang")->trigger();
        QTest::qWait(200);
        QVERIFY(f.SoundOn());
        QCOMPARE(Status(f), QString());
    }

    // Pausing, stopping and the full field silence the sound within 10 ms
    // after the command, a ramp with no click; starting again brings it
    // back the same way.
    void fades_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("pause") << "Start";
        QTest::newRow("stop") << "Stop";
        QTest::newRow("full field") << "Merev";
    }
    void fades()
    {
        QFETCH(QString, command);
        TFoForm &f = SoundingForm();
        const double rate = Rate(f);
        const auto tenMs = static_cast<std::size_t>(std::lrint(0.010 * rate));
        QCOMPARE(Pull(f, 1000), std::vector<float>(1000, 0.0f)); // still: silent
        Find<QAction>(f, "Start")->trigger();
        std::vector<float> s = Pull(f, int(3 * tenMs));
        QVERIFY(*std::max_element(s.begin(), s.end()) > 0.45);
        Find<QAction>(f, qPrintable(command))->trigger();
        const std::vector<float> after = Pull(f, int(3 * tenMs));
        s.insert(s.end(), after.begin(), after.end());
        QVERIFY(MaxStep(s) <= LargestStep(HighestHz(f), rate));
        QVERIFY(
            std::all_of(after.begin() + long(tenMs), after.end(), [](float x) { return x == 0; }));
        QVERIFY(std::any_of(after.begin(), after.begin() + long(tenMs) / 2,
                            [](float x) { return x != 0; }));

        Find<QAction>(f, "Start")->trigger();
        const std::vector<float> back = Pull(f, int(3 * tenMs));
        QVERIFY(MaxStep(back) <= LargestStep(HighestHz(f), rate));
        QVERIFY(*std::max_element(back.begin(), back.end()) > 0.45);
    }

    // A change of what is heard hands new tones over, faded in over the old
    // ones; a change the sound does not show hands nothing over.
    void newTones_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("nodes"); // the string's, before the change
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("handed");
        QTest::newRow("pitch") << false << 0 << "pitch" << true;
        QTest::newRow("to the exact modes") << false << 0 << "PontosModusok" << true;
        QTest::newRow("node count, exact") << true << 0 << "nodes" << true;
        QTest::newRow("object, exact") << true << 2 << "Kor" << true;
        // Every object's fundamental sounds at the pitch.
        QTest::newRow("fundamental to fundamental") << true << 0 << "Kor" << false;
        QTest::newRow("node count, classic") << false << 0 << "nodes" << false;
        QTest::newRow("object, classic") << false << 2 << "Kor" << false;
        QTest::newRow("speed") << true << 2 << "NegyedSebesseg" << false;
        QTest::newRow("view") << true << 2 << "Alapnezet" << false;
    }
    void newTones()
    {
        QFETCH(bool, exact);
        QFETCH(int, nodes);
        QFETCH(QString, change);
        QFETCH(bool, handed);
        TFoForm &f = SoundingForm();
        if (exact)
            f.StartInModes(TModes::Exact);
        Find<QSpinBox>(f, "NodeSpin")->setValue(nodes);
        Find<QAction>(f, "Start")->trigger();
        const double rate = Rate(f);
        const double highestBefore = HighestHz(f);
        std::vector<float> s = Pull(f, 2000);
        TSoundSource &source = f.SoundPlayer().Source();
        const auto count = source.Handed();
        if (change == "pitch")
            f.SetPitch(440);
        else if (change == "nodes")
            Find<QSpinBox>(f, "NodeSpin")->setValue(nodes + 1);
        else
            Find<QAction>(f, qPrintable(change))->trigger();
        QCOMPARE(source.Handed() > count, handed);
        const std::vector<float> after = Pull(f, 2000);
        QCOMPARE(source.Heard(), source.Handed());
        s.insert(s.end(), after.begin(), after.end());
        QVERIFY(MaxStep(s) <= LargestStep(std::max(highestBefore, HighestHz(f)), rate));
    }

    // A strike in the middle of the circle rings from the blow: its tones
    // reach the audio side (again for a second strike alike), and they are
    // the modes without nodal diameters, at f1 j_{0,k}/j_{0,1}, with none of
    // those with one, at f1 j_{1,k}/j_{0,1}.
    void blowReachesTheAudioSide()
    {
        TFoForm &f = SoundingForm();
        Find<QAction>(f, "Kor")->trigger();
        Find<QAction>(f, "Megutes")->trigger();
        TSoundSource &source = f.SoundPlayer().Source();
        const double rate = Rate(f);
        const auto pixel = ProjectCurrentPoint(f.Simulation(), f.View()->Gmp(), {0, 0});
        QVERIFY(pixel.has_value());
        const QPoint centre(qRound(pixel->Column), qRound(pixel->Row));
        for (int strike = 0; strike < 2; ++strike) {
            const auto count = source.Handed();
            QTest::mouseClick(f.View(), Qt::LeftButton, {}, centre);
            QVERIFY(f.Simulation().Running());
            QCOMPARE(source.Handed(), count + 1);
            const std::vector<float> s = Pull(f, int(rate));
            QCOMPARE(source.Heard(), source.Handed());
            QVERIFY(source.Synth().Count() > 1);
            const double f1 = f.Pitch();
            const double j01 = TableZero(0, 1);
            const double fundamental = AmplitudeAt(s, f1, rate);
            QVERIFY(fundamental > 0.01);
            for (int k = 1; k <= 2; ++k)
                QVERIFY(AmplitudeAt(s, f1 * TableZero(1, k) / j01, rate) < 1e-3 * fundamental);
            QVERIFY(AmplitudeAt(s, f1 * TableZero(0, 2) / j01, rate) > 1e-2 * fundamental);
        }
    }

    // What readData writes: the pulled samples in every channel, as floats
    // or 16-bit numbers; and nothing allocated while reading.
    void readsEveryFormat_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("floats");
        QTest::newRow("mono float") << 1 << true;
        QTest::newRow("stereo 16-bit") << 2 << false;
    }
    void readsEveryFormat()
    {
        QFETCH(int, channels);
        QFETCH(bool, floats);
        std::array<TSoundTerm, 3> terms{{{1, 1, 0}, {0.5, 2.3, 1}, {0.25, 3.1, 2}}};
        TSoundSynth synth(44100);
        synth.SetTerms(terms, 0.001);
        synth.SetGain(synth.BoundGain());
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(channels);
        format.setSampleFormat(floats ? QAudioFormat::Float : QAudioFormat::Int16);
        TSoundSource reader, puller;
        for (TSoundSource *source : {&reader, &puller}) {
            source->SetFormat(format);
            source->Hand(synth);
            source->SetPlaying(true);
        }
        QVERIFY(reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const int frames = 3000;
        std::vector<char> bytes(std::size_t(frames * channels * (floats ? 4 : 2)));
        std::vector<float> expected(frames);
        const long allocations = CountedAllocations();
        const qint64 read = reader.read(bytes.data(), qint64(bytes.size()));
        QCOMPARE(CountedAllocations(), allocations);
        QCOMPARE(read, qint64(bytes.size()));
        puller.Pull(expected.data(), frames);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) {
                const std::size_t at = std::size_t(i * channels + c);
                if (floats) {
                    QCOMPARE(reinterpret_cast<const float *>(bytes.data())[at], expected[i]);
                } else {
                    const double want = expected[std::size_t(i)] * 32767.0;
                    QVERIFY(std::fabs(reinterpret_cast<const std::int16_t *>(bytes.data())[at] -
                                      want) <= 0.5 + 1e-3);
                }
            }
    }
};

QTEST_MAIN(TSoundTest)
#include "tst_sound.moc"
