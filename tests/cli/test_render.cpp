// SPDX-License-Identifier: GPL-3.0-or-later
// The program run as a user runs it: kvelmar --render writes a 480 x 406
// picture (or an animated GIF) of the chosen object and state, kvelmar
// --describe prints the facts of the same scene as JSON, and the exit
// status tells success, a failed load or write (1) and a refused option (2).
// kvelmar --sound writes the scene's sound as a 16-bit WAV file.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <unistd.h>

#include "gifdecoder.h"

namespace {

struct Run
{
    int exitCode = -1;
    QString errors;
    QByteArray output;
};

// Runs the program; `variables` are set in its environment on top of ours.
Run Kvelmar(const QStringList &arguments, const QList<QPair<QString, QString>> &variables = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // --render must not need a display
    env.remove("DISPLAY");
    for (const auto &[name, value] : variables)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KVELMAR_BINARY), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        return {};
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = process.readAllStandardOutput();
    return run;
}

// A little-endian number of `bytes` bytes at `at`.
quint32 LittleEndian(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

// How many pixels lean clearly to channel 0 (red), 1 (green) or 2 (blue).
int PixelsLeaningTo(const QImage &image, int channel)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            const int c[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
            const int other = std::max(c[(channel + 1) % 3], c[(channel + 2) % 3]);
            count += c[channel] >= 96 && c[channel] > other + 32;
        }
    }
    return count;
}

} // namespace

class TestRender : public QObject
{
    Q_OBJECT
private slots:
    void objectsAndStates_data();
    void objectsAndStates();
    void runningAdvancesPhase();
    void missingMeshWritesNothing();
    void notMeshWritesNothing();
    void unreadableMeshSaysWhy_data();
    void unreadableMeshSaysWhy();
    void meshErrorsInTheChosenLanguage_data();
    void meshErrorsInTheChosenLanguage();
    void lineEndsDrawTheSame_data();
    void lineEndsDrawTheSame();
    void unwritableFile();
    void unwritableNamesPathAndReason_data();
    void unwritableNamesPathAndReason();
    void gifFramesEqualPictures_data();
    void gifFramesEqualPictures();
    void gifDefaultsToOnePeriod_data();
    void gifDefaultsToOnePeriod();
    void unknownExtensionWritesNothing();
    void sizeIgnoresCLibraryLocale();
    void speedAndViewOptions();
    void scaleAndViewSize();
    void refusedOptions_data();
    void refusedOptions();
    void outOfRangeNamesTheRange_data();
    void outOfRangeNamesTheRange();
    void sizeTakesTwoDecimals();
    void describeGivesTheFacts_data();
    void describeGivesTheFacts();
    void describeWritesNothingElse();
    void helpAndVersion();
    void soundWritesWav_data();
    void soundWritesWav();
    void soundRefusesOptions_data();
    void soundRefusesOptions();

private:
    QTemporaryDir FDir;
};

void TestRender::objectsAndStates_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("channel");

    const QString states[] = {"still", "running", "full-field"};
    for (const QString &state : states) {
        QTest::addRow("string %s", qPrintable(state)) << "string"
                                                      << "wireframe" << state << 1;
        QTest::addRow("circle %s", qPrintable(state)) << "circle"
                                                      << "filled" << state << 0;
        QTest::addRow("square %s", qPrintable(state)) << "square"
                                                      << "filled-wireframe" << state << 2;
    }
}

void TestRender::objectsAndStates()
{
    QFETCH(QString, object);
    QFETCH(QString, display);
    QFETCH(QString, state);
    QFETCH(int, channel);

    const QString file = FDir.filePath(object + "-" + state + ".png");
    const Run run = Kvelmar({"--render", file, "--object", object, "--display", display, "--state",
                             state, "--frames", "3"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QImage image(file);
    QCOMPARE(image.size(), QSize(480, 406));
    QVERIFY2(PixelsLeaningTo(image, channel) > 500, "the object's colour shows");
}

void TestRender::runningAdvancesPhase()
{
    // Frame K is drawn at Phase 0.1 (K - 1): at K = 1 the string swings fully
    // out, at K = 17 (Phase 1.6, cos about -0.03) it is nearly straight.
    const QString first = FDir.filePath("phase-0.png");
    const QString later = FDir.filePath("phase-1.6.png");
    QCOMPARE(Kvelmar({"--render", first, "--state", "running", "--frames", "1"}).exitCode, 0);
    QCOMPARE(Kvelmar({"--render", later, "--state", "running", "--frames", "17"}).exitCode, 0);

    auto rowsWithString = [](const QImage &image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            bool found = false;
            for (int x = 0; x < image.width() && !found; ++x) {
                found = qGreen(image.pixel(x, y)) > 128;
            }
            rows += found;
        }
        return rows;
    };
    const int swungRows = rowsWithString(QImage(first));
    const int straightRows = rowsWithString(QImage(later));
    QVERIFY2(swungRows > 3 * straightRows,
             qPrintable(QString("%1 rows against %2").arg(swungRows).arg(straightRows)));
}

void TestRender::missingMeshWritesNothing()
{
    QTemporaryDir data;
    const QString meshDir = qEnvironmentVariable("KVELMAR_MESH_DIR");
    QVERIFY(QFile::copy(meshDir + "/Hur.kep", data.filePath("Hur.kep")));
    QVERIFY(QFile::copy(meshDir + "/Tegla.kep", data.filePath("Tegla.kep")));

    const QString file = FDir.filePath("missing.png");
    const Run run = Kvelmar({"--render", file, "--data-dir", data.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("File not found"), qPrintable(run.errors));
    QVERIFY(!QFile::exists(file));
}

// The shipped meshes copied into a folder of their own, each line end
// replaced by `lineEnd`.
void CopyMeshes(const QTemporaryDir &data, const QByteArray &lineEnd)
{
    const QString meshDir = qEnvironmentVariable("KVELMAR_MESH_DIR");
    for (const QString name : {"Hur.kep", "Kör.kep", "Tegla.kep"}) {
        QFile in(meshDir + "/" + name);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        QVERIFY(bytes.contains("\r\n"));
        bytes.replace("\r\n", lineEnd);
        QFile out(data.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
    }
}

void TestRender::notMeshWritesNothing()
{
    QTemporaryDir data;
    CopyMeshes(data, "\r\n");
    QFile circle(data.filePath("Kör.kep"));
    QVERIFY(circle.open(QIODevice::WriteOnly | QIODevice::Truncate));
    circle.write("3DG2\r\n0\r\n");
    circle.close();

    const QString file = FDir.filePath("not-mesh.png");
    const Run run = Kvelmar({"--render", file, "--data-dir", data.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("3DG1") && run.errors.contains(data.filePath("Kör.kep")),
             qPrintable(run.errors));
    QVERIFY(!QFile::exists(file));
}

// A mesh file that is there but cannot be read is no missing file: the
// error says it cannot be read, and why. A folder in its place cannot be
// read by anyone, root included.
void TestRender::unreadableMeshSaysWhy_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("words");
    QTest::newRow("hu") << "hu" << QString::fromUtf8("A fájl nem olvasható: ");
    QTest::newRow("en") << "en"
                        << "The file cannot be read: ";
}

void TestRender::unreadableMeshSaysWhy()
{
    QFETCH(QString, language);
    QFETCH(QString, words);
    QTemporaryDir data;
    CopyMeshes(data, "\r\n");
    QVERIFY(QFile::remove(data.filePath("Kör.kep")));
    QVERIFY(QDir(data.path()).mkdir("Kör.kep"));

    const QString file = FDir.filePath("unreadable-" + language + ".png");
    const Run run = Kvelmar({"--render", file, "--data-dir", data.path(), "--lang", language});
    QCOMPARE(run.exitCode, 1);
    const QString expected = "kvelmar: " + words + QString::fromLocal8Bit(std::strerror(EISDIR)) +
                             ": " + data.filePath("Kör.kep");
    QVERIFY2(run.errors.contains(expected), qPrintable(run.errors));
    QVERIFY(!run.errors.contains("File not found"));
    QVERIFY(!QFile::exists(file));
}

// The mesh reader's errors are said in the language --lang chooses, as the
// window says them.
void TestRender::meshErrorsInTheChosenLanguage_data()
{
    QTest::addColumn<QByteArray>("contents"); // of Tegla.kep
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("words");
    const QByteArray notMesh = "3DG2\r\n0\r\n";
    const QByteArray manyVertices = "3DG1\r\n99999999\r\n";
    QTest::newRow("not 3DG1, en")
        << notMesh << "en"
        << QString::fromUtf8("The file is not a 3DG1 mesh file (its first line is not “3DG1”)");
    QTest::newRow("not 3DG1, hu") << notMesh << "hu"
                                  << QString::fromUtf8(
                                         "A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)");
    QTest::newRow("vertex count, en")
        << manyVertices << "en"
        << "Too many vertices in the mesh file: 99999999 (at most 32001)";
    QTest::newRow("vertex count, hu")
        << manyVertices << "hu"
        << QString::fromUtf8("Túl sok csúcspont a hálófájlban: 99999999 (legfeljebb 32001)");
}

void TestRender::meshErrorsInTheChosenLanguage()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, language);
    QFETCH(QString, words);
    QTemporaryDir data;
    CopyMeshes(data, "\r\n");
    QFile square(data.filePath("Tegla.kep"));
    QVERIFY(square.open(QIODevice::WriteOnly | QIODevice::Truncate));
    square.write(contents);
    square.close();

    const QString file = FDir.filePath("language-" + language + ".png");
    const Run run = Kvelmar({"--render", file, "--data-dir", data.path(), "--lang", language});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("kvelmar: " + words + ": " + data.filePath("Tegla.kep")),
             qPrintable(run.errors));
    QVERIFY(!QFile::exists(file));
}

void TestRender::lineEndsDrawTheSame_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("lf") << QByteArray("\n");
    QTest::newRow("cr") << QByteArray("\r");
}

// Files written by Linux editors and other programs end their lines with LF
// alone: they draw exactly as the shipped CR LF files.
void TestRender::lineEndsDrawTheSame()
{
    QFETCH(QByteArray, lineEnd);
    QTemporaryDir data;
    CopyMeshes(data, lineEnd);
    for (const QString object : {"string", "circle", "square"}) {
        const QString display = object == "string" ? "wireframe" : "filled";
        const QStringList scene = {"--object", object,    "--display",
                                   display,    "--state", "full-field"};
        const QString shipped = FDir.filePath("shipped-" + object + ".png");
        const QString copied = FDir.filePath("copied-" + object + ".png");
        QCOMPARE(Kvelmar(QStringList{"--render", shipped} + scene).exitCode, 0);
        const Run run = Kvelmar(QStringList{"--render", copied, "--data-dir", data.path()} + scene);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(QImage(copied), QImage(shipped));
    }
}

void TestRender::unwritableFile()
{
    const Run run = Kvelmar({"--render", FDir.filePath("no/such/folder/x.png")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.errors.isEmpty());
}

// A path through a file: exit status 1, the path and the reason, and
// nothing left behind, for an animation and for a sound alike.
void TestRender::unwritableNamesPathAndReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("what");
    QTest::newRow("animation") << "wave.gif" << QStringList{"--render", "--state", "running"}
                               << "Az animáció nem menthető: ";
    QTest::newRow("sound") << "tone.wav" << QStringList{"--sound"} << "A hang nem menthető: ";
}

void TestRender::unwritableNamesPathAndReason()
{
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(QString, what);
    QTemporaryDir folder;
    QFile notAFolder(folder.filePath("notes"));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();

    const QString file = folder.filePath("notes/" + name);
    args.insert(1, file);
    const Run run = Kvelmar(args);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(what + file) &&
                 run.errors.contains("Az útvonal egyik tagja nem mappa."),
             qPrintable(run.errors));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"notes"});
}

void TestRender::gifFramesEqualPictures_data()
{
    QTest::addColumn<QStringList>("scene");
    QTest::newRow("string") << QStringList{"--nodes", "2"};
    QTest::newRow("circle, filled wireframe")
        << QStringList{"--object", "circle", "--display", "filled-wireframe"};
    QTest::newRow("square, filled") << QStringList{"--object", "square", "--display", "filled"};
}

void TestRender::gifFramesEqualPictures()
{
    // Frame k of the GIF is what a picture of k + 1 frames shows, pixel for
    // pixel: the same drawing, exact colours, and only the changed rectangle
    // stored, composed again by the decoder.
    QFETCH(QStringList, scene);
    const int frames = 4;
    const QStringList running = scene + QStringList{"--state", "running"};
    const QString gifFile = FDir.filePath(QString("%1.gif").arg(QTest::currentDataTag()));
    const Run run =
        Kvelmar(QStringList{"--render", gifFile, "--frames", QString::number(frames)} + running);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

    const TDecodedGif gif = DecodeGif(gifFile);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.Screen, QSize(480, 406));
    QCOMPARE(gif.Frames.size(), frames);
    for (int k = 1; k <= frames; ++k) {
        const QString pngFile = FDir.filePath(QString("frame-%1.png").arg(k));
        QCOMPARE(Kvelmar(QStringList{"--render", pngFile, "--frames", QString::number(k)} + running)
                     .exitCode,
                 0);
        const QImage picture = QImage(pngFile).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(gif.Frames[k - 1] == picture, qPrintable(QString("frame %1").arg(k)));
    }
    QVERIFY2(gif.Frames[0] != gif.Frames[1], "the mode moves");
}

void TestRender::gifDefaultsToOnePeriod_data()
{
    QTest::addColumn<QStringList>("scene");
    QTest::addColumn<int>("frames");
    // The phase grows by 0.1 a frame: ceil(2 pi / 0.1) = 63 frames go round once.
    QTest::newRow("running circle")
        << QStringList{"--object", "circle", "--display", "filled-wireframe", "--state", "running"}
        << 63;
    QTest::newRow("still string") << QStringList{"--state", "still"} << 1;
    QTest::newRow("full-field square")
        << QStringList{"--object", "square", "--state", "full-field"} << 1;
    QTest::newRow("still, frames given") << QStringList{"--frames", "3"} << 3;
    // At double speed 0.2 a frame: ceil(2 pi / 0.2) = 32.
    QTest::newRow("running square, double speed")
        << QStringList{"--object", "square", "--state", "running", "--speed", "2"} << 32;
    // The exact modes: one period of the mode, a closed loop of round(2 pi /
    // (ratio x 0.1)) frames: 2 pi / 0.4 = 15.7, 2 pi / 0.35 = 17.95, and for
    // (2, 2), j23 / j01 = 11.619841 / 2.404826 = 4.83189, 2 pi / 0.483189 =
    // 13.004 (where ceil gave 14).
    QTest::newRow("string exact, N 3")
        << QStringList{"--modes", "exact", "--state", "running", "--nodes", "3"} << 16;
    QTest::newRow("circle exact (2, 1)")
        << QStringList{"--modes", "exact",   "--object", "circle", "--display",   "filled",
                       "--state", "running", "--nodes",  "1",      "--diameters", "2"}
        << 18;
    QTest::newRow("circle exact (2, 2)")
        << QStringList{"--modes", "exact",   "--object", "circle", "--display",   "filled",
                       "--state", "running", "--nodes",  "2",      "--diameters", "2"}
        << 13;
}

void TestRender::gifDefaultsToOnePeriod()
{
    QFETCH(QStringList, scene);
    QFETCH(int, frames);
    const QString file = FDir.filePath(QString("%1.gif").arg(QTest::currentDataTag()));
    const Run run = Kvelmar(QStringList{"--render", file} + scene);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

    const TDecodedGif gif = DecodeGif(file);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.Frames.size(), frames);
    QCOMPARE(gif.LoopCount, std::optional<int>(0));
    QCOMPARE(gif.Delays, QList<int>(frames, 2));
    // The whole period of the most detailed display stays a small file.
    QVERIFY2(QFileInfo(file).size() < 2 * 1024 * 1024,
             qPrintable(QString("%1 bytes").arg(QFileInfo(file).size())));
}

void TestRender::unknownExtensionWritesNothing()
{
    const QString file = FDir.filePath("wave.tga");
    const Run run = Kvelmar({"--render", file});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains("png") && run.errors.contains("gif"),
             qPrintable("the message names the formats: " + run.errors));
    QVERIFY(!QFile::exists(file));
}

// --size goes through the size input. In a locale whose decimal separator
// is a comma for the C library and a point for Qt, the input once wrote
// "0,50", read that back as its minimum and drew the string at 0.02.
void TestRender::sizeIgnoresCLibraryLocale()
{
    const QByteArray locale = qgetenv("KVELMAR_COMMA_LOCALE");
    QVERIFY2(!locale.isEmpty(), "KVELMAR_COMMA_LOCALE names no locale");
    // A locale that is not installed leaves the program in "C": no proof.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const bool installed = std::setlocale(LC_NUMERIC, locale.constData()) != nullptr;
    std::setlocale(LC_NUMERIC, saved.c_str());
    QVERIFY2(installed, qPrintable(locale + " is not installed; tools/deps.sh generates it"));

    const QString inC = FDir.filePath("size-c.png");
    const QString inComma = FDir.filePath("size-comma.png");
    const QString smallest = FDir.filePath("size-smallest.png");
    QCOMPARE(Kvelmar({"--render", inC, "--size", "0.5"}).exitCode, 0);
    QCOMPARE(Kvelmar({"--render", inComma, "--size", "0.5"}, {{"LC_ALL", locale}}).exitCode, 0);
    QCOMPARE(Kvelmar({"--render", smallest, "--size", "0.02"}).exitCode, 0);
    QVERIFY(QImage(inC) != QImage(smallest));
    QCOMPARE(QImage(inComma), QImage(inC));
}

// --speed, --turn and --zoom at their start values, and --lang, draw today's
// picture to the last pixel; a running mode at half speed reaches in frame 3 the phase
// that normal speed reaches in frame 2 (0.05 + 0.05 = 0.1 exactly as 0.1);
// a turn and a zoom change the picture.
void TestRender::speedAndViewOptions()
{
    auto render = [this](const QString &name, const QStringList &options) {
        const QString file = FDir.filePath(name + ".png");
        const Run run = Kvelmar(QStringList{"--render", file, "--object", "circle", "--display",
                                            "filled", "--nodes", "1"} +
                                options);
        if (run.exitCode != 0)
            qWarning("%s", qPrintable(run.errors));
        return QImage(file);
    };
    const QImage plain = render("plain", {"--state", "full-field"});
    QVERIFY(!plain.isNull());
    QCOMPARE(render("defaults",
                    {"--state", "full-field", "--speed", "1", "--turn", "0,0", "--zoom", "1"}),
             plain);
    // No text is drawn in the view: the language changes nothing.
    QCOMPARE(render("english", {"--state", "full-field", "--lang", "en"}), plain);
    const QImage turned = render("turned", {"--state", "full-field", "--turn", "35,-20"});
    const QImage zoomed = render("zoomed", {"--state", "full-field", "--zoom", "1.5"});
    QVERIFY(!turned.isNull() && turned != plain);
    QVERIFY(!zoomed.isNull() && zoomed != plain && zoomed != turned);
    QCOMPARE(render("half", {"--state", "running", "--speed", "0.5", "--frames", "3"}),
             render("normal", {"--state", "running", "--frames", "2"}));
}

// --scale S draws 480 S x 406 S pixels with the scene s times larger; the
// limits themselves are taken; --scale 1 and --view-size 480x406 are the
// plain picture.
void TestRender::scaleAndViewSize()
{
    auto render = [this](const QString &name, const QStringList &options) {
        const QString file = FDir.filePath(name + ".png");
        const Run run = Kvelmar(QStringList{"--render", file, "--object", "circle", "--display",
                                            "filled", "--nodes", "1", "--state", "full-field"} +
                                options);
        if (run.exitCode != 0)
            qWarning("%s", qPrintable(run.errors));
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = render("plain", {});
    QCOMPARE(plain.size(), QSize(480, 406));
    QCOMPARE(render("scale1", {"--scale", "1"}), plain);
    QCOMPARE(render("fitted", {"--view-size", "480x406"}), plain);

    const QImage twice = render("scale2", {"--scale", "2"});
    QCOMPARE(twice.size(), QSize(960, 812));
    QCOMPARE(render("scale1.25", {"--scale", "1.25"}).size(), QSize(600, 508));
    QCOMPARE(render("scale4", {"--scale", "4"}).size(), QSize(1920, 1624));
    // The same scene, twice as fine: most pixels of the plain picture are
    // the colour of the 2 x 2 block they became (edges may move a pixel,
    // shades round differently only at the edges).
    int same = 0;
    for (int y = 0; y < 406; ++y)
        for (int x = 0; x < 480; ++x)
            same += plain.pixel(x, y) == twice.pixel(2 * x, 2 * y) ||
                    plain.pixel(x, y) == twice.pixel(2 * x + 1, 2 * y + 1);
    QVERIFY2(same > 480 * 406 * 97 / 100, qPrintable(QString::number(same)));

    // A wide view: the scene is fitted by its height and centred. The edge
    // walkers step x in single precision, so columns 480 further right
    // round differently now and then: a few pixels of an edge may move.
    const QImage wide = render("wide", {"--view-size", "1440x406"});
    QCOMPARE(wide.size(), QSize(1440, 406));
    const QImage middle = wide.copy(480, 0, 480, 406);
    int moved = 0;
    for (int y = 0; y < 406; ++y)
        for (int x = 0; x < 480; ++x)
            moved += middle.pixel(x, y) != plain.pixel(x, y);
    QVERIFY2(moved < 480 * 406 / 1000, qPrintable(QString::number(moved)));
    QVERIFY(wide.copy(0, 0, 480, 406) != middle); // the scene is not at the left
    QCOMPARE(render("smallest", {"--view-size", "64x64"}).size(), QSize(64, 64));
    QCOMPARE(render("narrowest", {"--view-size", "7680x64"}).size(), QSize(7680, 64));
}

void TestRender::refusedOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("speed not offered") << QStringList{"--render", "x.png", "--speed", "3"};
    QTest::newRow("pitch past the top") << QStringList{"--render", "x.png", "--turn", "0,90"};
    QTest::newRow("zoom too near") << QStringList{"--render", "x.png", "--zoom", "4"};
    QTest::newRow("turn without render") << QStringList{"--turn", "10,10"};
    QTest::newRow("unknown") << QStringList{"--colour", "red"};
    QTest::newRow("bad fps") << QStringList{"--fps", "-5"};
    QTest::newRow("nodes-v on the string") << QStringList{"--render", "x.png", "--nodes-v", "2"};
    QTest::newRow("filled string") << QStringList{"--render", "x.png", "--display", "filled"};
    QTest::newRow("bad size") << QStringList{"--render", "x.png", "--size", "small"};
    QTest::newRow("language not offered") << QStringList{"--render", "x.png", "--lang", "de"};
    QTest::newRow("language alone not offered") << QStringList{"--lang", "fr"};
    QTest::newRow("scale below 1") << QStringList{"--render", "x.png", "--scale", "0.99"};
    QTest::newRow("scale above 4") << QStringList{"--render", "x.png", "--scale", "4.01"};
    QTest::newRow("scale text") << QStringList{"--render", "x.png", "--scale", "big"};
    QTest::newRow("scale nan") << QStringList{"--render", "x.png", "--scale", "nan"};
    QTest::newRow("scale without render") << QStringList{"--scale", "2"};
    QTest::newRow("view-size too narrow")
        << QStringList{"--render", "x.png", "--view-size", "63x400"};
    QTest::newRow("view-size too tall")
        << QStringList{"--render", "x.png", "--view-size", "800x7681"};
    QTest::newRow("view-size one side") << QStringList{"--render", "x.png", "--view-size", "800"};
    QTest::newRow("view-size fraction")
        << QStringList{"--render", "x.png", "--view-size", "800.5x600"};
    QTest::newRow("scale and view-size")
        << QStringList{"--render", "x.png", "--scale", "2", "--view-size", "800x600"};
    QTest::newRow("modes not offered") << QStringList{"--render", "x.png", "--modes", "bessel"};
    QTest::newRow("modes alone not offered") << QStringList{"--modes", "Exact"};
    QTest::newRow("diameters without render") << QStringList{"--diameters", "1"};
    QTest::newRow("describe and render") << QStringList{"--render", "x.png", "--describe"};
    QTest::newRow("frames with describe") << QStringList{"--describe", "--frames", "2"};
    QTest::newRow("describe, bad nodes") << QStringList{"--describe", "--nodes", "x"};
}

void TestRender::refusedOptions()
{
    QFETCH(QStringList, args);
    const Run run = Kvelmar(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.errors.contains("kvelmar:"));
}

// Counts, sizes, frame rates and frame counts outside what the window
// takes are refused, not clamped in silence: the message names the option
// and its range, the exit status is 2 and no file is written.
void TestRender::outOfRangeNamesTheRange_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("words");
    const QStringList square = {"--object", "square"};
    auto row = [](const char *name, const QStringList &args, const char *words) {
        QTest::newRow(name) << args << QString(words);
    };
    row("nodes 11", {"--nodes", "11"}, "--nodes takes a whole number from 0 to 10, not \"11\"");
    row("nodes -1", {"--nodes", "-1"}, "--nodes takes a whole number from 0 to 10, not \"-1\"");
    row("nodes 99", {"--nodes", "99"}, "--nodes takes a whole number from 0 to 10, not \"99\"");
    row("nodes-v 6", square + QStringList{"--nodes-v", "6"},
        "--nodes-v takes a whole number from 0 to 5");
    row("nodes-v 11", square + QStringList{"--nodes-v", "11"},
        "--nodes-v takes a whole number from 0 to 5");
    row("nodes-f -1", square + QStringList{"--nodes-f", "-1"},
        "--nodes-f takes a whole number from 0 to 5");
    row("nodes-f -3", square + QStringList{"--nodes-f", "-3"},
        "--nodes-f takes a whole number from 0 to 5");
    row("size 0.019", {"--size", "0.019"}, "--size takes a number from 0.02 to 1");
    row("size 1.001", {"--size", "1.001"}, "--size takes a number from 0.02 to 1");
    row("size 5", {"--size", "5"}, "--size takes a number from 0.02 to 1");
    row("frames 0", {"--frames", "0"}, "--frames takes a whole number from 1 to 1000000");
    row("frames 1000001", {"--frames", "1000001"},
        "--frames takes a whole number from 1 to 1000000");
    const QStringList exactCircle = {"--modes", "exact", "--object", "circle"};
    row("diameters 6", exactCircle + QStringList{"--diameters", "6"},
        "--diameters takes a whole number from 0 to 5, not \"6\"");
    row("diameters -1", exactCircle + QStringList{"--diameters", "-1"},
        "--diameters takes a whole number from 0 to 5, not \"-1\"");
    row("diameters on the string", {"--modes", "exact", "--diameters", "2"},
        "--diameters belongs to the circle");
    row("diameters on the square", square + QStringList{"--modes", "exact", "--diameters", "1"},
        "--diameters belongs to the circle");
    row("diameters, classic circle", {"--object", "circle", "--diameters", "1"},
        "--diameters needs --modes exact");
}

void TestRender::outOfRangeNamesTheRange()
{
    QFETCH(QStringList, args);
    QFETCH(QString, words);
    const QString file = FDir.filePath("out-of-range.png");
    const Run run = Kvelmar(QStringList{"--render", file} + args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains("kvelmar: " + words), qPrintable(run.errors));
    QVERIFY(!QFile::exists(file));
}

// Within the range a size is taken as the window's input takes it, with
// two decimals: 0.555 draws as 0.56.
void TestRender::sizeTakesTwoDecimals()
{
    auto render = [this](const QString &size) {
        const QString file = FDir.filePath("size-" + size + ".png");
        const Run run = Kvelmar(
            {"--render", file, "--object", "square", "--display", "filled", "--size", size});
        if (run.exitCode != 0)
            qWarning("%s", qPrintable(run.errors));
        return QImage(file);
    };
    const QImage rounded = render("0.555");
    QVERIFY(!rounded.isNull());
    QCOMPARE(rounded, render("0.56"));
    QVERIFY(rounded != render("0.55"));
    QCOMPARE(render("0.02"), render("0.0201"));
}

// --describe prints the scene's facts as one JSON object: the keys that
// belong to the object and no others, the values of a hand-worked table
// (f / f1 = j_{m,N+1} / j_{0,1} and lambda = 2 pi Size / j_{m,N+1} from
// the zeros of Abramowitz and Stegun's table 9.5; the string's and the
// rectangle's from their half-waves).
void TestRender::describeGivesTheFacts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // JSON; numbers to 1e-9
    auto row = [](const char *name, const QStringList &args, const char *expected) {
        QTest::newRow(name) << args << QString(expected);
    };
    row("start", {},
        R"({"object":"string","display":"wireframe","state":"still","modes":"classic",
            "nodes":0,"size":1,"wavelength_nm":2,"frequency_ratio":1,"nodal_lines_x":[],
            "time_step_scale":1,"pitch_hz":220})");
    row("string exact, N 3, running",
        {"--modes", "exact", "--nodes", "3", "--size", "0.5", "--state", "running"},
        R"({"object":"string","display":"wireframe","state":"running","modes":"exact",
            "nodes":3,"size":0.5,"wavelength_nm":0.25,"frequency_ratio":4,
            "nodal_lines_x":[0.25,0.5,0.75],
            "mix":[{"mode":[3],"amplitude":1,"phase_deg":0,"frequency_ratio":4}],
            "time_step_scale":1,"pitch_hz":220})");
    row("circle classic, N 2",
        {"--object", "circle", "--display", "filled", "--nodes", "2", "--state", "full-field"},
        R"({"object":"circle","display":"filled","state":"full-field","modes":"classic",
            "nodes":2,"diameters":0,"size":1,"wavelength_nm":0.6666666666666666,
            "frequency_ratio":1,"nodal_circles":[0.2,0.6],"nodal_diameters_deg":[],
            "time_step_scale":1,"pitch_hz":220})");
    row("circle exact (2, 1)",
        {"--modes", "exact", "--object", "circle", "--nodes", "1", "--diameters", "2"},
        R"({"object":"circle","display":"wireframe","state":"still","modes":"exact",
            "nodes":1,"diameters":2,"size":1,"wavelength_nm":0.7464658506,
            "frequency_ratio":3.5001474903,"nodal_circles":[0.6101310852],
            "nodal_diameters_deg":[45,135],
            "mix":[{"mode":[2,1],"partner":"cos","amplitude":1,"phase_deg":0,
                    "frequency_ratio":3.5001474903}],
            "time_step_scale":1,"pitch_hz":220})");
    row("circle exact (3, 0), 0.5 nm",
        {"--modes", "exact", "--object", "circle", "--diameters", "3", "--size", "0.5"},
        R"({"object":"circle","display":"wireframe","state":"still","modes":"exact",
            "nodes":0,"diameters":3,"size":0.5,"wavelength_nm":0.4924001467,
            "frequency_ratio":2.6530664045,"nodal_circles":[],
            "nodal_diameters_deg":[30,90,150],
            "mix":[{"mode":[3,0],"partner":"cos","amplitude":1,"phase_deg":0,
                    "frequency_ratio":2.6530664045}],
            "time_step_scale":1,"pitch_hz":220})");
    row("circle exact (0, 2)", {"--modes", "exact", "--object", "circle", "--nodes", "2"},
        R"({"object":"circle","display":"wireframe","state":"still","modes":"exact",
            "nodes":2,"diameters":0,"size":1,"wavelength_nm":0.7260668894,
            "frequency_ratio":3.5984846739,"nodal_circles":[0.2778947503,0.6378844084],
            "nodal_diameters_deg":[],
            "mix":[{"mode":[0,2],"partner":"cos","amplitude":1,"phase_deg":0,
                    "frequency_ratio":3.5984846739}],
            "time_step_scale":1,"pitch_hz":220})");
    row("square exact (2, 1)",
        {"--modes", "exact", "--object", "square", "--nodes-v", "2", "--nodes-f", "1"},
        R"({"object":"square","display":"wireframe","state":"still","modes":"exact",
            "nodes_v":2,"nodes_f":1,"size":1,"wavelength_nm":0.4,"frequency_ratio":2.2360679775,
            "nodal_lines_x":[0.3333333333,0.6666666667],"nodal_lines_y":[0.5],
            "mix":[{"mode":[2,1],"amplitude":1,"phase_deg":0,"frequency_ratio":2.2360679775}],
            "time_step_scale":1,"pitch_hz":220})");
    // A mix: its terms slowest first (j_{0,1} / j_{0,1} = 1 before
    // j_{2,1} / j_{0,1} = 5.1356223018 / 2.4048255577), the mode and its partner in
    // the modes' order; amplitude 0 left out; the exact modes switched on.
    row("circle mix", {"--object", "circle", "--mix", "2,0:-0.5;1,0,s:0@3;0,0:0.25@90"},
        R"({"object":"circle","display":"wireframe","state":"still","modes":"exact",
            "nodes":0,"diameters":0,"size":1,"wavelength_nm":2.6127405737,
            "frequency_ratio":1,"nodal_circles":[],"nodal_diameters_deg":[],
            "mix":[{"mode":[0,0],"partner":"cos","amplitude":0.25,"phase_deg":90,
                    "frequency_ratio":1},
                   {"mode":[2,0],"partner":"cos","amplitude":-0.5,"phase_deg":0,
                    "frequency_ratio":2.1355487866}],
            "time_step_scale":1,"pitch_hz":220})");
    // The string's N = 10 swings 11 times as fast as N = 0: at normal speed
    // tau is slowed to (pi / 4) / 1.1 of the speed's step.
    // The pitch changes no fact of the picture.
    row("pitch", {"--pitch", "330.5"},
        R"({"object":"string","display":"wireframe","state":"still","modes":"classic",
            "nodes":0,"size":1,"wavelength_nm":2,"frequency_ratio":1,"nodal_lines_x":[],
            "time_step_scale":1,"pitch_hz":330.5})");
    row("string mix, slowed", {"--mix", "10@-90;0:0.5"},
        R"({"object":"string","display":"wireframe","state":"still","modes":"exact",
            "nodes":0,"size":1,"wavelength_nm":2,"frequency_ratio":1,"nodal_lines_x":[],
            "mix":[{"mode":[0],"amplitude":0.5,"phase_deg":0,"frequency_ratio":1},
                   {"mode":[10],"amplitude":1,"phase_deg":-90,"frequency_ratio":11}],
            "time_step_scale":0.7139983304,"pitch_hz":220})");
}

void TestRender::describeGivesTheFacts()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run run = Kvelmar(QStringList{"--describe"} + args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(run.output.endsWith("}\n") && run.output.count('\n') == 1); // one line
    QJsonParseError error;
    const QJsonObject actual = QJsonDocument::fromJson(run.output, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject wanted = QJsonDocument::fromJson(expected.toUtf8()).object();
    QVERIFY(!wanted.isEmpty());
    QCOMPARE(actual.keys(), wanted.keys());
    // Numbers to 1e-9, lists and objects (the mix's terms) element by element.
    std::function<bool(const QJsonValue &, const QJsonValue &)> same;
    same = [&same](const QJsonValue &a, const QJsonValue &b) {
        if (a.isDouble() && b.isDouble())
            return std::fabs(a.toDouble() - b.toDouble()) < 1e-9;
        if (a.isArray() && b.isArray()) {
            const QJsonArray x = a.toArray(), y = b.toArray();
            bool equal = x.size() == y.size();
            for (qsizetype i = 0; equal && i < x.size(); ++i)
                equal = same(x[i], y[i]);
            return equal;
        }
        if (a.isObject() && b.isObject()) {
            const QJsonObject x = a.toObject(), y = b.toObject();
            bool equal = x.keys() == y.keys();
            for (const QString &key : y.keys())
                equal = equal && same(x[key], y[key]);
            return equal;
        }
        return a == b;
    };
    for (const QString &key : wanted.keys())
        QVERIFY2(same(actual[key], wanted[key]),
                 qPrintable(key + ": " + QString::fromUtf8(run.output)));
}

// --describe draws nothing and says the same in every language: no file,
// nothing on standard error, and its numbers are the full doubles (they
// read back as the values the read-out rounds).
void TestRender::describeWritesNothingElse()
{
    const QStringList scene = {"--describe", "--modes", "exact",       "--object", "circle",
                               "--nodes",    "1",       "--diameters", "2"};
    const Run hungarian = Kvelmar(scene + QStringList{"--lang", "hu"});
    const Run english = Kvelmar(scene + QStringList{"--lang", "en"});
    QCOMPARE(hungarian.exitCode, 0);
    QCOMPARE(hungarian.errors, QString());
    QCOMPARE(english.output, hungarian.output);
    QVERIFY(QDir(FDir.path()).entryList(QDir::Files).filter("describe").isEmpty());
    // Shortest round-trip form: 3.5001474903090264 needs all 17 digits.
    QVERIFY2(hungarian.output.contains("\"frequency_ratio\":3.500147490309026"),
             hungarian.output.constData());
    QVERIFY(hungarian.output.contains("\"size\":1,"));
}

void TestRender::helpAndVersion()
{
    QProcess process;
    process.start(QStringLiteral(KVELMAR_BINARY), {"--help"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray help = process.readAllStandardOutput();
    for (const char *option : {"--render", "--describe", "--modes", "--diameters"})
        QVERIFY2(help.contains(option), option);

    process.start(QStringLiteral(KVELMAR_BINARY), {"--version"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().startsWith("Kvelmar "));
}

// --sound: a canonical WAV header (RIFF, a 16-byte PCM "fmt " chunk: one
// channel, 48000 Hz, 16 bits; then "data"), the seconds' samples, and the
// samples of a lone tone: 32767 * 0.5 cos(2 pi f1 r n / 48000), its crest
// at n = 0 at half of full scale.
void TestRender::soundWritesWav_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("hz"); // 0: not a lone tone
    QTest::newRow("classic, defaults") << QStringList{} << 96000 << 220.0;
    QTest::newRow("classic circle, every mode at f1")
        << QStringList{"--object", "circle", "--nodes", "3", "--pitch", "440", "--seconds", "0.5"}
        << 24000 << 440.0;
    // j_{1,1} / j_{0,1} of the pitch.
    QTest::newRow("exact circle (1, 0)")
        << QStringList{"--modes",     "exact", "--object",  "circle",
                       "--diameters", "1",     "--seconds", "0.1"}
        << 4800 << 220 * 3.8317059702075125 / 2.404825557695773;
    QTest::newRow("string, a mix of two")
        << QStringList{"--mix", "0;2:0.5@-90", "--seconds", "1"} << 48000 << 0.0;
}

void TestRender::soundWritesWav()
{
    QFETCH(QStringList, args);
    QFETCH(int, samples);
    QFETCH(double, hz);
    QTemporaryDir folder;
    const QString file = folder.filePath("tone.wav");
    const Run run = Kvelmar(QStringList{"--sound", file} + args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(run.output.isEmpty());
    QFile wav(file);
    QVERIFY(wav.open(QIODevice::ReadOnly));
    const QByteArray data = wav.readAll();
    QCOMPARE(data.size(), 44 + 2 * samples);
    QCOMPARE(data.left(4), QByteArray("RIFF"));
    QCOMPARE(LittleEndian(data, 4, 4), quint32(36 + 2 * samples));
    QCOMPARE(data.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(LittleEndian(data, 16, 4), 16u);    // the fmt chunk's size
    QCOMPARE(LittleEndian(data, 20, 2), 1u);     // PCM
    QCOMPARE(LittleEndian(data, 22, 2), 1u);     // mono
    QCOMPARE(LittleEndian(data, 24, 4), 48000u); // samples a second
    QCOMPARE(LittleEndian(data, 28, 4), 96000u); // bytes a second
    QCOMPARE(LittleEndian(data, 32, 2), 2u);     // bytes a sample
    QCOMPARE(LittleEndian(data, 34, 2), 16u);    // bits a sample
    QCOMPARE(data.mid(36, 4), QByteArray("data"));
    QCOMPARE(LittleEndian(data, 40, 4), quint32(2 * samples));
    int peak = 0;
    for (int n = 0; n < samples; ++n) {
        const int sample = static_cast<qint16>(LittleEndian(data, 44 + 2 * n, 2));
        peak = std::max(peak, std::abs(sample));
        if (hz > 0) {
            const double expected = 16383.5 * std::cos(2 * std::numbers::pi * hz * n / 48000);
            QVERIFY2(std::fabs(sample - expected) <= 0.51,
                     qPrintable(QString("sample %1: %2, not %3").arg(n).arg(sample).arg(expected)));
        }
    }
    QCOMPARE(peak, 16384); // 16383.5, to even
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"tone.wav"});
}

// A refused option: exit status 2, the option named with what it takes,
// and no file.
void TestRender::soundRefusesOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("pitch too low") << QStringList{"--pitch", "19.9"}
                                   << "--pitch takes a number "
                                      "from 20 to 4000";
    QTest::newRow("pitch too high") << QStringList{"--pitch", "4000.5"} << "--pitch takes";
    QTest::newRow("pitch not a number") << QStringList{"--pitch", "A4"} << "--pitch takes";
    QTest::newRow("seconds too short")
        << QStringList{"--seconds", "0.05"} << "--seconds takes a number from 0.1 to 30";
    QTest::newRow("seconds too long") << QStringList{"--seconds", "30.5"} << "--seconds takes";
    QTest::newRow("seconds not a number") << QStringList{"--seconds", "two"} << "--seconds takes";
    QTest::newRow("frames") << QStringList{"--frames", "3"} << "--frames";
    QTest::newRow("with render") << QStringList{"--render", "x.png"} << "--sound and --render";
    QTest::newRow("with describe") << QStringList{"--describe"} << "--sound and --describe";
}

void TestRender::soundRefusesOptions()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QTemporaryDir folder;
    const Run run = Kvelmar(QStringList{"--sound", folder.filePath("tone.wav")} + args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains(named), qPrintable(run.errors));
    QVERIFY(QDir(folder.path()).isEmpty());

    // Without --sound, its length is refused too.
    QCOMPARE(Kvelmar({"--seconds", "1"}).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestRender)
#include "test_render.moc"
