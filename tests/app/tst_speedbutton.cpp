// SPDX-License-Identifier: GPL-3.0-or-later
// The speed button's group behaviour and pictures, and the drawn glyphs.
#include <QSignalSpy>
#include <QTest>

#include "app/glyphs.h"
#include "app/speedbutton.h"

// Drives speed buttons with simulated mouse events and direct setter calls, then checks their down
// state, click signals and chosen picture; the later tests read single pixels of the drawn glyph
// strips and the program icon. Qt Test runs the private slots, and a slot ending in _data supplies
// the rows for the slot of the same name without that ending. Tests share no state, since each
// builds its own buttons or images as locals.
class TestSpeedButton : public QObject
{
    Q_OBJECT

private:
    // Three buttons of one group under a common parent.
    struct Group
    {
        // Owns the buttons: they are heap children of this widget, so its destructor deletes them
        // and the raw pointers below need no cleanup.
        QWidget parent;
        TSpeedButton *buttons[3];
        explicit Group(int index, bool allowAllUp)
        {
            for (int i = 0; i < 3; ++i) {
                buttons[i] = new TSpeedButton(&parent);
                // Buttons 26 wide at steps of 30 start at x = 0, 30 and 60, which leaves a gap of
                // 4 between neighbours.
                buttons[i]->setGeometry(30 * i, 0, 26, 26);
                buttons[i]->SetGroupIndex(index);
                buttons[i]->SetAllowAllUp(allowAllUp);
                buttons[i]->SetGlyph(MakeGlyphStrip(TGlyphKind::Stop));
            }
        }
    };

private slots:
    void clickPutsAnUpButtonDownBeforeTheHandler()
    {
        Group group(2, false);
        group.buttons[0]->SetDown(true);
        bool downInHandler = false;
        // The handler runs inside mouseClick, so the flag is already set when that call returns.
        // It records the state at the moment of the signal, which a check after the click could
        // not tell apart from a later change.
        connect(group.buttons[1], &TSpeedButton::Click, this,
                [&] { downInHandler = group.buttons[1]->Down(); });
        QTest::mouseClick(group.buttons[1], Qt::LeftButton);
        QVERIFY(downInHandler);
        QVERIFY(!group.buttons[0]->Down()); // released by the group
        QVERIFY(!group.buttons[2]->Down());
    }

    void clickOnADownButton_data()
    {
        QTest::addColumn<bool>("allowAllUp");
        QTest::addColumn<bool>("downInHandler");
        QTest::newRow("all up allowed: released first") << true << false;
        QTest::newRow("one must stay down: stays down") << false << true;
    }
    void clickOnADownButton()
    {
        QFETCH(bool, allowAllUp);
        QFETCH(bool, downInHandler);
        Group group(1, allowAllUp);
        group.buttons[2]->SetDown(true);
        QSignalSpy clicks(group.buttons[2], &TSpeedButton::Click);
        // Starts as the opposite of the expected value, so the comparison below fails if the
        // handler never runs.
        bool seen = !downInHandler;
        connect(group.buttons[2], &TSpeedButton::Click, this,
                [&] { seen = group.buttons[2]->Down(); });
        QTest::mouseClick(group.buttons[2], Qt::LeftButton);
        QCOMPARE(clicks.count(), 1); // the handler runs in every case
        QCOMPARE(seen, downInHandler);
    }

    void releaseFromCodeOnlyWhereAllUpIsAllowed()
    {
        Group strict(3, false);
        strict.buttons[0]->SetDown(true);
        // Without allowAllUp this call leaves the button down; the same call on the loose group
        // releases it.
        strict.buttons[0]->SetDown(false);
        QVERIFY(strict.buttons[0]->Down());
        Group loose(1, true);
        loose.buttons[0]->SetDown(true);
        loose.buttons[0]->SetDown(false);
        QVERIFY(!loose.buttons[0]->Down());
    }

    void groupsDoNotTouchEachOther()
    {
        QWidget parent;
        // Declared after the parent, so both are destroyed before it and detach themselves; the
        // parent then has no stack objects left to delete.
        TSpeedButton a(&parent), b(&parent);
        a.SetGroupIndex(2);
        b.SetGroupIndex(3);
        a.SetDown(true);
        b.SetDown(true);
        QVERIFY(a.Down());
        QVERIFY(b.Down());
    }

    void shownImageFollowsState()
    {
        Group group(1, true);
        TSpeedButton *button = group.buttons[0];
        QCOMPARE(button->ShownImage(), TSpeedButton::imUp);
        // Press and release are sent separately because the clicked picture shows only between
        // them.
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(button->ShownImage(), TSpeedButton::imClicked);
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(button->ShownImage(), TSpeedButton::imDown);
        // The button is still down here, so this also checks that the disabled picture takes
        // precedence over the down one.
        button->setEnabled(false);
        QCOMPARE(button->ShownImage(), TSpeedButton::imDisabled);
    }

    void releaseOutsideIsNoClick()
    {
        Group group(1, true);
        QSignalSpy clicks(group.buttons[0], &TSpeedButton::Click);
        QTest::mousePress(group.buttons[0], Qt::LeftButton);
        // The point (40, 40) is in the button's own coordinates and lies outside its 26 x 26 area.
        QTest::mouseRelease(group.buttons[0], Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!group.buttons[0]->Down());
    }

    void disabledButtonIgnoresClicks()
    {
        Group group(1, true);
        group.buttons[0]->setEnabled(false);
        QSignalSpy clicks(group.buttons[0], &TSpeedButton::Click);
        QTest::mouseClick(group.buttons[0], Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!group.buttons[0]->Down());
    }

    void transparentColourIsTheBottomLeftPixel()
    {
        TSpeedButton button;
        button.SetGlyph(MakeGlyphStrip(TGlyphKind::Hur));
        const QImage glyph = button.Glyph();
        QCOMPARE(qAlpha(glyph.pixel(0, GlyphSize - 1)), 0);
        // A background pixel away from the sampled corner must be clear too, while the one at (13,
        // 13) stays opaque.
        QCOMPARE(qAlpha(glyph.pixel(GlyphSize - 1, 5)), 0);
        QCOMPARE(qAlpha(glyph.pixel(13, 13)), 255);
    }

    void stripFrameAndFaces_data()
    {
        // The kind travels as an int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRgb>("transparent");
        QTest::newRow("start") << int(TGlyphKind::Start) << qRgb(0x20, 0x60, 0x00);
        QTest::newRow("stop") << int(TGlyphKind::Stop) << qRgb(0x00, 0x60, 0x40);
        QTest::newRow("string") << int(TGlyphKind::Hur) << qRgb(0x00, 0x60, 0x40);
        QTest::newRow("filled") << int(TGlyphKind::Kitoltott) << qRgb(0x00, 0x60, 0x40);
    }
    void stripFrameAndFaces()
    {
        QFETCH(int, kind);
        QFETCH(QRgb, transparent);
        const QImage strip = MakeGlyphStrip(TGlyphKind(kind));
        QCOMPARE(strip.size(), QSize(GlyphCount * GlyphSize, GlyphSize));
        // Indexed by image position in the strip; the last two images share one face colour.
        const QRgb faces[GlyphCount] = {qRgb(0xFF, 0xFF, 0x80), qRgb(0x80, 0x80, 0x80),
                                        qRgb(0xFF, 0xA0, 0x00), qRgb(0xFF, 0xA0, 0x00)};
        for (int image = 0; image < GlyphCount; ++image) {
            const int x0 = image * GlyphSize;
            // The mask drops the alpha byte, so only colour is compared: 0xFF206000 becomes
            // 0x206000.
            QCOMPARE(strip.pixel(x0 + GlyphSize - 1, 0) & 0xFFFFFF, transparent & 0xFFFFFF);
            QCOMPARE(strip.pixel(x0, GlyphSize - 1) & 0xFFFFFF, transparent & 0xFFFFFF);
            QCOMPARE(strip.pixel(x0, 0) & 0xFFFFFF, qRgb(0, 0xFF, 0xFF) & 0xFFFFFF);
            QCOMPARE(strip.pixel(x0 + 1, 1) & 0xFFFFFF, 0u);
            QCOMPARE(strip.pixel(x0 + 2, 2) & 0xFFFFFF, 0xFFFFFFu);
            QCOMPARE(strip.pixel(x0 + 24, 24) & 0xFFFFFF, qRgb(0, 0x80, 0x80) & 0xFFFFFF);
            QCOMPARE(strip.pixel(x0 + 3, 3) & 0xFFFFFF, faces[image] & 0xFFFFFF); // face corner
        }
    }

    void startShowsPauseWhenPressed()
    {
        const QImage strip = MakeGlyphStrip(TGlyphKind::Start);
        const QImage up = strip.copy(0, 0, GlyphSize, GlyphSize);
        // Image 3, the last of the strip, starts at x = 3 * GlyphSize.
        const QImage down = strip.copy(3 * GlyphSize, 0, GlyphSize, GlyphSize);
        // The gap between the pause bars is face colour, the play sign black.
        QCOMPARE(up.pixel(13, 13) & 0xFFFFFF, 0u);
        QCOMPARE(down.pixel(13, 13) & 0xFFFFFF, qRgb(0xFF, 0xA0, 0x00) & 0xFFFFFF);
        // Column 8 falls on a pause bar, column 13 in the gap between the bars.
        QCOMPARE(down.pixel(8, 13) & 0xFFFFFF, 0u);
    }

    void programIcon()
    {
        const QImage icon = MakeProgramIcon();
        QCOMPARE(icon.size(), QSize(32, 32));
        // Samples column 16 only, one pixel per row; equal blue and red also pass.
        for (int y = 0; y < 32; ++y) // blues: blue dominates every pixel
            QVERIFY(qBlue(icon.pixel(16, y)) >= qRed(icon.pixel(16, y)));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the definition.
QTEST_MAIN(TestSpeedButton)
#include "tst_speedbutton.moc"
