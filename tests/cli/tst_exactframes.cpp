// SPDX-License-Identifier: GPL-3.0-or-later
// Golden frames of the exact modes: a few scenes of the circle's Bessel
// modes drawn as --render draws them and compared pixel for pixel with the
// pictures kept in tests/cli/golden (PNG, so that each can be looked at).
// Each was checked by eye when it was made: the nodal diameters where
// cos(m theta) is 0, the nodal circles at the Bessel zeros, the swing at
// the mode's own rate.
//
// Run with KVELMAR_UPDATE_GOLDEN=1 to rewrite the pictures after a
// deliberate change. Such a run compares nothing and reports every frame
// as skipped (failed where CI is set).
#include <QtTest>

#include "app/cmdline.h"
#include "app/renderjob.h"

namespace {

QString GoldenPath(const QString &name)
{
    return QStringLiteral(KVELMAR_GOLDEN_DIR "/") + name + QStringLiteral(".png");
}

QString MeshDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath() + QLatin1Char('/');
}

} // namespace

class TestExactFrames : public QObject
{
    Q_OBJECT

private slots:
    void frame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        const QStringList exactCircle = {"--modes", "exact", "--object", "circle"};
        // (m, N) = (2, 1): four lobes inside the nodal circle, two
        // diameters at 45 and 135 degrees, the ring outside.
        QTest::newRow("exact-2-1-filled-full-field")
            << "exact-2-1-filled-full-field"
            << exactCircle + QStringList{"--diameters", "2",      "--nodes", "1",
                                         "--display",   "filled", "--state", "full-field"};
        // (1, 2) running, frame 3: the phase 2 x 0.423 (f / f1 = 4.230),
        // not 0.2 as in the classic modes.
        QTest::newRow("exact-1-2-running-frame-3")
            << "exact-1-2-running-frame-3"
            << exactCircle + QStringList{"--diameters", "1",      "--nodes", "2",
                                         "--display",   "filled", "--state", "running",
                                         "--frames",    "3"};
        // (0, 3) as a wireframe: three nodal circles at the Bessel zeros,
        // the rings' swing falling towards the rim.
        QTest::newRow("exact-0-3-wireframe-full-field")
            << "exact-0-3-wireframe-full-field"
            << exactCircle + QStringList{"--nodes", "3", "--state", "full-field"};
        // (0, 2) filled, running, frame 9: the phase near pi (f / f1 =
        // 3.598), the centre down, the first ring up, the second faint.
        QTest::newRow("exact-0-2-filled-running-frame-9")
            << "exact-0-2-filled-running-frame-9"
            << exactCircle + QStringList{"--nodes", "2",       "--display", "filled",
                                         "--state", "running", "--frames",  "9"};
        // (5, 1) as a wireframe, running, frame 3: ten lobes round the rim
        // outside the nodal circle at 0.711 of the radius, five diameters.
        QTest::newRow("exact-5-1-wireframe-running-frame-3")
            << "exact-5-1-wireframe-running-frame-3"
            << exactCircle + QStringList{"--diameters", "5",       "--nodes",  "1",
                                         "--state",     "running", "--frames", "3"};
        // (5, 0) filled wireframe: ten lobes round the rim, none at the centre.
        QTest::newRow("exact-5-0-filled-wireframe-full-field")
            << "exact-5-0-filled-wireframe-full-field"
            << exactCircle + QStringList{"--diameters",      "5",       "--display",
                                         "filled-wireframe", "--state", "full-field"};
    }

    void frame()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        TCommandLine commandLine;
        QString message;
        const QString file = dir.filePath(name + ".png");
        QCOMPARE(ParseCommandLine(QStringList{"kvelmar", "--render", file} + options, commandLine,
                                  message),
                 TParseResult::Run);
        QCOMPARE(RenderToFile(commandLine, MeshDir()), 0);
        const QImage actual = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(actual.size(), QSize(480, 406));
        if (qEnvironmentVariableIntValue("KVELMAR_UPDATE_GOLDEN") == 1) {
            // Rewriting compares nothing, so it never counts as a pass.
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("KVELMAR_UPDATE_GOLDEN=1 on CI: the frames would be rewritten, not compared");
            QVERIFY(QFile::remove(GoldenPath(name)) || !QFile::exists(GoldenPath(name)));
            QVERIFY(QFile::copy(file, GoldenPath(name)));
            QSKIP("golden frame rewritten, not compared");
        }
        const QImage expected = QImage(GoldenPath(name)).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!expected.isNull(), qPrintable(GoldenPath(name)));
        QCOMPARE(expected.size(), actual.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (actual.pixel(x, y) != expected.pixel(x, y)) {
                    if (differing++ == 0)
                        first = QPoint(x, y);
                }
            }
        }
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                .arg(differing)
                                .arg(first.x())
                                .arg(first.y())));
    }
};

QTEST_GUILESS_MAIN(TestExactFrames)
#include "tst_exactframes.moc"
