// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for the check of a test run (tests/testcheck): a Qt Test
// program that passes some 10 kB of rows and then skips, so that its skip
// comes long after the first kilobyte of its output. Its exit status is 0.
#include <QTest>

class TLateSkip : public QObject
{
    Q_OBJECT

private slots:
    void manyRows_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < 120; ++row)
            QTest::addRow("a row that passes, to fill the output before the skip, %d", row) << row;
    }
    void manyRows()
    {
        QFETCH(int, row);
        QVERIFY(row >= 0);
    }

    void skipsLate() { QSKIP("a skip after the first kilobytes of output"); }
};

QTEST_GUILESS_MAIN(TLateSkip)
#include "lateskip.moc"
