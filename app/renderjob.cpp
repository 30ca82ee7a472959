// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/renderjob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/imagesaver.h"
#include "app/meshmessage.h"
#include "export/wavwriter.h"
#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/scenefacts.h"
#include "sim/scenerequest.h"
#include "sim/scenesnapshot.h"
#include "sim/scenesound.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"

namespace {

void PrintError(const QString &message, const QString &detail)
{
    const QString line = detail.isEmpty() ? message : message + ": " + detail;
    std::fprintf(stderr, "kvelmar: %s\n", qPrintable(line));
}

void PrintSaveError(const TImageSaver &saver)
{
    PrintError(saver.Error().Message, saver.Error().Detail);
}

// A mesh file that failed to load: said in the language in force. True
// when every file loaded.
bool LoadedWithoutErrors(TSimulation &sim)
{
    const std::vector<TMeshFault> errors = sim.TakeErrors();
    for (const TMeshFault &fault : errors)
        PrintError(MeshErrorText(fault), QFile::decodeName(fault.Path.c_str()));
    return errors.empty();
}

// The simulation loaded and the options' scene set up on it, as a user
// would in the window; false when a mesh file failed to load.
bool SetUpScene(TSimulation &sim, const TCommandLine &options)
{
    sim.Load();
    if (!LoadedWithoutErrors(sim))
        return false;
    ApplyRequest(sim, options.Scene);
    return true;
}

// The frames the window would draw, one after the other: an animation
// takes every one, a picture only the last.
bool SaveFrames(TSimulation &sim, TGMP &view, int frames, const QImage &frame, TImageSaver &saver)
{
    TFrameComposer composer(sim, view);
    for (int k = 1; k <= frames; ++k) {
        composer.RenderFrame();
        const bool wanted = saver.Animated() || k == frames;
        if (wanted && !saver.AddFrame(frame))
            return false;
    }
    return true;
}

// One period of the running mode, as the window's "Animáció mentése" saves
// it: the same snapshot, so the same frames, in the exact modes a closed
// loop.
bool SaveOnePeriod(const TSimulation &sim, const TGMP &view, const QImage &frame,
                   TImageSaver &saver)
{
    TSceneSnapshot snapshot(sim, view);
    snapshot.View().Present = view.Present;
    while (snapshot.DrawNext()) {
        if (!saver.AddFrame(frame))
            return false;
    }
    return true;
}

} // namespace

int PrintSceneFacts(const TCommandLine &options, const QString &dataDir)
{
    TSimulation sim(QFile::encodeName(dataDir).toStdString());
    if (!SetUpScene(sim, options))
        return 1;
    TSceneFacts facts = DescribeScene(sim);
    facts.PitchHz = options.Scene.PitchHz;
    const std::string json = SceneFactsJson(facts);
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int WriteSoundFile(const TCommandLine &options, const QString &dataDir)
{
    TSimulation sim(QFile::encodeName(dataDir).toStdString());
    if (!SetUpScene(sim, options))
        return 1;

    // A file's gain looks at the whole sound: made at gain 1, then scaled.
    TSoundSynth synth(TSoundSynth::FileSampleRate);
    SetUpSceneSound(synth, sim, options.Scene.PitchHz);
    std::vector<float> samples(
        static_cast<std::size_t>(std::lrint(options.SoundSeconds * TSoundSynth::FileSampleRate)));
    synth.Render(samples.data(), static_cast<int>(samples.size()));
    const float gain = static_cast<float>(PeakGain(samples));
    for (float &sample : samples)
        sample *= gain;

    TWavWriter writer;
    if (!writer.Write(QFile::encodeName(options.SoundFile).toStdString(), samples,
                      static_cast<int>(TSoundSynth::FileSampleRate))) {
        const TSaveFailure &failure = writer.Failure();
        PrintError(QCoreApplication::translate("TSoundFile", "A hang nem menthető: ") +
                       QDir::toNativeSeparators(options.SoundFile),
                   failure.Step == TSaveStep::Encode
                       ? QCoreApplication::translate("TSoundFile", "A hang kódolása nem sikerült.")
                       : SaveFailureReason(failure, false));
        return 1;
    }
    return 0;
}

int RenderToFile(const TCommandLine &options, const QString &dataDir)
{
    // The view as the main window sets it up: 480 x 406, black, wireframe;
    // at the device pixel ratio --scale gives, or at --view-size as in full
    // screen.
    TGMP view;
    SetUpView(view, RequestGeometry(options.Scene));
    // The frames Flip presents: 5-5-5 words, as the window's view keeps them.
    QImage frame(view.Width(), view.Height(), QImage::Format_RGB555);
    view.Present = [&frame](const TDIB16bit &finished) {
        finished.Blit(reinterpret_cast<std::uint16_t *>(frame.bits()), frame.bytesPerLine());
    };

    TSimulation sim(QFile::encodeName(dataDir).toStdString());
    // After a mesh file failed to load nothing is drawn or written.
    if (!SetUpScene(sim, options))
        return 1;

    // The saver writes to a temporary file and renames it when complete, so
    // a failure leaves no half-written file.
    TImageSaver saver;
    if (!saver.Begin(options.RenderFile)) {
        PrintSaveError(saver);
        return 1;
    }
    const bool drawn = options.OnePeriod ? SaveOnePeriod(sim, view, frame, saver)
                                         : SaveFrames(sim, view, options.Frames, frame, saver);
    if (!drawn) {
        PrintSaveError(saver);
        return 1;
    }
    if (!saver.Finish()) {
        PrintSaveError(saver);
        return 1;
    }
    return 0;
}
