// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation's frames allocate nothing: the global allocation functions
// are replaced with counting ones, and frames of every object, display and
// state, in the classic and the exact modes, are drawn between two readings
// of the counter, after one frame of each scene has been drawn (the caches
// are filled when a scene changes). Each scene draws every one of its
// frames inside that window: a running one because it moves, a still or
// full-field one because the view is turned a little before each frame, as
// a drag over a still picture turns it (back to the start view every
// second frame, so both the start view's path and the turned one draw).
// Mixes of every mode of each object too, running (with a step back and
// forth while paused) and as a full field.
#include <QTest>

#include "common/countingnew.h"

#include <cstdlib>

#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"

class TestSimNoAlloc : public QObject
{
    Q_OBJECT

    static constexpr int FramesMeasured = 20;

private slots:
    void framesAllocateNothing()
    {
        auto view = std::make_unique<TGMP>();
        view->Resize(480, 406);
        std::uint64_t presented = 0;
        view->Present = [&presented](const TDIB16bit &) { ++presented; };
        const std::string dir = qEnvironmentVariable("KVELMAR_MESH_DIR").toStdString() + "/";
        auto sim = std::make_unique<TSimulation>(dir);
        TFrameComposer composer(*sim, *view);
        sim->Load();
        QVERIFY(sim->Objects().FCircleObj.Count > 0);

        for (TModes modes : {TModes::Classic, TModes::Exact}) {
            sim->SetModes(modes);
            for (TWaveKind object : {wkString, wkCircle, wkSquare}) {
                for (TDisplay display :
                     {TDisplay::Wireframe, TDisplay::Filled, TDisplay::FilledWireframe}) {
                    for (int state = 0; state < 3; ++state) {
                        sim->SelectObject(object);
                        sim->SetDisplay(display);
                        // Exact: the circle's Bessel mode with nodal diameters.
                        sim->SetNodes(TNodeInput::Diameters, 3);
                        sim->SetNodes(TNodeInput::Nodes, 2);
                        if (state == 1 && !sim->Running())
                            sim->StartPause();
                        if (state == 2)
                            sim->ShowFullField();
                        composer.RenderFrame(); // fills the caches of this scene
                        const bool moving = sim->Running() && !sim->FullField();
                        const std::uint64_t presentedBefore = presented;
                        const long before = CountedAllocations();
                        for (int frame = 0; frame < FramesMeasured; ++frame) {
                            if (!moving)
                                sim->TurnView(frame % 2 == 0 ? 1 : -1, 0);
                            if (composer.FrameChanged())
                                composer.RenderFrame();
                        }
                        QCOMPARE(CountedAllocations() - before, 0L);
                        QCOMPARE(presented - presentedBefore, std::uint64_t(FramesMeasured));
                        QVERIFY(sim->Camera().AtStart());
                    }
                }
            }
        }
        QCOMPARE(sim->State().Diameters, 3);

        for (TWaveKind object : {wkString, wkCircle, wkSquare}) {
            sim->SelectObject(object);
            if (object != wkString)
                sim->SetDisplay(TDisplay::Filled);
            TModeMix mix(object);
            for (int order = 0; order < ModeCount(object); ++order)
                mix.Set({ModeAt(object, order), 0.1, 3.0 * order});
            QVERIFY(sim->SetMix(mix));
            for (int state = 0; state < 2; ++state) {
                if (state == 0 && !sim->Running())
                    sim->StartPause();
                if (state == 1)
                    sim->ShowFullField();
                composer.RenderFrame(); // makes the mix's tables for this mesh
                const std::uint64_t presentedBefore = presented;
                const long before = CountedAllocations();
                for (int frame = 0; frame < FramesMeasured; ++frame) {
                    if (state == 1)
                        sim->TurnView(frame % 2 == 0 ? 1 : -1, 0);
                    if (composer.FrameChanged())
                        composer.RenderFrame();
                }
                QCOMPARE(presented - presentedBefore, std::uint64_t(FramesMeasured));
                if (state == 0) {
                    sim->StartPause();
                    sim->StepBack();
                    sim->StepForward();
                    composer.RenderFrame();
                }
                QCOMPARE(CountedAllocations() - before, 0L);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSimNoAlloc)
#include "tst_sim_noalloc.moc"
