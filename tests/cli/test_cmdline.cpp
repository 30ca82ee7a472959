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
    // A default-constructed object is the yardstick, so an option given with its default value
    // leaves no trace: "--speed 1" after --render yields just "render=a.png". The tests below run
    // in a fixed sequence that decides the order of the words, whatever the order of the
    // arguments.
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
    // A plain flag needs no comparison with the defaults: being set is already the news.
    if (options.Describe)
        set << "describe";
    // The optional is tested for holding a value, not for its value, so an explicit "--modes
    // classic" still shows as "modes=0" although it leaves the scene's own modes at their default.
    if (options.Modes)
        set << QString("modes=%1").arg(int(*options.Modes));
    // The scene that --render and --describe work on is compared field by field, apart from the
    // Start fields further down, which the window's rows fill.
    const TSceneRequest &scene = options.Scene;
    const TSceneRequest &start = defaults.Scene;
    // Enumerations are printed as their numbers, so the expected texts in results_data() depend on
    // the order of the enumerators: object=1 is the circle and object=2 the square. Reordering
    // them means rewriting those rows.
    if (scene.Object != start.Object)
        set << QString("object=%1").arg(int(scene.Object));
    if (scene.Display != start.Display)
        set << QString("display=%1").arg(int(scene.Display));
    if (scene.State != start.State)
        set << QString("state=%1").arg(int(scene.State));
    if (scene.Nodes != start.Nodes)
        set << QString("nodes=%1").arg(scene.Nodes);
    if (scene.NodesV != start.NodesV)
        set << QString("nodes-v=%1").arg(scene.NodesV);
    if (scene.NodesF != start.NodesF)
        set << QString("nodes-f=%1").arg(scene.NodesF);
    if (scene.Modes != start.Modes)
        set << QString("scene-modes=%1").arg(int(scene.Modes));
    if (scene.Diameters != start.Diameters)
        set << QString("diameters=%1").arg(scene.Diameters);
    if (scene.Size != start.Size)
        set << QString("size=%1").arg(scene.Size);
    if (options.Frames != defaults.Frames)
        set << QString("frames=%1").arg(options.Frames);
    // Printed as the factor instead of the enumerator's number, so "--speed 2.0" reads back as
    // "speed=2".
    if (scene.Speed != start.Speed)
        set << QString("speed=%1").arg(SpeedFactor(scene.Speed));
    // The two angles come from one option, so a change in either prints both: "--turn 180,-85"
    // gives "turn=180,-85".
    if (scene.Yaw != start.Yaw || scene.Pitch != start.Pitch)
        set << QString("turn=%1,%2").arg(scene.Yaw).arg(scene.Pitch);
    if (scene.Zoom != start.Zoom)
        set << QString("zoom=%1").arg(scene.Zoom);
    // A mix counts as set when it has terms. MixText() turns it back into the option's syntax,
    // which lets a row expect the text it passed in, such as "2,1;2,1,s@-90".
    if (!scene.Mix.Empty())
        set << "mix=" + QString::fromStdString(MixText(scene.Mix));
    // The blow is looked at only when the flag says there is one. Its kind picks the word, strike
    // or pluck, and the object is handed over with the point because the number of coordinates
    // depends on it: "pluck=0.25" on the string, "strike=-0.5,0.4" on the circle.
    if (scene.HasBlow)
        set << QString("%1=%2").arg(
            BlowOptionName(scene.Blow.Kind),
            QString::fromStdString(BlowPointText(scene.Object, scene.Blow.Point)));
    if (scene.Damping != start.Damping)
        set << "damping=" + QString::fromStdString(DampingText(scene.Damping));
    // From here on come the window's starting values. Without --render or --describe, a mix, a
    // blow or a damping lands in these fields and the scene stays as it was, so the start- prefix
    // shows which of the two the parser filled.
    if (options.StartObject != defaults.StartObject)
        set << QString("start-object=%1").arg(int(options.StartObject));
    if (!options.StartMix.Empty())
        set << "start-mix=" + QString::fromStdString(MixText(options.StartMix));
    // The starting blow is written with the starting object, not the scene's, because the scene
    // keeps its default object in this case and would give the point the wrong number of
    // coordinates.
    if (options.StartHasBlow)
        set << QString("start-%1=%2")
                   .arg(BlowOptionName(options.StartBlow.Kind),
                        QString::fromStdString(
                            BlowPointText(options.StartObject, options.StartBlow.Point)));
    if (options.StartDamping != defaults.StartDamping)
        set << "start-damping=" + QString::fromStdString(DampingText(options.StartDamping));
    // With nothing changed the list is empty and the result is an empty string, which is what the
    // row "nothing" expects.
    return set.join(' ');
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data is not a test itself: it fills the table for the slot of the same name without the
// ending, which then runs once for each row. Renaming one of a pair without the other cuts the
// test off from its rows.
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
    void ranges_data();
    void ranges();
    void messages_data();
    void messages();
};

void TestCommandLine::results_data()
{
    // The values streamed into a row must match these columns in number, order and type. That is
    // why the parse results are cast to int before they go into "expected".
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("parsed"); // for rows that run: what they set (Parsed)

    const int run = int(TParseResult::Run);
    const int error = int(TParseResult::Error);
    QTest::newRow("nothing") << QStringList{} << run << "";
    // Rows that do not run carry a null string as their third value, just to fill the column:
    // results() does not compare it for them.
    QTest::newRow("help") << QStringList{"--help"} << int(TParseResult::ShowHelp) << QString();
    QTest::newRow("version") << QStringList{"--version"} << int(TParseResult::ShowVersion)
                             << QString();
    QTest::newRow("fps 30") << QStringList{"--fps", "30"} << run << "fps=30";
    // Zero is a valid rate, so a check that demands a positive number would break this row.
    QTest::newRow("fps 0") << QStringList{"--fps", "0"} << run << "fps=0";
    QTest::newRow("fps negative") << QStringList{"--fps", "-1"} << error << QString();
    QTest::newRow("fps text") << QStringList{"--fps", "fast"} << error << QString();
    QTest::newRow("fps fraction") << QStringList{"--fps", "2.5"} << error << QString();
    // This number reads well as an integer and fails on the range, which ends at 1000 (see
    // ranges_data()).
    QTest::newRow("fps huge") << QStringList{"--fps", "100000"} << error << QString();
    // Twenty digits do not fit in 64 bits, so here the conversion itself has to fail; a value that
    // wrapped around could land inside the range.
    QTest::newRow("fps overflow") << QStringList{"--fps", "99999999999999999999"} << error
                                  << QString();
    QTest::newRow("fps missing value") << QStringList{"--fps"} << error << QString();
    QTest::newRow("data-dir") << QStringList{"--data-dir", "/tmp"} << run << "data-dir=/tmp";
    // An empty value is present but useless, a different case from a missing one, and is refused
    // as well.
    QTest::newRow("data-dir empty") << QStringList{"--data-dir", ""} << error << QString();
    // The language: hu or en, with or without --render; nothing else.
    QTest::newRow("lang en") << QStringList{"--lang", "en"} << run << "lang=en";
    QTest::newRow("lang hu") << QStringList{"--lang", "hu"} << run << "lang=hu";
    QTest::newRow("lang with render")
        << QStringList{"--render", "a.png", "--lang", "en"} << run << "lang=en render=a.png";
    // Language codes are matched with their case, unlike the extension of the picture file, where
    // "a.JPG" is taken.
    QTest::newRow("lang upper case") << QStringList{"--lang", "EN"} << error << QString();
    QTest::newRow("lang german") << QStringList{"--lang", "de"} << error << QString();
    QTest::newRow("lang empty") << QStringList{"--lang", ""} << error << QString();
    QTest::newRow("lang missing value") << QStringList{"--lang"} << error << QString();
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << error << QString();
    QTest::newRow("stray argument") << QStringList{"picture.png"} << error << QString();
    // On its own --object has no scene to apply to. Together with a mix or a blow it is accepted
    // without --render, as the window rows below show.
    QTest::newRow("object without render")
        << QStringList{"--object", "circle"} << error << QString();
    // A mix: for --render (the exact modes with it) and for the window,
    // with its object; refused with the classic modes asked for.
    QTest::newRow("mix") << QStringList{"--render", "a.png", "--object",
                                        "circle",   "--mix", "2,1;2,1,s@-90"}
                         << run << "render=a.png object=1 scene-modes=1 mix=2,1;2,1,s@-90";
    // The mix switches the scene to the exact modes without counting as a --modes option: the text
    // has "scene-modes=1" but no "modes=1".
    QTest::newRow("mix as name=value")
        << QStringList{"--describe", "--mix=4:-0.5"} << run << "describe scene-modes=1 mix=4:-0.5";
    // The same options without --render or --describe fill the starting fields, and no
    // "scene-modes" appears.
    QTest::newRow("mix for the window") << QStringList{"--object", "square", "--mix", "1,1:0.5"}
                                        << run << "start-object=2 start-mix=1,1:0.5";
    // With no --object the mix is read for the string, whose modes have a single index, so "0;2"
    // is two terms. The next row's "0,2" gives one term two indices and is refused.
    QTest::newRow("mix for the window, the string")
        << QStringList{"--mix", "0;2"} << run << "start-mix=0;2";
    QTest::newRow("mix for the window, bad") << QStringList{"--mix", "0,2"} << error << QString();
    // A blow: for --render and --describe (the exact modes, running) and
    // for the window, with its object.
    QTest::newRow("strike") << QStringList{"--describe", "--object", "circle", "--strike=-0.5,0.4"}
                            << run << "describe object=1 state=1 scene-modes=1 strike=-0.5,0.4";
    // A state given by the user wins over the running one a blow brings. Still is the default, so
    // the text shows no "state" at all.
    QTest::newRow("pluck, damped, still")
        << QStringList{"--render",  "a.png", "--pluck", "0.25",
                       "--damping", "0.1",   "--state", "still"}
        << run << "render=a.png scene-modes=1 pluck=0.25 damping=0.1";
    QTest::newRow("strike for the window")
        << QStringList{"--object", "square", "--strike", "0.5,0.25", "--damping", "0.2"} << run
        << "start-object=2 start-strike=0.5,0.25 start-damping=0.2";
    // Damping with neither mix nor blow still needs something to act on, so the parser starts the
    // window with mode 0 of the string, seen as "start-mix=0".
    QTest::newRow("damping alone for the window")
        << QStringList{"--damping", "0.05"} << run << "start-mix=0 start-damping=0.05";
    // The second coordinate is 0, which is on an edge of the square; a blow has to be strictly
    // inside.
    QTest::newRow("strike for the window, on the edge")
        << QStringList{"--object", "square", "--strike", "0.5,0"} << error << QString();
    QTest::newRow("mix for the window, classic")
        << QStringList{"--modes", "classic", "--mix", "1"} << error << QString();
    QTest::newRow("mix with classic")
        << QStringList{"--describe", "--modes", "classic", "--mix", "1"} << error << QString();
    // The value begins with a minus sign and is joined to the option by "=". The row "turn"
    // further down passes such a value as a separate argument, so both spellings have to keep
    // working.
    QTest::newRow("negative turn as name=value")
        << QStringList{"--describe", "--turn=-30,10"} << run << "describe turn=-30,10";
    QTest::newRow("frames without render") << QStringList{"--frames", "3"} << error << QString();
    QTest::newRow("render") << QStringList{"--render", "a.png"} << run << "render=a.png";
    QTest::newRow("render gif") << QStringList{"--render", "a.gif"} << run << "render=a.gif";
    // The extension is recognised whatever its case, and the file name is kept exactly as typed.
    QTest::newRow("render jpeg") << QStringList{"--render", "a.JPG"} << run << "render=a.JPG";
    QTest::newRow("render unknown extension")
        << QStringList{"--render", "a.tga"} << error << QString();
    QTest::newRow("render no extension")
        << QStringList{"--render", "picture"} << error << QString();
    QTest::newRow("render empty name") << QStringList{"--render", ""} << error << QString();
    // Both options are valid alone; it is the combination that is refused. This is why the --fps
    // rows in ranges_data() are built without --render.
    QTest::newRow("render with fps")
        << QStringList{"--render", "a.png", "--fps", "5"} << error << QString();
    QTest::newRow("bad object") << QStringList{"--render", "a.png", "--object", "drum"} << error
                                << QString();
    QTest::newRow("bad display") << QStringList{"--render", "a.png", "--display", "solid"} << error
                                 << QString();
    QTest::newRow("bad state") << QStringList{"--render", "a.png", "--state", "paused"} << error
                               << QString();
    // The next rows pin down which count belongs to which object: --nodes to the string and the
    // circle, --nodes-v and --nodes-f to the square. A count given to the wrong object is an
    // error, not silently ignored.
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
    // Numbers use a decimal point whatever the locale, so a comma is refused instead of being read
    // as 0.5 or cut to 0.
    QTest::newRow("size comma") << QStringList{"--render", "a.png", "--size", "0,5"} << error
                                << QString();
    // Not-a-number compares false with both limits, so a test of the form "below the minimum or
    // above the maximum" would let it through. This row guards against that.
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
    // The normal speed is the default, so the expected text names the file alone.
    QTest::newRow("speed normal") << png + QStringList{"--speed", "1"} << run << "render=a.png";
    QTest::newRow("speed double") << png + QStringList{"--speed", "2.0"} << run
                                  << "render=a.png speed=2";
    // The speed is a choice of four factors, 0.25, 0.5, 1 and 2, not a range: 0.75 lies between
    // two of them and is still refused.
    QTest::newRow("speed between") << png + QStringList{"--speed", "0.75"} << error << QString();
    QTest::newRow("speed triple") << png + QStringList{"--speed", "3"} << error << QString();
    QTest::newRow("speed word") << png + QStringList{"--speed", "fast"} << error << QString();
    QTest::newRow("turn") << png + QStringList{"--turn", "-30,12.5"} << run
                          << "render=a.png turn=-30,12.5";
    // Both limits belong to the range. The next two rows go just past them, each with the other
    // angle at 0 so that a single fault decides.
    QTest::newRow("turn limits") << png + QStringList{"--turn", "180,-85"} << run
                                 << "render=a.png turn=180,-85";
    QTest::newRow("turn yaw too far")
        << png + QStringList{"--turn", "180.5,0"} << error << QString();
    QTest::newRow("turn pitch too far")
        << png + QStringList{"--turn", "0,86"} << error << QString();
    QTest::newRow("turn one angle") << png + QStringList{"--turn", "30"} << error << QString();
    QTest::newRow("turn three angles")
        << png + QStringList{"--turn", "1,2,3"} << error << QString();
    // Whoever means 1.5 and 2 gets three parts after splitting at the commas, and the parser must
    // refuse instead of picking two of them.
    QTest::newRow("turn decimal comma")
        << png + QStringList{"--turn", "1,5,2"} << error << QString();
    QTest::newRow("turn nan") << png + QStringList{"--turn", "nan,0"} << error << QString();
    QTest::newRow("zoom") << png + QStringList{"--zoom", "1.5"} << run << "render=a.png zoom=1.5";
    // The lower limit is taken here; 0.49 and 2.01 below are just outside the range from 0.5 to 2.
    QTest::newRow("zoom limits") << png + QStringList{"--zoom", "0.5"} << run
                                 << "render=a.png zoom=0.5";
    QTest::newRow("zoom too near") << png + QStringList{"--zoom", "2.01"} << error << QString();
    QTest::newRow("zoom too far") << png + QStringList{"--zoom", "0.49"} << error << QString();
    QTest::newRow("zoom inf") << png + QStringList{"--zoom", "inf"} << error << QString();

    // The modes: for the window (this run only) and for the scene.
    QTest::newRow("modes exact") << QStringList{"--modes", "exact"} << run
                                 << "modes=1 scene-modes=1";
    // Classic is already the scene's default, so only the window's optional changes.
    QTest::newRow("modes classic") << QStringList{"--modes", "classic"} << run << "modes=0";
    QTest::newRow("modes with render")
        << png + QStringList{"--modes", "exact"} << run << "render=a.png modes=1 scene-modes=1";
    QTest::newRow("modes word") << QStringList{"--modes", "bessel"} << error << QString();
    QTest::newRow("modes upper case") << QStringList{"--modes", "EXACT"} << error << QString();
    // The circle's nodal diameters: the exact modes only, the circle only.
    const QStringList exactCircle = png + QStringList{"--modes", "exact", "--object", "circle"};
    QTest::newRow("diameters") << exactCircle + QStringList{"--diameters", "3"} << run
                               << "render=a.png modes=1 object=1 scene-modes=1 diameters=3";
    QTest::newRow("diameters, classic circle")
        << png + QStringList{"--object", "circle", "--diameters", "1"} << error << QString();
    // The exact modes are on here and in the next row, so the object alone is the reason for the
    // refusal.
    QTest::newRow("diameters on the string")
        << png + QStringList{"--modes", "exact", "--diameters", "1"} << error << QString();
    // Even a count of 0 is refused on the square: giving the option is the fault, not its value.
    QTest::newRow("diameters on the square")
        << png + QStringList{"--modes", "exact", "--object", "square", "--diameters", "0"} << error
        << QString();
    QTest::newRow("diameters without render")
        << QStringList{"--modes", "exact", "--diameters", "1"} << error << QString();
    // --describe: the scene's options without a file; nothing that draws.
    QTest::newRow("describe") << QStringList{"--describe"} << run << "describe";
    // One row with most scene options at once. The expected words follow the order in Parsed(), so
    // "modes=1" comes before "object=1" although --modes is given later.
    QTest::newRow("describe a scene")
        << QStringList{"--describe", "--object",   "circle",  "--nodes", "2",
                       "--state",    "full-field", "--modes", "exact",   "--diameters",
                       "1",          "--speed",    "2"}
        << run << "describe modes=1 object=1 state=2 nodes=2 scene-modes=1 diameters=1 speed=2";
    // These three refusals keep --describe apart from options that concern drawing: a file, a
    // number of frames and a frame rate.
    QTest::newRow("describe with render")
        << QStringList{"--describe", "--render", "a.png"} << error << QString();
    QTest::newRow("describe with frames")
        << QStringList{"--describe", "--frames", "3"} << error << QString();
    QTest::newRow("describe with fps")
        << QStringList{"--describe", "--fps", "3"} << error << QString();
}

// Runs one row through the parser and checks the kind of result first, since a failed QCOMPARE
// leaves the function. What is checked next depends on that kind: a message for anything that does
// not run, the exact set of changed options for a run.
void TestCommandLine::results()
{
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    QFETCH(QString, parsed);
    TCommandLine options;
    QString message;
    // The first argument is the program's name, as in a real argument list, so the row's own
    // arguments start at the second place.
    const TParseResult result = ParseCommandLine(QStringList{"kvelmar"} + args, options, message);
    QCOMPARE(int(result), expected);
    if (result != TParseResult::Run) {
        QVERIFY2(!message.isEmpty(), "every refusal and help text says something");
    } else {
        // Comparing the whole text catches both an option that was not stored and one that was
        // changed without being asked for.
        QCOMPARE(Parsed(options), parsed);
    }
}

// Parsed() measures against the defaults themselves, so results() would not notice if a default
// moved. This test names the important ones outright: the string, wireframe, still, one frame,
// full size.
void TestCommandLine::renderDefaults()
{
    TCommandLine options;
    QString message;
    QCOMPARE(ParseCommandLine({"kvelmar", "--render", "out.png"}, options, message),
             TParseResult::Run);
    QVERIFY(options.Rendering());
    // The node counts are compared with a fresh request, so this test demands that parsing leaves
    // them alone without fixing their numbers.
    const TSceneRequest start;
    QCOMPARE(options.Scene.Object, wkString);
    QCOMPARE(options.Scene.Display, TDisplay::Wireframe);
    QCOMPARE(options.Scene.State, TRunState::Still);
    QCOMPARE(options.Frames, 1);
    QCOMPARE(options.Scene.Nodes, start.Nodes);
    QCOMPARE(options.Scene.NodesV, start.NodesV);
    QCOMPARE(options.Scene.NodesF, start.NodesF);
    // QCOMPARE needs the same type on both sides, hence the float literal.
    QCOMPARE(options.Scene.Size, 1.0f);
}

// Checks the stored fields directly, with the enumerators by name, where results() sees them as
// numbers. The values differ from the defaults tested above where those are spelled out, so an
// option that was dropped would show.
void TestCommandLine::renderValues()
{
    TCommandLine options;
    QString message;
    QCOMPARE(ParseCommandLine({"kvelmar", "--render", "out.png", "--object", "square", "--display",
                               "filled-wireframe", "--state", "full-field", "--nodes-v", "2",
                               "--nodes-f", "5", "--size", "0.5", "--frames", "12", "--data-dir",
                               "/opt/meshes"},
                              options, message),
             TParseResult::Run);
    QCOMPARE(options.Scene.Object, wkSquare);
    QCOMPARE(options.Scene.Display, TDisplay::FilledWireframe);
    QCOMPARE(options.Scene.State, TRunState::FullField);
    // The two counts are given different values, 2 and 5, so that swapping them in the parser
    // would fail here.
    QCOMPARE(options.Scene.NodesV, 2);
    QCOMPARE(options.Scene.NodesF, 5);
    QCOMPARE(options.Scene.Size, 0.5f);
    QCOMPARE(options.Frames, 12);
    QCOMPARE(options.DataDir, QString("/opt/meshes"));
}

void TestCommandLine::defaultFrames_data()
{
    // Each list begins with the file name, because defaultFrames() puts --render directly in front
    // of it.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("frames");
    // A png holds one picture, so even a running state gives a single frame. The file's extension
    // therefore takes part in choosing the default.
    QTest::newRow("png running") << QStringList{"a.png", "--state", "running"} << 1;
    // The numbers in this table fit a phase step of 0.1 per frame at normal speed: 2 pi / 0.1 =
    // 62.8, rounded up to 63.
    QTest::newRow("gif running: one period") << QStringList{"a.gif", "--state", "running"} << 63;
    // Without motion there is no period to cover, so the still and the full-field gif get one
    // frame each.
    QTest::newRow("gif still") << QStringList{"a.gif"} << 1;
    QTest::newRow("gif full field") << QStringList{"a.gif", "--state", "full-field"} << 1;
    // A count given by the user replaces the computed period.
    QTest::newRow("gif running, frames given")
        << QStringList{"a.gif", "--state", "running", "--frames", "5"} << 5;
    // One period at the speed: ceil(2 pi / step).
    QTest::newRow("gif running, quarter speed")
        << QStringList{"a.gif", "--state", "running", "--speed", "0.25"} << 252;
    // Half speed means a step of 0.05: 125.7, rounded up to 126.
    QTest::newRow("gif running, half speed")
        << QStringList{"a.gif", "--state", "running", "--speed", "0.5"} << 126;
    // A step of 0.2 gives 31.4. The expected 32 shows that the classic modes round up; rounding to
    // the nearest would give 31.
    QTest::newRow("gif running, double speed")
        << QStringList{"a.gif", "--state", "running", "--speed", "2"} << 32;
    // The exact modes: one period of the mode, whose step is its ratio
    // times the speed's: the string's N = 3 swings 4 times as fast.
    QTest::newRow("gif running, exact string, N 3")
        << QStringList{"a.gif", "--state", "running", "--modes", "exact", "--nodes", "3"} << 16;
    // The mode's factor 4 and the speed's 0.25 cancel out, so the step is 0.1 again: 62.8 rounds
    // to 63. In the row above, a step of 0.4 gives 15.7 and so 16 frames.
    QTest::newRow("gif running, exact string, N 3, quarter speed")
        << QStringList{"a.gif",   "--state", "running", "--modes", "exact",
                       "--nodes", "3",       "--speed", "0.25"}
        << 63;
    QTest::newRow("gif running, exact fundamental")
        << QStringList{"a.gif", "--state", "running", "--modes", "exact"} << 63;
    // A closed loop: round(2 pi / step), 13 for the circle's (2, 2) mode
    // (2 pi / 0.483189 = 13.004), at least 8 for the fastest modes.
    QTest::newRow("gif running, exact circle (2, 2)")
        << QStringList{"a.gif",  "--state", "running", "--modes",     "exact", "--object",
                       "circle", "--nodes", "2",       "--diameters", "2"}
        << 13;
    // This mode swings so fast that the quotient would round to fewer than 8 frames, so the
    // minimum decides the count.
    QTest::newRow("gif running, exact circle (5, 10), double speed")
        << QStringList{"a.gif",    "--state", "running", "--modes", "exact",
                       "--object", "circle",  "--nodes", "10",      "--diameters",
                       "5",        "--speed", "2"}
        << 8;
}

void TestCommandLine::defaultFrames()
{
    QFETCH(QStringList, args);
    QFETCH(int, frames);
    TCommandLine options;
    QString message;
    // The parse has to succeed before the count means anything; a refusal ends the row here.
    QCOMPARE(ParseCommandLine(QStringList{"kvelmar", "--render"} + args, options, message),
             TParseResult::Run);
    QCOMPARE(options.Frames, frames);
}

// The counts and the size take what the window's inputs take, the frame
// rate and the frames their own limits: the edges are taken, one past them
// is refused with a message that names the option and the range.
void TestCommandLine::ranges_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("range"); // in the message of a refusal

    const QStringList png = {"--render", "a.png"};
    const QStringList square = png + QStringList{"--object", "square"};
    // Adds one row for each value, named after the option and the value, such as "--nodes 11". The
    // option and its value go last in the arguments, after whatever the base needs to make the
    // option legal; ranges() relies on that position to find them again.
    auto rows = [](const QStringList &base, const char *option, const QString &range,
                   std::initializer_list<std::pair<const char *, bool>> values) {
        for (const auto &[value, taken] : values)
            QTest::addRow("%s %s", option, value)
                << base + QStringList{option, value} << taken << range;
    };
    rows(png, "--nodes", "0 to 10", {{"0", true}, {"10", true}, {"11", false}, {"-1", false}});
    // The line counts belong to the square, so they need the base that selects it; with the string
    // they would be refused for the object and never reach the range check.
    for (const char *lines : {"--nodes-v", "--nodes-f"})
        rows(square, lines, "0 to 5", {{"0", true}, {"5", true}, {"6", false}, {"-1", false}});
    // The diameters need both the exact modes and the circle, or the refusal would speak of those
    // and not of the range.
    rows(png + QStringList{"--modes", "exact", "--object", "circle"}, "--diameters", "0 to 5",
         {{"0", true}, {"5", true}, {"6", false}, {"-1", false}});
    // For a real number "one past the edge" is a small step outside: 0.019 below 0.02 and 1.001
    // above 1.
    rows(png, "--size", "0.02 to 1",
         {{"0.02", true}, {"0.019", false}, {"1", true}, {"1.001", false}, {"5", false}});
    // The base is empty because --fps is refused together with --render.
    rows({}, "--fps", "0 to 1000", {{"0", true}, {"1000", true}, {"1001", false}, {"-1", false}});
    rows(png, "--frames", "1 to 1000000",
         {{"1", true}, {"1000000", true}, {"1000001", false}, {"0", false}});
}

void TestCommandLine::ranges()
{
    QFETCH(QStringList, args);
    QFETCH(bool, taken);
    QFETCH(QString, range);
    TCommandLine options;
    QString message;
    const TParseResult result = ParseCommandLine(QStringList{"kvelmar"} + args, options, message);
    // An accepted value has no message to inspect, so the row ends here; the checks below are for
    // refusals.
    if (taken) {
        QCOMPARE(result, TParseResult::Run);
        return;
    }
    QCOMPARE(result, TParseResult::Error);
    // rows() puts the option second to last and its value last, whatever the base holds.
    const QString option = args[args.size() - 2];
    // The space after the name matters: without it a message about --nodes-v would also pass for
    // --nodes. The range and the quoted value are looked for separately, so the words between them
    // are free to change here; messages() pins the full sentences.
    QVERIFY2(message.startsWith(option + " ") && message.contains(range) &&
                 message.contains('"' + args.last() + '"'),
             qPrintable(message));
}

// The refusals of the scene's options word the core's faults: the
// option, its values or range, and the text given.
void TestCommandLine::messages_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Puts --render in front, because most scene options are refused without it and that message
    // would hide the one under test.
    auto row = [](const char *name, const QStringList &args, const char *message) {
        QTest::newRow(name) << QStringList{"--render", "a.png"} + args << QString(message);
    };
    row("choice", {"--object", "drum"}, "--object takes string, circle or square, not \"drum\".");
    // Two values are bad, and --state comes first on the command line, yet the message is about
    // --display: the parser checks in its own order, not in that of the arguments.
    row("display first", {"--state", "x", "--display", "solid"},
        "--display takes wireframe, filled or filled-wireframe, not \"solid\".");
    // The value is a valid display, but the default object is the string, which cannot be filled.
    // The message therefore speaks of the object instead of listing the choices.
    row("display for the string", {"--display", "filled-wireframe"},
        "--display filled-wireframe belongs to the membranes; the string is drawn as a "
        "wireframe.");
    row("nodes on the square", {"--object", "square", "--nodes", "2"},
        "--nodes belongs to the string and the circle.");
    row("lines on the circle", {"--object", "circle", "--nodes-f", "2"},
        "--nodes-f belongs to the square membrane.");
    row("count", {"--nodes", "1.5"}, "--nodes takes a whole number from 0 to 10, not \"1.5\".");
    row("size", {"--size", "0,5"},
        "--size takes a number from 0.02 to 1 such as 0.5, not \"0,5\".");
    row("speed", {"--speed", "3"}, "--speed takes 0.25, 0.5, 1 or 2, not \"3\".");
    row("turn", {"--turn", "30"},
        "--turn takes YAW,PITCH in degrees with a decimal point, YAW from -180 to 180 and PITCH "
        "from -85 to 85, not \"30\".");
    row("zoom", {"--zoom", "9"}, "--zoom takes a number from 0.5 to 2 such as 1.5, not \"9\".");
    // Each value is acceptable alone, so the message names the pair and quotes neither value.
    row("scale and view size", {"--view-size", "100x100", "--scale", "2"},
        "--scale and --view-size do not go together: choose one.");
    // One side out of range is enough: 100 would do, 63 is just below the minimum of 64.
    row("view size", {"--view-size", "63x100"},
        "--view-size takes WxH in pixels, each from 64 to 7680 such as 1920x1080, not "
        "\"63x100\".");
    row("frames", {"--frames", "0"}, "--frames takes a whole number from 1 to 1000000, not \"0\".");
    row("modes", {"--modes", "bessel"}, "--modes takes classic or exact, not \"bessel\".");
    // The count 9 is also beyond the limit of 5, but the classic modes are reported first, since
    // no count would be right with them.
    row("diameters on the classic circle", {"--object", "circle", "--diameters", "9"},
        "--diameters needs --modes exact: the classic modes have no such count.");
    row("diameters on the string", {"--modes", "exact", "--diameters", "1"},
        "--diameters belongs to the circle.");
    // The shared beginning of the mix refusals. It ends in a comma and a space so that the part
    // telling what is wrong can be appended directly.
    const QString mixTakes =
        "--mix takes terms INDEX[:AMPLITUDE][@PHASE] separated by \";\", INDEX a mode of the "
        "object (N for the string, m,N or m,N,s for the circle, N,M for the square membrane), "
        "AMPLITUDE from -1 to 1, PHASE in degrees, each mode once, such as 2,1;2,1,s@-90, ";
    // Each pair is a mix for the circle and the end of its message. Terms are counted from 1,
    // empty ones included: "3,0;;4,0" splits into three parts, of which the second is empty.
    // "2,1;2,1" repeats a mode, whereas "2,1;2,1,s" in results_data() names two different ones.
    const std::pair<const char *, const char *> mixes[] = {
        {"3,0;;4,0", "not \"3,0;;4,0\": term 2 is empty."},
        {"0,1,s", "not \"0,1,s\": term 1 names no mode of the object."},
        {"2,1:1.5", "not \"2,1:1.5\": term 1 has a value out of range."},
        {"2,x", "not \"2,x\": term 1 has a number that does not read."},
        {"2,1;2,1", "not \"2,1;2,1\": term 2 repeats a mode given before."},
    };
    // The text of the mix doubles as the row's name, so the texts in the list should stay
    // distinct.
    for (const auto &[mix, why] : mixes)
        QTest::newRow(mix) << QStringList{"--render", "a.png", "--object", "circle", "--mix", mix}
                           << mixTakes + why;
    // Written out apart from the loop because it needs the default object: on the circle "1,2" is
    // an ordinary mode.
    QTest::newRow("mix on the string")
        << QStringList{"--render", "a.png", "--mix", "1,2"}
        << mixTakes + "not \"1,2\": term 1 gives the string a second index: its modes have one.";
    row("mix in the classic modes", {"--modes", "classic", "--mix", "1"},
        "--mix is made of the exact modes: leave out --modes classic.");
    // Blows and the damping: each refusal names its option.
    const QString pointTakes =
        "--strike takes a point inside the object: X for the string (a fraction of its length), "
        "X,Y for the circle (fractions of the radius, within the rim) and the square membrane "
        "(fractions of its long and short side), never on an end, the rim or an edge, such as "
        "0.3,0.2, ";
    // The point is exactly on the rim, 0.36 + 0.64 = 1, and the rim does not count as inside.
    QTest::newRow("strike on the rim")
        << QStringList{"--render", "a.png", "--object", "circle", "--strike=-0.6,0.8"}
        << pointTakes + "not \"-0.6,0.8\".";
    QTest::newRow("strike at the string's end")
        << QStringList{"--render", "a.png", "--strike", "1"} << pointTakes + "not \"1\".";
    // The limits 0 and 1 are themselves excluded, unlike those of the size or the counts, since a
    // string cannot be plucked at a fixed end.
    row("pluck's point", {"--pluck", "0"},
        "--pluck takes X, a point of the string as a fraction of its length, between 0 and 1 "
        "(not on its ends), such as 0.3, not \"0\".");
    row("pluck on a membrane", {"--object", "square", "--pluck", "0.5"},
        "--pluck belongs to the string.");
    // A blow and another way to start the motion exclude each other, whichever is given first;
    // here and in the next row both values are valid alone.
    row("strike and pluck", {"--strike", "0.5", "--pluck", "0.5"},
        "--strike and --pluck do not go together: choose one.");
    row("pluck and mix", {"--pluck", "0.5", "--mix", "1"},
        "--pluck and --mix do not go together: choose one.");
    row("damping", {"--damping", "0.3"},
        "--damping takes a number from 0 to 0.2 such as 0.05, not \"0.3\".");
    // A blow turns on the exact modes by itself, so asking for the classic ones contradicts it.
    // Leaving --modes out is enough, as the message says.
    row("strike in the classic modes", {"--modes", "classic", "--strike", "0.5"},
        "--strike sets the exact modes going: leave out --modes classic.");
}

// Compares the complete sentence, punctuation included, so rewording a refusal in the parser means
// changing its row as well.
void TestCommandLine::messages()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TCommandLine options;
    QString said;
    QCOMPARE(ParseCommandLine(QStringList{"kvelmar"} + args, options, said), TParseResult::Error);
    QCOMPARE(said, message);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_cmdline.moc"
