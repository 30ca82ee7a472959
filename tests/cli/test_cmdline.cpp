// SPDX-License-Identifier: GPL-3.0-or-later
// The option parser: good and bad values, conflicting options, and what
// each kind of result means for the exit status.
#include <QtTest>

#include "app/cmdline.h"

namespace {

// Every option that differs from what the window runs with by default,
// as "name=value" in a fixed order, so a table row can say what its
// arguments must set and that they set nothing else.
QString Parsed(const TCommandLine &options)
{
    const TCommandLine defaults;
    QStringList set;
    if (options.Fps != defaults.Fps)
        set << QString("fps=%1").arg(options.Fps);
    if (options.DataDir != defaults.DataDir)
        set << "data-dir=" + options.DataDir;
    if (options.Language != defaults.Language)
        set << "lang=" + options.Language;
    if (options.RenderFile != defaults.RenderFile)
        set << "render=" + options.RenderFile;
    if (options.Object != defaults.Object)
        set << QString("object=%1").arg(int(options.Object));
    if (options.Show != defaults.Show)
        set << QString("display=%1").arg(int(options.Show));
    if (options.Run != defaults.Run)
        set << QString("state=%1").arg(int(options.Run));
    if (options.Nodes)
        set << QString("nodes=%1").arg(*options.Nodes);
    if (options.NodesV)
        set << QString("nodes-v=%1").arg(*options.NodesV);
    if (options.NodesF)
        set << QString("nodes-f=%1").arg(*options.NodesF);
    if (options.Size)
        set << QString("size=%1").arg(*options.Size);
    if (options.Frames != defaults.Frames)
        set << QString("frames=%1").arg(options.Frames);
    if (options.Speed != defaults.Speed)
        set << QString("speed=%1").arg(SpeedFactor(options.Speed));
    if (options.Yaw != defaults.Yaw || options.Pitch != defaults.Pitch)
        set << QString("turn=%1,%2").arg(options.Yaw).arg(options.Pitch);
    if (options.Zoom != defaults.Zoom)
        set << QString("zoom=%1").arg(options.Zoom);
    return set.join(' ');
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void results_data();
    void results();
    void renderDefaults();
    void renderValues();
    void defaultFrames_data();
    void defaultFrames();
};

void TestCommandLine::results_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("parsed"); // for rows that run: what they set (Parsed)

    const int run = int(TParseResult::Run);
    const int error = int(TParseResult::Error);
    QTest::newRow("nothing") << QStringList{} << run << "";
    QTest::newRow("help") << QStringList{"--help"} << int(TParseResult::ShowHelp) << QString();
    QTest::newRow("version") << QStringList{"--version"} << int(TParseResult::ShowVersion)
                             << QString();
    QTest::newRow("fps 30") << QStringList{"--fps", "30"} << run << "fps=30";
    QTest::newRow("fps 0") << QStringList{"--fps", "0"} << run << "fps=0";
    QTest::newRow("fps negative") << QStringList{"--fps", "-1"} << error << QString();
    QTest::newRow("fps text") << QStringList{"--fps", "fast"} << error << QString();
    QTest::newRow("fps fraction") << QStringList{"--fps", "2.5"} << error << QString();
    QTest::newRow("fps huge") << QStringList{"--fps", "100000"} << error << QString();
    QTest::newRow("fps overflow") << QStringList{"--fps", "99999999999999999999"} << error
                                  << QString();
    QTest::newRow("fps missing value") << QStringList{"--fps"} << error << QString();
    QTest::newRow("data-dir") << QStringList{"--data-dir", "/tmp"} << run << "data-dir=/tmp";
    QTest::newRow("data-dir empty") << QStringList{"--data-dir", ""} << error << QString();
    // The language: hu or en, with or without --render; nothing else.
    QTest::newRow("lang en") << QStringList{"--lang", "en"} << run << "lang=en";
    QTest::newRow("lang hu") << QStringList{"--lang", "hu"} << run << "lang=hu";
    QTest::newRow("lang with render")
        << QStringList{"--render", "a.png", "--lang", "en"} << run << "lang=en render=a.png";
    QTest::newRow("lang upper case") << QStringList{"--lang", "EN"} << error << QString();
    QTest::newRow("lang german") << QStringList{"--lang", "de"} << error << QString();
    QTest::newRow("lang empty") << QStringList{"--lang", ""} << error << QString();
    QTest::newRow("lang missing value") << QStringList{"--lang"} << error << QString();
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << error << QString();
    QTest::newRow("stray argument") << QStringList{"picture.png"} << error << QString();
    QTest::newRow("object without render")
        << QStringList{"--object", "circle"} << error << QString();
    QTest::newRow("frames without render") << QStringList{"--frames", "3"} << error << QString();
    QTest::newRow("render") << QStringList{"--render", "a.png"} << run << "render=a.png";
    QTest::newRow("render gif") << QStringList{"--render", "a.gif"} << run << "render=a.gif";
    QTest::newRow("render jpeg") << QStringList{"--render", "a.JPG"} << run << "render=a.JPG";
    QTest::newRow("render unknown extension")
        << QStringList{"--render", "a.tga"} << error << QString();
    QTest::newRow("render no extension")
        << QStringList{"--render", "picture"} << error << QString();
    QTest::newRow("render empty name") << QStringList{"--render", ""} << error << QString();
    QTest::newRow("render with fps")
        << QStringList{"--render", "a.png", "--fps", "5"} << error << QString();
    QTest::newRow("bad object") << QStringList{"--render", "a.png", "--object", "drum"} << error
                                << QString();
    QTest::newRow("bad display") << QStringList{"--render", "a.png", "--display", "solid"} << error
                                 << QString();
    QTest::newRow("bad state") << QStringList{"--render", "a.png", "--state", "paused"} << error
                               << QString();
    QTest::newRow("nodes on string")
        << QStringList{"--render", "a.png", "--nodes", "3"} << run << "render=a.png nodes=3";
    QTest::newRow("nodes on square")
        << QStringList{"--render", "a.png", "--object", "square", "--nodes", "3"} << error
        << QString();
    QTest::newRow("nodes-v on string")
        << QStringList{"--render", "a.png", "--nodes-v", "1"} << error << QString();
    QTest::newRow("nodes-f on circle")
        << QStringList{"--render", "a.png", "--object", "circle", "--nodes-f", "1"} << error
        << QString();
    QTest::newRow("nodes not a number")
        << QStringList{"--render", "a.png", "--nodes", "two"} << error << QString();
    QTest::newRow("size") << QStringList{"--render", "a.png", "--size", "0.5"} << run
                          << "render=a.png size=0.5";
    QTest::newRow("circle with nodes")
        << QStringList{"--render", "a.png", "--object", "circle", "--nodes", "2"} << run
        << "render=a.png object=1 nodes=2";
    QTest::newRow("size text") << QStringList{"--render", "a.png", "--size", "big"} << error
                               << QString();
    QTest::newRow("size comma") << QStringList{"--render", "a.png", "--size", "0,5"} << error
                                << QString();
    QTest::newRow("size nan") << QStringList{"--render", "a.png", "--size", "nan"} << error
                              << QString();
    QTest::newRow("size inf") << QStringList{"--render", "a.png", "--size", "inf"} << error
                              << QString();
    QTest::newRow("frames 0") << QStringList{"--render", "a.png", "--frames", "0"} << error
                              << QString();
    QTest::newRow("frames huge") << QStringList{"--render", "a.png", "--frames", "1000000000"}
                                 << error << QString();

    // Speed and view: without --render refused, out of range refused.
    const QStringList png = {"--render", "a.png"};
    QTest::newRow("speed without render") << QStringList{"--speed", "2"} << error << QString();
    QTest::newRow("turn without render") << QStringList{"--turn", "10,5"} << error << QString();
    QTest::newRow("zoom without render") << QStringList{"--zoom", "2"} << error << QString();
    QTest::newRow("speed quarter")
        << png + QStringList{"--speed", "0.25"} << run << "render=a.png speed=0.25";
    QTest::newRow("speed half") << png + QStringList{"--speed", "0.5"} << run
                                << "render=a.png speed=0.5";
    QTest::newRow("speed normal") << png + QStringList{"--speed", "1"} << run << "render=a.png";
    QTest::newRow("speed double") << png + QStringList{"--speed", "2.0"} << run
                                  << "render=a.png speed=2";
    QTest::newRow("speed between") << png + QStringList{"--speed", "0.75"} << error << QString();
    QTest::newRow("speed triple") << png + QStringList{"--speed", "3"} << error << QString();
    QTest::newRow("speed word") << png + QStringList{"--speed", "fast"} << error << QString();
    QTest::newRow("turn") << png + QStringList{"--turn", "-30,12.5"} << run
                          << "render=a.png turn=-30,12.5";
    QTest::newRow("turn limits") << png + QStringList{"--turn", "180,-85"} << run
                                 << "render=a.png turn=180,-85";
    QTest::newRow("turn yaw too far")
        << png + QStringList{"--turn", "180.5,0"} << error << QString();
    QTest::newRow("turn pitch too far")
        << png + QStringList{"--turn", "0,86"} << error << QString();
    QTest::newRow("turn one angle") << png + QStringList{"--turn", "30"} << error << QString();
    QTest::newRow("turn three angles")
        << png + QStringList{"--turn", "1,2,3"} << error << QString();
    QTest::newRow("turn decimal comma")
        << png + QStringList{"--turn", "1,5,2"} << error << QString();
    QTest::newRow("turn nan") << png + QStringList{"--turn", "nan,0"} << error << QString();
    QTest::newRow("zoom") << png + QStringList{"--zoom", "1.5"} << run << "render=a.png zoom=1.5";
    QTest::newRow("zoom limits") << png + QStringList{"--zoom", "0.5"} << run
                                 << "render=a.png zoom=0.5";
    QTest::newRow("zoom too near") << png + QStringList{"--zoom", "2.01"} << error << QString();
    QTest::newRow("zoom too far") << png + QStringList{"--zoom", "0.49"} << error << QString();
    QTest::newRow("zoom inf") << png + QStringList{"--zoom", "inf"} << error << QString();
}

void TestCommandLine::results()
{
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    QFETCH(QString, parsed);
    TCommandLine options;
    QString message;
    const TParseResult result = ParseCommandLine(QStringList{"kvelmar"} + args, options, message);
    QCOMPARE(int(result), expected);
    if (result != TParseResult::Run) {
        QVERIFY2(!message.isEmpty(), "every refusal and help text says something");
    } else {
        QCOMPARE(Parsed(options), parsed);
    }
}

void TestCommandLine::renderDefaults()
{
    TCommandLine options;
    QString message;
    QCOMPARE(ParseCommandLine({"kvelmar", "--render", "out.png"}, options, message),
             TParseResult::Run);
    QVERIFY(options.Rendering());
    QCOMPARE(options.Object, wkString);
    QCOMPARE(options.Show, TCommandLine::Display::Wireframe);
    QCOMPARE(options.Run, TCommandLine::State::Still);
    QCOMPARE(options.Frames, 1);
    QVERIFY(!options.Nodes && !options.NodesV && !options.NodesF && !options.Size);
}

void TestCommandLine::renderValues()
{
    TCommandLine options;
    QString message;
    QCOMPARE(ParseCommandLine({"kvelmar", "--render", "out.png", "--object", "square", "--display",
                               "filled-wireframe", "--state", "full-field", "--nodes-v", "2",
                               "--nodes-f", "7", "--size", "0.5", "--frames", "12", "--data-dir",
                               "/opt/meshes"},
                              options, message),
             TParseResult::Run);
    QCOMPARE(options.Object, wkSquare);
    QCOMPARE(options.Show, TCommandLine::Display::FilledWireframe);
    QCOMPARE(options.Run, TCommandLine::State::FullField);
    QCOMPARE(*options.NodesV, 2);
    QCOMPARE(*options.NodesF, 7); // the input clamps it later, as it does for a typed value
    QCOMPARE(*options.Size, 0.5f);
    QCOMPARE(options.Frames, 12);
    QCOMPARE(options.DataDir, QString("/opt/meshes"));
}

void TestCommandLine::defaultFrames_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("frames");
    QTest::newRow("png running") << QStringList{"a.png", "--state", "running"} << 1;
    QTest::newRow("gif running: one period") << QStringList{"a.gif", "--state", "running"} << 63;
    QTest::newRow("gif still") << QStringList{"a.gif"} << 1;
    QTest::newRow("gif full field") << QStringList{"a.gif", "--state", "full-field"} << 1;
    QTest::newRow("gif running, frames given")
        << QStringList{"a.gif", "--state", "running", "--frames", "5"} << 5;
    // One period at the speed: ceil(2 pi / step).
    QTest::newRow("gif running, quarter speed")
        << QStringList{"a.gif", "--state", "running", "--speed", "0.25"} << 252;
    QTest::newRow("gif running, half speed")
        << QStringList{"a.gif", "--state", "running", "--speed", "0.5"} << 126;
    QTest::newRow("gif running, double speed")
        << QStringList{"a.gif", "--state", "running", "--speed", "2"} << 32;
}

void TestCommandLine::defaultFrames()
{
    QFETCH(QStringList, args);
    QFETCH(int, frames);
    TCommandLine options;
    QString message;
    QCOMPARE(ParseCommandLine(QStringList{"kvelmar", "--render"} + args, options, message),
             TParseResult::Run);
    QCOMPARE(options.Frames, frames);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_cmdline.moc"
