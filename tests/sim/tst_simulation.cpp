// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation with no window: what each sequence of commands and input
// changes leaves in the state and in the controls' state, the phase rule,
// and frames that never drift however long the simulation has run.
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"

namespace {

std::string MeshDir()
{
    return qEnvironmentVariable("KVELMAR_MESH_DIR").toStdString() + "/";
}

TSpeed SpeedOf(double factor)
{
    for (TSpeed speed : {TSpeed::Quarter, TSpeed::Half, TSpeed::Normal, TSpeed::Double})
        if (SpeedFactor(speed) == factor)
            return speed;
    qFatal("no speed %g", factor);
}

// A simulation with its view and composer, set up as at start.
struct TRig
{
    TGMP View;
    TSimulation Sim;
    TFrameComposer Composer;
    std::vector<std::uint16_t> Frame; // the last frame presented
    int DrawnNow = 0;
    QStringList Errors;

    explicit TRig(const std::string &dir = MeshDir()) : Sim(View, dir, "."), Composer(Sim, View)
    {
        View.Resize(480, 406);
        View.LightStrength = 0.75f;
        View.SetBackColor(0);
        View.RenderMode = rmWireframe;
        View.Present = [this](const TDIB16bit &frame) {
            Frame.assign(std::size_t(frame.GetWidth()) * frame.GetHeight(), 0);
            frame.Blit(Frame.data(), frame.GetWidth() * 2);
        };
        Sim.OnDrawNow = [this] {
            ++DrawnNow;
            Composer.RenderFrame();
        };
        Sim.FormCreate();
        CollectErrors();
    }

    void CollectErrors()
    {
        for (const TMeshFault &fault : Sim.TakeErrors())
            Errors << QString::fromStdString(MeshErrorCodeName(fault.Code) + ("|" + fault.Path));
    }

    // Runs a sequence such as "Kor Start nodes=2 size=0.5": commands by the
    // names of their menu items, inputs written by the user.
    void Do(const QString &sequence)
    {
        for (const QString &step : sequence.split(' ', Qt::SkipEmptyParts)) {
            const QStringList parts = step.split('=');
            const QString name = parts[0];
            if (parts.size() == 2) {
                const double value = parts[1].toDouble();
                if (name == "size")
                    Sim.MeretEditChange(float(value));
                else if (name == "nodes")
                    Sim.NodeSpinChange(int(value));
                else if (name == "v")
                    Sim.NodeSpinVChange(int(value));
                else if (name == "f")
                    Sim.NodeSpinFChange(int(value));
                else if (name == "speed")
                    Sim.SetSpeed(SpeedOf(value));
                else if (name == "yaw")
                    Sim.TurnView(value, 0);
                else if (name == "pitch")
                    Sim.TurnView(0, value);
                else if (name == "zoom")
                    Sim.ZoomView(int(value));
                else
                    QFAIL(qPrintable("unknown input " + step));
                continue;
            }
            if (name == "Start")
                Sim.StartPause();
            else if (name == "Stop")
                Sim.StopAndReset();
            else if (name == "Merev")
                Sim.ShowFullField();
            else if (name == "Hur")
                Sim.HurClick();
            else if (name == "HurGomb")
                Sim.HurGombClick();
            else if (name == "Kor")
                Sim.KorClick();
            else if (name == "Tegla")
                Sim.TeglalapClick();
            else if (name == "Drot")
                Sim.DrotvazClick();
            else if (name == "Kit")
                Sim.KitoltottClick();
            else if (name == "KitDrot")
                Sim.KitoltottdrotvazClick();
            else if (name == "Fwd")
                Sim.StepForward();
            else if (name == "Back")
                Sim.StepBack();
            else if (name == "Alap")
                Sim.ResetView();
            else if (name == "frame")
                Composer.RenderFrame();
            else
                QFAIL(qPrintable("unknown step " + step));
            CollectErrors();
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(TSimItem)
Q_DECLARE_METATYPE(TDisplay)
Q_DECLARE_METATYPE(TWaveKind)

class TestSimulation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QString::fromStdString(MeshDir()) + "Hur.kep"),
                 "the generated mesh files are missing");
    }

    void startState()
    {
        TRig rig;
        const TControlState &s = rig.Sim.State();
        QVERIFY(rig.Errors.isEmpty());
        QVERIFY(!rig.Sim.Running() && !rig.Sim.FullField() && !rig.Sim.FilledWire());
        QCOMPARE(rig.Sim.Current(), &rig.Sim.Objects().FStringObj);
        QCOMPARE(rig.Sim.Phase(), 0.0);
        QCOMPARE(rig.View.FCamPos.Y, 5.0f);
        QCOMPARE(rig.View.FCamPos.Z, 3.5f);
        QCOMPARE(s.CheckedItem, TSimItem::None);
        QCOMPARE(s.DownButton, TSimItem::None);
        QCOMPARE(s.Object, wkString);
        QCOMPARE(s.Display, TDisplay::Wireframe);
        QVERIFY(!s.FilledEnabled && s.NodeCountEnabled && !s.NodeLinesEnabled);
        QCOMPARE(QString::fromStdString(s.StartCaption), QString("Start"));
        QCOMPARE(QString::fromStdString(s.NodeCaption), QString("Csomópontok száma:"));
        QCOMPARE(QString::fromStdString(s.Wavelength), QString("Hullámhossz:2.00 nm"));
        QCOMPARE(s.Size, 1.0f);
        QCOMPARE(rig.DrawnNow, 0); // set-up runs no input handler
    }

    // What each sequence of commands leaves: the flags, the groups' check
    // marks and buttons, the enabling of the filled displays and the Start
    // caption.
    void commandTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<TSimItem>("checked");
        QTest::addColumn<TSimItem>("down");
        QTest::addColumn<TWaveKind>("object");
        QTest::addColumn<TDisplay>("display");
        QTest::addColumn<bool>("filledEnabled");
        QTest::addColumn<QString>("flags"); // R running, F full field, W filled wire
        QTest::addColumn<QString>("caption");

        using I = TSimItem;
        using D = TDisplay;
        auto row = [](const char *seq, I checked, I down, TWaveKind object, D display, bool filled,
                      const char *flags, const char *caption) {
            QTest::newRow(seq) << QString(seq) << checked << down << object << display << filled
                               << QString(flags) << QString::fromUtf8(caption);
        };
        row("Start", I::Start, I::Start, wkString, D::Wireframe, false, "R", "Szünet");
        row("Start Start", I::Start, I::None, wkString, D::Wireframe, false, "", "Start");
        row("Start Stop", I::Stop, I::Stop, wkString, D::Wireframe, false, "", "Szünet");
        row("Stop", I::Stop, I::Stop, wkString, D::Wireframe, false, "", "Start");
        row("Merev", I::FullField, I::FullField, wkString, D::Wireframe, false, "F", "Start");
        row("Start Merev", I::FullField, I::FullField, wkString, D::Wireframe, false, "F",
            "Szünet");
        row("Merev Start", I::Start, I::Start, wkString, D::Wireframe, false, "R", "Szünet");
        row("Kor", I::None, I::None, wkCircle, D::Wireframe, true, "", "Start");
        row("Kor KitDrot", I::None, I::None, wkCircle, D::FilledWireframe, true, "W", "Start");
        row("Kor Kit Tegla", I::None, I::None, wkSquare, D::Filled, true, "", "Start");
        row("Kor KitDrot Hur", I::None, I::None, wkString, D::Wireframe, false, "", "Start");
        row("Kor KitDrot HurGomb", I::None, I::None, wkString, D::Wireframe, false, "", "Start");
        // A running string keeps the filled displays.
        row("Kor KitDrot Start Hur", I::Start, I::Start, wkString, D::FilledWireframe, true, "RW",
            "Szünet");
        // Stop on the string returns to the wireframe but leaves the
        // filled displays enabled.
        row("Start Kor Kit Hur Stop", I::Stop, I::Stop, wkString, D::Wireframe, true, "", "Szünet");
        row("Tegla KitDrot Merev Drot", I::FullField, I::FullField, wkSquare, D::Wireframe, true,
            "F", "Start");
    }
    void commandTable()
    {
        QFETCH(QString, sequence);
        QFETCH(TSimItem, checked);
        QFETCH(TSimItem, down);
        QFETCH(TWaveKind, object);
        QFETCH(TDisplay, display);
        QFETCH(bool, filledEnabled);
        QFETCH(QString, flags);
        QFETCH(QString, caption);

        TRig rig;
        rig.Do(sequence);
        const TControlState &s = rig.Sim.State();
        QCOMPARE(s.CheckedItem, checked);
        QCOMPARE(s.DownButton, down);
        QCOMPARE(s.Object, object);
        QCOMPARE(rig.Sim.Kind(), object);
        QCOMPARE(rig.Sim.Current(), &rig.Sim.Objects().Upper(object));
        QCOMPARE(s.Display, display);
        QCOMPARE(s.FilledEnabled, filledEnabled);
        QCOMPARE(rig.Sim.Running(), flags.contains('R'));
        QCOMPARE(rig.Sim.FullField(), flags.contains('F'));
        QCOMPARE(rig.Sim.FilledWire(), flags.contains('W'));
        QCOMPARE(QString::fromStdString(s.StartCaption), caption);
        QCOMPARE(s.NodeCountEnabled, object != wkSquare);
        QCOMPARE(s.NodeLinesEnabled, object == wkSquare);
        if (object != wkSquare) // the square keeps the caption it found
            QCOMPARE(QString::fromStdString(s.NodeCaption),
                     QString(object == wkCircle ? "Csomókörök száma:" : "Csomópontok száma:"));
        // The view's mode follows the display (the string's own when shaped).
        if (object != wkString)
            QCOMPARE(rig.View.RenderMode,
                     display == TDisplay::Wireframe ? rmWireframe : rmSolidShade);
    }

    // The inputs: which object a value reaches, what selecting an object
    // writes back into the inputs, and what Stop resets.
    void inputTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("stringNodes");
        QTest::addColumn<int>("circleNodes");
        QTest::addColumn<int>("squareV");
        QTest::addColumn<int>("squareF");
        QTest::addColumn<float>("shownSize");
        QTest::addColumn<int>("shownNodes");

        QTest::newRow("string count") << "nodes=3" << 3 << 0 << 0 << 0 << 1.0f << 3;
        QTest::newRow("circle count") << "Kor nodes=2" << 0 << 2 << 0 << 0 << 1.0f << 2;
        QTest::newRow("selecting writes the object's count")
            << "nodes=3 Kor" << 3 << 0 << 0 << 0 << 1.0f << 0;
        QTest::newRow("square lines") << "Tegla v=2 f=1" << 0 << 0 << 2 << 1 << 1.0f << 0;
        QTest::newRow("node spin ignored on the square")
            << "Tegla nodes=4" << 0 << 0 << 0 << 0 << 1.0f << 4;
        QTest::newRow("stop reloads the square")
            << "Tegla v=2 f=1 size=0.5 Stop" << 0 << 0 << 0 << 0 << 1.0f << 0;
        QTest::newRow("size stays with its object")
            << "size=0.5 Kor" << 0 << 0 << 0 << 0 << 1.0f << 0;
        QTest::newRow("size comes back with its object")
            << "size=0.5 Kor Hur" << 0 << 0 << 0 << 0 << 0.5f << 0;
    }
    void inputTable()
    {
        QFETCH(QString, sequence);
        QFETCH(int, stringNodes);
        QFETCH(int, circleNodes);
        QFETCH(int, squareV);
        QFETCH(int, squareF);
        QFETCH(float, shownSize);
        QFETCH(int, shownNodes);

        TRig rig;
        rig.Do(sequence);
        const TWaveObjects &objs = rig.Sim.Objects();
        QCOMPARE(objs.FStringObj.Nodes, stringNodes);
        QCOMPARE(objs.FCircleObj.Nodes, circleNodes);
        QCOMPARE(objs.FCircleLower.Nodes, circleNodes);
        QCOMPARE(objs.FSquareObj.Nodes, squareV);
        QCOMPARE(objs.FSquareLower.Nodes, squareV);
        QCOMPARE(objs.FSquareObj.Nodes2, squareF);
        QCOMPARE(rig.Sim.State().Size, shownSize);
        QCOMPARE(rig.Sim.State().Nodes, shownNodes);
    }

    // The size input draws at once while nothing animates, and a written
    // value is clamped to the input's range.
    void sizeInput()
    {
        TRig rig;
        const float z = rig.Sim.Objects().FStringObj.Position.Z;
        rig.Do("size=0.5");
        QCOMPARE(rig.DrawnNow, 1);
        QCOMPARE(rig.Sim.Objects().FStringObj.Position.Z, z - 100.0f);
        rig.Do("Start size=0.8");
        QCOMPARE(rig.DrawnNow, 1); // running: the next frame shows it
        rig.Sim.WriteSize(7.0f);
        QCOMPARE(rig.Sim.State().Size, 1.0f);
        QCOMPARE(rig.Sim.Objects().FStringObj.Size, 1.0);
        const std::uint32_t writes = rig.Sim.State().SizeWrites;
        rig.Sim.WriteSize(1.0f); // unchanged: no write, no handler
        QCOMPARE(rig.Sim.State().SizeWrites, writes);
        rig.Sim.WriteNodes(99);
        QCOMPARE(rig.Sim.Objects().FStringObj.Nodes, TSimulation::MaxNodes);
    }

    // Each animated frame adds a tenth at extended precision: after three
    // frames the phase is the double 0.29999999999999999, where adding the
    // double 0.1 gives 0.30000000000000004. Still frames leave it.
    void phaseRule()
    {
        TRig rig;
        rig.Do("Start frame frame frame");
        QVERIFY(rig.Sim.Phase() == 0.29999999999999999);
        rig.Do("Start frame Merev frame Start");
        QVERIFY(rig.Sim.Phase() == 0.29999999999999999);
        for (int n = 4; n <= 200; ++n) {
            rig.Do("frame");
            QVERIFY2(std::abs(rig.Sim.Phase() - 0.1 * n) < 1e-12, qPrintable(QString::number(n)));
        }
    }

    // However long it has run, a frame equals the frame a fresh start draws
    // at the same phase: nothing drifts.
    void framesDoNotDrift_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("circle filled") << "Kor Kit";
        QTest::newRow("square filled wireframe") << "Tegla KitDrot v=1 f=2";
    }
    void framesDoNotDrift()
    {
        QFETCH(QString, scene);
        auto longRun = std::make_unique<TRig>();
        longRun->Do(scene + " Start");
        const int frames = 200;
        for (int k = 0; k < frames; ++k)
            longRun->Do(k % 50 == 0 ? "Merev frame Start frame" : "frame");
        longRun->Do("Start"); // paused at the phase it reached
        const double phase = longRun->Sim.Phase();

        auto fresh = std::make_unique<TRig>();
        fresh->Do(scene + " Start");
        while (fresh->Sim.Phase() < phase)
            fresh->Do("frame");
        fresh->Do("Start");
        QVERIFY(fresh->Sim.Phase() == phase);
        for (const char *step : {"Start frame", "Merev frame"}) {
            longRun->Do(step);
            fresh->Do(step);
            QVERIFY(longRun->Frame == fresh->Frame);
        }
    }

    // A mesh that cannot be read is reported with its path, set-up goes on.
    void loadErrorIsReported()
    {
        QTemporaryDir empty;
        TRig rig(empty.path().toStdString() + "/");
        QCOMPARE(rig.Errors.size(), 3);
        QVERIFY(rig.Errors[0].startsWith("NotFound|"));
        QCOMPARE(rig.Sim.Current(), &rig.Sim.Objects().FStringObj);
        rig.Do("Kor Stop");
        QCOMPARE(rig.Errors.size(), 4);
    }

    // The frame composer knows when a frame could differ from the last.
    void frameChanged()
    {
        TRig rig;
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame");
        QVERIFY(!rig.Composer.FrameChanged());
        rig.Do("Kor");
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame Start");
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame");
        QVERIFY(rig.Composer.FrameChanged()); // running
        rig.Do("Merev frame");
        QVERIFY(!rig.Composer.FrameChanged());
        rig.Composer.MarkChanged();
        QVERIFY(rig.Composer.FrameChanged());
    }
    // --- Speed ----------------------------------------------------------------

    // Each speed adds its step as the animation always has: a long double
    // constant added at extended precision, the sum kept as a double. The
    // doubles 0.025, 0.05, 0.1, 0.2 added in double precision would give
    // 0.075000000000000011, 0.15000000000000002, 0.30000000000000004 and
    // 0.60000000000000009 instead.
    void speedTable_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("afterThree");
        QTest::newRow("negyed") << 0.25 << 0.025 << 0.074999999999999997;
        QTest::newRow("fél") << 0.5 << 0.05 << 0.14999999999999999;
        QTest::newRow("normál") << 1.0 << 0.1 << 0.29999999999999999;
        QTest::newRow("dupla") << 2.0 << 0.2 << 0.59999999999999998;
    }
    void speedTable()
    {
        QFETCH(double, factor);
        QFETCH(double, step);
        QFETCH(double, afterThree);
        TRig rig;
        QCOMPARE(rig.Sim.State().Speed, TSpeed::Normal);
        QCOMPARE(rig.Sim.PhaseStep(), 0.1);
        rig.Do(QString("speed=%1 Start frame frame frame").arg(factor));
        QCOMPARE(rig.Sim.State().Speed, SpeedOf(factor));
        QCOMPARE(rig.Sim.PhaseStep(), step);
        QVERIFY2(rig.Sim.Phase() == afterThree,
                 qPrintable(QString::number(rig.Sim.Phase(), 'g', 17)));
        rig.Do("Start frame Merev frame"); // still frames leave it
        QVERIFY(rig.Sim.Phase() == afterThree);
    }

    // A change of speed keeps the phase: the next frame is the one the old
    // speed would have drawn, and only the steps after it are shorter.
    void speedChangeKeepsThePhase()
    {
        auto changed = std::make_unique<TRig>();
        auto normal = std::make_unique<TRig>();
        for (TRig *rig : {changed.get(), normal.get()})
            rig->Do("Kor KitDrot nodes=1 Start frame frame frame frame frame");
        const double phase = changed->Sim.Phase();
        const std::uint64_t version = changed->Sim.Version();
        changed->Do("speed=0.25");
        QVERIFY(changed->Sim.Phase() == phase);
        QVERIFY(changed->Sim.Version() != version);
        changed->Do("frame");
        normal->Do("frame");
        QVERIFY(changed->Frame == normal->Frame);
        QVERIFY(changed->Sim.Phase() ==
                static_cast<double>(static_cast<long double>(phase) + 0.025L));
        // Paused, a change of speed leaves the picture as it is.
        changed->Do("Start frame");
        const std::vector<std::uint16_t> paused = changed->Frame;
        const double pausedPhase = changed->Sim.Phase();
        changed->Do("speed=2 frame");
        QVERIFY(changed->Frame == paused);
        QVERIFY(changed->Sim.Phase() == pausedPhase);
    }

    // --- Stepping ---------------------------------------------------------------

    // Stepping belongs to an animation that was started and then paused
    // with Start, whatever else was changed meanwhile.
    void stepEnabled_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("at start") << "" << false;
        QTest::newRow("running") << "Start" << false;
        QTest::newRow("paused") << "Start Start" << true;
        QTest::newRow("running again") << "Start Start Start" << false;
        QTest::newRow("paused, stopped") << "Start Start Stop" << false;
        QTest::newRow("paused, full field") << "Start Start Merev" << false;
        QTest::newRow("full field, started, paused") << "Merev Start Start" << true;
        QTest::newRow("stopped, started, paused") << "Stop Start Start" << true;
        QTest::newRow("paused, other object and inputs")
            << "Start Start Kor KitDrot nodes=2 size=0.5" << true;
        QTest::newRow("paused, speed and view") << "Start Start speed=0.5 yaw=20 Alap" << true;
        QTest::newRow("stopped while running") << "Start Stop" << false;
    }
    void stepEnabled()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, enabled);
        TRig rig;
        rig.Do(sequence + " frame");
        QCOMPARE(rig.Sim.State().StepEnabled, enabled);
        if (enabled)
            return;
        // Disabled, a step does nothing at all.
        const double phase = rig.Sim.Phase();
        const std::uint64_t version = rig.Sim.Version();
        const int drawn = rig.DrawnNow;
        const std::vector<std::uint16_t> frame = rig.Frame;
        rig.Do("Fwd Back");
        QVERIFY(rig.Sim.Phase() == phase);
        QCOMPARE(rig.Sim.Version(), version);
        QCOMPARE(rig.DrawnNow, drawn);
        rig.Do("frame");
        QVERIFY(rig.Frame == frame || rig.Sim.Running());
    }

    // A step forward draws, at once, exactly the frame the running animation
    // would have drawn next, and goes no further; a step back the frame
    // before the one shown; Start then goes on from the frame shown.
    void stepShowsTheRunningFrames_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("string") << "nodes=2";
        QTest::newRow("circle filled wireframe") << "Kor KitDrot nodes=2";
        QTest::newRow("square filled, half speed") << "Tegla Kit v=1 f=2 speed=0.5";
        QTest::newRow("square turned, double speed") << "Tegla Kit v=2 speed=2 yaw=-40 pitch=25";
    }
    void stepShowsTheRunningFrames()
    {
        QFETCH(QString, scene);
        auto running = [&scene](int frames) {
            auto rig = std::make_unique<TRig>();
            rig->Do(scene + " Start");
            for (int k = 0; k < frames; ++k)
                rig->Do("frame");
            return rig;
        };
        auto stepped = running(5);
        stepped->Do("Start frame"); // paused on frame 5
        QVERIFY(stepped->Frame == running(5)->Frame);

        const int drawn = stepped->DrawnNow;
        stepped->Do("Fwd");
        QCOMPARE(stepped->DrawnNow, drawn + 1);
        const auto six = running(6);
        QVERIFY(stepped->Frame == six->Frame);
        QVERIFY(stepped->Sim.Phase() == six->Sim.Phase());
        stepped->Do("frame frame"); // still paused: the picture stands
        QVERIFY(stepped->Frame == six->Frame);

        stepped->Do("Back Back");
        QCOMPARE(stepped->DrawnNow, drawn + 3);
        const auto four = running(4);
        QVERIFY(stepped->Frame == four->Frame);
        QVERIFY(std::abs(stepped->Sim.Phase() - four->Sim.Phase()) < 1e-15);

        stepped->Do("Start frame");
        QVERIFY(stepped->Frame == running(5)->Frame);
    }

    // Stopped (the object at rest), slowed, started and paused before a
    // frame was drawn: the step forward shows the frame at the phase, the
    // one the animation would have drawn first, not a quarter step after
    // the last frame drawn before Stop.
    void stepAfterAQuickPause()
    {
        TRig quick;
        quick.Do("Kor KitDrot nodes=1 Start frame frame frame Stop speed=0.25 Start Start Fwd");
        TRig running;
        running.Do("Kor KitDrot nodes=1 Start frame frame frame Stop speed=0.25 Start frame");
        QVERIFY(quick.Frame == running.Frame);
        QVERIFY(quick.Sim.Phase() == running.Sim.Phase());
    }

    // A step is as long as the speed chosen when it is taken.
    void stepFollowsTheSpeed()
    {
        TRig rig;
        rig.Do("Start frame frame Start speed=0.25 Fwd"); // shown: 0.1, then a quarter step
        QVERIFY(std::abs(rig.Sim.Phase() - 0.15) < 1e-15);
        rig.Do("speed=2 Back Back");
        QVERIFY(std::abs(rig.Sim.Phase() - (0.125 - 0.4 + 0.2)) < 1e-15);
    }

    // --- The view -------------------------------------------------------------

    // The turn and the zoom change the picture, are kept across objects,
    // and the start view comes back to the last bit: the camera's values
    // and every pixel.
    void startViewComesBackExactly_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("string running") << "Start frame frame Start";
        QTest::newRow("circle full field") << "Kor Kit nodes=1 Merev";
        QTest::newRow("square filled wireframe") << "Tegla KitDrot v=1 Start frame Start";
    }
    void startViewComesBackExactly()
    {
        QFETCH(QString, scene);
        TRig rig;
        rig.Do(scene + " frame");
        const std::vector<std::uint16_t> start = rig.Frame;
        const TGMPVector position = rig.View.FCamPos;
        const TGMPVector rotation = rig.View.FCamRot;

        rig.Do("yaw=30 pitch=-12.5 zoom=3 frame");
        QVERIFY(rig.Frame != start);
        QVERIFY(rig.Composer.FrameChanged() == rig.Sim.Running());
        rig.Do("Alap");
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame");
        QVERIFY(rig.Frame == start);
        QVERIFY(std::memcmp(&rig.View.FCamPos, &position, sizeof position) == 0);
        QVERIFY(std::memcmp(&rig.View.FCamRot, &rotation, sizeof rotation) == 0);

        // Turned and zoomed back by hand, it is the start view again too.
        rig.Do("yaw=30 pitch=-12.5 zoom=3 frame yaw=-30 pitch=12.5 zoom=-3 frame");
        QVERIFY(rig.Frame == start);
    }

    // The view is shared by the objects: a change of object keeps it.
    void viewIsSharedByTheObjects()
    {
        TRig turned;
        turned.Do("yaw=45 pitch=10 zoom=2 Kor Tegla Kit frame");
        QCOMPARE(turned.Sim.Camera().Yaw(), 45.0);
        QCOMPARE(turned.Sim.Camera().Pitch(), 10.0);
        QCOMPARE(turned.Sim.Camera().Zoom(), std::exp2(2.0 / 8));
        TRig direct;
        direct.Do("Tegla Kit yaw=45 pitch=10 zoom=2 frame");
        QVERIFY(turned.Frame == direct.Frame);
    }

    // Seen from behind, the lower sheet of the full field is the nearer one:
    // where both sheets cover a pixel, the frame shows the lower one. (From
    // the front the upper one wins; the window tests check that.)
    void lowerSheetOverTheUpperFromBehind_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("kind");
        QTest::newRow("circle, round the back") << "Kor Kit nodes=1 yaw=180" << int(wkCircle);
        QTest::newRow("square, from below") << "Tegla Kit v=1 pitch=-60" << int(wkSquare);
    }
    void lowerSheetOverTheUpperFromBehind()
    {
        QFETCH(QString, scene);
        QFETCH(int, kind);
        TRig rig;
        rig.Do(scene + " Merev frame");
        QVERIFY(rig.Sim.SeesBack());
        const std::vector<std::uint16_t> both = rig.Frame;
        auto without = [&rig](TWaveObject &hidden) {
            const int count = hidden.Count;
            hidden.Count = 0;
            rig.Do("frame");
            hidden.Count = count;
            return rig.Frame;
        };
        TWaveObject &upperSheet = rig.Sim.Objects().Upper(TWaveKind(kind));
        TWaveObject &lowerSheet = *rig.Sim.Objects().LowerOf(TWaveKind(kind));
        const std::vector<std::uint16_t> upper = without(lowerSheet);
        const std::vector<std::uint16_t> lower = without(upperSheet);
        int overlap = 0, lowerWins = 0;
        for (std::size_t i = 0; i < both.size(); ++i) {
            if (upper[i] != 0 && lower[i] != 0 && upper[i] != lower[i]) {
                ++overlap;
                lowerWins += both[i] == lower[i];
            }
        }
        QVERIFY2(overlap > 100, qPrintable(QString::number(overlap)));
        QVERIFY2(lowerWins > overlap * 98 / 100,
                 qPrintable(QString("%1 of %2").arg(lowerWins).arg(overlap)));
    }

    // The camera goes round the middle of the object: the middle stays where
    // it was on the screen (nearer by the zoom), the horizon stays level and
    // the view upright, and the camera goes the way the angles say.
    void orbitAboutTheMiddle_data()
    {
        QTest::addColumn<double>("yaw");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("zoom");
        QTest::newRow("right") << 30.0 << 0.0 << 1.0;
        QTest::newRow("up") << 0.0 << 40.0 << 1.0;
        QTest::newRow("left, below, near") << -135.0 << -60.0 << 2.0;
        QTest::newRow("behind, from the top, far") << 180.0 << 85.0 << 0.5;
        QTest::newRow("side on") << 90.0 << 0.0 << 1.0;
    }
    void orbitAboutTheMiddle()
    {
        QFETCH(double, yaw);
        QFETCH(double, pitch);
        QFETCH(double, zoom);
        TGMP view;
        TOrbitCamera camera;
        const TGMPVector start{0, 5, 3.5f, 0};
        camera.SetStart(start, {});
        const TGMPVector centre{0, 4, -51.928f, 0};
        camera.Set(yaw, pitch, zoom);
        camera.Apply(view, centre);

        auto probe = std::make_unique<TGMPObject>();
        probe->Count = 1;
        TGMPPolygon &p = probe->Model[0];
        p.VertexCount = 3;
        p.Vertices[0] = centre;
        p.Vertices[1] = {centre.X, centre.Y + 1, centre.Z, 0};
        p.Vertices[2] = {centre.X + 1, centre.Y, centre.Z, 0};
        view.ToWorld(*probe);
        view.ToView(*probe);
        const TGMPVector *v = probe->View[0].Vertices;
        QVERIFY(std::abs(v[0].X - (centre.X - start.X) / zoom) < 1e-3);
        QVERIFY(std::abs(v[0].Y - (centre.Y - start.Y) / zoom) < 1e-3);
        QVERIFY(std::abs(v[0].Z - (centre.Z - start.Z) / zoom) < 1e-3);
        QVERIFY(std::abs(v[1].X - v[0].X) < 1e-5); // world up has no sideways lean
        QVERIFY(v[1].Y - v[0].Y > 0.08);           // and points up: cos 85° = 0.087
        const double right = view.FCamPos.X - centre.X;
        const double up = view.FCamPos.Y - start.Y;
        QCOMPARE(right > 1e-3, std::sin(yaw * std::numbers::pi / 180) > 1e-3);
        QCOMPARE(up > 1e-3, pitch > 0);
    }

    void viewLimits()
    {
        TOrbitCamera camera;
        QVERIFY(camera.AtStart());
        camera.Turn(0, 200);
        QCOMPARE(camera.Pitch(), TOrbitCamera::MaxPitch);
        camera.Turn(0, -500);
        QCOMPARE(camera.Pitch(), -TOrbitCamera::MaxPitch);
        camera.Turn(270, 0);
        QCOMPARE(camera.Yaw(), -90.0); // round once
        camera.Turn(-90.5, 0);
        QCOMPARE(camera.Yaw(), 179.5);
        camera.ZoomBy(100);
        QCOMPARE(camera.Zoom(), TOrbitCamera::MaxZoom);
        camera.ZoomBy(-100);
        QCOMPARE(camera.Zoom(), TOrbitCamera::MinZoom);
        camera.ZoomBy(5);
        camera.ZoomBy(3);
        QVERIFY(camera.Zoom() == 1.0);
        camera.Set(std::nan(""), std::nan(""), std::nan("")); // kept
        QCOMPARE(camera.Yaw(), 179.5);
        camera.Set(10, 20, 7);
        QCOMPARE(camera.Zoom(), TOrbitCamera::MaxZoom);
        camera.Reset();
        QVERIFY(camera.AtStart());
    }
};

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
