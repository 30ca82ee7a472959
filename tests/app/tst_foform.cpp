// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user drives it: menu items, speed buttons,
// shortcuts and inputs, with the generated mesh files. The frame loop is
// kept out of the way: tests draw frames themselves with RenderFrame.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/controlpanel.h"
#include "app/errorbox.h"
#include "app/foform.h"
#include "app/frameloop.h"
#include "app/gmpview.h"
#include "app/helpwindow.h"
#include "app/renderjob.h"
#include "app/speedbutton.h"
#include "fspin/fspin.h"
#include "sim/framecomposer.h"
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

enum TSimState
{
    ssStill,
    ssRunning,
    ssFullField
};

} // namespace

class TFoFormTest : public QObject
{
    Q_OBJECT

    QStringList FErrors; // what the error box would have shown

    std::unique_ptr<TFoForm> MakeForm(const QString &dir = MeshDir())
    {
        auto form = std::make_unique<TFoForm>(dir);
        form->FLoopStarted = true; // activation must not start the frame loop in tests
        return form;
    }

    static TGMP &Gmp(TFoForm &f) { return f.GMP->Gmp(); }

    // Pixels of the back buffer that differ from the background.
    static int LitPixels(TFoForm &f)
    {
        const TDIB16bit &dib = *Gmp(f).FBackDIB;
        const std::uint16_t back = ColorTo16(Gmp(f).BackColor());
        int count = 0;
        for (int row = 0; row < dib.GetHeight(); ++row)
            for (int col = 0; col < dib.GetWidth(); ++col)
                count += dib.GetPixel(col, row) != back;
        return count;
    }

    static QImage BackBuffer(TFoForm &f)
    {
        const TDIB16bit &dib = *Gmp(f).FBackDIB;
        QImage image(dib.GetWidth(), dib.GetHeight(), QImage::Format_RGB555);
        dib.Blit(reinterpret_cast<std::uint16_t *>(image.bits()), image.bytesPerLine());
        return image;
    }

    // A frame drawn with one of the objects emptied for a moment.
    static QImage DrawWithout(TFoForm &f, TWaveObject &hidden)
    {
        const int count = hidden.Count;
        hidden.Count = 0;
        f.RenderFrame();
        hidden.Count = count;
        return BackBuffer(f);
    }

    static void Click(TSpeedButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    static void Reach(TFoForm &f, TSimState state)
    {
        if (state == ssRunning)
            Click(f.Panel1->StartGomb);
        else if (state == ssFullField)
            Click(f.Panel1->MerevGomb);
    }

    // The invariants every command keeps.
    static void CheckInvariants(TFoForm &f)
    {
        QVERIFY(!(f.FSim->Running() && f.FSim->FullField()));
        QVERIFY(f.FSim->Current() == &f.FSim->Objects().FStringObj ||
                f.FSim->Current() == &f.FSim->Objects().FCircleObj ||
                f.FSim->Current() == &f.FSim->Objects().FSquareObj);
        QCOMPARE(f.FSim->Kind(), f.FSim->Current()->Kind);
        // Group 1: the flags, the check marks and the buttons agree.
        QCOMPARE(f.Panel1->StartGomb->Down(), f.FSim->Running());
        QCOMPARE(f.Panel1->MerevGomb->Down(), f.FSim->FullField());
        QCOMPARE(f.Merev->isChecked(), f.FSim->FullField());
        QCOMPARE(f.Stop->isChecked(), f.Panel1->StopGomb->Down());
        if (f.FSim->Running())
            QVERIFY(f.Start->isChecked());
        // Group 2: the current object.
        QCOMPARE(f.Hur->isChecked(), f.FSim->Kind() == wkString);
        QCOMPARE(f.Panel1->HurGomb->Down(), f.FSim->Kind() == wkString);
        QCOMPARE(f.Kor->isChecked(), f.FSim->Kind() == wkCircle);
        QCOMPARE(f.Panel1->KorGomb->Down(), f.FSim->Kind() == wkCircle);
        QCOMPARE(f.Teglalap->isChecked(), f.FSim->Kind() == wkSquare);
        QCOMPARE(f.Panel1->TeglaGomb->Down(), f.FSim->Kind() == wkSquare);
        // Group 3: menu and buttons show the same display; FFilledWire is its own.
        QCOMPARE(f.Panel1->DrotvazGomb->Down(), f.Drotvaz->isChecked());
        QCOMPARE(f.Panel1->KitoltottGomb->Down(), f.Kitoltott->isChecked());
        QCOMPARE(f.Panel1->KitoltottDrotvazGomb->Down(), f.Kitoltottdrotvaz->isChecked());
        QCOMPARE(f.Kitoltottdrotvaz->isChecked(), f.FSim->FilledWire());
        QCOMPARE(f.Panel1->KitoltottGomb->isEnabled(), f.Kitoltott->isEnabled());
        QCOMPARE(f.Panel1->KitoltottDrotvazGomb->isEnabled(), f.Kitoltottdrotvaz->isEnabled());
        // The inputs: the node-count set for string and circle, the other for the square.
        QCOMPARE(f.Panel1->NodeSpin->isEnabled(), f.FSim->Kind() != wkSquare);
        QCOMPARE(f.Panel1->NodeSpinV->isEnabled(), f.FSim->Kind() == wkSquare);
        QCOMPARE(f.Panel1->StartGomb->Hint(), f.Start->text());
        // Stepping: only while paused.
        if (f.LeptetesElore->isEnabled())
            QVERIFY(f.Start->isChecked() && !f.FSim->Running() && !f.FSim->FullField());
        CheckShowsControlState(f);
    }

    // Every control shows what the simulation's control state says.
    static void CheckShowsControlState(TFoForm &f)
    {
        const TControlState &s = f.FSim->State();
        const TControlPanel &p = *f.Panel1;
        QAction *simItems[] = {f.Start, f.Stop, f.Merev};
        TSpeedButton *simButtons[] = {p.StartGomb, p.StopGomb, p.MerevGomb};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(simItems[i]->isChecked(), int(s.CheckedItem) == i + 1);
            QCOMPARE(simButtons[i]->Down(), int(s.DownButton) == i + 1);
        }
        QAction *objectItems[] = {f.Hur, f.Kor, f.Teglalap};
        TSpeedButton *objectButtons[] = {p.HurGomb, p.KorGomb, p.TeglaGomb};
        QAction *displayItems[] = {f.Drotvaz, f.Kitoltott, f.Kitoltottdrotvaz};
        TSpeedButton *displayButtons[] = {p.DrotvazGomb, p.KitoltottGomb, p.KitoltottDrotvazGomb};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(objectItems[i]->isChecked(), int(s.Object) == i);
            QCOMPARE(objectButtons[i]->Down(), int(s.Object) == i);
            QCOMPARE(displayItems[i]->isChecked(), int(s.Display) == i);
            QCOMPARE(displayButtons[i]->Down(), int(s.Display) == i);
        }
        for (QAction *item : {f.Kitoltott, f.Kitoltottdrotvaz})
            QCOMPARE(item->isEnabled(), s.FilledEnabled);
        for (TSpeedButton *button : {p.KitoltottGomb, p.KitoltottDrotvazGomb})
            QCOMPARE(button->isEnabled(), s.FilledEnabled);
        QCOMPARE(f.Start->text(), QString::fromStdString(s.StartCaption));
        QCOMPARE(p.StartGomb->Hint(), QString::fromStdString(s.StartCaption));
        QCOMPARE(p.NodeText->text(), QString::fromStdString(s.NodeCaption));
        QCOMPARE(p.NodeText->isEnabled(), s.NodeCountEnabled);
        QCOMPARE(p.NodeSpin->isEnabled(), s.NodeCountEnabled);
        for (QWidget *w : std::initializer_list<QWidget *>{p.NodeLineText, p.VisszText, p.FuggText,
                                                           p.NodeSpinV, p.NodeSpinF})
            QCOMPARE(w->isEnabled(), s.NodeLinesEnabled);
        QCOMPARE(p.MeretEdit->Value(), s.Size);
        QCOMPARE(p.NodeSpin->value(), s.Nodes);
        QCOMPARE(p.NodeSpinV->value(), s.NodesV);
        QCOMPARE(p.NodeSpinF->value(), s.NodesF);
        QCOMPARE(p.LambdaCimke->text(), QString::fromStdString(s.Wavelength));
        QAction *speedItems[] = {f.NegyedSebesseg, f.FelSebesseg, f.NormalSebesseg,
                                 f.DuplaSebesseg};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(speedItems[i]->isChecked(), int(s.Speed) == i);
        QCOMPARE(f.LeptetesElore->isEnabled(), s.StepEnabled);
        QCOMPARE(f.LeptetesVissza->isEnabled(), s.StepEnabled);
    }

private slots:
    void initTestCase()
    {
        SetErrorReporter([this](QWidget *, const QString &message, const QString &detail) {
            FErrors << message + QLatin1Char('|') + detail;
        });
        QVERIFY2(QFile::exists(MeshDir() + "Hur.kep"), "the generated mesh files are missing");
    }
    void init() { FErrors.clear(); }
    void cleanupTestCase() { SetErrorReporter(nullptr); }

    void controlStateAtStart()
    {
        auto f = MakeForm();
        QVERIFY(FErrors.isEmpty());
        QVERIFY(!f->FSim->Running() && !f->FSim->FullField() && !f->FSim->FilledWire() &&
                !f->FClosing);
        QCOMPARE(f->FSim->Current(), &f->FSim->Objects().FStringObj);
        QCOMPARE(f->FSim->Kind(), wkString);
        QCOMPARE(f->FSim->Phase(), 0.0);
        QVERIFY(f->FSim->Objects().FStringObj.Count > 0 &&
                f->FSim->Objects().FCircleObj.Count > 0 && f->FSim->Objects().FSquareObj.Count > 0);
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        QCOMPARE(Gmp(*f).FCamPos.Y, 5.0f);
        QCOMPARE(Gmp(*f).FCamPos.Z, 3.5f);
        QCOMPARE(f->FExeDir, MeshDir());
        QCOMPARE(f->FHelpFile, MeshDir() + "kvelmar.hlp");

        for (QAction *item : {f->Start, f->Stop, f->Merev})
            QVERIFY(!item->isChecked());
        for (TSpeedButton *button :
             {f->Panel1->StartGomb, f->Panel1->StopGomb, f->Panel1->MerevGomb})
            QVERIFY(!button->Down());
        QCOMPARE(f->Start->text(), QString("Start"));
        QCOMPARE(f->Panel1->StartGomb->Hint(), QString("Start"));
        QVERIFY(f->Hur->isChecked() && f->Panel1->HurGomb->Down());
        QVERIFY(f->Drotvaz->isChecked() && f->Panel1->DrotvazGomb->Down());
        QVERIFY(!f->Kitoltott->isEnabled() && !f->Kitoltottdrotvaz->isEnabled());
        QCOMPARE(f->Panel1->KitoltottGomb->ShownImage(), TSpeedButton::imDisabled);
        QCOMPARE(f->Panel1->KitoltottDrotvazGomb->ShownImage(), TSpeedButton::imDisabled);
        QCOMPARE(f->Panel1->KitoltottGomb->Hint(), QString());
        QCOMPARE(f->Panel1->KitoltottDrotvazGomb->Hint(), QString("Kitöltött megjelenítés"));
        QVERIFY(f->Panel1->NodeText->isEnabled() && f->Panel1->NodeSpin->isEnabled());
        QCOMPARE(f->Panel1->NodeText->text(), QString("Csomópontok száma:"));
        for (QWidget *w : std::initializer_list<QWidget *>{
                 f->Panel1->NodeLineText, f->Panel1->VisszText, f->Panel1->FuggText,
                 f->Panel1->NodeSpinV, f->Panel1->NodeSpinF})
            QVERIFY(!w->isEnabled());
        QCOMPARE(f->Panel1->LambdaCimke->text(), QString("Hullámhossz:2.00 nm"));
        QCOMPARE(f->Panel1->MeretEdit->text(), QString("1.00"));
        CheckInvariants(*f);
    }

    void layout()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QCOMPARE(f->windowTitle(), QString("Kvelmar"));
        QCOMPARE(f->centralWidget()->geometry(), QRect(0, f->menuBar()->height(), 634, 440));
        QCOMPARE(f->size(), QSize(634, f->menuBar()->height() + 440));
        QCOMPARE(f->minimumSize(), f->maximumSize()); // fixed size
        QCOMPARE(f->GMP->geometry(), QRect(0, 0, 480, 406));
        QCOMPARE(Gmp(*f).Width(), 480);
        QCOMPARE(Gmp(*f).Height(), 406);
        QCOMPARE(f->Panel1->geometry(), QRect(480, 0, 155, 406));
        QCOMPARE(f->StatusBar1->geometry(), QRect(0, 406, 634, 34));
        QCOMPARE(f->Panel1->HurGomb->geometry(), QRect(33, 14, 26, 26));
        QCOMPARE(f->Panel1->MerevGomb->geometry(), QRect(87, 96, 26, 26));
        QCOMPARE(f->Panel1->MeretEdit->pos(), QPoint(51, 162));
        QCOMPARE(f->Panel1->MeretEdit->width(), 53);
        QVERIFY(f->Panel1->MeretEdit->height() >= 22); // grows to its font's minimum height
        QCOMPARE(f->Panel1->NodeSpinF->geometry(), QRect(88, 272, 39, 22));
        // Every static text fits before the next control and inside the panel.
        QVERIFY(f->Panel1->NodeText->geometry().right() < f->Panel1->NodeSpin->x());
        QVERIFY(f->Panel1->VisszText->geometry().right() < f->Panel1->FuggText->x());
        QVERIFY(f->Panel1->MeretText->geometry().right() < f->Panel1->MeretEdit->x());
        for (QLabel *label : {f->Panel1->FuggText, f->Panel1->NodeLineText, f->Panel1->LambdaCimke,
                              f->Panel1->MeretUnitLabel})
            QVERIFY(label->geometry().right() < 155);
        QCOMPARE(f->Kilepes->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
        QCOMPARE(f->Kitoltottdrotvaz->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        QVERIFY(f->DisplayGroup->isExclusive());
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
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->Teglalap->trigger();
        f->Kitoltottdrotvaz->trigger();
        f->RenderFrame();
        const QImage normalFrame = f->GMP->LastFrame();
        const QRect normalGeometry = f->geometry();
        const QString sizeBefore = f->Panel1->MeretEdit->text();
        f->Panel1->MeretEdit->setFocus();

        // Esc outside full screen belongs to the input, not the window.
        QTest::keyClick(f->Panel1->MeretEdit, Qt::Key_Escape);
        QVERIFY(!f->FullScreen());

        QTest::keyClick(f->Panel1->MeretEdit, Qt::Key_F11);
        QVERIFY(f->FullScreen());
        QVERIFY(f->TeljesKepernyo->isChecked());
        const QSize client = f->screen()->geometry().size() - QSize(0, f->menuBar()->height());
        QTRY_COMPARE(f->centralWidget()->size(), client);
        QCOMPARE(f->Panel1->geometry(),
                 QRect(client.width() - 154, 0, 155, 406)); // one column past, as before
        const QRect view(0, 0, client.width() - 154, client.height() - 34);
        QCOMPARE(f->GMP->geometry(), view);
        QCOMPARE(f->StatusBar1->geometry(), QRect(0, view.height(), client.width(), 34));
        QCOMPARE(Gmp(*f).Width(), view.width());
        QCOMPARE(Gmp(*f).Height(), view.height());

        // Commands work there, and the frame is the headless one of that size.
        f->Kitoltott->trigger();
        f->RenderFrame();
        QTemporaryDir dir;
        TCommandLine options;
        options.RenderFile = dir.filePath("full.png");
        options.Object = wkSquare;
        options.Show = TCommandLine::Display::Filled;
        options.ViewWidth = view.width();
        options.ViewHeight = view.height();
        QCOMPARE(RenderToFile(options, MeshDir()), 0);
        QCOMPARE(f->GMP->LastFrame().convertToFormat(QImage::Format_RGB32),
                 QImage(options.RenderFile).convertToFormat(QImage::Format_RGB32));
        f->Kitoltottdrotvaz->trigger();

        QTest::keyClick(f->Panel1->MeretEdit, leaveWithEscape ? Qt::Key_Escape : Qt::Key_F11);
        QVERIFY(!f->FullScreen());
        QVERIFY(!f->TeljesKepernyo->isChecked());
        QTRY_COMPARE(f->geometry(), normalGeometry);
        QCOMPARE(f->minimumSize(), f->maximumSize()); // fixed size again
        QCOMPARE(f->centralWidget()->size(), QSize(634, 440));
        QCOMPARE(f->GMP->geometry(), QRect(0, 0, 480, 406));
        QCOMPARE(f->Panel1->geometry(), QRect(480, 0, 155, 406));
        QCOMPARE(f->StatusBar1->geometry(), QRect(0, 406, 634, 34));
        QCOMPARE(Gmp(*f).Width(), 480);
        QCOMPARE(Gmp(*f).Height(), 406);
        QCOMPARE(f->Panel1->MeretEdit->text(), sizeBefore);
        f->RenderFrame();
        QCOMPARE(f->GMP->LastFrame(), normalFrame);
        // Esc is the input's again.
        QVERIFY(!f->actions().contains(f->TeljesKepernyoVege));
        CheckInvariants(*f);
    }

    // What each command leaves, from each simulation state.
    void simulationCommands_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("viaButton");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("fullField");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("checked");
        const char *names[] = {"still", "running", "full field"};
        for (int from = ssStill; from <= ssFullField; ++from) {
            for (bool button : {false, true}) {
                const QByteArray tag = QByteArray(names[from]) + (button ? " button " : " menu ");
                const QString afterStop = from == ssRunning ? "Szünet" : "Start";
                QTest::newRow(tag + "start")
                    << from << "start" << button << (from != ssRunning) << false
                    << (from == ssRunning ? "Start" : "Szünet") << "Start";
                QTest::newRow(tag + "stop")
                    << from << "stop" << button << false << false << afterStop << "Stop";
                QTest::newRow(tag + "full field")
                    << from << "full" << button << false << true << afterStop << "Merev";
            }
        }
    }
    void simulationCommands()
    {
        QFETCH(int, from);
        QFETCH(QString, command);
        QFETCH(bool, viaButton);
        QFETCH(bool, running);
        QFETCH(bool, fullField);
        QFETCH(QString, caption);
        QFETCH(QString, checked);
        auto f = MakeForm();
        Reach(*f, TSimState(from));
        if (command == "start")
            viaButton ? Click(f->Panel1->StartGomb) : f->Start->trigger();
        else if (command == "stop")
            viaButton ? Click(f->Panel1->StopGomb) : f->Stop->trigger();
        else
            viaButton ? Click(f->Panel1->MerevGomb) : f->Merev->trigger();
        QCOMPARE(f->FSim->Running(), running);
        QCOMPARE(f->FSim->FullField(), fullField);
        QCOMPARE(f->Start->text(), caption);
        QCOMPARE(f->Panel1->StartGomb->Hint(), caption);
        QAction *expected = checked == "Start" ? f->Start : checked == "Stop" ? f->Stop : f->Merev;
        QCOMPARE(f->SimulationGroup->checkedAction(), expected);
        QCOMPARE(f->Panel1->StopGomb->Down(), checked == "Stop");
        CheckInvariants(*f);
    }

    void objectAndDisplayCommands_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("viaButton");
        QTest::newRow("still, menu") << false << false;
        QTest::newRow("still, buttons") << false << true;
        QTest::newRow("running, menu") << true << false;
        QTest::newRow("running, buttons") << true << true;
    }
    void objectAndDisplayCommands()
    {
        QFETCH(bool, running);
        QFETCH(bool, viaButton);
        auto f = MakeForm();
        if (running)
            Click(f->Panel1->StartGomb);
        viaButton ? Click(f->Panel1->TeglaGomb) : f->Teglalap->trigger();
        QCOMPARE(f->FSim->Kind(), wkSquare);
        QVERIFY(f->Kitoltott->isEnabled() && f->Panel1->KitoltottDrotvazGomb->isEnabled());
        QVERIFY(!f->Panel1->NodeSpin->isEnabled() && f->Panel1->NodeSpinF->isEnabled());
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe); // selecting a membrane keeps the display
        QCOMPARE(Gmp(*f).FLightDir.Y, 0.0f);       // the square's light lies in the x-z plane

        viaButton ? Click(f->Panel1->KitoltottDrotvazGomb) : f->Kitoltottdrotvaz->trigger();
        QVERIFY(f->FSim->FilledWire());
        QCOMPARE(Gmp(*f).RenderMode, rmSolidShade);
        viaButton ? Click(f->Panel1->KitoltottGomb) : f->Kitoltott->trigger();
        QVERIFY(!f->FSim->FilledWire());
        QCOMPARE(Gmp(*f).RenderMode, rmSolidShade);
        QVERIFY(f->Kitoltott->isChecked() && f->Panel1->KitoltottGomb->Down());

        viaButton ? Click(f->Panel1->KorGomb) : f->Kor->trigger();
        QCOMPARE(f->FSim->Kind(), wkCircle);
        QCOMPARE(f->Panel1->NodeText->text(), QString("Csomókörök száma:"));
        QVERIFY(f->Kitoltott->isChecked()); // the display stays

        viaButton ? Click(f->Panel1->HurGomb) : f->Hur->trigger();
        QCOMPARE(f->FSim->Kind(), wkString);
        QCOMPARE(f->Panel1->NodeText->text(), QString("Csomópontok száma:"));
        QCOMPARE(f->Kitoltott->isEnabled(), running); // left enabled only while running
        QCOMPARE(f->Drotvaz->isChecked(), !running);
        QCOMPARE(f->FSim->Running(), running); // selecting never changes the simulation state
        CheckInvariants(*f);

        viaButton ? Click(f->Panel1->DrotvazGomb) : f->Drotvaz->trigger();
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        QVERIFY(f->Drotvaz->isChecked() && f->Panel1->DrotvazGomb->Down());
        CheckInvariants(*f);
    }

    void startThreeTimes()
    {
        auto f = MakeForm();
        f->Start->trigger();
        QCOMPARE(f->Start->text(), QString("Szünet"));
        for (int i = 0; i < 3; ++i)
            f->RenderFrame();
        QVERIFY(std::abs(f->FSim->Phase() - 0.3) < 1e-12);
        f->Start->trigger(); // pause
        QVERIFY(!f->FSim->Running());
        QVERIFY(f->Start->isChecked() && !f->Panel1->StartGomb->Down());
        QCOMPARE(f->Start->text(), QString("Start"));
        f->RenderFrame();
        QVERIFY(std::abs(f->FSim->Phase() - 0.3) < 1e-12);
        Click(f->Panel1->StartGomb); // running again, from the same phase
        QVERIFY(f->FSim->Running() && f->Panel1->StartGomb->Down());
        f->RenderFrame();
        QVERIFY(std::abs(f->FSim->Phase() - 0.4) < 1e-12);
    }

    void startThenStopKeepsPauseCaption()
    {
        auto f = MakeForm();
        auto rest = std::make_unique<TWaveObjects>();
        InitStringObject(*rest, MeshDir().toStdString());
        Click(f->Panel1->StartGomb);
        f->RenderFrame();
        f->RenderFrame();
        Click(f->Panel1->StopGomb);
        QVERIFY(!f->FSim->Running());
        QCOMPARE(f->Start->text(), QString("Szünet"));
        QCOMPARE(f->Panel1->StartGomb->Hint(), QString("Szünet"));
        const TWaveObject &string = f->FSim->Objects().FStringObj;
        for (int i = 0; i < string.Count; ++i)
            QCOMPARE(string.Model[i].Vertices[0].Y, rest->FStringObj.Model[i].Vertices[0].Y);
        Click(f->Panel1->StartGomb);
        QVERIFY(f->FSim->Running());
        QCOMPARE(f->Start->text(), QString("Szünet"));
    }

    void stopOnStringAfterFullField()
    {
        auto f = MakeForm();
        f->Merev->trigger();
        QCOMPARE(Gmp(*f).RenderMode, rmSolidShade); // the string's envelope is drawn filled
        f->Stop->trigger();
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        QVERIFY(f->Panel1->DrotvazGomb->Down() && f->Drotvaz->isChecked());
        CheckInvariants(*f);
    }

    void stopOnStringAfterFilledWireframeWhileRunning()
    {
        // Circle in the filled wireframe, string chosen while running, then Stop:
        // menu, button and the frames all return to the plain wireframe.
        auto f = MakeForm();
        f->Kor->trigger();
        f->Kitoltottdrotvaz->trigger();
        f->Start->trigger();
        f->Hur->trigger();
        QVERIFY(f->FSim->FilledWire());
        f->Stop->trigger();
        QVERIFY(!f->FSim->FilledWire());
        QVERIFY(f->Drotvaz->isChecked() && f->Panel1->DrotvazGomb->Down());
        CheckInvariants(*f);
    }

    void displayCommandsWhileRunningAdvancePhase()
    {
        auto f = MakeForm();
        f->Kor->trigger();
        f->Start->trigger();
        QAction *items[] = {f->Drotvaz, f->Kitoltott, f->Kitoltottdrotvaz, f->Kitoltottdrotvaz};
        double expected = 0;
        for (QAction *item : items) {
            item->trigger();
            expected += 0.1;
            QVERIFY(std::abs(f->FSim->Phase() - expected) < 1e-12);
        }
        f->Merev->trigger(); // stops the animation; the envelope frame keeps the phase
        QVERIFY(std::abs(f->FSim->Phase() - expected) < 1e-12);
        QVERIFY(!f->Panel1->StartGomb->Down());
    }

    void sameDisplayAgainRedrawsOnly()
    {
        auto f = MakeForm();
        int frames = 0;
        auto present = Gmp(*f).Present;
        Gmp(*f).Present = [&](const TDIB16bit &frame) {
            ++frames;
            present(frame);
        };
        f->Drotvaz->trigger();
        Click(f->Panel1->DrotvazGomb);
        QCOMPARE(frames, 2);
        QVERIFY(f->Drotvaz->isChecked() && f->Panel1->DrotvazGomb->Down());
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        CheckInvariants(*f);
    }

    void stringSelectedWhileRunningThenFilled()
    {
        auto f = MakeForm();
        Click(f->Panel1->KorGomb);
        Click(f->Panel1->StartGomb);
        Click(f->Panel1->HurGomb);
        QVERIFY(f->Panel1->KitoltottGomb->isEnabled() && f->Kitoltott->isEnabled());
        QVERIFY(f->Drotvaz->isChecked()); // the display group as it was
        Click(f->Panel1->StartGomb);      // pause
        f->RenderFrame();
        const int wireframe = LitPixels(*f);
        Click(f->Panel1->KitoltottGomb);
        QCOMPARE(Gmp(*f).RenderMode, rmSolidShade);
        QVERIFY(LitPixels(*f) > wireframe); // the string drawn filled
    }

    void filledWireframeThenStringThenMembrane()
    {
        auto f = MakeForm();
        f->Kor->trigger();
        f->Kitoltottdrotvaz->trigger();
        f->Hur->trigger();
        QVERIFY(f->Drotvaz->isChecked() && !f->FSim->FilledWire());
        f->Kor->trigger();
        f->RenderFrame();
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe); // no overlay turned it filled
        QVERIFY(f->Drotvaz->isChecked());
    }

    void selectObjectWritesOnlyItsInputs()
    {
        auto f = MakeForm();
        f->Panel1->NodeSpin->setValue(3);
        f->Panel1->MeretEdit->SetValue(0.5f);
        QCOMPARE(f->FSim->Objects().FStringObj.Nodes, 3);
        const float stringZ = f->FSim->Objects().FStringObj.Position.Z;
        QCOMPARE(stringZ, -250.0f);

        f->Teglalap->trigger();
        QCOMPARE(f->Panel1->NodeSpin->value(), 3); // the string's count stays on show
        QCOMPARE(f->Panel1->MeretEdit->text(), QString("1.00"));
        QCOMPARE(f->FSim->Objects().FSquareObj.Position.Z, -45.0f);
        f->Panel1->NodeSpinV->setValue(1);
        f->Panel1->NodeSpinF->setValue(1);
        QCOMPARE(f->Panel1->LambdaCimke->text(), QString("Hullámhossz:0.45 nm"));
        f->Panel1->NodeSpin->setValue(7); // disabled for the square, and ignored by it
        QCOMPARE(f->FSim->Objects().FStringObj.Nodes, 3);

        f->Kor->trigger();
        QCOMPARE(f->Panel1->NodeSpin->value(), 0);
        QCOMPARE(f->Panel1->NodeSpinV->value(), 1); // the square's inputs keep what they show
        QCOMPARE(f->FSim->Objects().FStringObj.Nodes, 3);
        f->Panel1->NodeSpin->setValue(2);
        QCOMPARE(f->Panel1->LambdaCimke->text(), QString("Hullámhossz:0.67 nm"));

        f->Hur->trigger();
        QCOMPARE(f->Panel1->NodeSpin->value(), 3);
        QCOMPARE(f->Panel1->MeretEdit->text(), QString("0.50"));
        QCOMPARE(f->FSim->Objects().FStringObj.Position.Z, stringZ);
        QCOMPARE(f->FSim->Objects().FSquareObj.Nodes, 1);
        QCOMPARE(f->FSim->Objects().FCircleObj.Nodes, 2);
        QCOMPARE(f->FSim->Objects().FCircleLower.Nodes, 2);
        QCOMPARE(f->Panel1->LambdaCimke->text(), QString("Hullámhossz:0.25 nm"));
    }

    void sizeMovesAndRedrawsOnlyWhileNotRunning()
    {
        auto f = MakeForm();
        int frames = 0;
        auto present = Gmp(*f).Present;
        Gmp(*f).Present = [&](const TDIB16bit &frame) {
            ++frames;
            present(frame);
        };
        f->Kor->trigger();
        f->Panel1->MeretEdit->SetValue(0.5f);
        QCOMPARE(frames, 1);
        QCOMPARE(f->FSim->Objects().FCircleObj.Position.Z, -5.0f);
        QCOMPARE(f->FSim->Objects().FCircleLower.Position.Z, -5.0f);
        f->Start->trigger();
        f->Panel1->MeretEdit->DownClick(); // 0.49
        QCOMPARE(frames, 1);
        QCOMPARE(f->FSim->Phase(), 0.0);
        QCOMPARE(f->Panel1->MeretEdit->text(), QString("0.49"));
        QVERIFY(std::abs(f->FSim->Objects().FCircleObj.Position.Z - (-5.1f)) < 1e-4);
        f->Panel1->MeretEdit->SetValue(1.0f);
        QVERIFY(std::abs(f->FSim->Objects().FCircleObj.Position.Z) < 1e-4);
    }

    void stopResetsInputsOfTheSquare()
    {
        auto f = MakeForm();
        f->Teglalap->trigger();
        f->Panel1->NodeSpinV->setValue(2);
        f->Panel1->NodeSpinF->setValue(3);
        f->Panel1->MeretEdit->SetValue(0.3f);
        f->Merev->trigger();
        f->Stop->trigger();
        QCOMPARE(f->Panel1->NodeSpinV->value(), 0);
        QCOMPARE(f->Panel1->NodeSpinF->value(), 0);
        QCOMPARE(f->Panel1->MeretEdit->text(), QString("1.00"));
        QCOMPARE(f->FSim->Objects().FSquareObj.Position.Z, -45.0f);
        QCOMPARE(f->FSim->Objects().FSquareLower.Position.Z, -45.0f);
        QCOMPARE(f->Panel1->LambdaCimke->text(), QString("Hullámhossz:0.89 nm"));
    }

    // --- What a frame shows -------------------------------------------------

    void lowerSheetLiesUnderTheUpper_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("circle") << int(wkCircle);
        QTest::newRow("square") << int(wkSquare);
    }
    void lowerSheetLiesUnderTheUpper()
    {
        QFETCH(int, kind);
        auto f = MakeForm();
        (kind == wkCircle ? f->Kor : f->Teglalap)->trigger();
        f->Kitoltott->trigger();
        f->Merev->trigger();
        const QImage both = BackBuffer(*f);
        TWaveObject &upperSheet = *f->FSim->Current();
        TWaveObject &lowerSheet = *f->FSim->Objects().LowerOf(TWaveKind(kind));
        const QImage upper = DrawWithout(*f, lowerSheet);
        const QImage lower = DrawWithout(*f, upperSheet);
        // Where both sheets cover a pixel, the frame shows the upper one. The
        // shapes are laid in afresh for every frame and the tilt's rounding
        // moves a few edge pixels between frames: allow for those.
        int overlap = 0, upperWins = 0;
        for (int y = 0; y < both.height(); ++y) {
            for (int x = 0; x < both.width(); ++x) {
                const QRgb u = upper.pixel(x, y), l = lower.pixel(x, y);
                if (u != qRgb(0, 0, 0) && l != qRgb(0, 0, 0) && u != l) {
                    ++overlap;
                    upperWins += both.pixel(x, y) == u;
                }
            }
        }
        QVERIFY2(overlap > 100, qPrintable(QString::number(overlap)));
        QVERIFY2(upperWins > overlap * 98 / 100,
                 qPrintable(QString("%1 of %2").arg(upperWins).arg(overlap)));
    }

    void blackOverlayOnMembraneOnly()
    {
        auto f = MakeForm();
        f->Kor->trigger();
        f->Kitoltott->trigger();
        const int filled = LitPixels(*f);
        f->Kitoltottdrotvaz->trigger();
        QVERIFY(LitPixels(*f) < filled); // black lines over the filled disc
        QCOMPARE(f->FSim->Objects().FCircleObj.Color, f->FSim->SavedColor());
        QCOMPARE(Gmp(*f).RenderMode, rmSolidShade);

        // The string keeps its colour and gets no overlay.
        f->Start->trigger();
        f->Hur->trigger();
        f->Start->trigger(); // pause
        f->Kitoltott->trigger();
        const QImage plain = BackBuffer(*f);
        f->Kitoltottdrotvaz->trigger();
        QCOMPARE(BackBuffer(*f), plain);
        QCOMPARE(f->FSim->Objects().FStringObj.Color, f->FSim->SavedColor());
    }

    void overlayLeavesSolidShade()
    {
        auto f = MakeForm();
        f->Teglalap->trigger();
        f->Kitoltottdrotvaz->trigger();
        Gmp(*f).RenderMode = rmWireframe;
        f->RenderFrame();
        QCOMPARE(Gmp(*f).RenderMode, rmSolidShade);
    }

    // --- Start-up and reload failures ----------------------------------------

    void startWithAMissingMeshFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::newRow("string") << "Hur.kep" << int(wkString);
        QTest::newRow("circle") << CircleFile << int(wkCircle);
        QTest::newRow("square") << "Tegla.kep" << int(wkSquare);
    }
    void startWithAMissingMeshFile()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        DataCopy data;
        data.Remove(file);
        auto f = MakeForm(data.Path());
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].contains(file), qPrintable(FErrors[0]));
        // Start-up went on: the string is current, everything else loaded.
        QCOMPARE(f->FSim->Current(), &f->FSim->Objects().FStringObj);
        QCOMPARE(f->FHelpFile, data.Path() + "kvelmar.hlp");
        const TWaveObject &broken = f->FSim->Objects().Upper(TWaveKind(kind));
        QCOMPARE(broken.Count, 0);
        QCOMPARE(int(broken.Kind), kind);
        QCOMPARE(broken.Size, 1.0);
        for (int k = wkString; k <= wkSquare; ++k)
            if (k != kind)
                QVERIFY(f->FSim->Objects().Upper(TWaveKind(k)).Count > 0);

        // The empty object can be selected, animated and shown: nothing is drawn.
        QAction *select[] = {f->Hur, f->Kor, f->Teglalap};
        select[kind]->trigger();
        f->Merev->trigger();
        f->Start->trigger();
        f->RenderFrame();
        QCOMPARE(LitPixels(*f), 0);
        CheckInvariants(*f);

        // Stop cannot reload it either: reported again, the loop goes on.
        f->Stop->trigger();
        QCOMPARE(FErrors.size(), 2);
        QVERIFY(!f->FSim->Running() && f->Stop->isChecked());
        f->RenderFrame();
    }

    void startWithAFileThatIsNot3DG1()
    {
        DataCopy data;
        data.Write("Tegla.kep", "3DG2\r\n3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n3 0 1 2 0\r\n");
        auto f = MakeForm(data.Path());
        // Reported like a file that cannot be read, with its path.
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].startsWith(NotMeshText), qPrintable(FErrors[0]));
        QVERIFY2(FErrors[0].endsWith(data.Path() + "Tegla.kep"), qPrintable(FErrors[0]));
        QCOMPARE(f->FSim->Objects().FSquareObj.Count, 0);
        QCOMPARE(f->FSim->Objects().FSquareObj.Kind, wkSquare);
        QCOMPARE(f->FSim->Objects().FSquareLower.Color, TColor(164) << 16);
        f->Teglalap->trigger();
        f->Merev->trigger();
        QCOMPARE(LitPixels(*f), 0);
        f->Stop->trigger(); // the reload meets the same file
        QCOMPARE(FErrors.size(), 2);
        QVERIFY(FErrors[1].startsWith(NotMeshText));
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
        QCOMPARE(FErrors.size(), 1);
        QCOMPARE(FErrors[0], QString::fromUtf8("A fájl nem olvasható: ") +
                                 QString::fromLocal8Bit(std::strerror(EISDIR)) + "|" + data.Path() +
                                 CircleFile);
        QCOMPARE(f->FSim->Objects().FCircleObj.Count, 0);
    }

    void stopReloadFailureLeavesObject()
    {
        DataCopy data;
        auto f = MakeForm(data.Path());
        f->Kor->trigger();
        f->Panel1->NodeSpin->setValue(2);
        f->Start->trigger();
        f->RenderFrame();
        data.Write(CircleFile, "3DG1\r\n2\r\n0 0 0\r\nzero 0 0\r\n");
        const auto before = std::make_unique<TWaveObject>(f->FSim->Objects().FCircleObj);
        f->Stop->trigger();
        QCOMPARE(FErrors.size(), 1);
        QVERIFY(!f->FSim->Running() && f->Stop->isChecked() && f->Panel1->StopGomb->Down());
        QCOMPARE(f->Panel1->NodeSpin->value(), 2); // the inputs were not updated
        QCOMPARE(f->FSim->Objects().FCircleObj.Nodes, 2);
        QCOMPARE(f->FSim->Objects().FCircleObj.Count, before->Count);
        QCOMPARE(f->FSim->Objects().FCircleObj.Model[0].Vertices[0].Z,
                 before->Model[0].Vertices[0].Z);
        CheckInvariants(*f);
    }

    // --- Shortcuts, the frame loop, closing, help ----------------------------

    void shortcuts()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QTest::keyClick(f.get(), Qt::Key_F, Qt::ControlModifier); // disabled: nothing
        QVERIFY(f->Drotvaz->isChecked());
        QCOMPARE(Gmp(*f).RenderMode, rmWireframe);
        QTest::keyClick(f.get(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!f->FSim->FilledWire());
        QTest::keyClick(f.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(f->FSim->Kind(), wkCircle);
        QTest::keyClick(f.get(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f->FSim->FilledWire() && f->Panel1->KitoltottDrotvazGomb->Down());
        QTest::keyClick(f.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f->Panel1->KitoltottGomb->Down());
        QTest::keyClick(f.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(f->FSim->Kind(), wkSquare);
        QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(f->Panel1->DrotvazGomb->Down());
        QTest::keyClick(f.get(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(f->FSim->Kind(), wkString);
        QTest::keyClick(f.get(), Qt::Key_X, Qt::AltModifier);
        QVERIFY(f->FClosing);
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
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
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
        QVERIFY(f->FSim->FilledWire() && f->Kitoltottdrotvaz->isChecked());
        QCOMPARE(edit->text(), text); // not pasted
        press(Qt::Key_F);
        QVERIFY(!f->FSim->FilledWire() && f->Kitoltott->isChecked());
        press(Qt::Key_D);
        QVERIFY(f->Drotvaz->isChecked());
        press(Qt::Key_K);
        QCOMPARE(f->FSim->Kind(), wkCircle);
        if (input == "NodeSpinV" || input == "NodeSpinF") {
            press(Qt::Key_T);
            QCOMPARE(f->FSim->Kind(), wkSquare);
        } else {
            // The string stands still: the filled displays are disabled, and
            // their keys do nothing in the input either.
            press(Qt::Key_H);
            QCOMPARE(f->FSim->Kind(), wkString);
            QVERIFY(!f->Kitoltottdrotvaz->isEnabled());
            const QString stringText = edit->text();
            press(Qt::Key_V);
            press(Qt::Key_F);
            QVERIFY(f->Drotvaz->isChecked() && !f->FSim->FilledWire());
            QCOMPARE(edit->text(), stringText);
            press(Qt::Key_T);
            QCOMPARE(f->FSim->Kind(), wkSquare);
        }
        press(Qt::Key_X, Qt::AltModifier);
        QVERIFY(f->FClosing);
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
        f->FormActivate();
        f->Start->trigger();
        const int started = frames;
        QTRY_VERIFY_WITH_TIMEOUT(frames >= started + 10, 60000);
        const int animated = frames - started;
        QVERIFY2(
            std::abs(f->FSim->Phase() - 0.1 * animated) < 1e-12,
            qPrintable(QStringLiteral("%1 after %2 frames").arg(f->FSim->Phase()).arg(animated)));
        f->close();
        QVERIFY(!f->FrameLoopRunning());
        const int last = frames;
        QCoreApplication::processEvents();
        QCOMPARE(frames, last);
        QVERIFY(f->FClosing);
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
        f->Tartalom->trigger();
        QVERIFY(f->FHelpWindow != nullptr);
        QVERIFY(f->FHelpWindow->isVisible());
        QCOMPARE(f->FHelpWindow->Problem(), QString());
        QVERIFY(f->FHelpWindow->toPlainText().contains("Csomópontok száma"));
        QVERIFY(!f->FHelpWindow->openExternalLinks());
        QVERIFY(f->FHelpWindow
                    ->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/a.png"))
                    .isNull());
        f->close();
        QVERIFY(!f->FHelpWindow->isVisible());
    }

    void helpReportsAMissingFile()
    {
        DataCopy data;
        data.Remove("kvelmar.hlp");
        auto f = MakeForm(data.Path());
        f->Tartalom->trigger();
        QVERIFY(f->FHelpWindow->Problem().contains("kvelmar.hlp"));
        QVERIFY(f->FHelpWindow->toPlainText().contains("nem található"));
        QVERIFY(FErrors.isEmpty());
    }

    // --- Teaching controls: speed, stepping, the view ----------------------------

    // The new items: where they are, their captions and keys; no two items
    // of the window share a key.
    void teachingMenus()
    {
        auto f = MakeForm();
        QCOMPARE(f->Sebesseg->title(), QString("Sebesség"));
        QVERIFY(f->Szimulacio->actions().contains(f->Sebesseg->menuAction()));
        const QStringList speeds = {"Negyed sebesség", "Fél sebesség", "Normál sebesség",
                                    "Dupla sebesség"};
        QCOMPARE(f->SpeedGroup->actions().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f->SpeedGroup->actions()[i]->text(), speeds[i]);
            QCOMPARE(f->Sebesseg->actions()[i], f->SpeedGroup->actions()[i]);
        }
        QVERIFY(f->SpeedGroup->isExclusive());
        QVERIFY(f->NormalSebesseg->isChecked());
        QCOMPARE(f->LeptetesElore->text(), QString("Léptetés előre"));
        QCOMPARE(f->LeptetesVissza->text(), QString("Léptetés vissza"));
        QVERIFY(f->Szimulacio->actions().contains(f->LeptetesElore));
        QVERIFY(!f->LeptetesElore->isEnabled() && !f->LeptetesVissza->isEnabled());
        QCOMPARE(f->LeptetesElore->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(f->LeptetesVissza->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(f->Alapnezet->text(), QString("Alapnézet"));
        QVERIFY(f->Nezet->actions().contains(f->Alapnezet));
        QCOMPARE(f->Alapnezet->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QSet<QKeySequence> keys;
        for (QAction *item : f->actions()) {
            if (item->shortcut().isEmpty())
                continue;
            QVERIFY2(!keys.contains(item->shortcut()), qPrintable(item->shortcut().toString()));
            keys.insert(item->shortcut());
        }
        QCOMPARE(keys.size(), 12); // Ctrl+S saves the picture, F11 full screen
        CheckInvariants(*f);
    }

    // The speed items and the stepping items through the menu and their
    // keys: a step draws the next frame of the paused animation at once.
    void speedAndStepping()
    {
        auto f = MakeForm();
        f->Kor->trigger();
        f->Kitoltott->trigger();
        f->FelSebesseg->trigger();
        CheckInvariants(*f);
        QCOMPARE(f->FSim->PhaseStep(), 0.05);
        f->Start->trigger();
        for (int k = 0; k < 4; ++k)
            f->RenderFrame();
        CheckInvariants(*f);
        QVERIFY(!f->LeptetesElore->isEnabled());
        f->Start->trigger(); // paused
        f->RenderFrame();
        CheckInvariants(*f);
        QVERIFY(f->LeptetesElore->isEnabled() && f->LeptetesVissza->isEnabled());
        const QImage paused = f->GMP->LastFrame().copy();
        const double phase = f->FSim->Phase();
        f->LeptetesElore->trigger();
        QVERIFY(std::abs(f->FSim->Phase() - (phase + 0.05)) < 1e-12);
        QVERIFY(f->GMP->LastFrame() != paused); // drawn at once
        f->LeptetesVissza->trigger();
        QVERIFY(f->GMP->LastFrame() == paused);
        f->DuplaSebesseg->trigger();
        QVERIFY(std::abs(f->FSim->Phase() - phase) < 1e-12); // the speed keeps the phase
        CheckInvariants(*f);
        f->Stop->trigger();
        QVERIFY(!f->LeptetesElore->isEnabled());
        const double stopped = f->FSim->Phase();
        f->LeptetesElore->trigger(); // disabled: nothing
        QCOMPARE(f->FSim->Phase(), stopped);
        CheckInvariants(*f);
    }

    // F6, F5 and Ctrl+0 reach their items from a focused input too, and
    // type nothing into it.
    void teachingKeysWinOverTheFocusedInput()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Start->trigger();
        f->RenderFrame();
        f->Start->trigger();
        auto *edit = f->Panel1->MeretEdit;
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        const QString text = edit->text();
        const double phase = f->FSim->Phase();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QVERIFY(std::abs(f->FSim->Phase() - (phase + 0.1)) < 1e-12);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QVERIFY(std::abs(f->FSim->Phase() - phase) < 1e-12);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // the input's own key
        QVERIFY(f->FSim->Camera().AtStart());
        f->FSim->TurnView(10, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        QVERIFY(f->FSim->Camera().AtStart());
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
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Teglalap->trigger();
        f->Kitoltottdrotvaz->trigger();
        f->Panel1->NodeSpinV->setValue(1);
        f->Merev->trigger();
        const QImage start = f->GMP->LastFrame().copy();

        // A click gives the view the keyboard focus, and the status bar
        // names the keys.
        QTest::mouseClick(f->GMP, Qt::LeftButton, {}, QPoint(240, 200));
        QCOMPARE(QApplication::focusWidget(), f->GMP);
        QVERIFY(f->StatusBar1->currentMessage().contains("Ctrl+0"));
        QVERIFY(f->FSim->Camera().AtStart()); // a click is no drag

        const QStringList steps = how.split(' ');
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == "drag") {
                const QPoint from(240, 200);
                const QPoint to = from + QPoint(steps[i + 1].toInt(), steps[i + 2].toInt());
                i += 2;
                QTest::mousePress(f->GMP, Qt::LeftButton, {}, from);
                QMouseEvent move(QEvent::MouseMove, to, f->GMP->mapToGlobal(to), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(f->GMP, &move);
                QTest::mouseRelease(f->GMP, Qt::LeftButton, {}, to);
            } else if (steps[i] == "wheel") {
                const int delta = steps[++i].toInt();
                const QPointF at(240, 200);
                QWheelEvent wheel(at, f->GMP->mapToGlobal(at), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(f->GMP, &wheel);
            } else {
                const Qt::Key key = steps[i] == "+"       ? Qt::Key_Plus
                                    : steps[i] == "Left"  ? Qt::Key_Left
                                    : steps[i] == "Right" ? Qt::Key_Right
                                    : steps[i] == "Up"    ? Qt::Key_Up
                                                          : Qt::Key_Down;
                QTest::keyClick(QApplication::focusWidget(), key);
            }
        }
        QCOMPARE(f->FSim->Camera().Yaw(), yaw);
        QCOMPARE(f->FSim->Camera().Pitch(), pitch);
        QCOMPARE(f->FSim->Camera().Zoom(), zoom);
        f->RenderFrame();
        const QImage turned = f->GMP->LastFrame().convertToFormat(QImage::Format_RGB32);
        QVERIFY(turned != start.convertToFormat(QImage::Format_RGB32));

        QTemporaryDir dir;
        TCommandLine options;
        options.RenderFile = dir.filePath("turned.png");
        options.Object = wkSquare;
        options.Show = TCommandLine::Display::FilledWireframe;
        options.Run = TCommandLine::State::FullField;
        options.NodesV = 1;
        options.Yaw = yaw;
        options.Pitch = pitch;
        options.Zoom = zoom;
        QCOMPARE(RenderToFile(options, MeshDir()), 0);
        QCOMPARE(QImage(options.RenderFile).convertToFormat(QImage::Format_RGB32), turned);

        // The object changes, the view stays turned.
        f->Kor->trigger();
        QCOMPARE(f->FSim->Camera().Yaw(), yaw);

        f->Teglalap->trigger();
        QTest::mouseDClick(f->GMP, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(f->FSim->Camera().AtStart());
        f->RenderFrame();
        QCOMPARE(f->GMP->LastFrame(), start);

        // Ctrl+0 in the menu does the same.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(!f->FSim->Camera().AtStart());
        f->Alapnezet->trigger();
        QVERIFY(f->FSim->Camera().AtStart());
        f->RenderFrame();
        QCOMPARE(f->GMP->LastFrame(), start);

        // The focus leaves the view for an input: the status bar empties.
        f->Panel1->NodeSpinV->setFocus();
        QVERIFY(f->StatusBar1->currentMessage().isEmpty());
        CheckInvariants(*f);
    }

    void helpDescribesTheTeachingControls()
    {
        auto f = MakeForm();
        f->Tartalom->trigger();
        const QString help = f->FHelpWindow->toPlainText();
        for (const char *text : {"Sebesség", "Negyed sebesség", "Fél sebesség", "Normál sebesség",
                                 "Dupla sebesség", "Léptetés előre", "Léptetés vissza", "F5", "F6",
                                 "Alapnézet", "Ctrl+0", "dupla kattintás", "görgő"})
            QVERIFY2(help.contains(QString::fromUtf8(text), Qt::CaseInsensitive), text);
        f->close();
    }

    // --- Random interaction ---------------------------------------------------

    void randomInteraction()
    {
        auto f = MakeForm();
        QRandomGenerator random(20240611);
        QAction *items[] = {f->Start,   f->Stop,      f->Merev,
                            f->Hur,     f->Kor,       f->Teglalap,
                            f->Drotvaz, f->Kitoltott, f->Kitoltottdrotvaz};
        TSpeedButton *buttons[] = {
            f->Panel1->StartGomb,   f->Panel1->StopGomb,      f->Panel1->MerevGomb,
            f->Panel1->HurGomb,     f->Panel1->KorGomb,       f->Panel1->TeglaGomb,
            f->Panel1->DrotvazGomb, f->Panel1->KitoltottGomb, f->Panel1->KitoltottDrotvazGomb};
        for (int step = 0; step < 4000; ++step) {
            const int choice = random.bounded(24);
            if (choice < 9)
                items[choice]->trigger();
            else if (choice < 18)
                Click(buttons[choice - 9]);
            else if (choice == 18)
                f->Panel1->NodeSpin->setValue(random.bounded(-2, 13));
            else if (choice == 19)
                f->Panel1->NodeSpinV->setValue(random.bounded(-1, 7));
            else if (choice == 20)
                f->Panel1->NodeSpinF->setValue(random.bounded(-1, 7));
            else if (choice == 21)
                f->Panel1->MeretEdit->SetValue(float(random.bounded(130)) / 100.0f);
            else
                f->RenderFrame();
            CheckInvariants(*f);
            // A pass draws only when the frame would change. Once the passes
            // draw nothing (a still scene settles within a pass or two: the
            // overlay leaves the view's mode changed), what is on screen
            // equals a full redraw. Checked every few steps: the redraws
            // are the costly part of this test.
            if (step % 8 == 0 && !f->FSim->Running()) {
                for (int pass = 0; pass < 3 && f->FComposer->FrameChanged(); ++pass)
                    f->FramePass();
                QVERIFY(!f->FComposer->FrameChanged());
                const QImage shown = f->GMP->LastFrame();
                f->RenderFrame();
                QVERIFY2(f->GMP->LastFrame() == shown,
                         qPrintable(QStringLiteral("step %1, choice %2").arg(step).arg(choice)));
            }
            if (QTest::currentTestFailed()) {
                qWarning("failed after step %d (choice %d)", step, choice);
                return;
            }
            // A lower sheet keeps its upper sheet's size, counts and depth.
            for (TWaveKind kind : {wkCircle, wkSquare}) {
                const TWaveObject &upper = f->FSim->Objects().Upper(kind);
                const TWaveObject &lower = *f->FSim->Objects().LowerOf(kind);
                QCOMPARE(lower.Size, upper.Size);
                QCOMPARE(lower.Nodes, upper.Nodes);
                QCOMPARE(lower.Position.Z, upper.Position.Z);
            }
        }
        QVERIFY(FErrors.isEmpty());
    }
};

QTEST_MAIN(TFoFormTest)
#include "tst_foform.moc"
