// SPDX-License-Identifier: GPL-3.0-or-later
// The example front end (tools/examplefrontend.cpp, plain C++ on the core)
// draws the pixels kvelmar --render draws for the same scene: its checksum
// of thirty frames equals the one of the thirty frames of --render's GIF.
#include <QtTest>

#include <cstdint>

#include "gifdecoder.h"

namespace {

// FNV-1a over each frame's 5-5-5 words, rows from the top, low byte first:
// the example front end's checksum.
std::uint64_t Checksum(const QList<QImage> &frames)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const QImage &frame : frames) {
        const QImage words = frame.convertToFormat(QImage::Format_RGB555);
        for (int y = 0; y < words.height(); ++y) {
            const auto *line = reinterpret_cast<const std::uint16_t *>(words.constScanLine(y));
            for (int x = 0; x < words.width(); ++x) {
                for (std::uint8_t byte :
                     {std::uint8_t(line[x] & 0xFF), std::uint8_t(line[x] >> 8)}) {
                    hash ^= byte;
                    hash *= 1099511628211ull;
                }
            }
        }
    }
    return hash;
}

QByteArray Run(const QString &program, const QStringList &arguments, int &exitCode)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        exitCode = -1;
        return {};
    }
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput() + process.readAllStandardError();
}

} // namespace

class TestExampleFrontEnd : public QObject
{
    Q_OBJECT
private slots:
    void matchesRender()
    {
        const QString meshDir = qEnvironmentVariable("KVELMAR_MESH_DIR");
        int exitCode = 0;
        const QByteArray output =
            Run(QStringLiteral(KVELMAR_EXAMPLE), {meshDir}, exitCode).trimmed();
        QVERIFY2(exitCode == 0, output.constData());
        QCOMPARE(output.size(), 16);

        QTemporaryDir dir;
        const QString gif = dir.filePath("example.gif");
        const QByteArray errors =
            Run(QStringLiteral(KVELMAR_BINARY),
                {"--render", gif,       "--object",   "circle", "--display", "filled-wireframe",
                 "--state",  "running", "--nodes",    "2",      "--size",    "0.8",
                 "--speed",  "0.5",     "--turn",     "20,10",  "--zoom",    "1.25",
                 "--frames", "30",      "--data-dir", meshDir},
                exitCode);
        QVERIFY2(exitCode == 0, errors.constData());
        const TDecodedGif decoded = DecodeGif(gif);
        QVERIFY2(decoded.Error.isEmpty(), qPrintable(decoded.Error));
        QCOMPARE(decoded.Frames.size(), 30);
        QVERIFY(decoded.Frames[0] != decoded.Frames[1]); // it moves
        QCOMPARE(
            output,
            QByteArray::number(qulonglong(Checksum(decoded.Frames)), 16).rightJustified(16, '0'));
    }

    // Without its mesh files it names the error by its code.
    void missingMeshes()
    {
        QTemporaryDir empty;
        int exitCode = 0;
        const QByteArray output = Run(QStringLiteral(KVELMAR_EXAMPLE), {empty.path()}, exitCode);
        QCOMPARE(exitCode, 1);
        QVERIFY2(output.contains("NotFound: " + QFile::encodeName(empty.path()) + "/Hur.kep"),
                 output.constData());
    }
};

QTEST_GUILESS_MAIN(TestExampleFrontEnd)
#include "test_examplefrontend.moc"
