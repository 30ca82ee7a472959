// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation with no window: what each sequence of commands and input
// changes leaves in the state and in the controls' state, the mode frames
// are drawn in, the frames the commands ask for at once, the phase rule,
// and frames that never drift however long the simulation has run. The
// sequences name the window's controls; the window tests check only that
// each control sends its command and that the window shows the state.
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "common/simrig.h"
#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/scenerequest.h"
#include "sim/scenesnapshot.h"
#include "sim/simulation.h"

namespace {

using TRig = TSimRig;

std::string MeshDir()
{
    return RigMeshDir();
}

const QString CircleFile = QString::fromUtf8("K\xC3\xB6r.kep");

// A copy of the mesh files that a test may spoil.
struct TDataCopy
{
    QTemporaryDir Dir;
    TDataCopy()
    {
        for (const QString &name :
             {QStringLiteral("Hur.kep"), CircleFile, QStringLiteral("Tegla.kep")})
            QFile::copy(QString::fromStdString(MeshDir()) + name, Dir.filePath(name));
    }
    std::string Path() const { return Dir.path().toStdString() + "/"; }
    void Write(const QString &name, const QByteArray &contents)
    {
        QFile::remove(Dir.filePath(name));
        QFile file(Dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
};

QString ReadOut(const TControlState &state)
{
    return QString::fromStdString(ReadOutText(state.WavelengthReadOut, "."));
}

} // namespace

Q_DECLARE_METATYPE(TSimItem)
Q_DECLARE_METATYPE(TDisplay)
Q_DECLARE_METATYPE(TWaveKind)
Q_DECLARE_METATYPE(TRenderMode)

class TestSimulation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QString::fromStdString(MeshDir()) + "Hur.kep"),
                 "the generated mesh files are missing");
    }

    // Reading one mesh first leaves out the others until they are needed,
    // and nothing shown differs from a start that read all three.
    void loadingFirstShowsTheSame_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("scene");
        QTest::newRow("string first, circle later")
            << int(wkString) << "Kit Start frame Kor frame frame";
        QTest::newRow("circle first") << int(wkCircle) << "Kor Kit nodes=2 Start frame frame Merev";
        QTest::newRow("circle first, rectangle later")
            << int(wkCircle) << "Kor Tegla v=1 Start frame Hur";
        QTest::newRow("rectangle first, exact")
            << int(wkSquare) << "Pontos Tegla Kit f=2 Start frame frame";
    }
    void loadingFirstShowsTheSame()
    {
        QFETCH(int, first);
        QFETCH(QString, scene);
        TRig all;
        TRig lazy(MeshDir(), first);
        QCOMPARE(lazy.Frame, all.Frame);
        for (const TWaveKind kind : {wkCircle, wkSquare})
            QCOMPARE(lazy.Sim.Objects().Upper(kind).Count == 0, kind != first);
        const auto stepsOf = [](const QString &steps) { return steps.split(' '); };
        for (const QString &step : stepsOf(scene)) {
            all.Do(step);
            lazy.Do(step);
            QCOMPARE(lazy.Frame, all.Frame);
            QCOMPARE(lazy.Sim.State().Size, all.Sim.State().Size);
        }
        QVERIFY(all.Errors.isEmpty() && lazy.Errors.isEmpty());
    }
    void loadingTheRestChangesNoFrame()
    {
        TRig rig(MeshDir(), wkString);
        rig.Do("Start frame");
        rig.Do("frame");
        const std::uint64_t version = rig.Sim.Version();
        rig.Sim.LoadRemaining();
        QCOMPARE(rig.Sim.Version(), version);
        QVERIFY(rig.Sim.Objects().Upper(wkCircle).Count > 0);
        QVERIFY(rig.Sim.Objects().Upper(wkSquare).Count > 0);
        TRig all;
        rig.Do("Kor frame");
        all.Do("Start frame frame Kor frame");
        QCOMPARE(rig.Frame, all.Frame);
    }

    // Making the mix tables ahead changes nothing shown, and a blow or a mix
    // laid into them afterwards, also at a new size, is the same to the
    // pixel as one that made its tables on the spot.
    void preparedTablesChangeNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("object");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("circle") << "Pontos Kor" << int(wkCircle) << -0.5 << 0.4;
        QTest::newRow("circle, new size") << "Pontos Kor size=0.5" << int(wkCircle) << 0.3 << 0.2;
        QTest::newRow("rectangle, new size")
            << "Pontos Tegla size=1.5" << int(wkSquare) << 0.3 << 0.7;
        QTest::newRow("string") << "Pontos Hur" << int(wkString) << 0.3 << 0.0;
    }
    void preparedTablesChangeNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, object);
        QFETCH(double, x);
        QFETCH(double, y);
        TRig prepared;
        TRig plain;
        prepared.Do("Kor Tegla Hur frame");
        const std::uint64_t version = prepared.Sim.Version();
        prepared.Sim.PrepareMixTables();
        QCOMPARE(prepared.Sim.Version(), version);
        plain.Do("Kor Tegla Hur frame");
        QCOMPARE(prepared.Frame, plain.Frame);
        for (TRig *rig : {&prepared, &plain}) {
            rig->Do(setup + " frame");
            QVERIFY(rig->Sim.Blow({TBlowKind::Strike, {x, y}}, 0.05));
            rig->Do("Start frame frame");
        }
        QCOMPARE(TWaveKind(object), prepared.Sim.State().Object);
        QCOMPARE(prepared.Frame, plain.Frame);
    }

    void startState()
    {
        TRig rig;
        const TControlState &s = rig.Sim.State();
        QVERIFY(rig.Errors.isEmpty());
        QVERIFY(!rig.Sim.Running() && !rig.Sim.FullField() && !rig.Sim.FilledWire());
        QCOMPARE(rig.Sim.Current(), &rig.Sim.Objects().FStringObj);
        QCOMPARE(rig.Sim.Phase(), 0.0);
        QVERIFY(rig.Sim.Objects().FStringObj.Count > 0 && rig.Sim.Objects().FCircleObj.Count > 0 &&
                rig.Sim.Objects().FSquareObj.Count > 0);
        const TFrameScene scene = rig.Sim.Scene();
        QCOMPARE(scene.CameraPosition.Y, 5.0f);
        QCOMPARE(scene.CameraPosition.Z, 3.5f);
        QCOMPARE(scene.Mode, rmWireframe);
        QCOMPARE(s.CheckedItem, TSimItem::None);
        QCOMPARE(s.DownButton, TSimItem::None);
        QCOMPARE(s.Object, wkString);
        QCOMPARE(s.Display, TDisplay::Wireframe);
        QVERIFY(!s.FilledEnabled && s.NodeCountEnabled && !s.NodeLinesEnabled);
        QCOMPARE(s.StartLabel, TStartLabel::Start);
        QCOMPARE(s.NodeLabel, TNodeLabel::Nodes);
        QCOMPARE(s.Wavelength, 2.0);
        QCOMPARE(ReadOut(s), QString("2.00"));
        QCOMPARE(s.Size, 1.0f);
        QCOMPARE(s.Modes, TModes::Classic);
        QVERIFY(!s.DiametersShown && s.Diameters == 0 && s.TimeStepScale == 1);
        QVERIFY(!s.MixShown && s.MixTerms == 0 && s.MixWrites == 0);
        QCOMPARE(s.FrequencyRatio, 1.0);
        QVERIFY(!rig.Sim.FrameWanted()); // set-up runs no input handler
        QCOMPARE(rig.FramesAtOnce, 0);
    }

    // What each sequence of commands leaves: the flags, the groups' check
    // marks and buttons, the enabling of the filled displays and the Start
    // caption. From each simulation state, each of Start, Stop and the full
    // field; the objects and displays while still and while running.
    void commandTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<TSimItem>("checked");
        QTest::addColumn<TSimItem>("down");
        QTest::addColumn<TWaveKind>("object");
        QTest::addColumn<TDisplay>("display");
        QTest::addColumn<bool>("filledEnabled");
        QTest::addColumn<QString>("flags"); // R running, F full field, W filled wire
        QTest::addColumn<bool>("pause");    // the Start caption says "Szünet"

        using I = TSimItem;
        using D = TDisplay;
        auto row = [](const char *seq, I checked, I down, TWaveKind object, D display, bool filled,
                      const char *flags, bool pause) {
            QTest::newRow(seq) << QString(seq) << checked << down << object << display << filled
                               << QString(flags) << pause;
        };
        // Start, Stop and the full field from still, running and full field.
        row("Start", I::Start, I::Start, wkString, D::Wireframe, false, "R", true);
        row("Stop", I::Stop, I::Stop, wkString, D::Wireframe, false, "", false);
        row("Merev", I::FullField, I::FullField, wkString, D::Wireframe, false, "F", false);
        row("Start Start", I::Start, I::None, wkString, D::Wireframe, false, "", false);
        row("Start Stop", I::Stop, I::Stop, wkString, D::Wireframe, false, "", true);
        row("Start Merev", I::FullField, I::FullField, wkString, D::Wireframe, false, "F", true);
        row("Merev Start", I::Start, I::Start, wkString, D::Wireframe, false, "R", true);
        row("Merev Stop", I::Stop, I::Stop, wkString, D::Wireframe, false, "", false);
        row("Merev Merev", I::FullField, I::FullField, wkString, D::Wireframe, false, "F", false);
        // Start pressed three times: running, paused, running again.
        row("Start Start Start", I::Start, I::Start, wkString, D::Wireframe, false, "R", true);
        // Start then Stop keeps "Szünet"; the next Start runs and keeps it.
        row("Start Stop Start", I::Start, I::Start, wkString, D::Wireframe, false, "R", true);
        // Objects and displays.
        row("Kor", I::None, I::None, wkCircle, D::Wireframe, true, "", false);
        row("Kor KitDrot", I::None, I::None, wkCircle, D::FilledWireframe, true, "W", false);
        row("Kor Kit Tegla", I::None, I::None, wkSquare, D::Filled, true, "", false);
        row("Kor KitDrot Hur", I::None, I::None, wkString, D::Wireframe, false, "", false);
        row("Tegla KitDrot Kit Kor Hur", I::None, I::None, wkString, D::Wireframe, false, "",
            false);
        row("Start Tegla KitDrot Kit Kor Hur", I::Start, I::Start, wkString, D::Filled, true, "R",
            true);
        row("Start Tegla KitDrot Kit Kor Hur Drot", I::Start, I::Start, wkString, D::Wireframe,
            true, "R", true);
        // A running string keeps the filled displays.
        row("Kor KitDrot Start Hur", I::Start, I::Start, wkString, D::FilledWireframe, true, "RW",
            true);
        // Stop on the string returns to the wireframe but leaves the
        // filled displays enabled.
        row("Start Kor Kit Hur Stop", I::Stop, I::Stop, wkString, D::Wireframe, true, "", true);
        row("Kor KitDrot Start Hur Stop", I::Stop, I::Stop, wkString, D::Wireframe, true, "", true);
        row("Tegla KitDrot Merev Drot", I::FullField, I::FullField, wkSquare, D::Wireframe, true,
            "F", false);
        // The still string offers no filled display: the command is refused.
        row("Kit", I::None, I::None, wkString, D::Wireframe, false, "", false);
        row("Merev KitDrot", I::FullField, I::FullField, wkString, D::Wireframe, false, "F", false);
        // Choosing the display already chosen changes nothing.
        row("Kor Kit Kit", I::None, I::None, wkCircle, D::Filled, true, "", false);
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
        QFETCH(bool, pause);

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
        QCOMPARE(s.StartLabel, pause ? TStartLabel::Pause : TStartLabel::Start);
        QCOMPARE(s.NodeCountEnabled, object != wkSquare);
        QCOMPARE(s.NodeLinesEnabled, object == wkSquare);
        if (object != wkSquare) // the square keeps the caption it found
            QCOMPARE(s.NodeLabel,
                     object == wkCircle ? TNodeLabel::NodalCircles : TNodeLabel::Nodes);
        QVERIFY(!(rig.Sim.Running() && rig.Sim.FullField()));
        // A membrane is drawn in the display's mode.
        if (object != wkString)
            QCOMPARE(rig.Sim.DrawMode(),
                     display == TDisplay::Wireframe ? rmWireframe : rmSolidShade);
    }

    // The mode a frame starts drawing in. The string's envelope is drawn
    // filled and its moving shape as a wireframe, the black overlay leaves
    // the filled mode, and a mode so left stays with the next frames, and
    // with a membrane chosen after it, until a display command or Stop on
    // the string sets it again.
    void drawModeTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<TRenderMode>("mode");
        QTest::newRow("start") << "" << rmWireframe;
        QTest::newRow("string envelope") << "Merev frame" << rmSolidShade;
        QTest::newRow("stop on the string after the envelope") << "Merev frame Stop" << rmWireframe;
        QTest::newRow("the circle after the string's envelope")
            << "Merev frame Kor" << rmSolidShade;
        QTest::newRow("string running") << "Kor KitDrot Start Hur frame" << rmWireframe;
        QTest::newRow("membrane after the running string")
            << "Kor KitDrot Start Hur frame Kor" << rmWireframe;
        QTest::newRow("its overlay leaves the filled mode")
            << "Kor KitDrot Start Hur frame Kor frame" << rmSolidShade;
        QTest::newRow("a paused string shown filled")
            << "Kor Start Hur frame Start Kit" << rmSolidShade;
        QTest::newRow("a step on the string")
            << "Kor Kit Start Hur frame Start Kit Fwd" << rmWireframe;
        QTest::newRow("filled wireframe, string, then the circle")
            << "Kor KitDrot Hur Kor frame" << rmWireframe;
    }
    void drawModeTable()
    {
        QFETCH(QString, sequence);
        QFETCH(TRenderMode, mode);
        TRig rig;
        rig.Do(sequence);
        QCOMPARE(rig.Sim.DrawMode(), mode);
        QCOMPARE(rig.Sim.Scene().Mode, mode);
        // The composer leaves the view's own mode as it found it.
        QCOMPARE(rig.View.RenderMode, rmWireframe);
    }

    // The commands that show their result at once ask for a frame: the
    // full field, each display command, the size while nothing animates
    // (also when an object is selected and the input shows another size),
    // a step. Every other command leaves drawing to the frame loop.
    void framesAtOnce_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("frames");
        QTest::newRow("same display twice") << "Drot Drot" << 2;
        QTest::newRow("full field") << "Merev" << 1;
        QTest::newRow("size") << "size=0.5" << 1;
        QTest::newRow("size while running") << "Start size=0.5" << 0;
        QTest::newRow("object with another size") << "size=0.5 Kor" << 2;
        QTest::newRow("object, counts") << "Kor nodes=3 Tegla v=1 f=2 Hur" << 0;
        QTest::newRow("stop") << "Start Stop" << 0;
        QTest::newRow("speed and view") << "speed=2 yaw=10 zoom=1 Alap" << 0;
        QTest::newRow("steps") << "Start frame Start Fwd Back" << 2;
        QTest::newRow("modes and diameters") << "Pontos Kor m=2 nodes=1 Klasszikus Pontos" << 0;
        QTest::newRow("display while running") << "Kor Start Kit" << 1;
    }
    void framesAtOnce()
    {
        QFETCH(QString, sequence);
        QFETCH(int, frames);
        TRig rig;
        rig.Do(sequence);
        QCOMPARE(rig.FramesAtOnce, frames);
    }

    // The phase: a running frame adds a step after drawing, a frame asked for
    // while running (a display command) too; still frames, pauses, the full
    // field and Stop leave it.
    void phaseTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<double>("phase");
        QTest::newRow("three frames") << "Start frame frame frame" << 0.3;
        QTest::newRow("paused") << "Start frame frame frame Start frame" << 0.3;
        QTest::newRow("running again") << "Start frame frame frame Start frame Start frame" << 0.4;
        QTest::newRow("display commands while running")
            << "Kor Start Drot Kit KitDrot KitDrot" << 0.4;
        QTest::newRow("full field keeps it") << "Kor Start Drot Kit KitDrot KitDrot Merev" << 0.4;
        QTest::newRow("stop keeps it") << "Start frame frame Stop frame" << 0.2;
        QTest::newRow("size while running draws nothing") << "Kor Start size=0.49" << 0.0;
    }
    void phaseTable()
    {
        QFETCH(QString, sequence);
        QFETCH(double, phase);
        TRig rig;
        rig.Do(sequence);
        QVERIFY2(std::abs(rig.Sim.Phase() - phase) < 1e-12,
                 qPrintable(QString::number(rig.Sim.Phase(), 'g', 17)));
    }

    // Values no control can give (a front end's bug, a garbled address) are
    // refused: the state stays as it was.
    void valuesOutsideTheEnumsAreRefused()
    {
        TRig rig;
        rig.Do("Kor KitDrot");
        const TControlState before = rig.Sim.State();
        rig.Sim.SelectObject(TWaveKind(3));
        rig.Sim.SetDisplay(TDisplay(7));
        rig.Sim.SetSpeed(TSpeed(9));
        rig.Sim.SetNodes(TNodeInput(5), 2);
        rig.Sim.SetModes(TModes(7));
        rig.Sim.SetSize(std::nanf(""));
        QCOMPARE(rig.Sim.State(), before);
        QCOMPARE(rig.Sim.Kind(), wkCircle);
        QCOMPARE(rig.Sim.Objects().FCircleObj.Size, 1.0);
    }

    // The light comes from where the object's command puts it.
    void lightFollowsTheObject_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<float>("y");
        QTest::newRow("start") << "" << -150.0f;
        QTest::newRow("square") << "Tegla" << 0.0f;
        QTest::newRow("circle") << "Tegla Kor" << -150.0f;
        QTest::newRow("string") << "Tegla Hur" << -150.0f;
        QTest::newRow("square while running") << "Start Tegla" << 0.0f;
    }
    void lightFollowsTheObject()
    {
        QFETCH(QString, sequence);
        QFETCH(float, y);
        TRig rig;
        rig.Do(sequence + " frame");
        const TGMPVector light = rig.Sim.Scene().Light;
        QCOMPARE(light.X, 100.0f);
        QCOMPARE(light.Y, y);
        QCOMPARE(light.Z, 50.0f);
        TGMP expected;
        expected.SetLight(light, {0, 0, 0, 0});
        QVERIFY(std::memcmp(&rig.View.FLightDir, &expected.FLightDir, sizeof expected.FLightDir) ==
                0);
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
        QTest::addColumn<QString>("readOut");

        QTest::newRow("string count") << "nodes=3" << 3 << 0 << 0 << 0 << 1.0f << 3 << "0.50";
        QTest::newRow("circle count") << "Kor nodes=2" << 0 << 2 << 0 << 0 << 1.0f << 2 << "0.67";
        QTest::newRow("selecting writes the object's count")
            << "nodes=3 Kor" << 3 << 0 << 0 << 0 << 1.0f << 0 << "2.00";
        QTest::newRow("square lines") << "Tegla v=2 f=1" << 0 << 0 << 2 << 1 << 1.0f << 0 << "0.40";
        QTest::newRow("square lines 1, 1")
            << "Tegla v=1 f=1" << 0 << 0 << 1 << 1 << 1.0f << 0 << "0.45";
        QTest::newRow("node count ignored by the square")
            << "Tegla nodes=4" << 0 << 0 << 0 << 0 << 1.0f << 4 << "0.89";
        QTest::newRow("lines ignored by the string and the circle")
            << "v=3 Kor f=2" << 0 << 0 << 0 << 0 << 1.0f << 0 << "2.00";
        QTest::newRow("the square's inputs keep what they show")
            << "Tegla v=1 Kor" << 0 << 0 << 1 << 0 << 1.0f << 0 << "2.00";
        QTest::newRow("stop reloads the square")
            << "Tegla v=2 f=3 size=0.3 Merev Stop" << 0 << 0 << 0 << 0 << 1.0f << 0 << "0.89";
        QTest::newRow("size stays with its object")
            << "size=0.5 Kor" << 0 << 0 << 0 << 0 << 1.0f << 0 << "2.00";
        QTest::newRow("size comes back with its object")
            << "size=0.5 Kor Hur" << 0 << 0 << 0 << 0 << 0.5f << 0 << "1.00";
        QTest::newRow("each object keeps its own")
            << "nodes=3 size=0.5 Tegla v=1 f=1 nodes=7 Kor nodes=2 Hur" << 3 << 2 << 1 << 1 << 0.5f
            << 3 << "0.25";
        QTest::newRow("counts held to the range")
            << "nodes=99 Tegla v=-1 f=6" << 10 << 0 << 0 << 5 << 1.0f << 10 << "0.17";
        QTest::newRow("string 0.5, 7 nodes: 0.125")
            << "size=0.5 nodes=7" << 7 << 0 << 0 << 0 << 0.5f << 7 << "0.13";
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
        QFETCH(QString, readOut);

        TRig rig;
        rig.Do(sequence);
        const TWaveObjects &objs = rig.Sim.Objects();
        QCOMPARE(objs.FStringObj.Nodes, stringNodes);
        QCOMPARE(objs.FCircleObj.Nodes, circleNodes);
        QCOMPARE(objs.FCircleLower.Nodes, circleNodes);
        QCOMPARE(objs.FSquareObj.Nodes, squareV);
        QCOMPARE(objs.FSquareLower.Nodes, squareV);
        QCOMPARE(objs.FSquareObj.Nodes2, squareF);
        QCOMPARE(objs.FSquareLower.Nodes2, squareF);
        QCOMPARE(rig.Sim.State().Size, shownSize);
        QCOMPARE(rig.Sim.State().Nodes, shownNodes);
        QCOMPARE(ReadOut(rig.Sim.State()), readOut);
    }

    // The size moves the object (and its lower sheet) away or back; the
    // depth follows the size whatever the order of objects and Stop.
    void sizeTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<float>("stringZ");
        QTest::addColumn<float>("circleZ");
        QTest::addColumn<float>("squareZ");
        QTest::newRow("start") << "" << -150.0f << 0.0f << -45.0f;
        QTest::newRow("half size")
            << "size=0.5 Kor size=0.5 Tegla size=0.5" << -250.0f << -5.0f << -95.0f;
        QTest::newRow("and back") << "size=0.5 Kor size=0.5 Tegla size=0.5 size=1 Kor size=1 Hur "
                                     "size=1"
                                  << -150.0f << 0.0f << -45.0f;
        QTest::newRow("selecting moves nothing")
            << "size=0.5 Tegla Kor Hur" << -250.0f << 0.0f << -45.0f;
        QTest::newRow("stop puts the square back")
            << "Tegla size=0.3 Merev Stop" << -150.0f << 0.0f << -45.0f;
        // A size typed outside the range reaches the object; when the input
        // next shows it held to the range, the object follows.
        QTest::newRow("typed 5, then written back")
            << "size=5 Kor size=0.5 Hur" << -150.0f << -5.0f << -45.0f;
        QTest::newRow("typed 5 kept while the input shows 1 as written")
            << "size=5 Kor size=1 Kor Hur" << 650.0f << 0.0f << -45.0f;
        QTest::newRow("typed 5, the typed 1 replaced by the written one")
            << "size=5 Kor size=1 Hur" << -150.0f << 0.0f << -45.0f;
    }
    void sizeTable()
    {
        QFETCH(QString, sequence);
        QFETCH(float, stringZ);
        QFETCH(float, circleZ);
        QFETCH(float, squareZ);
        TRig rig;
        rig.Do(sequence);
        const TWaveObjects &objs = rig.Sim.Objects();
        QVERIFY(std::abs(objs.FStringObj.Position.Z - stringZ) < 1e-3);
        QVERIFY(std::abs(objs.FCircleObj.Position.Z - circleZ) < 1e-3);
        QCOMPARE(objs.FCircleLower.Position.Z, objs.FCircleObj.Position.Z);
        QVERIFY(std::abs(objs.FSquareObj.Position.Z - squareZ) < 1e-3);
        QCOMPARE(objs.FSquareLower.Position.Z, objs.FSquareObj.Position.Z);
        QCOMPARE(objs.FSquareLower.Size, objs.FSquareObj.Size);
    }

    // Stop returns the object to rest, reloaded from its file.
    void stopReturnsToRest()
    {
        TRig rig;
        auto rest = std::make_unique<TWaveObjects>();
        InitStringObject(*rest, MeshDir());
        rig.Do("nodes=2 Start frame frame");
        const TWaveObject &string = rig.Sim.Objects().FStringObj;
        QVERIFY(string.Model[3].Vertices[0].Y != rest->FStringObj.Model[3].Vertices[0].Y);
        rig.Do("Stop");
        for (int i = 0; i < string.Count; ++i)
            QCOMPARE(string.Model[i].Vertices[0].Y, rest->FStringObj.Model[i].Vertices[0].Y);
        QCOMPARE(rig.Sim.State().Nodes, 0);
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
        QTest::newRow("circle exact (3, 1) filled wireframe") << "Pontos Kor KitDrot nodes=1 m=3";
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

    // Commands, inputs and frames at random: the invariants hold after
    // every step.
    void randomSequencesKeepTheInvariants()
    {
        TRig rig;
        QRandomGenerator random(20240611);
        const QStringList steps = {"Start", "Stop",  "Merev", "Hur",        "Kor",
                                   "Tegla", "Drot",  "Kit",   "KitDrot",    "Fwd",
                                   "Back",  "frame", "Alap",  "Pontos",     "Klasszikus",
                                   "m=1",   "m=5",   "m=-1",  "speed=0.25", "speed=2"};
        for (int k = 0; k < 1500; ++k) {
            const int choice = random.bounded(steps.size() + 5);
            if (choice < steps.size())
                rig.Do(steps[choice]);
            else if (choice == steps.size())
                rig.Do(QString("size=%1").arg(random.bounded(-20, 130) / 100.0));
            else if (choice == steps.size() + 1)
                rig.Do(QString("nodes=%1").arg(random.bounded(-2, 13)));
            else if (choice == steps.size() + 2)
                rig.Do(QString("v=%1").arg(random.bounded(-1, 7)));
            else if (choice == steps.size() + 3)
                rig.Do(QString("f=%1").arg(random.bounded(-1, 7)));
            else
                rig.Do(QString("yaw=%1").arg(random.bounded(-90, 90)));
            const TSimulation &sim = rig.Sim;
            const TControlState &s = sim.State();
            QVERIFY(!(sim.Running() && sim.FullField()));
            QCOMPARE(sim.Kind(), sim.Current()->Kind);
            QCOMPARE(s.Object, sim.Kind());
            QCOMPARE(sim.FilledWire(), s.Display == TDisplay::FilledWireframe);
            QCOMPARE(s.StepEnabled,
                     s.CheckedItem == TSimItem::Start && !sim.Running() && !sim.FullField());
            QVERIFY(s.Display == TDisplay::Wireframe || s.FilledEnabled);
            QVERIFY(s.Nodes >= 0 && s.Nodes <= TSimulation::MaxNodes);
            QVERIFY(s.NodesV >= 0 && s.NodesV <= TSimulation::MaxNodeLines);
            QVERIFY(s.NodesF >= 0 && s.NodesF <= TSimulation::MaxNodeLines);
            QVERIFY(s.Diameters >= 0 && s.Diameters <= TSimulation::MaxDiameters);
            QCOMPARE(s.DiametersShown, s.Modes == TModes::Exact && sim.Kind() == wkCircle);
            QVERIFY(s.TimeStepScale == 1 || s.Modes == TModes::Exact);
            QVERIFY(std::isfinite(s.FrequencyRatio) && s.FrequencyRatio >= 1);
            // Each mode steps at its ratio times the speed's step, slowed
            // to a quarter of pi where that passes it; in the classic modes
            // every mode at the speed's step.
            const double ratio = s.Modes == TModes::Classic ? 1 : s.FrequencyRatio;
            const double wanted = ratio * double(PhaseStepOf(s.Speed));
            QVERIFY(std::abs(sim.PhaseStep() - std::min(wanted, std::numbers::pi / 4)) < 1e-12);
            QVERIFY(std::abs(s.TimeStepScale - sim.PhaseStep() / wanted) < 1e-12);
            // A lower sheet keeps its upper sheet's size, counts and depth.
            for (TWaveKind kind : {wkCircle, wkSquare}) {
                const TWaveObject &upper = sim.Objects().Upper(kind);
                const TWaveObject &lower = *rig.Sim.Objects().LowerOf(kind);
                QCOMPARE(lower.Size, upper.Size);
                QCOMPARE(lower.Nodes, upper.Nodes);
                QCOMPARE(lower.Nodes2, upper.Nodes2);
                QCOMPARE(lower.Position.Z, upper.Position.Z);
            }
            if (QTest::currentTestFailed()) {
                qWarning("failed after step %d (choice %d)", k, choice);
                return;
            }
        }
        QVERIFY(rig.Errors.isEmpty());
    }

    // --- What a frame shows ---------------------------------------------------

    // Where both sheets of the full field cover a pixel, the frame shows the
    // upper one from the front and the lower one from behind or below.
    void sheetsInTheFullField_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("lowerWins");
        QTest::newRow("circle, from the front") << "Kor Kit nodes=1" << int(wkCircle) << false;
        QTest::newRow("square, from the front") << "Tegla Kit v=1" << int(wkSquare) << false;
        QTest::newRow("circle, round the back")
            << "Kor Kit nodes=1 yaw=180" << int(wkCircle) << true;
        QTest::newRow("square, from below") << "Tegla Kit v=1 pitch=-60" << int(wkSquare) << true;
    }
    void sheetsInTheFullField()
    {
        QFETCH(QString, scene);
        QFETCH(int, kind);
        QFETCH(bool, lowerWins);
        TRig rig;
        rig.Do(scene + " Merev frame");
        QCOMPARE(rig.Sim.Scene().LowerOnTop, lowerWins);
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
        // The shapes are laid in afresh for every frame and the tilt's
        // rounding moves a few edge pixels between frames: allow for those.
        int overlap = 0, wins = 0;
        for (std::size_t i = 0; i < both.size(); ++i) {
            if (upper[i] != 0 && lower[i] != 0 && upper[i] != lower[i]) {
                ++overlap;
                wins += both[i] == (lowerWins ? lower[i] : upper[i]);
            }
        }
        QVERIFY2(overlap > 100, qPrintable(QString::number(overlap)));
        QVERIFY2(wins > overlap * 98 / 100, qPrintable(QString("%1 of %2").arg(wins).arg(overlap)));
    }

    // The black wireframe goes over a filled membrane only: the string keeps
    // its colour and gets none, and every object keeps its own colour.
    void blackOverlayOnMembraneOnly()
    {
        TRig rig;
        rig.Do("Kor Kit");
        const int filled = rig.LitPixels();
        rig.Do("KitDrot");
        QVERIFY(rig.LitPixels() < filled); // black lines over the filled disc
        QCOMPARE(rig.Sim.Objects().FCircleObj.Color, rig.Sim.SavedColor());

        rig.Do("Start Hur Start Kit");
        const std::vector<std::uint16_t> plain = rig.Frame;
        rig.Do("KitDrot");
        QVERIFY(rig.Frame == plain);
        QCOMPARE(rig.Sim.Objects().FStringObj.Color, rig.Sim.SavedColor());
    }

    // The string chosen while running keeps the filled displays; paused and
    // shown filled, it is drawn filled.
    void stringShownFilledAfterAPause()
    {
        TRig rig;
        rig.Do("Kor Start Hur Start frame");
        const int wireframe = rig.LitPixels();
        rig.Do("Kit");
        QVERIFY(rig.LitPixels() > wireframe);
    }

    // --- Mesh files that cannot be read -----------------------------------------

    // Set-up goes on without the object: it has no polygons but its starting
    // values, can be selected, animated and shown (nothing is drawn), and
    // Stop meets the same error again and is reported.
    void startWithoutAMeshFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("string missing") << "Hur.kep" << QByteArray() << int(wkString) << "NotFound";
        QTest::newRow("circle missing")
            << CircleFile << QByteArray() << int(wkCircle) << "NotFound";
        QTest::newRow("square missing")
            << "Tegla.kep" << QByteArray() << int(wkSquare) << "NotFound";
        QTest::newRow("square not 3DG1")
            << "Tegla.kep" << QByteArray("3DG2\r\n3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n3 0 1 2 0\r\n")
            << int(wkSquare) << "NotMesh";
    }
    void startWithoutAMeshFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(int, kind);
        QFETCH(QString, code);
        TDataCopy data;
        if (contents.isEmpty())
            QVERIFY(QFile::remove(data.Dir.filePath(file)));
        else
            data.Write(file, contents);
        TRig rig(data.Path());
        QCOMPARE(rig.Errors, QStringList(code + "|" + QString::fromStdString(data.Path()) + file));
        QCOMPARE(rig.Sim.Current(), &rig.Sim.Objects().FStringObj);
        const TWaveObject &broken = rig.Sim.Objects().Upper(TWaveKind(kind));
        QCOMPARE(broken.Count, 0);
        QCOMPARE(int(broken.Kind), kind);
        QCOMPARE(broken.Size, 1.0);
        if (TWaveObject *lower = rig.Sim.Objects().LowerOf(TWaveKind(kind)))
            QCOMPARE(lower->Color, kind == wkCircle ? TColor(164) : TColor(164) << 16);
        for (int k = wkString; k <= wkSquare; ++k)
            if (k != kind)
                QVERIFY(rig.Sim.Objects().Upper(TWaveKind(k)).Count > 0);

        const char *select[] = {"Hur", "Kor", "Tegla"};
        rig.Do(QString(select[kind]) + " Merev Start frame");
        QCOMPARE(rig.LitPixels(), 0);
        rig.Do("Stop");
        QCOMPARE(rig.Errors.size(), 2);
        QVERIFY(!rig.Sim.Running() && rig.Sim.State().CheckedItem == TSimItem::Stop);
        rig.Do("frame");
    }

    // A reload that fails leaves the object and the inputs as they were;
    // the state Stop sets is set.
    void stopReloadFailureLeavesObject()
    {
        TDataCopy data;
        TRig rig(data.Path());
        rig.Do("Kor nodes=2 Start frame");
        data.Write(CircleFile, "3DG1\r\n2\r\n0 0 0\r\nzero 0 0\r\n");
        const auto before = std::make_unique<TWaveObject>(rig.Sim.Objects().FCircleObj);
        rig.Do("Stop");
        QCOMPARE(rig.Errors,
                 QStringList("InvalidNumber|" + QString::fromStdString(data.Path()) + CircleFile));
        QVERIFY(!rig.Sim.Running());
        QCOMPARE(rig.Sim.State().CheckedItem, TSimItem::Stop);
        QCOMPARE(rig.Sim.State().DownButton, TSimItem::Stop);
        QCOMPARE(rig.Sim.State().Nodes, 2); // the inputs were not updated
        QCOMPARE(rig.Sim.Objects().FCircleObj.Nodes, 2);
        QCOMPARE(rig.Sim.Objects().FCircleObj.Count, before->Count);
        QCOMPARE(rig.Sim.Objects().FCircleObj.Model[0].Vertices[0].Z,
                 before->Model[0].Vertices[0].Z);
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
        // A frame that leaves another mode for the next is drawn once more;
        // then the scene settles.
        rig.Do("Kor KitDrot Start Hur frame Start Kor frame");
        QCOMPARE(rig.Sim.DrawMode(), rmSolidShade);
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame");
        QVERIFY(!rig.Composer.FrameChanged());
    }
    // --- The exact modes -----------------------------------------------------

    // What the modes item and the nodal diameters' input leave: where the
    // input is shown, the count it holds (the circle's, kept while hidden,
    // back to none when Stop reloads the circle), the read-out's two lines
    // and the time rule's scale ((pi / 4) / (r s) past a quarter of pi a
    // frame: 0.785398 / 0.8 and 0.785398 / 0.9239). The ratios and wavelengths by hand from the
    // zeros of Abramowitz and Stegun's table 9.5: f / f1 = j_{m,N+1} /
    // j_{0,1}, lambda = 2 pi Size / j_{m,N+1}.
    void exactModesTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("diameters");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("readOut");
        QTest::addColumn<QString>("scale");
        auto row = [](const char *seq, bool exact, bool shown, int diameters, const char *ratio,
                      const char *readOut, const char *scale) {
            QTest::newRow(seq) << QString(seq) << exact << shown << diameters << QString(ratio)
                               << QString(readOut) << QString(scale);
        };
        row("", false, false, 0, "1.000", "2.00", "1.00");
        // The string and the rectangle: their own frequencies, the same
        // wavelengths; no diameters.
        row("Pontos", true, false, 0, "1.000", "2.00", "1.00");
        row("Pontos nodes=3", true, false, 0, "4.000", "0.50", "1.00");
        row("Pontos Tegla v=2", true, false, 0, "1.612", "0.55", "1.00");
        row("Pontos Tegla v=1 f=1 m=3", true, false, 0, "2.000", "0.45", "1.00");
        // The circle: its Bessel modes.
        row("Pontos Kor", true, true, 0, "1.000", "2.61", "1.00");
        row("Kor Pontos nodes=1", true, true, 0, "2.295", "1.14", "1.00");
        row("Pontos Kor m=2 size=0.5", true, true, 2, "2.136", "0.61", "1.00");
        row("Pontos Kor nodes=2 m=1", true, true, 1, "4.230", "0.62", "1.00");
        row("Pontos Kor m=9", true, true, 5, "3.647", "0.72", "1.00");
        // Past a quarter of pi a frame: 8 x 0.1 and 9.239 x 0.1, not 0.4
        // or 0.462 at half speed: slowed to a quarter of pi.
        row("Pontos nodes=7", true, false, 0, "8.000", "0.25", "0.98");
        row("Pontos nodes=7 speed=0.5", true, false, 0, "8.000", "0.25", "1.00");
        row("Pontos Kor nodes=4 m=5", true, true, 5, "9.239", "0.28", "0.85");
        row("Pontos Kor nodes=4 m=5 speed=0.5", true, true, 5, "9.239", "0.28", "1.00");
        // The classic modes: no diameters, every mode at the same rate; the
        // circle's count is kept for the exact modes, also across objects.
        row("Kor m=3", false, false, 0, "1.000", "2.00", "1.00");
        row("Pontos nodes=7 Klasszikus", false, false, 0, "1.000", "0.25", "1.00");
        row("Pontos Kor m=2 Klasszikus", false, false, 2, "1.000", "2.00", "1.00");
        row("Pontos Kor m=2 Klasszikus Pontos", true, true, 2, "2.136", "1.22", "1.00");
        row("Pontos Kor m=2 Hur", true, false, 2, "1.000", "2.00", "1.00");
        row("Pontos Kor m=2 Hur Kor", true, true, 2, "2.136", "1.22", "1.00");
        // Stop reloads the circle with its starting parameters: no nodal
        // circles, no diameters. Stop on another object leaves them.
        row("Pontos Kor m=2 nodes=1 Stop", true, true, 0, "1.000", "2.61", "1.00");
        row("Pontos Kor m=2 Hur Stop Kor", true, true, 2, "2.136", "1.22", "1.00");
        row("Pontos Kor m=2 Tegla Stop Kor", true, true, 2, "2.136", "1.22", "1.00");
    }
    void exactModesTable()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, exact);
        QFETCH(bool, shown);
        QFETCH(int, diameters);
        QFETCH(QString, ratio);
        QFETCH(QString, readOut);
        QFETCH(QString, scale);
        TRig rig;
        rig.Do(sequence);
        const TControlState &s = rig.Sim.State();
        QCOMPARE(s.Modes, exact ? TModes::Exact : TModes::Classic);
        QCOMPARE(s.DiametersShown, shown);
        QCOMPARE(s.Diameters, diameters);
        QCOMPARE(QString::fromStdString(RatioText(s.FrequencyRatio, ".")), ratio);
        QCOMPARE(ReadOut(s), readOut);
        QCOMPARE(QString::fromStdString(TimeScaleText(s.TimeStepScale, ".")), scale);
        // The frames lay in what the state says.
        QCOMPARE(rig.Sim.Scene().Modes.Modes, s.Modes);
        QCOMPARE(rig.Sim.Scene().Modes.Diameters, s.Diameters);
    }

    // In the exact modes each frame moves the phase on by the mode's ratio
    // times the speed's step, added at extended precision; a ratio of 1
    // steps exactly as the classic modes do. A saved period takes ceil(2 pi
    // / step) frames in the classic modes and round(2 pi / step) in the
    // exact ones (savedPeriod below).
    void exactPhaseTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<double>("phase");
        QTest::addColumn<int>("period");
        QTest::newRow("classic") << "Start frame frame frame" << 0.29999999999999999 << 63;
        QTest::newRow("fundamental, exact")
            << "Pontos Start frame frame frame" << 0.29999999999999999 << 63;
        QTest::newRow("string, N 3") << "Pontos nodes=3 Start frame frame" << 0.8 << 16;
        QTest::newRow("string, N 3, quarter speed")
            << "Pontos nodes=3 speed=0.25 Start frame frame" << 0.2 << 63;
        QTest::newRow("circle (0, 1)")
            << "Pontos Kor nodes=1 Start frame frame" << 2 * 0.2295417267 << 27;
        QTest::newRow("circle (2, 1)")
            << "Pontos Kor nodes=1 m=2 Start frame" << 0.3500147490 << 18;
        QTest::newRow("rate changes, the phase goes on")
            << "Pontos nodes=3 Start frame Klasszikus frame" << 0.5 << 63;
        QTest::newRow("count changes, the phase goes on")
            << "Pontos Kor Start frame nodes=1 frame" << 0.1 + 0.2295417267 << 27;
    }
    void exactPhaseTable()
    {
        QFETCH(QString, sequence);
        QFETCH(double, phase);
        QFETCH(int, period);
        TRig rig;
        rig.Do(sequence);
        QVERIFY2(std::abs(rig.Sim.Phase() - phase) < 1e-9,
                 qPrintable(QString::number(rig.Sim.Phase(), 'g', 17)));
        if (QTest::currentDataTag() == QLatin1String("fundamental, exact"))
            QVERIFY(rig.Sim.Phase() == phase); // bit for bit the classic sum
        QCOMPARE(rig.Sim.FramesPerPeriod(), period);
        QCOMPARE(FramesOfScene(rig.Sim), rig.Sim.Running() ? period : 1);
        // A scene asked for in one go has the same period.
        TSceneRequest request;
        request.Modes = rig.Sim.Modes();
        request.Object = rig.Sim.Kind();
        request.Nodes = rig.Sim.State().Nodes;
        request.Diameters = rig.Sim.State().Diameters;
        request.Speed = rig.Sim.Speed();
        QCOMPARE(FramesPerPeriod(request), period);
    }

    // A saved period (TSceneSnapshot). In the classic modes it holds the
    // frames the window draws next, ceil(2 pi / step) of them. In the exact
    // modes it is a closed loop: n = round(2 pi / step) frames, at least 8,
    // frame k at the phase it starts at plus 2 pi k / n, so the frame after
    // the last is the first again. The ratios from the published zeros of
    // the Bessel functions (j01 = 2.404826, j02 = 5.520078, j23 = 11.619841),
    // the steps 0.1 times them:
    //   (2, 2): 11.619841 / 2.404826 = 4.83189, 2 pi / 0.483189 = 13.0036:
    //           13 frames (ceil gave 14, and the loop jumped);
    //   (0, 1): 5.520078 / 2.404826 = 2.29542, 2 pi / 0.229542 = 27.37: 27;
    //   (5, 10) at double speed: j5,11 is about 13.25 pi (McMahon), a ratio
    //           near 17.3 and a step near 3.5: round gives 2, so 8.
    void savedPeriod_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("frames");
        QTest::newRow("classic circle") << "Kor Kit nodes=2 Start frame frame" << 63;
        QTest::newRow("exact circle (2, 2)") << "Pontos Kor Kit nodes=2 m=2 Start" << 13;
        QTest::newRow("exact circle (2, 2), from its third frame")
            << "Pontos Kor Kit nodes=2 m=2 Start frame frame" << 13;
        QTest::newRow("exact circle (0, 1)") << "Pontos Kor KitDrot nodes=1 Start" << 27;
        QTest::newRow("exact circle (5, 10), double speed")
            << "Pontos Kor Kit nodes=10 m=5 speed=2 Start" << 8;
    }
    void savedPeriod()
    {
        QFETCH(QString, sequence);
        QFETCH(int, frames);
        TRig rig;
        rig.Do(sequence);
        const bool exact = rig.Sim.Modes() == TModes::Exact;
        const double first = rig.Sim.Phase();
        TSceneSnapshot snapshot(rig.Sim, rig.View);
        std::vector<std::vector<std::uint16_t>> saved;
        snapshot.View().Present = [&saved](const TDIB16bit &frame) {
            saved.emplace_back(std::size_t(frame.GetWidth()) * frame.GetHeight());
            frame.Blit(saved.back().data(), frame.GetWidth() * 2);
        };
        while (snapshot.DrawNext()) {
        }
        QCOMPARE(snapshot.FrameCount(), frames);
        QCOMPARE(int(saved.size()), frames);
        QCOMPARE(FramesOfScene(rig.Sim), frames);

        if (!exact) {
            // The window's next frames, one by one.
            for (int k = 0; k < frames; ++k) {
                rig.Do("frame");
                QVERIFY2(rig.Frame == saved[k], qPrintable(QString("frame %1").arg(k)));
            }
            return;
        }
        // Each frame drawn on its own at the phase it must show, from a
        // copy of the objects, and the frame after the last.
        const int n = int(saved.size());
        const auto objects = std::make_unique<TWaveObjects>(rig.Sim.Objects());
        TGMP view;
        view.CopySettingsFrom(rig.View);
        std::vector<std::uint16_t> drawn;
        view.Present = [&drawn](const TDIB16bit &frame) {
            drawn.assign(std::size_t(frame.GetWidth()) * frame.GetHeight(), 0);
            frame.Blit(drawn.data(), frame.GetWidth() * 2);
        };
        for (int k : {0, 4, n - 1, n}) {
            TFrameScene scene = rig.Sim.Scene();
            scene.Phase = first + 2 * std::numbers::pi * k / n;
            TMixShape mixShape;
            DrawFrame(view, *objects, mixShape, scene);
            view.Flip();
            QVERIFY2(drawn == saved[k % n], qPrintable(QString("frame %1").arg(k)));
        }
        QVERIFY(saved[0] != saved[n / 2]);
    }

    // The exact modes change the string's and the rectangle's rate, never
    // their shape: the first frame of a run equals the classic one, the
    // next ones differ unless the ratio is 1. The circle's shape changes.
    void exactModesChangeTheRateOnly_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("sameShape");
        QTest::addColumn<bool>("sameRate");
        QTest::newRow("string fundamental") << "nodes=0" << true << true;
        QTest::newRow("string, N 2") << "nodes=2" << true << false;
        QTest::newRow("rectangle fundamental") << "Tegla Kit" << true << true;
        QTest::newRow("rectangle (1, 1)") << "Tegla KitDrot v=1 f=1" << true << false;
        QTest::newRow("circle fundamental") << "Kor Kit" << false << true;
    }
    void exactModesChangeTheRateOnly()
    {
        QFETCH(QString, scene);
        QFETCH(bool, sameShape);
        QFETCH(bool, sameRate);
        auto classic = std::make_unique<TRig>();
        auto exact = std::make_unique<TRig>();
        classic->Do(scene + " Start frame");
        exact->Do("Pontos " + scene + " Start frame");
        QCOMPARE(exact->Frame == classic->Frame, sameShape);
        classic->Do("frame frame");
        exact->Do("frame frame");
        QCOMPARE(exact->Sim.Phase() == classic->Sim.Phase(), sameRate);
        if (sameShape)
            QCOMPARE(exact->Frame == classic->Frame, sameRate);
    }

    // Switching the modes, or the diameters, changes what a frame shows:
    // a still full field is drawn again.
    void exactChangesMarkTheFrame()
    {
        TRig rig;
        rig.Do("Kor Kit Merev frame");
        QVERIFY(!rig.Composer.FrameChanged());
        const std::vector<std::uint16_t> classic = rig.Frame;
        rig.Do("Pontos");
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame");
        QVERIFY(rig.Frame != classic);
        QVERIFY(!rig.Composer.FrameChanged());
        const std::vector<std::uint16_t> noDiameters = rig.Frame;
        rig.Do("m=2");
        QVERIFY(rig.Composer.FrameChanged());
        rig.Do("frame");
        QVERIFY(rig.Frame != noDiameters);
        rig.Do("m=0 frame");
        QVERIFY(rig.Frame == noDiameters);
        rig.Do("Klasszikus frame");
        QVERIFY(rig.Frame == classic);
        // A count the hidden input cannot take changes nothing.
        const std::uint64_t version = rig.Sim.Version();
        rig.Do("m=3");
        QCOMPARE(rig.Sim.Version(), version);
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
        QCOMPARE(rig.Sim.State().Speed, RigSpeedOf(factor));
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
        const int drawn = rig.FramesAtOnce;
        const std::vector<std::uint16_t> frame = rig.Frame;
        rig.Do("Fwd Back");
        QVERIFY(rig.Sim.Phase() == phase);
        QCOMPARE(rig.Sim.Version(), version);
        QCOMPARE(rig.FramesAtOnce, drawn);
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
        QTest::newRow("circle exact (2, 1) filled") << "Pontos Kor Kit nodes=1 m=2";
        QTest::newRow("string exact, N 3") << "Pontos nodes=3";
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

        const int drawn = stepped->FramesAtOnce;
        stepped->Do("Fwd");
        QCOMPARE(stepped->FramesAtOnce, drawn + 1);
        const auto six = running(6);
        QVERIFY(stepped->Frame == six->Frame);
        QVERIFY(stepped->Sim.Phase() == six->Sim.Phase());
        stepped->Do("frame frame"); // still paused: the picture stands
        QVERIFY(stepped->Frame == six->Frame);

        stepped->Do("Back Back");
        QCOMPARE(stepped->FramesAtOnce, drawn + 3);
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
        const TGMPVector scenePosition = rig.Sim.Scene().CameraPosition;
        QVERIFY(std::memcmp(&position, &scenePosition, sizeof position) == 0);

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
        const TCameraPose pose = camera.Pose(centre);
        view.FCamPos = pose.Position;
        view.FCamRot = pose.Rotation;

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
