// The simulation with no window: what each sequence of commands and input
// changes leaves in the state and in the controls' state, the phase rule,
// and frames that never drift however long the simulation has run.
#include <QtTest>

#include <cstring>
#include <memory>

#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"

namespace {

std::string MeshDir()
{
    return qEnvironmentVariable("KVELMAR_MESH_DIR").toStdString() + "/";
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
        Sim.OnError = [this](const std::string &message, const std::string &path) {
            Errors << QString::fromStdString(message + "|" + path);
        };
        Sim.FormCreate();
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
            else if (name == "frame")
                Composer.RenderFrame();
            else
                QFAIL(qPrintable("unknown step " + step));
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
        QVERIFY(rig.Errors[0].startsWith("File not found|"));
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
};

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
