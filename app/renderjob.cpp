// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/renderjob.h"

#include <QFile>
#include <QImage>
#include <cstdio>
#include <vector>

#include "app/imagesaver.h"
#include "app/meshmessage.h"
#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/scenefacts.h"
#include "sim/scenerequest.h"
#include "sim/scenesnapshot.h"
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
    sim.Load();
    if (!LoadedWithoutErrors(sim))
        return 1;
    ApplyRequest(sim, options.Scene);
    const std::string json = SceneFactsJson(DescribeScene(sim));
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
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
    sim.Load();
    // After a mesh file failed to load nothing is drawn or written.
    if (!LoadedWithoutErrors(sim))
        return 1;
    ApplyRequest(sim, options.Scene);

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
