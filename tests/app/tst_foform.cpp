// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user drives it: menu items, speed buttons,
// shortcuts and inputs, with the generated mesh files. What the commands
// do is the simulation's and its tests'; here each control must send its
// command, the window must show the control state it gets back, and the
// window's own parts (layout, full screen, keys, the frame loop, help,
// error boxes) must work. Controls are found by their names, as a script
// would find them. The frame loop is kept out of the way: tests draw frames
// themselves with RenderFrame.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "app/errorbox.h"
#include "app/foform.h"
#include "app/frameloop.h"
#include "app/fspin/fspin.h"
#include "app/gmpview.h"
#include "app/helpwindow.h"
#include "app/modesetting.h"
#include "app/renderjob.h"
#include "app/speedbutton.h"
#include "common/simrig.h"
#include "sim/simulation.h"

namespace {

QString MeshDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath() + QLatin1Char('/');
}

const QString CircleFile = QString::fromUtf8("K\xC3\xB6r.kep");
const QString NotMeshText = QString::fromUtf8("A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)");

// A copy of the mesh files (and the help file) that a test may spoil.
struct DataCopy
{
    QTemporaryDir dir;
    DataCopy()
    {
        for (const QString &name : {QStringLiteral("Hur.kep"), CircleFile,
                                    QStringLiteral("Tegla.kep"), QStringLiteral("kvelmar.hlp")})
            QFile::copy(MeshDir() + name, dir.filePath(name));
    }
    QString Path() const { return dir.path() + QLatin1Char('/'); }
    void Remove(const QString &name) { QFile::remove(dir.filePath(name)); }
    void Write(const QString &name, const QByteArray &contents)
    {
        QFile file(dir.filePath(name));
        QFile::remove(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
};

template <typename T> T *Find(const TFoForm &f, const char *name)
{
    T *found = f.findChild<T *>(QLatin1String(name));
    if (found == nullptr)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

QAction *Item(const TFoForm &f, const char *name)
{
    return Find<QAction>(f, name);
}
QMenu *Menu(const TFoForm &f, const char *name)
{
    return Find<QMenu>(f, name);
}
TSpeedButton *Button(const TFoForm &f, const char *name)
{
    return Find<TSpeedButton>(f, name);
}
QLabel *Label(const TFoForm &f, const char *name)
{
    return Find<QLabel>(f, name);
}
QSpinBox *Spin(const TFoForm &f, const char *name)
{
    return Find<QSpinBox>(f, name);
}
TFSpinEdit *Edit(const TFoForm &f)
{
    return Find<TFSpinEdit>(f, "MeretEdit");
}
THelpWindow *HelpWindow(const TFoForm &f)
{
    return f.findChild<THelpWindow *>();
}

TGMP &Gmp(TFoForm &f)
{
    return f.View()->Gmp();
}

void Click(TSpeedButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Shows the window and holds its frame loop, which the first activation
// starts: the tests draw the frames.
bool ShowHeld(TFoForm &f)
{
    f.show();
    if (!QTest::qWaitForWindowActive(&f))
        return false;
    f.FrameLoop().Stop();
    return true;
}

// Pixels of the back buffer that differ from the background.
int LitPixels(TFoForm &f)
{
    const TDIB16bit &dib = *Gmp(f).FBackDIB;
    const std::uint16_t back = ColorTo16(Gmp(f).BackColor());
    int count = 0;
    for (int row = 0; row < dib.GetHeight(); ++row)
        for (int col = 0; col < dib.GetWidth(); ++col)
            count += dib.GetPixel(col, row) != back;
    return count;
}

// The words the window shows for the control state.
QString StartCaption(const TControlState &s)
{
    return s.StartLabel == TStartLabel::Pause ? QString::fromUtf8("Szünet") : QString("Start");
}
QString NodeCaption(const TControlState &s)
{
    return QString::fromUtf8(s.NodeLabel == TNodeLabel::NodalCircles ? "Csomókörök száma:"
                                                                     : "Csomópontok száma:");
}
QString ReadOutCaption(const TControlState &s)
{
    return QString::fromUtf8("Hullámhossz:") +
           QString::fromStdString(
               ReadOutText(s.WavelengthReadOut, QLocale().decimalPoint().toStdString())) +
           " nm";
}
QString RatioCaption(const TControlState &s)
{
    const std::string separator = QLocale().decimalPoint().toStdString();
    QString caption = QString::fromUtf8("f / f₁ = ") +
                      QString::fromStdString(RatioText(s.FrequencyRatio, separator));
    if (s.TimeStepScale < 1)
        caption += QString::fromUtf8("  × ") +
                   QString::fromStdString(TimeScaleText(s.TimeStepScale, separator));
    return caption;
}

// Every control shows what the simulation's control state says.
void CheckShowsControlState(const TFoForm &f)
{
    const TControlState &s = f.Simulation().State();
    const char *simItems[] = {"Start", "Stop", "Merev"};
    const char *simButtons[] = {"StartGomb", "StopGomb", "MerevGomb"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Item(f, simItems[i])->isChecked(), int(s.CheckedItem) == i + 1);
        QCOMPARE(Button(f, simButtons[i])->Down(), int(s.DownButton) == i + 1);
    }
    const char *objectItems[] = {"Hur", "Kor", "Teglalap"};
    const char *objectButtons[] = {"HurGomb", "KorGomb", "TeglaGomb"};
    const char *displayItems[] = {"Drotvaz", "Kitoltott", "Kitoltottdrotvaz"};
    const char *displayButtons[] = {"DrotvazGomb", "KitoltottGomb", "KitoltottDrotvazGomb"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Item(f, objectItems[i])->isChecked(), int(s.Object) == i);
        QCOMPARE(Button(f, objectButtons[i])->Down(), int(s.Object) == i);
        QCOMPARE(Item(f, displayItems[i])->isChecked(), int(s.Display) == i);
        QCOMPARE(Button(f, displayButtons[i])->Down(), int(s.Display) == i);
    }
    for (const char *name : {"Kitoltott", "Kitoltottdrotvaz"})
        QCOMPARE(Item(f, name)->isEnabled(), s.FilledEnabled);
    for (const char *name : {"KitoltottGomb", "KitoltottDrotvazGomb"})
        QCOMPARE(Button(f, name)->isEnabled(), s.FilledEnabled);
    QCOMPARE(Item(f, "Start")->text(), StartCaption(s));
    QCOMPARE(Button(f, "StartGomb")->Hint(), StartCaption(s));
    QCOMPARE(Label(f, "NodeText")->text(), NodeCaption(s));
    QCOMPARE(Label(f, "NodeText")->isEnabled(), s.NodeCountEnabled);
    QCOMPARE(Spin(f, "NodeSpin")->isEnabled(), s.NodeCountEnabled);
    for (const char *name : {"NodeLineText", "VisszText", "FuggText"})
        QCOMPARE(Label(f, name)->isEnabled(), s.NodeLinesEnabled);
    for (const char *name : {"NodeSpinV", "NodeSpinF"})
        QCOMPARE(Spin(f, name)->isEnabled(), s.NodeLinesEnabled);
    QCOMPARE(Edit(f)->Value(), s.Size);
    QCOMPARE(Spin(f, "NodeSpin")->value(), s.Nodes);
    QCOMPARE(Spin(f, "NodeSpinV")->value(), s.NodesV);
    QCOMPARE(Spin(f, "NodeSpinF")->value(), s.NodesF);
    QCOMPARE(Label(f, "LambdaCimke")->text(), ReadOutCaption(s));
    // The exact modes: the item, the nodal diameters in the place of the
    // rectangle's nodal-line set (the circle only), the ratio's line.
    const QWidget *panel = Find<QWidget>(f, "Panel1");
    QCOMPARE(Item(f, "PontosModusok")->isChecked(), s.Modes == TModes::Exact);
    for (QWidget *w : {static_cast<QWidget *>(Label(f, "AtmeroText")),
                       static_cast<QWidget *>(Spin(f, "AtmeroSpin"))}) {
        QCOMPARE(w->isVisibleTo(panel), s.DiametersShown);
        QCOMPARE(w->isEnabled(), s.DiametersShown);
    }
    for (const char *name : {"NodeLineText", "VisszText", "FuggText"})
        QCOMPARE(Label(f, name)->isVisibleTo(panel), !s.DiametersShown);
    for (const char *name : {"NodeSpinV", "NodeSpinF"})
        QCOMPARE(Spin(f, name)->isVisibleTo(panel), !s.DiametersShown);
    QCOMPARE(Spin(f, "AtmeroSpin")->value(), s.Diameters);
    QCOMPARE(Label(f, "FrekvenciaCimke")->isVisibleTo(panel), s.Modes == TModes::Exact);
    QCOMPARE(Label(f, "FrekvenciaCimke")->text(), RatioCaption(s));
    const char *speedItems[] = {"NegyedSebesseg", "FelSebesseg", "NormalSebesseg", "DuplaSebesseg"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Item(f, speedItems[i])->isChecked(), int(s.Speed) == i);
    QCOMPARE(Item(f, "LeptetesElore")->isEnabled(), s.StepEnabled);
    QCOMPARE(Item(f, "LeptetesVissza")->isEnabled(), s.StepEnabled);
}

void CheckInvariants(const TFoForm &f)
{
    CheckShowsControlState(f);
}

// A step of a sequence (the simulation tests' names) done through the
// window's controls.
void DoInWindow(TFoForm &f, const QString &sequence)
{
    for (const QString &step : sequence.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split('=');
        if (step == "frame") {
            f.RenderFrame();
        } else if (step == "Pontos" || step == "Klasszikus") {
            // The item toggles: triggered only when it is not yet as asked.
            QAction *exact = Item(f, "PontosModusok");
            if (exact->isChecked() != (step == "Pontos"))
                exact->trigger();
        } else if (parts[0] == "m") {
            Spin(f, "AtmeroSpin")->setValue(parts[1].toInt());
        } else if (parts[0] == "size") {
            Edit(f)->SetValue(parts[1].toFloat());
        } else if (parts[0] == "speed") {
            const double factor = parts[1].toDouble();
            Item(f, factor == 0.25  ? "NegyedSebesseg"
                    : factor == 0.5 ? "FelSebesseg"
                    : factor == 2   ? "DuplaSebesseg"
                                    : "NormalSebesseg")
                ->trigger();
        } else {
            const std::pair<const char *, const char *> items[] = {
                {"Start", "Start"},
                {"Stop", "Stop"},
                {"Merev", "Merev"},
                {"Hur", "Hur"},
                {"Kor", "Kor"},
                {"Tegla", "Teglalap"},
                {"Drot", "Drotvaz"},
                {"Kit", "Kitoltott"},
                {"KitDrot", "Kitoltottdrotvaz"},
                {"Fwd", "LeptetesElore"},
                {"Back", "LeptetesVissza"},
                {"Alap", "Alapnezet"},
            };
            bool found = false;
            for (const auto &[name, item] : items) {
                if (step == QLatin1String(name)) {
                    Item(f, item)->trigger();
                    found = true;
                }
            }
            if (!found)
                QFAIL(qPrintable("no control for " + step));
        }
    }
}

} // namespace

class TFoFormTest : public QObject
{
    Q_OBJECT

    QStringList FErrors; // what the error box would have shown

    static std::unique_ptr<TFoForm> MakeForm(const QString &dir = MeshDir())
    {
        return std::make_unique<TFoForm>(dir);
    }

private slots:
    void initTestCase()
    {
        // The modes item remembers its choice: in a settings file of the
        // tests' own.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar")).clear();
        SetErrorReporter([this](QWidget *, const QString &message, const QString &detail) {
            FErrors << message + QLatin1Char('|') + detail;
        });
        QVERIFY2(QFile::exists(MeshDir() + "Hur.kep"), "the generated mesh files are missing");
    }
    void init() { FErrors.clear(); }
    void cleanupTestCase() { SetErrorReporter(nullptr); }

    // The window as it opens: the control state at start, and the texts and
    // images of the controls that the state does not name.
    void controlStateAtStart()
    {
        auto f = MakeForm();
        QVERIFY(FErrors.isEmpty());
        QVERIFY(!f->Closing());
        QCOMPARE(f->Simulation().State(), TSimRig().Sim.State());
        CheckShowsControlState(*f);
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        QCOMPARE(Gmp(*f).LightStrength, 0.75f);
        QCOMPARE(Gmp(*f).BackColor(), TColor(0));
        QCOMPARE(Item(*f, "Start")->text(), QString("Start"));
        QVERIFY(Item(*f, "Hur")->isChecked() && Button(*f, "HurGomb")->Down());
        QVERIFY(Item(*f, "Drotvaz")->isChecked() && Button(*f, "DrotvazGomb")->Down());
        QCOMPARE(Button(*f, "KitoltottGomb")->ShownImage(), TSpeedButton::imDisabled);
        QCOMPARE(Button(*f, "KitoltottDrotvazGomb")->ShownImage(), TSpeedButton::imDisabled);
        QCOMPARE(Button(*f, "KitoltottGomb")->Hint(), QString());
        QCOMPARE(Button(*f, "KitoltottDrotvazGomb")->Hint(), QString("Kitöltött megjelenítés"));
        QCOMPARE(Label(*f, "NodeText")->text(), QString("Csomópontok száma:"));
        QCOMPARE(Label(*f, "LambdaCimke")->text(), QString("Hullámhossz:2.00 nm"));
        QCOMPARE(Edit(*f)->text(), QString("1.00"));
    }

    // Each menu item, speed button and input sends its command: after the
    // same steps, the window's simulation is where a simulation given that
    // command is, and the window shows its state.
    void controlsSendTheirCommands_data()
    {
        QTest::addColumn<QString>("before");  // steps done first, through the controls
        QTest::addColumn<QString>("control"); // item:NAME, button:NAME, size:V, spin:NAME=V
        QTest::addColumn<QString>("command"); // the same as a step of the simulation tests
        auto row = [](const char *before, const char *control, const char *command) {
            QTest::addRow("%s%s%s", before, *before ? ", " : "", control)
                << QString(before) << QString(control) << QString(command);
        };
        const char *running = "Kor Kit Start frame";
        for (const char *from : {"", running}) {
            row(from, "item:Start", "Start");
            row(from, "button:StartGomb", "Start");
            row(from, "item:Stop", "Stop");
            row(from, "button:StopGomb", "Stop");
            row(from, "item:Merev", "Merev");
            row(from, "button:MerevGomb", "Merev");
            row(from, "item:Hur", "Hur");
            row(from, "button:HurGomb", "Hur");
        }
        row("Tegla KitDrot", "item:Hur", "Hur");
        row("Tegla KitDrot", "button:HurGomb", "Hur");
        row("", "item:Kor", "Kor");
        row("", "button:KorGomb", "Kor");
        row("", "item:Teglalap", "Tegla");
        row("", "button:TeglaGomb", "Tegla");
        row("Kor Kit", "item:Drotvaz", "Drot");
        row("Kor Kit", "button:DrotvazGomb", "Drot");
        row(running, "item:Kitoltott", "Kit");
        row(running, "button:KitoltottGomb", "Kit");
        row("Kor", "item:Kitoltottdrotvaz", "KitDrot");
        row("Kor", "button:KitoltottDrotvazGomb", "KitDrot");
        row("Start frame frame Start", "item:LeptetesElore", "Fwd");
        row("Start frame frame Start", "item:LeptetesVissza", "Back");
        row("Start", "item:NegyedSebesseg", "speed=0.25");
        row("", "item:FelSebesseg", "speed=0.5");
        row("", "item:DuplaSebesseg", "speed=2");
        row("speed=2", "item:NormalSebesseg", "speed=1");
        row("", "item:Alapnezet", "Alap");
        row("Kor", "size:0.5", "size=0.5");
        row("Start", "size:0.25", "size=0.25");
        row("", "spin:NodeSpin=3", "nodes=3");
        row("Kor", "spin:NodeSpin=4", "nodes=4");
        row("Tegla", "spin:NodeSpinV=2", "v=2");
        row("Tegla", "spin:NodeSpinF=5", "f=5");
        row("", "item:PontosModusok", "Pontos");
        row("Kor Kit Start frame Pontos", "item:PontosModusok", "Klasszikus");
        row("Pontos Kor", "spin:AtmeroSpin=2", "m=2");
        row("Pontos Kor Merev m=4", "spin:AtmeroSpin=1", "m=1");
        row("Pontos Kor m=2", "item:Stop", "Stop");
    }
    void controlsSendTheirCommands()
    {
        QFETCH(QString, before);
        QFETCH(QString, control);
        QFETCH(QString, command);
        auto f = MakeForm();
        TSimRig rig;
        DoInWindow(*f, before);
        rig.Do(before);
        QCOMPARE(f->Simulation().State(), rig.Sim.State());

        const QString kind = control.section(':', 0, 0);
        const QString name = control.section(':', 1).section('=', 0, 0);
        const QString value = control.section('=', 1);
        if (kind == "item")
            Item(*f, qPrintable(name))->trigger();
        else if (kind == "button")
            Click(Button(*f, qPrintable(name)));
        else if (kind == "size")
            Edit(*f)->SetValue(name.toFloat());
        else
            Spin(*f, qPrintable(name))->setValue(value.toInt());
        rig.Do(command);

        const TSimulation &sim = f->Simulation();
        QCOMPARE(sim.State(), rig.Sim.State());
        QCOMPARE(sim.Running(), rig.Sim.Running());
        QCOMPARE(sim.FullField(), rig.Sim.FullField());
        QCOMPARE(sim.Phase(), rig.Sim.Phase());
        QCOMPARE(sim.DrawMode(), rig.Sim.DrawMode());
        QCOMPARE(sim.Kind(), rig.Sim.Kind());
        QCOMPARE(sim.Objects().Upper(sim.Kind()).Size, rig.Sim.Objects().Upper(sim.Kind()).Size);
        CheckShowsControlState(*f);
        // The frames asked for were drawn: the view shows the rig's frame.
        f->RenderFrame();
        rig.Do("frame");
        const QImage shown = f->View()->LastFrame();
        QCOMPARE(shown.bytesPerLine(), rig.View.Width() * 2);
        QVERIFY(std::memcmp(shown.constBits(), rig.Frame.data(), rig.Frame.size() * 2) == 0);
    }

    // A command that must show its result at once gets its frame drawn
    // there and then; the others leave it to the frame loop.
    void commandsGetTheirFramesAtOnce()
    {
        auto f = MakeForm();
        int frames = 0;
        auto present = Gmp(*f).Present;
        Gmp(*f).Present = [&](const TDIB16bit &frame) {
            ++frames;
            present(frame);
        };
        Item(*f, "Drotvaz")->trigger();
        Click(Button(*f, "DrotvazGomb"));
        QCOMPARE(frames, 2);
        Item(*f, "Kor")->trigger();
        Edit(*f)->SetValue(0.5f);
        QCOMPARE(frames, 3);
        Item(*f, "Start")->trigger();
        Edit(*f)->DownClick(); // 0.49
        QCOMPARE(frames, 3);
        QCOMPARE(f->Simulation().Phase(), 0.0);
        Item(*f, "Start")->trigger();
        Item(*f, "LeptetesElore")->trigger();
        QCOMPARE(frames, 4);
        CheckShowsControlState(*f);
    }

    // A step draws the next frame of the paused animation at once, and the
    // step back the one before.
    void stepsShowTheirFrames()
    {
        auto f = MakeForm();
        DoInWindow(*f, "Kor Kit speed=0.5 Start frame frame frame frame Start frame");
        const QImage paused = f->View()->LastFrame().copy();
        Item(*f, "LeptetesElore")->trigger();
        QVERIFY(f->View()->LastFrame() != paused);
        Item(*f, "LeptetesVissza")->trigger();
        QVERIFY(f->View()->LastFrame() == paused);
        CheckShowsControlState(*f);
    }

    void layout()
    {
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        QCOMPARE(f->windowTitle(), QString("Kvelmar"));
        QCOMPARE(f->centralWidget()->geometry(), QRect(0, f->menuBar()->height(), 634, 440));
        QCOMPARE(f->size(), QSize(634, f->menuBar()->height() + 440));
        QCOMPARE(f->minimumSize(), f->maximumSize()); // fixed size
        QCOMPARE(f->View()->geometry(), QRect(0, 0, 480, 406));
        QCOMPARE(Gmp(*f).Width(), 480);
        QCOMPARE(Gmp(*f).Height(), 406);
        QCOMPARE(Find<QWidget>(*f, "Panel1")->geometry(), QRect(480, 0, 155, 406));
        QCOMPARE(Find<QStatusBar>(*f, "StatusBar1")->geometry(), QRect(0, 406, 634, 34));
        QCOMPARE(Button(*f, "HurGomb")->geometry(), QRect(33, 14, 26, 26));
        QCOMPARE(Button(*f, "MerevGomb")->geometry(), QRect(87, 96, 26, 26));
        QCOMPARE(Edit(*f)->pos(), QPoint(51, 162));
        QCOMPARE(Edit(*f)->width(), 53);
        QVERIFY(Edit(*f)->height() >= 22); // grows to its font's minimum height
        QCOMPARE(Spin(*f, "NodeSpinF")->geometry(), QRect(88, 272, 39, 22));
        // Every static text fits before the next control and inside the panel.
        QVERIFY(Label(*f, "NodeText")->geometry().right() < Spin(*f, "NodeSpin")->x());
        QVERIFY(Label(*f, "VisszText")->geometry().right() < Label(*f, "FuggText")->x());
        QVERIFY(Label(*f, "MeretText")->geometry().right() < Edit(*f)->x());
        for (QLabel *label : {Label(*f, "FuggText"), Label(*f, "NodeLineText"),
                              Label(*f, "LambdaCimke"), Label(*f, "MeretUnitLabel")})
            QVERIFY(label->geometry().right() < 155);
        QCOMPARE(Item(*f, "Kilepes")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
        QCOMPARE(Item(*f, "Kitoltottdrotvaz")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        QVERIFY(Item(*f, "Drotvaz")->actionGroup()->isExclusive());
    }

    // F11 fills the screen: the panel keeps its size at the right, the view
    // takes the rest and draws what --render --view-size draws at its size.
    // F11 (or Esc) puts everything back as it was. The focus rests in an
    // input throughout: the keys reach the window all the same.
    void fullScreen_data()
    {
        QTest::addColumn<bool>("leaveWithEscape");
        QTest::newRow("F11 back") << false;
        QTest::newRow("Esc back") << true;
    }
    void fullScreen()
    {
        QFETCH(bool, leaveWithEscape);
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        Item(*f, "Teglalap")->trigger();
        Item(*f, "Kitoltottdrotvaz")->trigger();
        f->RenderFrame();
        const QImage normalFrame = f->View()->LastFrame();
        const QRect normalGeometry = f->geometry();
        const QString sizeBefore = Edit(*f)->text();
        Edit(*f)->setFocus();

        // Esc outside full screen belongs to the input, not the window.
        QTest::keyClick(Edit(*f), Qt::Key_Escape);
        QVERIFY(!f->FullScreen());

        QTest::keyClick(Edit(*f), Qt::Key_F11);
        QVERIFY(f->FullScreen());
        QVERIFY(Item(*f, "TeljesKepernyo")->isChecked());
        const QSize client = f->screen()->geometry().size() - QSize(0, f->menuBar()->height());
        QTRY_COMPARE(f->centralWidget()->size(), client);
        const QRect view(0, 0, client.width() - 154, client.height() - 34);
        // One column past, as before, and down to the status bar.
        QCOMPARE(Find<QWidget>(*f, "Panel1")->geometry(),
                 QRect(client.width() - 154, 0, 155, view.height()));
        QCOMPARE(f->View()->geometry(), view);
        QCOMPARE(Find<QStatusBar>(*f, "StatusBar1")->geometry(),
                 QRect(0, view.height(), client.width(), 34));
        QCOMPARE(Gmp(*f).Width(), view.width());
        QCOMPARE(Gmp(*f).Height(), view.height());

        // Commands work there, and the frame is the headless one of that size.
        Item(*f, "Kitoltott")->trigger();
        f->RenderFrame();
        QTemporaryDir dir;
        TCommandLine options;
        options.RenderFile = dir.filePath("full.png");
        options.Scene.Object = wkSquare;
        options.Scene.Display = TDisplay::Filled;
        options.Scene.ViewWidth = view.width();
        options.Scene.ViewHeight = view.height();
        QCOMPARE(RenderToFile(options, MeshDir()), 0);
        QCOMPARE(f->View()->LastFrame().convertToFormat(QImage::Format_RGB32),
                 QImage(options.RenderFile).convertToFormat(QImage::Format_RGB32));
        Item(*f, "Kitoltottdrotvaz")->trigger();

        QTest::keyClick(Edit(*f), leaveWithEscape ? Qt::Key_Escape : Qt::Key_F11);
        QVERIFY(!f->FullScreen());
        QVERIFY(!Item(*f, "TeljesKepernyo")->isChecked());
        QTRY_COMPARE(f->geometry(), normalGeometry);
        QCOMPARE(f->minimumSize(), f->maximumSize()); // fixed size again
        QCOMPARE(f->centralWidget()->size(), QSize(634, 440));
        QCOMPARE(f->View()->geometry(), QRect(0, 0, 480, 406));
        QCOMPARE(Find<QWidget>(*f, "Panel1")->geometry(), QRect(480, 0, 155, 406));
        QCOMPARE(Find<QStatusBar>(*f, "StatusBar1")->geometry(), QRect(0, 406, 634, 34));
        QCOMPARE(Gmp(*f).Width(), 480);
        QCOMPARE(Gmp(*f).Height(), 406);
        QCOMPARE(Edit(*f)->text(), sizeBefore);
        f->RenderFrame();
        QCOMPARE(f->View()->LastFrame(), normalFrame);
        // Esc is the input's again.
        QVERIFY(!f->actions().contains(Item(*f, "TeljesKepernyoVege")));
        CheckInvariants(*f);
    }

    // In full screen the panel's column, below its controls and down to the
    // status bar, shows the panel's own background: no block of another
    // grey, no seam where the normal window's panel ends (row 406).
    void fullScreenPanelColumn()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        Item(*f, "TeljesKepernyo")->trigger();
        const QSize client = f->screen()->geometry().size() - QSize(0, f->menuBar()->height());
        QTRY_COMPARE(f->centralWidget()->size(), client);
        const int viewHeight = client.height() - 34;
        QVERIFY2(viewHeight > 406 + 20, "the screen must be taller than the normal window");

        const QImage shot = f->centralWidget()->grab().toImage();
        QCOMPARE(shot.size(), client);
        const QRgb panel = Find<QWidget>(*f, "Panel1")->palette().color(QPalette::Window).rgb();
        // From below the read-out (the lowest control) to the status bar.
        const int top = Label(*f, "LambdaCimke")->geometry().bottom() + 1;
        QVERIFY(top < 406);
        for (int y = top; y < viewHeight; ++y) {
            for (int x = client.width() - 154; x < client.width(); ++x) {
                if (shot.pixel(x, y) != panel)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) is #%3, the panel #%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shot.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                         .arg(panel & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
            }
        }
        Item(*f, "TeljesKepernyo")->trigger();
        QTRY_COMPARE(f->centralWidget()->size(), QSize(634, 440));
    }

    // --- Mesh files that cannot be read: the error box ----------------------------

    // Each error is shown with the file's path, the window opens all the
    // same, and Stop on the object meets it again.
    void startWithABrokenMeshFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("string missing") << "Hur.kep" << QByteArray() << "Hur"
                                        << "File not found";
        QTest::newRow("circle missing") << CircleFile << QByteArray() << "Kor"
                                        << "File not found";
        QTest::newRow("square not 3DG1")
            << "Tegla.kep" << QByteArray("3DG2\r\n3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n3 0 1 2 0\r\n")
            << "Teglalap" << NotMeshText;
    }
    void startWithABrokenMeshFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QString, item);
        QFETCH(QString, message);
        DataCopy data;
        if (contents.isEmpty())
            data.Remove(file);
        else
            data.Write(file, contents);
        auto f = MakeForm(data.Path());
        QCOMPARE(FErrors, QStringList(message + "|" + data.Path() + file));
        CheckShowsControlState(*f);
        Item(*f, qPrintable(item))->trigger();
        Item(*f, "Merev")->trigger();
        QCOMPARE(LitPixels(*f), 0);
        Item(*f, "Stop")->trigger();
        QCOMPARE(FErrors.size(), 2);
        QCOMPARE(FErrors[1], FErrors[0]);
        CheckShowsControlState(*f);
    }

    // A mesh file that is there but cannot be read is no missing file: the
    // error box says so, with the system's reason. A folder in its place
    // cannot be read by anyone, root included.
    void startWithAnUnreadableMeshFile()
    {
        DataCopy data;
        data.Remove(CircleFile);
        QVERIFY(QDir(data.dir.path()).mkdir(CircleFile));
        auto f = MakeForm(data.Path());
        QCOMPARE(FErrors, QStringList(QString::fromUtf8("A fájl nem olvasható: ") +
                                      QString::fromLocal8Bit(std::strerror(EISDIR)) + "|" +
                                      data.Path() + CircleFile));
        QCOMPARE(f->Simulation().Objects().FCircleObj.Count, 0);
    }

    // A reload that fails is reported when Stop is given; the controls show
    // the state Stop left.
    void stopReloadFailureIsReported()
    {
        DataCopy data;
        auto f = MakeForm(data.Path());
        DoInWindow(*f, "Kor Start frame");
        data.Write(CircleFile, "3DG1\r\n2\r\n0 0 0\r\nzero 0 0\r\n");
        Click(Button(*f, "StopGomb"));
        QCOMPARE(FErrors, QStringList("Invalid numeric input|" + data.Path() + CircleFile));
        QVERIFY(Button(*f, "StopGomb")->Down() && Item(*f, "Stop")->isChecked());
        CheckShowsControlState(*f);
    }

    // --- Shortcuts, the frame loop, closing, help ----------------------------

    void shortcuts()
    {
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        QTest::keyClick(f.get(), Qt::Key_F, Qt::ControlModifier); // disabled: nothing
        QVERIFY(Item(*f, "Drotvaz")->isChecked());
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        QTest::keyClick(f.get(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!f->Simulation().FilledWire());
        QTest::keyClick(f.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(f->Simulation().Kind(), wkCircle);
        QTest::keyClick(f.get(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f->Simulation().FilledWire() && Button(*f, "KitoltottDrotvazGomb")->Down());
        QTest::keyClick(f.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Button(*f, "KitoltottGomb")->Down());
        QTest::keyClick(f.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(f->Simulation().Kind(), wkSquare);
        QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(Button(*f, "DrotvazGomb")->Down());
        QTest::keyClick(f.get(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(f->Simulation().Kind(), wkString);
        QTest::keyClick(f.get(), Qt::Key_X, Qt::AltModifier);
        QVERIFY(f->Closing());
        QVERIFY(!f->isVisible());
    }

    // The keyboard focus rests in an input, and a line edit claims Ctrl+V
    // for pasting: every menu key must still reach its item first, and do
    // nothing at all (no paste either) while its item is disabled. The keys
    // go to the focused widget, as a user's keys do.
    void shortcutsWinOverTheFocusedInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("object"); // whose inputs are enabled
        QTest::newRow("MeretEdit") << "MeretEdit"
                                   << "Kor";
        QTest::newRow("NodeSpin") << "NodeSpin"
                                  << "Kor";
        QTest::newRow("NodeSpinV") << "NodeSpinV"
                                   << "Teglalap";
        QTest::newRow("NodeSpinF") << "NodeSpinF"
                                   << "Teglalap";
    }
    void shortcutsWinOverTheFocusedInput()
    {
        QFETCH(QString, input);
        QFETCH(QString, object);
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        f->findChild<QAction *>(object)->trigger();
        auto *widget = f->findChild<QWidget *>(input);
        widget->setFocus();
        QVERIFY(widget->isEnabled() && widget->hasFocus());
        QLineEdit *edit = qobject_cast<QLineEdit *>(widget);
        if (edit == nullptr)
            edit = widget->findChild<QLineEdit *>();
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        const QString text = edit->text();
        auto press = [](Qt::Key key, Qt::KeyboardModifier modifier = Qt::ControlModifier) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            QTest::keyClick(focused, key, modifier);
        };

        press(Qt::Key_V);
        QVERIFY(f->Simulation().FilledWire() && Item(*f, "Kitoltottdrotvaz")->isChecked());
        QCOMPARE(edit->text(), text); // not pasted
        press(Qt::Key_F);
        QVERIFY(!f->Simulation().FilledWire() && Item(*f, "Kitoltott")->isChecked());
        press(Qt::Key_D);
        QVERIFY(Item(*f, "Drotvaz")->isChecked());
        press(Qt::Key_K);
        QCOMPARE(f->Simulation().Kind(), wkCircle);
        if (input == "NodeSpinV" || input == "NodeSpinF") {
            press(Qt::Key_T);
            QCOMPARE(f->Simulation().Kind(), wkSquare);
        } else {
            // The string stands still: the filled displays are disabled, and
            // their keys do nothing in the input either.
            press(Qt::Key_H);
            QCOMPARE(f->Simulation().Kind(), wkString);
            QVERIFY(!Item(*f, "Kitoltottdrotvaz")->isEnabled());
            const QString stringText = edit->text();
            press(Qt::Key_V);
            press(Qt::Key_F);
            QVERIFY(Item(*f, "Drotvaz")->isChecked() && !f->Simulation().FilledWire());
            QCOMPARE(edit->text(), stringText);
            press(Qt::Key_T);
            QCOMPARE(f->Simulation().Kind(), wkSquare);
        }
        press(Qt::Key_X, Qt::AltModifier);
        QVERIFY(f->Closing());
    }

    // Counted in passes, never in time: the loop starts at the first
    // activation, draws every pass, advances the phase once per animated
    // pass, and stops with the window.
    void frameLoopRunsFromFirstActivationUntilClose()
    {
        auto f = std::make_unique<TFoForm>(MeshDir());
        QVERIFY(!f->FrameLoopRunning());
        int frames = 0;
        auto present = Gmp(*f).Present;
        Gmp(*f).Present = [&](const TDIB16bit &frame) {
            ++frames;
            present(frame);
        };
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QTRY_VERIFY(frames > 0);
        QVERIFY(f->FrameLoopRunning());
        // The first activation put the window's top halfway down the screen.
        QCOMPARE(f->y(), (f->screen()->geometry().height() - f->frameGeometry().height()) / 2);
        // A second activation starts no second loop: one pass, one frame.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(f.get(), &activate);
        Item(*f, "Start")->trigger();
        const int started = frames;
        QTRY_VERIFY_WITH_TIMEOUT(frames >= started + 10, 60000);
        const int animated = frames - started;
        QVERIFY2(
            std::abs(f->Simulation().Phase() - 0.1 * animated) < 1e-12,
            qPrintable(
                QStringLiteral("%1 after %2 frames").arg(f->Simulation().Phase()).arg(animated)));
        f->close();
        QVERIFY(!f->FrameLoopRunning());
        const int last = frames;
        QCoreApplication::processEvents();
        QCOMPARE(frames, last);
        QVERIFY(f->Closing());
    }

    // The pacing, read from a clock the test holds still: at 60 passes a
    // second the next pass is due a period after the last one was due;
    // after a long stall (a modal box) it is due at once, with no burst to
    // catch up; at rate 0 every pass is due at once.
    void frameLoopPacing()
    {
        TFrameLoop loop;
        double now = 1000;
        loop.SetClock([&now] { return now; });
        QList<int> waits; // the wait that led to each pass
        connect(&loop, &TFrameLoop::Pass, [&] {
            waits << loop.LastWait();
            if (waits.size() == 3)
                now += 5000; // a stall
            else if (waits.size() == 5)
                loop.SetFrameRate(0);
            else if (waits.size() == 6)
                loop.Stop();
        });
        loop.Start();
        QTRY_COMPARE(waits.size(), 6);
        // ceil(1000 / 60), then two periods from the same still clock, then
        // at once after the stall and paced again from there; at rate 0 at once.
        QCOMPARE(waits, QList<int>({0, 17, 34, 0, 17, 0}));
        loop.Stop();
        QVERIFY(!loop.Running());
    }

    void helpOpensTheLocalFile()
    {
        auto f = MakeForm();
        Item(*f, "Tartalom")->trigger();
        QVERIFY(HelpWindow(*f) != nullptr);
        QVERIFY(HelpWindow(*f)->isVisible());
        QCOMPARE(HelpWindow(*f)->Problem(), QString());
        QVERIFY(HelpWindow(*f)->toPlainText().contains("Csomópontok száma"));
        QVERIFY(!HelpWindow(*f)->openExternalLinks());
        QVERIFY(HelpWindow(*f)
                    ->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/a.png"))
                    .isNull());
        f->close();
        QVERIFY(!HelpWindow(*f)->isVisible());
    }

    void helpReportsAMissingFile()
    {
        DataCopy data;
        data.Remove("kvelmar.hlp");
        auto f = MakeForm(data.Path());
        Item(*f, "Tartalom")->trigger();
        QVERIFY(HelpWindow(*f)->Problem().contains("kvelmar.hlp"));
        QVERIFY(HelpWindow(*f)->toPlainText().contains("nem található"));
        QVERIFY(FErrors.isEmpty());
    }

    // --- Teaching controls: speed, stepping, the view ----------------------------

    // The new items: where they are, their captions and keys; no two items
    // of the window share a key.
    void teachingMenus()
    {
        auto f = MakeForm();
        QCOMPARE(Menu(*f, "Sebesseg")->title(), QString("Sebesség"));
        QVERIFY(Menu(*f, "Szimulacio")->actions().contains(Menu(*f, "Sebesseg")->menuAction()));
        const QStringList speeds = {"Negyed sebesség", "Fél sebesség", "Normál sebesség",
                                    "Dupla sebesség"};
        QCOMPARE(Item(*f, "NormalSebesseg")->actionGroup()->actions().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Item(*f, "NormalSebesseg")->actionGroup()->actions()[i]->text(), speeds[i]);
            QCOMPARE(Menu(*f, "Sebesseg")->actions()[i],
                     Item(*f, "NormalSebesseg")->actionGroup()->actions()[i]);
        }
        QVERIFY(Item(*f, "NormalSebesseg")->actionGroup()->isExclusive());
        QVERIFY(Item(*f, "NormalSebesseg")->isChecked());
        QCOMPARE(Item(*f, "LeptetesElore")->text(), QString("Léptetés előre"));
        QCOMPARE(Item(*f, "LeptetesVissza")->text(), QString("Léptetés vissza"));
        QVERIFY(Menu(*f, "Szimulacio")->actions().contains(Item(*f, "LeptetesElore")));
        QVERIFY(!Item(*f, "LeptetesElore")->isEnabled() &&
                !Item(*f, "LeptetesVissza")->isEnabled());
        QCOMPARE(Item(*f, "LeptetesElore")->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(Item(*f, "LeptetesVissza")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(Item(*f, "Alapnezet")->text(), QString("Alapnézet"));
        QVERIFY(Menu(*f, "Nezet")->actions().contains(Item(*f, "Alapnezet")));
        QCOMPARE(Item(*f, "Alapnezet")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QSet<QKeySequence> keys;
        for (QAction *item : f->actions()) {
            if (item->shortcut().isEmpty())
                continue;
            QVERIFY2(!keys.contains(item->shortcut()), qPrintable(item->shortcut().toString()));
            keys.insert(item->shortcut());
        }
        // Ctrl+S saves the picture, F11 full screen, Ctrl+M opens the mixer,
        // Ctrl+B turns the strike tool on and off
        QCOMPARE(keys.size(), 14);
        CheckInvariants(*f);
    }

    // The exact modes: the item at the end of the Szimuláció menu, off at
    // start. The window remembers the choice made in the menu, not the one
    // it was started in (--modes). The circle's nodal diameters stand right
    // below its node count, in the place of the rectangle's nodal lines,
    // and the ratio's line under the wavelength, all inside the panel; the
    // window keeps its size. The view shows what --render --modes exact
    // draws, and the ratio's line says how much the time rule slows a swing
    // too fast to follow, until a slower speed is chosen.
    void exactModesInTheWindow()
    {
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        const QSize size = f->size();
        QAction *exact = Item(*f, "PontosModusok");
        QCOMPARE(exact->text(), QString("Pontos módusok"));
        QVERIFY(exact->isCheckable() && !exact->isChecked());
        QCOMPARE(Menu(*f, "Szimulacio")->actions().last(), exact);

        StoreModes(TModes::Classic);
        f->StartInModes(TModes::Exact);
        QVERIFY(exact->isChecked());
        QCOMPARE(StoredModes(), TModes::Classic);
        exact->trigger();
        QCOMPARE(f->Simulation().Modes(), TModes::Classic);
        QCOMPARE(StoredModes(), TModes::Classic);
        exact->trigger();
        QCOMPARE(f->Simulation().Modes(), TModes::Exact);
        QCOMPARE(StoredModes(), TModes::Exact);

        DoInWindow(*f, "Kor Kit");
        Spin(*f, "NodeSpin")->setValue(1);
        Spin(*f, "AtmeroSpin")->setValue(2);
        Item(*f, "Merev")->trigger();
        CheckShowsControlState(*f);
        QCOMPARE(Label(*f, "FrekvenciaCimke")->text(), QString::fromUtf8("f / f₁ = 3.500"));
        QSpinBox *diameters = Spin(*f, "AtmeroSpin");
        QVERIFY(diameters->isVisible() && Label(*f, "AtmeroText")->isVisible());
        QCOMPARE(diameters->geometry(), QRect(110, 231, 39, 22));
        QVERIFY(diameters->y() > Spin(*f, "NodeSpin")->geometry().bottom());
        QVERIFY(Label(*f, "AtmeroText")->geometry().right() < diameters->x());
        const QRect ratio = Label(*f, "FrekvenciaCimke")->geometry();
        QVERIFY(ratio.top() >= Label(*f, "LambdaCimke")->geometry().bottom());
        QVERIFY(ratio.right() < 155 && ratio.bottom() < 406);
        QCOMPARE(f->size(), size);

        TCommandLine options;
        QString message;
        QTemporaryDir dir;
        QCOMPARE(ParseCommandLine({"kvelmar", "--render", dir.filePath("exact.png"), "--modes",
                                   "exact", "--object", "circle", "--display", "filled", "--nodes",
                                   "1", "--diameters", "2", "--state", "full-field"},
                                  options, message),
                 TParseResult::Run);
        QCOMPARE(RenderToFile(options, MeshDir()), 0);
        f->RenderFrame();
        QCOMPARE(QImage(options.RenderFile).convertToFormat(QImage::Format_RGB32),
                 f->View()->LastFrame().convertToFormat(QImage::Format_RGB32));

        // (5, 4) at 9.239 times the fundamental's rate: slowed at normal
        // speed to (pi / 4) / 0.9239 of it, not at half speed.
        Spin(*f, "NodeSpin")->setValue(4);
        diameters->setValue(5);
        QCOMPARE(Label(*f, "FrekvenciaCimke")->text(), QString::fromUtf8("f / f₁ = 9.239  × 0.85"));
        Item(*f, "FelSebesseg")->trigger();
        QCOMPARE(Label(*f, "FrekvenciaCimke")->text(), QString::fromUtf8("f / f₁ = 9.239"));
        CheckShowsControlState(*f);

        // The rectangle has no diameters: its nodal lines come back.
        Item(*f, "Teglalap")->trigger();
        QVERIFY(!diameters->isVisible() && Spin(*f, "NodeSpinV")->isVisible());
        CheckShowsControlState(*f);
        StoreModes(TModes::Classic);
    }

    // F6, F5 and Ctrl+0 reach their items from a focused input too, and
    // type nothing into it.
    void teachingKeysWinOverTheFocusedInput()
    {
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        Item(*f, "Start")->trigger();
        f->RenderFrame();
        Item(*f, "Start")->trigger();
        auto *edit = Edit(*f);
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        const QString text = edit->text();
        const double phase = f->Simulation().Phase();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QVERIFY(std::abs(f->Simulation().Phase() - (phase + 0.1)) < 1e-12);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QVERIFY(std::abs(f->Simulation().Phase() - phase) < 1e-12);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // the input's own key
        QVERIFY(f->Simulation().Camera().AtStart());
        QTest::keyClick(f->View(), Qt::Key_Left); // the view's own key turns it
        QVERIFY(!f->Simulation().Camera().AtStart());
        edit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        QVERIFY(f->Simulation().Camera().AtStart());
        QCOMPARE(edit->text(), text);
        QVERIFY(edit->hasFocus());
    }

    // Turned by the mouse or the keys, the window shows exactly what
    // kvelmar --render draws with the same --turn and --zoom; a double-click
    // then brings back the start picture, pixel for pixel.
    void turnedViewMatchesRender_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("yaw");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("zoom");
        QTest::newRow("drag right and up") << "drag 40 -20" << -20.0 << -10.0 << 1.0;
        QTest::newRow("drag left and down, in steps")
            << "drag -30 16 drag -31 0" << 30.5 << 8.0 << 1.0;
        QTest::newRow("keys") << "Right Right Right Down Down + + + + + + + +" << -15.0 << 10.0
                              << 2.0;
        QTest::newRow("wheel, keys round the back")
            << "wheel -960 Left Left Left Left Left Left Left Left Left Left Left Left Left Left "
               "Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left "
               "Left Left Left Left Left Left Up"
            << 180.0 << -5.0 << 0.5;
        QTest::newRow("up to the limit") << "drag 0 400" << 0.0 << 85.0 << 1.0;
    }
    void turnedViewMatchesRender()
    {
        QFETCH(QString, how);
        QFETCH(double, yaw);
        QFETCH(double, pitch);
        QFETCH(double, zoom);
        auto f = MakeForm();
        QVERIFY(ShowHeld(*f));
        Item(*f, "Teglalap")->trigger();
        Item(*f, "Kitoltottdrotvaz")->trigger();
        Spin(*f, "NodeSpinV")->setValue(1);
        Item(*f, "Merev")->trigger();
        const QImage start = f->View()->LastFrame().copy();

        // A click gives the view the keyboard focus, and the status bar
        // names the keys.
        QTest::mouseClick(f->View(), Qt::LeftButton, {}, QPoint(240, 200));
        QCOMPARE(QApplication::focusWidget(), f->View());
        QVERIFY(Find<QStatusBar>(*f, "StatusBar1")->currentMessage().contains("Ctrl+0"));
        QVERIFY(f->Simulation().Camera().AtStart()); // a click is no drag

        const QStringList steps = how.split(' ');
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == "drag") {
                const QPoint from(240, 200);
                const QPoint to = from + QPoint(steps[i + 1].toInt(), steps[i + 2].toInt());
                i += 2;
                QTest::mousePress(f->View(), Qt::LeftButton, {}, from);
                QMouseEvent move(QEvent::MouseMove, to, f->View()->mapToGlobal(to), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(f->View(), &move);
                QTest::mouseRelease(f->View(), Qt::LeftButton, {}, to);
            } else if (steps[i] == "wheel") {
                const int delta = steps[++i].toInt();
                const QPointF at(240, 200);
                QWheelEvent wheel(at, f->View()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(f->View(), &wheel);
            } else {
                const Qt::Key key = steps[i] == "+"       ? Qt::Key_Plus
                                    : steps[i] == "Left"  ? Qt::Key_Left
                                    : steps[i] == "Right" ? Qt::Key_Right
                                    : steps[i] == "Up"    ? Qt::Key_Up
                                                          : Qt::Key_Down;
                QTest::keyClick(QApplication::focusWidget(), key);
            }
        }
        QCOMPARE(f->Simulation().Camera().Yaw(), yaw);
        QCOMPARE(f->Simulation().Camera().Pitch(), pitch);
        QCOMPARE(f->Simulation().Camera().Zoom(), zoom);
        f->RenderFrame();
        const QImage turned = f->View()->LastFrame().convertToFormat(QImage::Format_RGB32);
        QVERIFY(turned != start.convertToFormat(QImage::Format_RGB32));

        QTemporaryDir dir;
        TCommandLine options;
        options.RenderFile = dir.filePath("turned.png");
        options.Scene.Object = wkSquare;
        options.Scene.Display = TDisplay::FilledWireframe;
        options.Scene.State = TRunState::FullField;
        options.Scene.NodesV = 1;
        options.Scene.Yaw = yaw;
        options.Scene.Pitch = pitch;
        options.Scene.Zoom = zoom;
        QCOMPARE(RenderToFile(options, MeshDir()), 0);
        QCOMPARE(QImage(options.RenderFile).convertToFormat(QImage::Format_RGB32), turned);

        // The object changes, the view stays turned.
        Item(*f, "Kor")->trigger();
        QCOMPARE(f->Simulation().Camera().Yaw(), yaw);

        Item(*f, "Teglalap")->trigger();
        QTest::mouseDClick(f->View(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(f->Simulation().Camera().AtStart());
        f->RenderFrame();
        QCOMPARE(f->View()->LastFrame(), start);

        // Ctrl+0 in the menu does the same.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(!f->Simulation().Camera().AtStart());
        Item(*f, "Alapnezet")->trigger();
        QVERIFY(f->Simulation().Camera().AtStart());
        f->RenderFrame();
        QCOMPARE(f->View()->LastFrame(), start);

        // The focus leaves the view for an input: the status bar empties.
        Spin(*f, "NodeSpinV")->setFocus();
        QVERIFY(Find<QStatusBar>(*f, "StatusBar1")->currentMessage().isEmpty());
        CheckInvariants(*f);
    }

    void helpDescribesTheTeachingControls()
    {
        auto f = MakeForm();
        Item(*f, "Tartalom")->trigger();
        const QString help = HelpWindow(*f)->toPlainText();
        for (const char *text :
             {"Sebesség", "Negyed sebesség", "Fél sebesség", "Normál sebesség", "Dupla sebesség",
              "Léptetés előre", "Léptetés vissza", "F5", "F6", "Alapnézet", "Ctrl+0",
              "dupla kattintás", "görgő", "Pontos módusok", "Csomóátmérők száma", "Bessel",
              "f / f₁", "2,295"})
            QVERIFY2(help.contains(QString::fromUtf8(text), Qt::CaseInsensitive), text);
        f->close();
    }

    // --- Random interaction ---------------------------------------------------

    // Controls used at random, with a simulation given the same commands
    // beside the window: the window's simulation stays where that one is,
    // and every control shows the state.
    void randomInteraction()
    {
        auto f = MakeForm();
        TSimRig rig;
        int frames = 0;
        auto present = Gmp(*f).Present;
        Gmp(*f).Present = [&](const TDIB16bit &frame) {
            ++frames;
            present(frame);
        };
        QRandomGenerator random(20240611);
        const char *items[] = {"Start",   "Stop",      "Merev",           "Hur", "Kor", "Teglalap",
                               "Drotvaz", "Kitoltott", "Kitoltottdrotvaz"};
        const char *buttons[] = {"StartGomb",   "StopGomb",      "MerevGomb",
                                 "HurGomb",     "KorGomb",       "TeglaGomb",
                                 "DrotvazGomb", "KitoltottGomb", "KitoltottDrotvazGomb"};
        const char *commands[] = {"Start", "Stop", "Merev", "Hur",    "Kor",
                                  "Tegla", "Drot", "Kit",   "KitDrot"};
        const std::pair<const char *, const char *> spins[] = {
            {"NodeSpin", "nodes"}, {"NodeSpinV", "v"}, {"NodeSpinF", "f"}};
        for (int step = 0; step < 3000; ++step) {
            const int choice = random.bounded(26);
            if (choice < 9) {
                Item(*f, items[choice])->trigger();
                rig.Do(commands[choice]);
            } else if (choice < 18) {
                Click(Button(*f, buttons[choice - 9]));
                rig.Do(commands[choice - 9]);
            } else if (choice < 21) {
                const auto &[name, input] = spins[choice - 18];
                QSpinBox *spin = Spin(*f, name);
                const int before = spin->value();
                spin->setValue(random.bounded(-2, 13));
                if (spin->value() != before)
                    rig.Do(QString("%1=%2").arg(input).arg(spin->value()));
            } else if (choice == 21) {
                const QString before = Edit(*f)->text();
                Edit(*f)->SetValue(float(random.bounded(130)) / 100.0f);
                if (Edit(*f)->text() != before)
                    rig.Do("size=" + Edit(*f)->text());
            } else if (choice == 24) {
                QAction *exact = Item(*f, "PontosModusok");
                rig.Do(exact->isChecked() ? "Klasszikus" : "Pontos");
                exact->trigger();
            } else if (choice == 25) {
                // Only the shown input takes a count; a hidden one goes
                // back to what it shows.
                QSpinBox *spin = Spin(*f, "AtmeroSpin");
                const int before = spin->value();
                spin->setValue(random.bounded(-2, 8));
                if (spin->value() != before)
                    rig.Do(QString("m=%1").arg(spin->value()));
            } else {
                f->RenderFrame();
                rig.Do("frame");
            }
            QCOMPARE(f->Simulation().State(), rig.Sim.State());
            QCOMPARE(f->Simulation().Phase(), rig.Sim.Phase());
            CheckShowsControlState(*f);
            // A pass draws only when the frame would change. Once the passes
            // draw nothing (a still scene settles within a pass or two: a
            // frame may leave the mode the next one starts in), what is on
            // screen equals a full redraw. Checked every few steps: the
            // redraws are the costly part of this test.
            if (step % 8 == 0 && !f->Simulation().Running()) {
                int drawn = 0;
                for (int pass = 0; pass < 3 && (pass == 0 || drawn > 0); ++pass) {
                    drawn = frames;
                    emit f->FrameLoop().Pass();
                    drawn = frames - drawn;
                }
                QCOMPARE(drawn, 0);
                const QImage shown = f->View()->LastFrame().copy();
                f->RenderFrame();
                QVERIFY2(f->View()->LastFrame() == shown,
                         qPrintable(QStringLiteral("step %1, choice %2").arg(step).arg(choice)));
                rig.Do("frame");
            }
            if (QTest::currentTestFailed()) {
                qWarning("failed after step %d (choice %d)", step, choice);
                return;
            }
        }
        QVERIFY(FErrors.isEmpty());
    }
};

QTEST_MAIN(TFoFormTest)
#include "tst_foform.moc"
