// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon at the icon theme's sizes: the right size, blues only,
// and at 32 x 32 exactly the window's icon.
#include <QtTest>

#include "app/glyphs.h"

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void themeSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void themeSizes()
    {
        QFETCH(int, size);
        const QImage icon = MakeProgramIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        // Every pixel is a blue, also where enlarged edges mix two shades;
        // at least three of the five shades show at every size.
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb c = icon.pixel(x, y);
                QVERIFY2(qBlue(c) >= qRed(c) && qBlue(c) >= qGreen(c),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                colours.insert(c);
            }
        }
        QVERIFY(colours.size() >= 3);
    }

    void designSizeIsTheWindowIcon() { QCOMPARE(MakeProgramIcon(32), MakeProgramIcon()); }

    void enlargedIconFollowsTheDesign()
    {
        // The 256 icon, shrunk back by taking every eighth pixel's sample
        // point, lands on the same streaks as the 32 x 32 picture nearly
        // everywhere (edge pixels are averages and may differ).
        const QImage small = MakeProgramIcon();
        const QImage large = MakeProgramIcon(256);
        int same = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                same += large.pixel(8 * x, 8 * y) == small.pixel(x, y);
        }
        QVERIFY2(same >= 32 * 32 * 3 / 4, qPrintable(QString::number(same)));
    }
};

QTEST_GUILESS_MAIN(TestIcons)
#include "tst_icons.moc"
