// The program run as a user runs it: kvelmar --render writes a 480 x 406
// picture of the chosen object and state, and the exit status tells success,
// a failed load or write (1) and a refused option (2).
#include <QtTest>

#include <clocale>
#include <string>

namespace {

struct Run
{
    int exitCode = -1;
    QString errors;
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
    return run;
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
    void unwritableFile();
    void sizeIgnoresCLibraryLocale();
    void refusedOptions_data();
    void refusedOptions();
    void helpAndVersion();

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

void TestRender::unwritableFile()
{
    const Run run = Kvelmar({"--render", FDir.filePath("no/such/folder/x.png")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.errors.isEmpty());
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

void TestRender::refusedOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown") << QStringList{"--colour", "red"};
    QTest::newRow("bad fps") << QStringList{"--fps", "-5"};
    QTest::newRow("nodes-v on the string") << QStringList{"--render", "x.png", "--nodes-v", "2"};
    QTest::newRow("filled string") << QStringList{"--render", "x.png", "--display", "filled"};
    QTest::newRow("bad size") << QStringList{"--render", "x.png", "--size", "small"};
}

void TestRender::refusedOptions()
{
    QFETCH(QStringList, args);
    const Run run = Kvelmar(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.errors.contains("kvelmar:"));
}

void TestRender::helpAndVersion()
{
    QProcess process;
    process.start(QStringLiteral(KVELMAR_BINARY), {"--help"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().contains("--render"));

    process.start(QStringLiteral(KVELMAR_BINARY), {"--version"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().startsWith("Kvelmar "));
}

QTEST_GUILESS_MAIN(TestRender)
#include "test_render.moc"
