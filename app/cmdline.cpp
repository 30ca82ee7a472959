// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cmdline.h"

#include "app/imagesaver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cmath>
#include <optional>

namespace {

// Whole numbers only ("12", "-3"); anything else is refused.
std::optional<int> ParseInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Sizes are written with a decimal point whatever the user's locale, so a
// command in a script means the same everywhere.
std::optional<float> ParseFloat(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e6) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// A real number written with a decimal point; nothing else, no infinities.
std::optional<double> ParseReal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<TSpeed> ParseSpeed(const QString &text)
{
    const std::optional<double> factor = ParseReal(text);
    if (!factor) {
        return std::nullopt;
    }
    for (TSpeed speed : {TSpeed::Quarter, TSpeed::Half, TSpeed::Normal, TSpeed::Double}) {
        if (*factor == SpeedFactor(speed)) {
            return speed;
        }
    }
    return std::nullopt;
}

// "YAW,PITCH" in degrees, each within its range.
bool ParseTurn(const QString &text, double &yaw, double &pitch)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 2) {
        return false;
    }
    const std::optional<double> y = ParseReal(parts[0]);
    const std::optional<double> p = ParseReal(parts[1]);
    if (!y || !p || !InRange(TRequestValue::Yaw, *y) || !InRange(TRequestValue::Pitch, *p)) {
        return false;
    }
    yaw = *y;
    pitch = *p;
    return true;
}

// "WxH" in whole pixels ("x" or "X"), each side within its range.
bool ParseViewSize(const QString &text, int &width, int &height)
{
    const QStringList parts = text.toLower().split('x');
    if (parts.size() != 2) {
        return false;
    }
    const std::optional<int> w = ParseInt(parts[0]);
    const std::optional<int> h = ParseInt(parts[1]);
    auto inRange = [](const std::optional<int> &side) {
        return side && InRange(TRequestValue::ViewSide, *side);
    };
    if (!inRange(w) || !inRange(h)) {
        return false;
    }
    width = *w;
    height = *h;
    return true;
}

struct Choice
{
    const char *name;
    int value;
};

std::optional<int> ParseChoice(const QString &text, std::initializer_list<Choice> choices)
{
    for (const Choice &choice : choices) {
        if (text == QLatin1String(choice.name)) {
            return choice.value;
        }
    }
    return std::nullopt;
}

void Refuse(QString &message, const QString &reason)
{
    message = reason;
}

// "0 to 10", "0.02 to 1": a range as the messages and the help give it.
QString RangeText(TRequestValue value)
{
    const TValueRange range = RangeOf(value);
    return QString("%1 to %2").arg(range.Min).arg(range.Max);
}

} // namespace

TParseResult ParseCommandLine(const QStringList &arguments, TCommandLine &options, QString &message)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Kvelmar: standing waves on a string, a circular and a rectangular membrane.");
    // Our own help and version options: Qt's would add --help-all, which
    // lists Qt's options, and Kvelmar takes none of them.
    const QCommandLineOption helpOption({"h", "help"}, "Show these options and exit.");
    const QCommandLineOption versionOption({"v", "version"}, "Show the version and exit.");
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    const QCommandLineOption fpsOption(
        "fps", "Frame-loop passes per second (0 draws as fast as possible; default 60).", "N");
    const QCommandLineOption dataDirOption(
        "data-dir", "Read the mesh files and the help file from DIR.", "DIR");
    const QCommandLineOption langOption(
        "lang",
        "The language of the window: hu (Hungarian) or en (English); default: the one "
        "last chosen in the menu, at first Hungarian.",
        "LANG");
    const QCommandLineOption renderOption(
        "render",
        "Draw without a window and write the view to FILE: a picture (.png, .jpg, .bmp, ...) "
        "or an animated .gif of the frames.",
        "FILE");
    const QCommandLineOption describeOption(
        "describe",
        "Draw nothing: print the facts of the scene that the options below set up (object, "
        "counts, size, wavelength, frequency ratio, where the nodes lie) as JSON on standard "
        "output.");
    const QCommandLineOption modesOption(
        "modes",
        "classic or exact: the shapes as they always were, every mode at the same rate, or the "
        "circle's Bessel modes and each mode at its own frequency (default for --render and "
        "--describe: classic; for the window: the one last chosen in the menu).",
        "MODES");
    const QCommandLineOption objectOption("object", "string, circle or square (default string).",
                                          "OBJECT");
    const QCommandLineOption displayOption(
        "display", "wireframe, filled or filled-wireframe (default wireframe).", "DISPLAY");
    const QCommandLineOption stateOption("state", "still, running or full-field (default still).",
                                         "STATE");
    const QCommandLineOption nodesOption(
        "nodes", "Node count of the string or the circle, " + RangeText(TRequestValue::Nodes) + ".",
        "N");
    const QCommandLineOption nodesVOption(
        "nodes-v",
        "Horizontal nodal lines of the rectangle, " + RangeText(TRequestValue::NodesV) + ".", "N");
    const QCommandLineOption nodesFOption(
        "nodes-f",
        "Vertical nodal lines of the rectangle, " + RangeText(TRequestValue::NodesF) + ".", "N");
    const QCommandLineOption diametersOption("diameters",
                                             "Nodal diameters of the circle in the exact modes, " +
                                                 RangeText(TRequestValue::Diameters) + ".",
                                             "M");
    const QCommandLineOption sizeOption(
        "size", "Size in nanometres, " + RangeText(TRequestValue::Size) + " (e.g. 0.5).", "S");
    const QCommandLineOption framesOption(
        "frames",
        QString("Frames to draw; a picture shows the last, a GIF all of them (default 1; for a "
                "GIF of a running mode one period of the mode, %1 at normal speed in the "
                "classic modes).")
            .arg(FramesPerPeriod(TSpeed::Normal)),
        "K");
    const QCommandLineOption speedOption(
        "speed", "Speed of a running mode: 0.25, 0.5, 1 or 2 (default 1, 0.1 radian a frame).",
        "F");
    const QCommandLineOption turnOption(
        "turn",
        QString("Turn the view: the camera goes YAW degrees round the object to the right "
                "(%1) and PITCH degrees up (%2), e.g. 30,20 (default 0,0).")
            .arg(RangeText(TRequestValue::Yaw), RangeText(TRequestValue::Pitch)),
        "YAW,PITCH");
    const QCommandLineOption zoomOption(
        "zoom",
        QString("Bring the camera Z times nearer to the object, %1 (default 1).")
            .arg(RangeText(TRequestValue::Zoom)),
        "Z");
    const QCommandLineOption scaleOption(
        "scale",
        QString("Draw at device pixel ratio S, %1 (e.g. 2: 960 x 812 pixels; default 1).")
            .arg(RangeText(TRequestValue::Scale)),
        "S");
    const QCommandLineOption viewSizeOption(
        "view-size",
        QString("Draw a view of W x H pixels (%1 each, e.g. 1766x1026), the scene fitted "
                "and centred as in full screen.")
            .arg(RangeText(TRequestValue::ViewSide)),
        "WxH");
    parser.addOptions({fpsOption,    dataDirOption, langOption,      renderOption, describeOption,
                       modesOption,  objectOption,  displayOption,   stateOption,  nodesOption,
                       nodesVOption, nodesFOption,  diametersOption, sizeOption,   framesOption,
                       speedOption,  turnOption,    zoomOption,      scaleOption,  viewSizeOption});

    if (!parser.parse(arguments)) {
        Refuse(message, parser.errorText());
        return TParseResult::Error;
    }
    if (parser.isSet(helpOption)) {
        // Without an application object Qt cannot name the program itself.
        message = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                            QStringLiteral("kvelmar"));
        return TParseResult::ShowHelp;
    }
    if (parser.isSet(versionOption)) {
        message =
            QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion();
        return TParseResult::ShowVersion;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Refuse(message, "Unexpected argument: " + parser.positionalArguments().first());
        return TParseResult::Error;
    }

    if (parser.isSet(dataDirOption)) {
        options.DataDir = parser.value(dataDirOption);
        if (options.DataDir.isEmpty()) {
            Refuse(message, "--data-dir needs a directory.");
            return TParseResult::Error;
        }
    }

    if (parser.isSet(langOption)) {
        const QString language = parser.value(langOption);
        if (language != QLatin1String("hu") && language != QLatin1String("en")) {
            Refuse(message, "--lang takes hu or en, not \"" + language + "\".");
            return TParseResult::Error;
        }
        options.Language = language;
    }

    options.RenderFile = parser.value(renderOption);
    if (parser.isSet(renderOption) && options.RenderFile.isEmpty()) {
        Refuse(message, "--render needs a file name.");
        return TParseResult::Error;
    }
    // The extension chooses the format; refuse one that no writer knows
    // before anything is drawn.
    const QString format = options.Rendering() ? ImageFormatFor(options.RenderFile) : QString();
    if (options.Rendering() && format.isEmpty()) {
        Refuse(message, "--render cannot write \"" + options.RenderFile +
                            "\": its extension names no known format. Known formats: " +
                            KnownImageFormats().join(", ") + ".");
        return TParseResult::Error;
    }

    options.Describe = parser.isSet(describeOption);
    if (options.Describe && options.Rendering()) {
        Refuse(message, "--describe and --render do not go together: choose one.");
        return TParseResult::Error;
    }
    // The one name of --render or --describe, for the messages below.
    const QString headless = options.Rendering() ? "--render" : "--describe";

    if (parser.isSet(modesOption)) {
        const auto modes =
            ParseChoice(parser.value(modesOption),
                        {{"classic", int(TModes::Classic)}, {"exact", int(TModes::Exact)}});
        if (!modes) {
            Refuse(message,
                   "--modes takes classic or exact, not \"" + parser.value(modesOption) + "\".");
            return TParseResult::Error;
        }
        options.Modes = static_cast<TModes>(*modes);
        options.Scene.Modes = *options.Modes;
    }

    if (parser.isSet(fpsOption)) {
        if (options.Headless()) {
            Refuse(message, "--fps has no meaning with " + headless + ".");
            return TParseResult::Error;
        }
        const std::optional<int> fps = ParseInt(parser.value(fpsOption));
        if (!fps || *fps < 0 || *fps > MaxFps) {
            Refuse(message, QString("--fps takes a whole number from 0 to %1, not \"%2\".")
                                .arg(MaxFps)
                                .arg(parser.value(fpsOption)));
            return TParseResult::Error;
        }
        options.Fps = *fps;
    }

    // Everything below describes the picture: it needs --render or
    // --describe.
    const QList<QCommandLineOption> renderOnly = {
        objectOption, displayOption,   stateOption, nodesOption,   nodesVOption,
        nodesFOption, diametersOption, sizeOption,  framesOption,  speedOption,
        turnOption,   zoomOption,      scaleOption, viewSizeOption};
    if (!options.Headless()) {
        for (const QCommandLineOption &option : renderOnly) {
            if (parser.isSet(option)) {
                Refuse(message,
                       "--" + option.names().first() + " goes with --render or --describe.");
                return TParseResult::Error;
            }
        }
        return TParseResult::Run;
    }
    if (options.Describe && parser.isSet(framesOption)) {
        Refuse(message, "--frames has no meaning with --describe: it draws nothing.");
        return TParseResult::Error;
    }

    TSceneRequest &scene = options.Scene;
    if (parser.isSet(objectOption)) {
        const auto object =
            ParseChoice(parser.value(objectOption),
                        {{"string", wkString}, {"circle", wkCircle}, {"square", wkSquare}});
        if (!object) {
            Refuse(message, "--object takes string, circle or square, not \"" +
                                parser.value(objectOption) + "\".");
            return TParseResult::Error;
        }
        scene.Object = static_cast<TWaveKind>(*object);
    }
    if (parser.isSet(displayOption)) {
        const auto display = ParseChoice(parser.value(displayOption),
                                         {{"wireframe", int(TDisplay::Wireframe)},
                                          {"filled", int(TDisplay::Filled)},
                                          {"filled-wireframe", int(TDisplay::FilledWireframe)}});
        if (!display) {
            Refuse(message, "--display takes wireframe, filled or filled-wireframe, not \"" +
                                parser.value(displayOption) + "\".");
            return TParseResult::Error;
        }
        scene.Display = static_cast<TDisplay>(*display);
    }
    if (parser.isSet(stateOption)) {
        const auto state =
            ParseChoice(parser.value(stateOption), {{"still", int(TRunState::Still)},
                                                    {"running", int(TRunState::Running)},
                                                    {"full-field", int(TRunState::FullField)}});
        if (!state) {
            Refuse(message, "--state takes still, running or full-field, not \"" +
                                parser.value(stateOption) + "\".");
            return TParseResult::Error;
        }
        scene.State = static_cast<TRunState>(*state);
    }

    if (!OffersDisplay(scene.Object, scene.Display)) {
        Refuse(message, "--display " + parser.value(displayOption) +
                            " belongs to the membranes; the string is drawn as a wireframe.");
        return TParseResult::Error;
    }

    // The counts and the size take what the window's inputs take.
    struct CountOption
    {
        const QCommandLineOption &option;
        int &target;
        TRequestValue value;
        bool belongs;
    };
    const bool square = scene.Object == wkSquare;
    const CountOption counts[] = {{nodesOption, scene.Nodes, TRequestValue::Nodes, !square},
                                  {nodesVOption, scene.NodesV, TRequestValue::NodesV, square},
                                  {nodesFOption, scene.NodesF, TRequestValue::NodesF, square}};
    for (const CountOption &count : counts) {
        if (!parser.isSet(count.option)) {
            continue;
        }
        const QString name = "--" + count.option.names().first();
        if (!count.belongs) {
            Refuse(message, name + (square ? " belongs to the string and the circle."
                                           : " belongs to the square membrane."));
            return TParseResult::Error;
        }
        const std::optional<int> value = ParseInt(parser.value(count.option));
        if (!value || !InRange(count.value, *value)) {
            Refuse(message, name + " takes a whole number from " + RangeText(count.value) +
                                ", not \"" + parser.value(count.option) + "\".");
            return TParseResult::Error;
        }
        count.target = *value;
    }

    // The circle's nodal diameters, in the exact modes only: the window
    // offers the count nowhere else.
    if (parser.isSet(diametersOption)) {
        const std::optional<int> value = ParseInt(parser.value(diametersOption));
        if (!value || !InRange(TRequestValue::Diameters, *value)) {
            Refuse(message, "--diameters takes a whole number from " +
                                RangeText(TRequestValue::Diameters) + ", not \"" +
                                parser.value(diametersOption) + "\".");
            return TParseResult::Error;
        }
        if (scene.Object != wkCircle) {
            Refuse(message, "--diameters belongs to the circle.");
            return TParseResult::Error;
        }
        if (!OffersDiameters(scene.Object, scene.Modes)) {
            Refuse(message, "--diameters needs --modes exact: the classic circle has no nodal "
                            "diameters.");
            return TParseResult::Error;
        }
        scene.Diameters = *value;
    }

    if (parser.isSet(sizeOption)) {
        const std::optional<float> size = ParseFloat(parser.value(sizeOption));
        if (!size || !InRange(TRequestValue::Size, *size)) {
            Refuse(message, "--size takes a number from " + RangeText(TRequestValue::Size) +
                                " such as 0.5, not \"" + parser.value(sizeOption) + "\".");
            return TParseResult::Error;
        }
        scene.Size = *size;
    }
    if (parser.isSet(speedOption)) {
        const std::optional<TSpeed> speed = ParseSpeed(parser.value(speedOption));
        if (!speed) {
            Refuse(message,
                   "--speed takes 0.25, 0.5, 1 or 2, not \"" + parser.value(speedOption) + "\".");
            return TParseResult::Error;
        }
        scene.Speed = *speed;
    }
    if (parser.isSet(turnOption) && !ParseTurn(parser.value(turnOption), scene.Yaw, scene.Pitch)) {
        Refuse(message, QString("--turn takes YAW,PITCH in degrees with a decimal point, YAW from "
                                "%1 and PITCH from %2, not \"%3\".")
                            .arg(RangeText(TRequestValue::Yaw), RangeText(TRequestValue::Pitch),
                                 parser.value(turnOption)));
        return TParseResult::Error;
    }
    if (parser.isSet(zoomOption)) {
        const std::optional<double> zoom = ParseReal(parser.value(zoomOption));
        if (!zoom || !InRange(TRequestValue::Zoom, *zoom)) {
            Refuse(message, QString("--zoom takes a number from %1 such as 1.5, not \"%2\".")
                                .arg(RangeText(TRequestValue::Zoom), parser.value(zoomOption)));
            return TParseResult::Error;
        }
        scene.Zoom = *zoom;
    }
    if (parser.isSet(scaleOption) && parser.isSet(viewSizeOption)) {
        Refuse(message, "--scale and --view-size do not go together: choose one.");
        return TParseResult::Error;
    }
    if (parser.isSet(scaleOption)) {
        const std::optional<double> scale = ParseReal(parser.value(scaleOption));
        if (!scale || !InRange(TRequestValue::Scale, *scale)) {
            Refuse(message, QString("--scale takes a number from %1 such as 1.5, not \"%2\".")
                                .arg(RangeText(TRequestValue::Scale), parser.value(scaleOption)));
            return TParseResult::Error;
        }
        scene.Scale = *scale;
    }
    if (parser.isSet(viewSizeOption) &&
        !ParseViewSize(parser.value(viewSizeOption), scene.ViewWidth, scene.ViewHeight)) {
        Refuse(message, QString("--view-size takes WxH in pixels, each from %1 such as "
                                "1920x1080, not \"%2\".")
                            .arg(RangeText(TRequestValue::ViewSide), parser.value(viewSizeOption)));
        return TParseResult::Error;
    }

    if (parser.isSet(framesOption)) {
        const std::optional<int> frames = ParseInt(parser.value(framesOption));
        if (!frames || *frames < 1 || *frames > MaxFrames) {
            Refuse(message, QString("--frames takes a whole number from 1 to %1, not \"%2\".")
                                .arg(MaxFrames)
                                .arg(parser.value(framesOption)));
            return TParseResult::Error;
        }
        options.Frames = *frames;
    } else if (IsAnimatedFormat(format) && scene.State == TRunState::Running) {
        options.Frames = FramesPerPeriod(scene);
    }
    return TParseResult::Run;
}
