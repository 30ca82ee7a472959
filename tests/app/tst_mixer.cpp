// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer (Szimuláció › Módusok keverése…) driven by the mouse and the
// keys as a user drives it: the view then shows what kvelmar --render
// --mix draws of the same terms, pixel for pixel; each cell names its mode
// and term in the window's language; and the mixer follows the rules of a
// mix (a node input or Stop ends it, each object keeps its own) and the
// simulation, whichever control changed the mix.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/foform.h"
#include "app/frameloop.h"
#include "app/gmpview.h"
#include "app/language.h"
#include "app/mixerwindow.h"
#include "app/modecell.h"
#include "app/modegrid.h"
#include "app/renderjob.h"
#include "app/viewexporter.h"
#include "common/windowtest.h"
#include "sim/mixtext.h"
#include "sim/simulation.h"

namespace {

TModeMix MixOf(TWaveKind kind, const QString &text)
{
    TModeMix mix(kind);
    if (ReadMixText(text.toStdString(), kind, mix))
        qFatal("not a mix: %s", qPrintable(text));
    return mix;
}

TModeIndex IndexOf(TWaveKind kind, const QString &text)
{
    return MixOf(kind, text).Term(0).Index;
}

// Opens the mixer from its menu item and waits until it has the keys.
TMixerWindow *OpenMixer(TFoForm &f)
{
    Find<QAction>(f, "ModusokKeverese")->trigger();
    TMixerWindow *mixer = f.Mixer();
    if (mixer == nullptr || !QTest::qWaitForWindowActive(mixer))
        return nullptr;
    return mixer;
}

TModeCell *CellOf(const TMixerWindow &mixer, const QString &index)
{
    const TModeGrid &grid = *mixer.Grid();
    TModeCell *cell = grid.Cell(IndexOf(grid.Kind(), index));
    if (cell == nullptr)
        qFatal("no cell %s", qPrintable(index));
    return cell;
}

// Runs a script on the mixer, steps separated by "|":
//   click I          a click in the middle of the cell of mode I ("2,1,s")
//   drag I DX DY     a drag from its middle, DX to the right, DY down
//   keys I KEYS      the cell made current, then each key: + - [ ] and
//                    space as typed; L R U D the arrows; X Delete
void Drive(TMixerWindow &mixer, const QString &script)
{
    for (const QString &step : script.split('|')) {
        const QStringList part = step.split(' ');
        TModeCell *cell = CellOf(mixer, part[1]);
        const QPoint middle = cell->rect().center();
        if (part[0] == "click") {
            QTest::mouseClick(cell, Qt::LeftButton, {}, middle);
        } else if (part[0] == "drag") {
            const QPoint to = middle + QPoint(part[2].toInt(), part[3].toInt());
            QTest::mousePress(cell, Qt::LeftButton, {}, middle);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(cell, middle + (to - middle) * i / 4);
            QTest::mouseRelease(cell, Qt::LeftButton, {}, to);
        } else {
            // The keys go to the current cell, and from it to the grid:
            // the offscreen platform leaves the main window active, the
            // mixer without the focus.
            mixer.Grid()->SetCurrentCell(cell);
            const QString keys = step.section(' ', 2);
            for (QChar key : keys) {
                QWidget *at = mixer.Grid()->CurrentCell();
                switch (key.toLatin1()) {
                case 'L':
                    QTest::keyClick(at, Qt::Key_Left);
                    break;
                case 'R':
                    QTest::keyClick(at, Qt::Key_Right);
                    break;
                case 'U':
                    QTest::keyClick(at, Qt::Key_Up);
                    break;
                case 'D':
                    QTest::keyClick(at, Qt::Key_Down);
                    break;
                case 'X':
                    QTest::keyClick(at, Qt::Key_Delete);
                    break;
                default:
                    QTest::keyClick(at, key.toLatin1());
                }
            }
        }
    }
}

} // namespace

class TMixerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFoForm> FForm;

    // A window of its own for each test, shown, its frame loop held: the
    // tests draw the frames.
    TFoForm &Form() { return ShowForm(FForm); }

private slots:
    void initTestCase() { QVERIFY2(PrepareWindowTests(), "the generated mesh files are missing"); }
    void cleanup()
    {
        FForm.reset();
        InstallLanguage(TLanguage::Hungarian);
    }

    // The menu item and its key (no other item's); the mixer is a tool
    // window of its own, and the main window keeps its size.
    void menuItem()
    {
        TFoForm &f = Form();
        QAction *item = Find<QAction>(f, "ModusokKeverese");
        QCOMPARE(item->text(), QString::fromUtf8("Módusok keverése…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        for (const QAction *other : f.findChildren<QAction *>())
            QVERIFY(other == item || other->shortcut() != item->shortcut());
        const QSize size = f.size();
        Find<QAction>(f, "Kor")->trigger();
        QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(f.Mixer() != nullptr && f.Mixer()->isVisible());
        // The keys go to the grid's first cell, not to a button.
        QCOMPARE(f.Mixer()->focusWidget(), f.Mixer()->Grid()->Cell(TModeIndex{}));
        QVERIFY(f.Mixer()->isWindow() && f.Mixer()->windowType() == Qt::Tool);
        QCOMPARE(f.Mixer()->windowTitle(), QString::fromUtf8("Módusok keverése"));
        QCOMPARE(f.size(), size);
    }

    // Terms set with the mouse and the keys: the simulation's mix is those
    // terms, and the running view's third frame is what --render --mix
    // draws of them. (A still mix shows the object at rest.)
    void mixerDrawsAsRender_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("mix");
        // A click adds at 1; 40 px up: 0.4; eight "−" from 0: −0.4; six
        // "]": 90°; a second click removes.
        QTest::newRow("string") << "string"
                                << "wireframe"
                                << "click 2|drag 5 0 -40|keys 5 R--------]]]]]]|click 9|click 9"
                                << "2;5:0.4;6:-0.4@90";
        // 30 px right on a mode not in the mix: amplitude 1 at 60°; the
        // arrows pass through the cos and sin halves; "[" on a mode not in
        // the mix does nothing, space adds it, Delete removes.
        QTest::newRow("circle") << "circle"
                                << "filled"
                                << "click 2,1|drag 2,1,s 30 0|keys 0,0 ++++++D[ [[|keys 3,2 RR X"
                                << "0,0:0.3;0,1@330;2,1;2,1,s@60";
        QTest::newRow("rectangle") << "square"
                                   << "filled-wireframe"
                                   << "click 1,2|drag 3,0 0 25|keys 3,0 ]]]|keys 0,5 U+"
                                   << "0,4:0.05;1,2;3,0:-0.25@45";
    }
    void mixerDrawsAsRender()
    {
        QFETCH(QString, object);
        QFETCH(QString, display);
        QFETCH(QString, script);
        QFETCH(QString, mix);
        TFoForm &f = Form();
        const char *objectItem[] = {"Hur", "Kor", "Teglalap"};
        const TWaveKind kind = KindNamed(object);
        Find<QAction>(f, objectItem[kind])->trigger();
        if (display != "wireframe")
            Find<QAction>(f, display == "filled" ? "Kitoltott" : "Kitoltottdrotvaz")->trigger();
        TMixerWindow *mixer = OpenMixer(f);
        QVERIFY(mixer != nullptr);
        Drive(*mixer, script);
        QCOMPARE(QString::fromStdString(MixText(f.Simulation().Mix())), mix);
        QVERIFY(f.Simulation().State().MixShown);
        QCOMPARE(f.Simulation().Modes(), TModes::Exact);

        Find<QAction>(f, "Start")->trigger();
        CompareWithRender(f, {"--object", object, "--display", display, "--mix", mix});
    }

    // Each cell's accessible name, in the language in force when it was
    // set or switched to afterwards; the line under the grid names the cell
    // with the focus.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("mix");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("name");
        QTest::newRow("hu circle") << "hu"
                                   << "circle"
                                   << "2,1:0.5@90"
                                   << "2,1"
                                   << "(m 2, N 1) amplitúdó 0,50, fázis 90°";
        QTest::newRow("en circle") << "en"
                                   << "circle"
                                   << "2,1:0.5@90"
                                   << "2,1"
                                   << "(m 2, N 1) amplitude 0.50, phase 90°";
        QTest::newRow("hu partner") << "hu"
                                    << "circle"
                                    << "2,1:0.5@90;1,4,s:-1"
                                    << "1,4,s"
                                    << "(m 1, N 4, sin) amplitúdó −1,00, fázis 0°";
        QTest::newRow("hu absent partner") << "hu"
                                           << "circle"
                                           << "2,1"
                                           << "2,1,s"
                                           << "(m 2, N 1, sin) nincs a keverékben";
        QTest::newRow("en absent") << "en"
                                   << "circle"
                                   << "2,1"
                                   << "0,10"
                                   << "(m 0, N 10) not in the mix";
        QTest::newRow("en string") << "en"
                                   << "string"
                                   << "3:-0.25@-90"
                                   << "3"
                                   << "(N 3) amplitude −0.25, phase 270°";
        QTest::newRow("hu rectangle") << "hu"
                                      << "square"
                                      << "1,2:0.75@22.4"
                                      << "1,2"
                                      << "(N 1, M 2) amplitúdó 0,75, fázis 22°";
        QTest::newRow("en absent rectangle") << "en"
                                             << "square"
                                             << "1,2"
                                             << "2,1"
                                             << "(N 2, M 1) not in the mix";
    }
    void accessibleNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, object);
        QFETCH(QString, mix);
        QFETCH(QString, cell);
        QFETCH(QString, name);
        TFoForm &f = Form();
        TMixerWindow *mixer = OpenMixer(f);
        QVERIFY(mixer != nullptr);
        const TWaveKind kind = KindNamed(object);
        f.StartWithMix(kind, MixOf(kind, mix)); // the mixer follows
        InstallLanguage(*LanguageFromCode(language));
        QCoreApplication::processEvents(); // the language change reaches the windows
        TModeCell *named = CellOf(*mixer, cell);
        QCOMPARE(named->accessibleName(), name);
        mixer->Grid()->SetCurrentCell(named);
        QCOMPARE(Find<QLabel>(*mixer, "CellLine")->text(), name);
        const bool english = language == "en";
        QCOMPARE(Find<QPushButton>(*mixer, "Torles")->text(),
                 QString(english ? "Clear" : "Törlés"));
        QCOMPARE(Find<QPushButton>(*mixer, "EgyetlenModus")->text(),
                 QString(english ? "Single mode" : "Egyetlen módus"));
        QCOMPARE(mixer->windowTitle(), QString(english ? "Mix modes" : "Módusok keverése"));
    }

    // What ends a mix, and what leaves it: the mixer shows the mix or its
    // end. A node input ends it and shows its own mode; so do Stop and
    // "Egyetlen módus"; "Törlés" leaves an empty mix shown.
    void rulesOfTheMix_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("shown");
        QTest::newRow("node input") << "nodes" << false;
        QTest::newRow("diameters input") << "diameters" << false;
        QTest::newRow("Stop") << "Stop" << false;
        QTest::newRow("single mode") << "EgyetlenModus" << false;
        QTest::newRow("clear") << "Torles" << true;
    }
    void rulesOfTheMix()
    {
        QFETCH(QString, control);
        QFETCH(bool, shown);
        TFoForm &f = Form();
        Find<QAction>(f, "Kor")->trigger();
        TMixerWindow *mixer = OpenMixer(f);
        QVERIFY(mixer != nullptr);
        Drive(*mixer, "click 2,1|click 0,3");
        QCOMPARE(f.Simulation().Mix().Count(), 2);
        if (control == "nodes")
            Find<QSpinBox>(f, "NodeSpin")->setValue(3);
        else if (control == "diameters")
            Find<QSpinBox>(f, "AtmeroSpin")->setValue(1);
        else if (control == "Stop")
            Find<QAction>(f, "Stop")->trigger();
        else
            QTest::mouseClick(Find<QPushButton>(*mixer, qPrintable(control)), Qt::LeftButton);
        QCOMPARE(f.Simulation().State().MixShown, shown);
        QVERIFY(f.Simulation().Mix().Empty());
        for (const char *index : {"2,1", "0,3"})
            QVERIFY(!CellOf(*mixer, index)->InMix());
        QCOMPARE(Find<QPushButton>(*mixer, "EgyetlenModus")->isEnabled(), shown);
        QVERIFY(!Find<QPushButton>(*mixer, "Torles")->isEnabled());
        if (control == "nodes")
            QCOMPARE(f.Simulation().Current()->Nodes, 3);
    }

    // Each object keeps its own mix; the mixer shows the object shown.
    void eachObjectItsMix()
    {
        TFoForm &f = Form();
        TMixerWindow *mixer = OpenMixer(f);
        QVERIFY(mixer != nullptr);
        QCOMPARE(mixer->Grid()->Kind(), wkString);
        Drive(*mixer, "click 3");
        Find<QAction>(f, "Kor")->trigger();
        QCOMPARE(mixer->Grid()->Kind(), wkCircle);
        QVERIFY(!mixer->Grid()->CurrentCell()->InMix());
        Drive(*mixer, "click 4,2,s");
        Find<QAction>(f, "Teglalap")->trigger();
        QCOMPARE(mixer->Grid()->Kind(), wkSquare);
        QVERIFY(!f.Simulation().State().MixShown);
        Find<QAction>(f, "Hur")->trigger();
        QVERIFY(CellOf(*mixer, "3")->InMix());
        QCOMPARE(QString::fromStdString(MixText(f.Simulation().Mix())), QString("3"));
        Find<QAction>(f, "Kor")->trigger();
        QVERIFY(CellOf(*mixer, "4,2,s")->InMix() && !CellOf(*mixer, "4,2")->InMix());
        QCOMPARE(QString::fromStdString(MixText(f.Simulation().Mix())), QString("4,2,s"));
    }

    // "Animáció mentése" of a running mix: the slowest term's period for a
    // mix that repeats (the string's 1 and 2 times the fundamental: 2 pi /
    // 0.1 frames, rounded), 240 frames for one that never does (the
    // circle's (0, 0) and (1, 0)).
    void savedAnimationOfAMix_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("frames");
        QTest::newRow("harmonic") << "string"
                                  << "click 0|click 1"
                                  << int(std::lrint(2 * std::numbers::pi / 0.1));
        QTest::newRow("inharmonic") << "circle"
                                    << "click 0,0|click 1,0" << 240;
    }
    void savedAnimationOfAMix()
    {
        QFETCH(QString, object);
        QFETCH(QString, script);
        QFETCH(int, frames);
        TFoForm &f = Form();
        if (object == "circle")
            Find<QAction>(f, "Kor")->trigger();
        TMixerWindow *mixer = OpenMixer(f);
        QVERIFY(mixer != nullptr);
        Drive(*mixer, script);
        Find<QAction>(f, "Start")->trigger();
        QCOMPARE(f.Exporter().AnimationFrames(), frames);
    }
};

QTEST_MAIN(TMixerTest)
#include "tst_mixer.moc"
