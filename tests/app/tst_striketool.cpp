// SPDX-License-Identifier: GPL-3.0-or-later
// The strike tool (Szimuláció › Megütés) driven by the mouse and the keys
// as a user drives it: a click on the object, Enter at the marker and a
// pull of the string give the blow kvelmar --render --strike (--pluck)
// draws at the point picked, pixel for pixel; Esc leaves the tool; a click
// off the object changes nothing; the marker is drawn over the frame, not
// into it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/controlpanel.h"
#include "app/foform.h"
#include "app/frameloop.h"
#include "app/gmpview.h"
#include "app/language.h"
#include "app/mixerwindow.h"
#include "app/modegrid.h"
#include "app/renderjob.h"
#include "app/speedbutton.h"
#include "app/striketool.h"
#include "common/windowtest.h"
#include "sim/mixtext.h"
#include "sim/picking.h"
#include "sim/simulation.h"

namespace {

// The view's pixel that shows the point "X" or "X,Y" of the current object.
QPoint PixelOf(const TFoForm &f, const QString &point)
{
    const QStringList part = point.split(',');
    const TBlowPoint p{part[0].toDouble(), part.size() > 1 ? part[1].toDouble() : 0};
    const auto pixel = ProjectCurrentPoint(f.Simulation(), f.View()->Gmp(), p);
    if (!pixel)
        qFatal("%s is not in view", qPrintable(point));
    return QPoint(qRound(pixel->Column), qRound(pixel->Row));
}

} // namespace

class TStrikeToolTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFoForm> FForm;

    // A window of its own for each test, shown, its frame loop held: the
    // tests draw the frames. The object and display chosen, the tool on.
    TFoForm &Form(const QString &object, const QString &display = "wireframe")
    {
        ShowForm(FForm);
        const char *objectItem[] = {"Hur", "Kor", "Teglalap"};
        Find<QAction>(*FForm, objectItem[KindNamed(object)])->trigger();
        if (display != "wireframe")
            Find<QAction>(*FForm, display == "filled" ? "Kitoltott" : "Kitoltottdrotvaz")
                ->trigger();
        Find<QAction>(*FForm, "Megutes")->trigger();
        return *FForm;
    }

private slots:
    void initTestCase() { QVERIFY2(PrepareWindowTests(), "the generated mesh files are missing"); }
    void cleanup()
    {
        FForm.reset();
        InstallLanguage(TLanguage::Hungarian);
    }

    // The item, its key (no other item's), the button and its hint: each
    // turns the tool over, and the three agree.
    void controls()
    {
        TFoForm &f = Form("string");
        QAction *item = Find<QAction>(f, "Megutes");
        TSpeedButton *button = Find<TSpeedButton>(f, "MegutesGomb");
        QCOMPARE(item->text(), QString::fromUtf8("Megütés"));
        QCOMPARE(button->Hint(), QString::fromUtf8("Megütés"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        for (const QAction *other : f.findChildren<QAction *>())
            QVERIFY(other == item || other->shortcut() != item->shortcut());
        QVERIFY(item->isChecked() && button->Down() && f.StrikeTool()->On());
        QTest::keyClick(&f, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!item->isChecked() && !button->Down() && !f.StrikeTool()->On());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(item->isChecked() && button->Down() && f.StrikeTool()->On());
        InstallLanguage(TLanguage::English);
        QTRY_COMPARE(item->text(), QString("Strike"));
        QCOMPARE(button->Hint(), QString("Strike"));
    }

    // A click on the object strikes it at the point picked, at the mixer's
    // damping; the mixer then shows the blow's terms.
    void clickStrikesAsRender_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("aim");
        QTest::addColumn<double>("damping");
        QTest::newRow("string") << "string"
                                << "wireframe"
                                << "0.3" << 0.0;
        QTest::newRow("circle off centre") << "circle"
                                           << "filled"
                                           << "0.35,-0.2" << 0.05;
        QTest::newRow("rectangle") << "square"
                                   << "filled-wireframe"
                                   << "0.2,0.7" << 0.2;
    }
    void clickStrikesAsRender()
    {
        QFETCH(QString, object);
        QFETCH(QString, display);
        QFETCH(QString, aim);
        QFETCH(double, damping);
        TFoForm &f = Form(object, display);
        if (damping > 0) {
            Find<QAction>(f, "ModusokKeverese")->trigger();
            Find<QDoubleSpinBox>(*f.Mixer(), "Csillapitas")->setValue(damping);
        }
        const QPoint pixel = PixelOf(f, aim);
        const auto picked = PickCurrentPoint(f.Simulation(), f.View()->Gmp(), pixel.x(), pixel.y());
        QVERIFY(picked.has_value());
        QTest::mouseClick(f.View(), Qt::LeftButton, {}, pixel);
        QVERIFY(f.Simulation().BlowShown() != nullptr);
        QCOMPARE(*f.Simulation().BlowShown(), (TBlowSpec{TBlowKind::Strike, *picked}));
        QCOMPARE(f.Simulation().Mix().Damping(), damping);
        if (f.Mixer() != nullptr)
            QCOMPARE(f.Mixer()->Grid()->Kind(), f.Simulation().Kind());
        CompareWithRender(f, {"--object", object, "--display", display, "--strike",
                              QString::fromStdString(BlowPointText(KindNamed(object), *picked)),
                              "--damping", QString::number(damping)});
    }

    // The arrows move the marker MarkerStep at a time, never off the
    // object; Enter strikes there.
    void keysStrikeAsRender_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("point");
        // From the string's middle; up and down do nothing on it.
        QTest::newRow("string") << "string"
                                << "LLLUD"
                                << "0.35";
        // Twelve steps right stop one short of the end.
        QTest::newRow("string end") << "string"
                                    << "RRRRRRRRRRRR"
                                    << "0.95";
        // From the disc's centre.
        QTest::newRow("circle") << "circle"
                                << "RRRUU"
                                << "0.15,0.1";
        QTest::newRow("circle centre") << "circle"
                                       << ""
                                       << "0,0";
        // From the rectangle's middle.
        QTest::newRow("rectangle") << "square"
                                   << "DDDLL"
                                   << "0.4,0.35";
    }
    void keysStrikeAsRender()
    {
        QFETCH(QString, object);
        QFETCH(QString, keys);
        QFETCH(QString, point);
        TFoForm &f = Form(object);
        const QImage before = f.View()->LastFrame();
        for (QChar key : keys) {
            const char c = key.toLatin1();
            QTest::keyClick(f.View(), c == 'L'   ? Qt::Key_Left
                                      : c == 'R' ? Qt::Key_Right
                                      : c == 'U' ? Qt::Key_Up
                                                 : Qt::Key_Down);
        }
        QCOMPARE(QString::fromStdString(BlowPointText(KindNamed(object), f.StrikeTool()->Marker())),
                 point);
        // The marker is drawn over the view; the frame stays the core's.
        QCOMPARE(f.View()->LastFrame(), before);
        QVERIFY(f.Simulation().BlowShown() == nullptr);
        QTest::keyClick(f.View(), Qt::Key_Return);
        QVERIFY(f.Simulation().BlowShown() != nullptr);
        CompareWithRender(f, {"--object", object, "--strike", point});
    }

    // A pull of the string plucks it where the pull started, however far
    // it went; the view is not turned.
    void pullPlucks()
    {
        TFoForm &f = Form("string");
        const TFrameScene scene = f.Simulation().Scene();
        const QPoint from = PixelOf(f, "0.3");
        const auto picked = PickCurrentPoint(f.Simulation(), f.View()->Gmp(), from.x(), from.y());
        QVERIFY(picked.has_value());
        QTest::mousePress(f.View(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(f.View(), from + QPoint(3 * i, -10 * i));
        QVERIFY(f.Simulation().BlowShown() == nullptr);
        QTest::mouseRelease(f.View(), Qt::LeftButton, {}, from + QPoint(12, -40));
        QVERIFY(f.Simulation().BlowShown() != nullptr);
        QCOMPARE(*f.Simulation().BlowShown(), (TBlowSpec{TBlowKind::Pluck, {picked->X, 0}}));
        QCOMPARE(f.Simulation().Scene().CameraRotation.X, scene.CameraRotation.X);
        QCOMPARE(f.Simulation().Scene().CameraRotation.Y, scene.CameraRotation.Y);
        CompareWithRender(f, {"--object", "string", "--pluck",
                              QString::fromStdString(BlowPointText(wkString, *picked))});
    }

    // A click off the object gives no blow, turns nothing and leaves the
    // frame as it was.
    void clickOffObject_data()
    {
        QTest::addColumn<QString>("object");
        QTest::newRow("string") << "string";
        QTest::newRow("circle") << "circle";
    }
    void clickOffObject()
    {
        QFETCH(QString, object);
        TFoForm &f = Form(object);
        f.RenderFrame();
        const QImage before = f.View()->LastFrame();
        const TFrameScene scene = f.Simulation().Scene();
        const TControlState state = f.Simulation().State();
        QTest::mouseClick(f.View(), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseDClick(f.View(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(f.Simulation().BlowShown() == nullptr);
        QCOMPARE(f.Simulation().State().MixShown, state.MixShown);
        QCOMPARE(f.Simulation().Running(), false);
        QCOMPARE(f.Simulation().Scene().CameraRotation.Y, scene.CameraRotation.Y);
        f.RenderFrame();
        QCOMPARE(f.View()->LastFrame(), before);
    }

    // Esc on the view leaves the tool: item, button and tool off, and a
    // drag turns the view again.
    void escLeaves()
    {
        TFoForm &f = Form("circle");
        QTest::keyClick(f.View(), Qt::Key_Escape);
        QVERIFY(!Find<QAction>(f, "Megutes")->isChecked());
        QVERIFY(!Find<TSpeedButton>(f, "MegutesGomb")->Down());
        QVERIFY(!f.StrikeTool()->On());
        const float yaw = f.Simulation().Scene().CameraRotation.Y;
        const QPoint at = PixelOf(f, "0,0");
        QTest::mousePress(f.View(), Qt::LeftButton, {}, at);
        QTest::mouseMove(f.View(), at + QPoint(20, 0));
        QTest::mouseRelease(f.View(), Qt::LeftButton, {}, at + QPoint(20, 0));
        QVERIFY(f.Simulation().Scene().CameraRotation.Y != yaw);
        QVERIFY(f.Simulation().BlowShown() == nullptr);
    }
};

QTEST_MAIN(TStrikeToolTest)
#include "tst_striketool.moc"
