// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/renderjob.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <cstdio>

#include "app/imagesaver.h"
#include "app/meshmessage.h"
#include "app/viewgeometry.h"
#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"

namespace {

void PrintError(const QString &message, const QString &detail)
{
    const QString line = detail.isEmpty() ? message : message + ": " + detail;
    std::fprintf(stderr, "kvelmar: %s\n", qPrintable(line));
}

// The view as the main window sets it up: 480 x 406, black, wireframe; at
// the device pixel ratio --scale gives, or at --view-size as in full screen.
void SetUpView(TGMP &view, const TCommandLine &options)
{
    const TViewGeometry geometry =
        options.ViewWidth > 0 ? ViewGeometry(options.ViewWidth, options.ViewHeight, 1)
                              : ViewGeometry(TGMP::SceneWidth, TGMP::SceneHeight, options.Scale);
    view.SetSceneScale(geometry.SceneScale);
    view.Resize(geometry.Width, geometry.Height);
    view.LightStrength = 0.75f;
    view.SetBackColor(0);
    view.RenderMode = rmWireframe;
}

// What a user would do in the window, in the same order: the object, the
// size, the counts, the display, the state. A display the window has
// disabled (the filled ones for a still string) cannot be chosen.
void SetUp(TSimulation &sim, const TCommandLine &options)
{
    switch (options.Object) {
    case wkString:
        sim.HurClick();
        break;
    case wkCircle:
        sim.KorClick();
        break;
    case wkSquare:
        sim.TeglalapClick();
        break;
    }
    if (options.Size)
        sim.WriteSize(ShownSize(*options.Size));
    if (options.Nodes)
        sim.WriteNodes(*options.Nodes);
    if (options.NodesV)
        sim.WriteNodesV(*options.NodesV);
    if (options.NodesF)
        sim.WriteNodesF(*options.NodesF);

    switch (options.Show) {
    case TCommandLine::Display::Wireframe:
        sim.DrotvazClick();
        break;
    case TCommandLine::Display::Filled:
        if (sim.State().FilledEnabled)
            sim.KitoltottClick();
        break;
    case TCommandLine::Display::FilledWireframe:
        if (sim.State().FilledEnabled)
            sim.KitoltottdrotvazClick();
        break;
    }

    // The speed and the view, as the Szimuláció and Nézet menus and the
    // mouse set them.
    if (options.Speed != sim.Speed())
        sim.SetSpeed(options.Speed);
    if (options.Yaw != 0 || options.Pitch != 0 || options.Zoom != 1)
        sim.SetView(options.Yaw, options.Pitch, options.Zoom);

    switch (options.Run) {
    case TCommandLine::State::Still:
        break;
    case TCommandLine::State::Running:
        sim.StartPause();
        break;
    case TCommandLine::State::FullField:
        sim.ShowFullField();
        break;
    }
}

void PrintSaveError(const TImageSaver &saver)
{
    PrintError(saver.Error().Message, saver.Error().Detail);
}

} // namespace

int RenderToFile(const TCommandLine &options, const QString &dataDir)
{
    TGMP view;
    SetUpView(view, options);
    // The frames Flip presents: 5-5-5 words, as the window's view keeps them.
    QImage frame(view.Width(), view.Height(), QImage::Format_RGB555);
    view.Present = [&frame](const TDIB16bit &finished) {
        finished.Blit(reinterpret_cast<std::uint16_t *>(frame.bits()), frame.bytesPerLine());
    };

    TSimulation sim(view, QFile::encodeName(dataDir).toStdString(),
                    QLocale().decimalPoint().toStdString());
    TFrameComposer composer(sim, view);
    sim.OnDrawNow = [&composer] { composer.RenderFrame(); };

    sim.FormCreate();
    // A mesh file that failed to load: said in the language in force, and
    // nothing is drawn or written.
    const std::vector<TMeshFault> errors = sim.TakeErrors();
    for (const TMeshFault &fault : errors)
        PrintError(MeshErrorText(fault), QFile::decodeName(fault.Path.c_str()));
    if (!errors.empty())
        return 1;
    SetUp(sim, options);

    // The saver writes to a temporary file and renames it when complete, so
    // a failure (or a load error on the way) leaves no half-written file.
    TImageSaver saver;
    if (!saver.Begin(options.RenderFile)) {
        PrintSaveError(saver);
        return 1;
    }
    for (int k = 1; k <= options.Frames; ++k) {
        composer.RenderFrame();
        // An animation takes every frame; a picture only the last.
        const bool wanted = saver.Animated() || k == options.Frames;
        if (wanted && !saver.AddFrame(frame)) {
            PrintSaveError(saver);
            return 1;
        }
    }
    if (!saver.Finish()) {
        PrintSaveError(saver);
        return 1;
    }
    return 0;
}
