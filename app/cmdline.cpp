// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cmdline.h"

#include "app/imagesaver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdint>
#include <optional>

namespace {

// Turns the program's arguments into a filled TCommandLine, or into a message together with the
// result that says how to show it. ParseCommandLine registers the options with Qt's parser, then
// checks them group by group, and the first refusal ends the run of checks. Scene options are
// passed on as text to ReadSceneOptions, and a fault it returns is put into words by
// OptionFaultText and the text helpers here. A window that starts with a mix, a blow or damping
// goes through ReadWindowMix, while a run without a window goes on to the full scene reading at
// the end.
void Refuse(QString &message, const QString &reason)
{
    message = reason;
}

// "0 to 10", "0.02 to 1": a range as the messages and the help give it.
QString RangeText(TRequestValue value)
{
    // The bounds come from the core's table, so the help text follows when a range changes there.
    const TValueRange range = RangeOf(value);
    return QString("%1 to %2").arg(range.Min).arg(range.Max);
}

// "string, circle or square": an option's values as the messages list them.
QString ChoiceText(const TSceneOptionInfo &info)
{
    QStringList words;
    for (const char *choice : info.Choices)
        words << QString::fromUtf8(choice);
    // takeLast() needs a non-empty list, so an option worded this way must have at least one
    // choice. It also shortens the list: string, circle, square leaves "string, circle" to join,
    // and " or square" follows. With a single choice nothing is left, and the word stands alone.
    const QString last = words.takeLast();
    return words.isEmpty() ? last : words.join(", ") + " or " + last;
}

// "the string and the circle": the objects an option belongs to.
QString ObjectsText(std::uint8_t objects)
{
    // The mask holds one bit per object, at the position given by its wk constant. With the bits
    // of wkString and wkCircle set the result is "the string and the circle"; a mask of zero gives
    // an empty text.
    QStringList names;
    if (objects & (1 << wkString))
        names << "the string";
    if (objects & (1 << wkCircle))
        names << "the circle";
    if (objects & (1 << wkSquare))
        names << "the square membrane";
    return names.join(" and ");
}

// What an option's value must be, as its refusal says it.
QString FormText(const TSceneOptionInfo &info)
{
    // The bounds are cut to integers so that they print in plain digits. A floating-point value
    // given to arg() keeps six significant digits, and 1000000 would come out as 1e+06.
    const QString whole =
        QString("%1 to %2").arg(qint64(info.Range.Min)).arg(qint64(info.Range.Max));
    const QString range = QString("%1 to %2").arg(info.Range.Min).arg(info.Range.Max);
    // Each text must read on after "takes" and before ", not", because OptionFaultText sets it in
    // the middle of a sentence. It therefore starts in the middle of a phrase and has no full
    // stop.
    switch (info.Form) {
    case TOptionForm::Choice:
    case TOptionForm::Speed:
        return ChoiceText(info);
    case TOptionForm::WholeNumber:
        return "a whole number from " + whole;
    case TOptionForm::Number:
        return QString("a number from %1 such as %2").arg(range, info.Example);
    case TOptionForm::Turn:
        // The first range limits YAW and SecondRange limits PITCH; the other forms here use the
        // first range at most.
        return QString("YAW,PITCH in degrees with a decimal point, YAW from %1 and PITCH from %2")
            .arg(range, QString("%1 to %2").arg(info.SecondRange.Min).arg(info.SecondRange.Max));
    case TOptionForm::ViewSize:
        return QString("WxH in pixels, each from %1 such as %2").arg(whole, info.Example);
    case TOptionForm::Mix:
        return "terms INDEX[:AMPLITUDE][@PHASE] separated by \";\", INDEX a mode of the object "
               "(N for the string, m,N or m,N,s for the circle, N,M for the square membrane), "
               "AMPLITUDE from -1 to 1, PHASE in degrees, each mode once, such as " +
               QString::fromUtf8(info.Example);
    case TOptionForm::Point:
        // This is a test for equality, not for one bit. An option that serves the string alone is
        // told about X only, while one whose mask has further bits set gets the longer text with
        // X,Y.
        if (info.Objects == (1 << wkString))
            return "X, a point of the string as a fraction of its length, between 0 and 1 "
                   "(not on its ends), such as 0.3";
        return "a point inside the object: X for the string (a fraction of its length), X,Y for "
               "the circle (fractions of the radius, within the rim) and the square membrane "
               "(fractions of its long and short side), never on an end, the rim or an edge, "
               "such as " +
               QString::fromUtf8(info.Example);
    }
    // Every case above returns, so this is reached only with a Form that no case lists; the
    // refusal then lacks its description but is still built.
    return {};
}

// Why a term of a mix was refused.
QString MixFaultText(const TMixTextFault &fault)
{
    // The texts are predicates that follow "term" and its number in OptionFaultText. None breaks
    // out to the empty text, as there is nothing to explain.
    switch (fault.Problem) {
    case TMixTextProblem::None:
        break;
    case TMixTextProblem::EmptyTerm:
        return "is empty";
    case TMixTextProblem::BadNumber:
        return "has a number that does not read";
    case TMixTextProblem::UnknownIndex:
        return "names no mode of the object";
    case TMixTextProblem::OutOfRange:
        return "has a value out of range";
    case TMixTextProblem::SecondIndex:
        return "gives the string a second index: its modes have one";
    case TMixTextProblem::RepeatedIndex:
        return "repeats a mode given before";
    }
    return {};
}

// The message for an option the core's reader refused.
QString OptionFaultText(const TOptionFault &fault, const TSceneOptionTexts &texts)
{
    const TSceneOptionInfo &info = SceneOptionInfo(fault.Option);
    const QString name = "--" + QString::fromUtf8(info.Name);
    // The value is taken from the texts that were given to the reader, so the message quotes what
    // the user typed and not a parsed form. The caller must pass the same texts object that
    // produced the fault.
    const QString value = QString::fromStdString(texts.Text(fault.Option));
    switch (fault.Problem) {
    case TOptionProblem::None:
        break;
    case TOptionProblem::BadValue:
        // A mix can be refused for one of its terms, and then the message names that term. With
        // Term 2 and RepeatedIndex it ends in "term 2 repeats a mode given before."
        if (fault.Mix)
            return QString("%1 takes %2, not \"%3\": term %4 %5.")
                .arg(name, FormText(info), value)
                .arg(fault.Mix.Term)
                .arg(MixFaultText(fault.Mix));
        // For an option with the choices string, circle and square, and the value ball, this
        // reads: takes string, circle or square, not "ball".
        return name + " takes " + FormText(info) + ", not \"" + value + "\".";
    case TOptionProblem::NotForObject:
        return name + " belongs to " + ObjectsText(info.Objects) + ".";
    case TOptionProblem::DisplayNotOffered:
        return name + " " + value +
               " belongs to the membranes; the string is drawn as a wireframe.";
    case TOptionProblem::Conflict:
        // The second option of the pair is in fault.Other, which no other case reads.
        return name + " and --" + QString::fromUtf8(SceneOptionInfo(fault.Other).Name) +
               " do not go together: choose one.";
    case TOptionProblem::NotInModes:
        // Three wordings for one problem. The mix and the options that set the exact modes going
        // clash with a classic choice, so the advice is to leave that out. Diameters passes both
        // tests and reaches the last return, because it does not switch the modes by itself and
        // needs --modes exact spelled out.
        if (fault.Option == TSceneOption::Mix)
            return name + " is made of the exact modes: leave out --modes classic.";
        if (fault.Option != TSceneOption::Diameters)
            return name + " sets the exact modes going: leave out --modes classic.";
        return name + " needs --modes exact: the classic modes have no such count.";
    }
    return {};
}

// The window's --mix, read by the scene's rules with its --object and
// --modes.
TParseResult ReadWindowMix(const QCommandLineParser &parser, TCommandLine &options,
                           QString &message)
{
    // Just these six options matter to a window's start. An option is entered only if it was
    // given, since value() returns an empty string for a missing one and the reader could not tell
    // that from an empty value.
    TSceneOptionTexts texts;
    for (TSceneOption option : {TSceneOption::Object, TSceneOption::Modes, TSceneOption::Mix,
                                TSceneOption::Strike, TSceneOption::Pluck, TSceneOption::Damping}) {
        const QString name = QString::fromUtf8(SceneOptionInfo(option).Name);
        if (parser.isSet(name))
            texts.Set(option, parser.value(name).toStdString());
    }
    TSceneOptions scene;
    // The fault converts to true when something was refused. The return comes before the first
    // write to options, so a refused start leaves the Start fields as they were.
    if (const TOptionFault fault = ReadSceneOptions(texts, scene)) {
        Refuse(message, OptionFaultText(fault, texts));
        return TParseResult::Error;
    }
    options.StartObject = scene.Scene.Object;
    // A blow and a mix are alternative starts. With a blow the mix is just a TModeMix made for the
    // chosen object; otherwise RequestMix derives it from the scene, which also covers --damping
    // given alone.
    options.StartMix = scene.Scene.HasBlow ? TModeMix(scene.Scene.Object) : RequestMix(scene.Scene);
    options.StartHasBlow = scene.Scene.HasBlow;
    options.StartBlow = scene.Scene.Blow;
    // Damping is stored in both cases, since it applies to a blow as well as to a mix.
    options.StartDamping = scene.Scene.Damping;
    return TParseResult::Run;
}

} // namespace

// The order of the checks matters, as later ones rely on earlier ones. Values are written to
// options while the checks go on, so after Error it may be partly filled and should not be used.
// After Error, ShowHelp and ShowVersion message holds the text to print; after Run it is not
// written.
TParseResult ParseCommandLine(const QStringList &arguments, TCommandLine &options, QString &message)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Kvelmar: standing waves on a string, a circular and a rectangular membrane.\n"
        "A value that begins with a minus sign may also be given as --name=value, "
        "e.g. --turn=-30,10.");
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
    // With no value name as a third argument this is a plain switch. A word after it counts as a
    // positional argument and is refused further down.
    const QCommandLineOption describeOption(
        "describe",
        "Draw nothing: print the facts of the scene that the options below set up (object, "
        "counts, size, wavelength, frequency ratio, where the nodes lie) as JSON on standard "
        "output.");
    const QCommandLineOption soundOption(
        "sound",
        "Draw nothing: write the sound of the scene that the options below set up to FILE, a "
        "WAV file (mono, 48000 Hz, 16-bit), its loudest sample at half of full scale: each mode "
        "shown a tone at its frequency ratio times the pitch (in the classic modes one tone at "
        "the pitch).",
        "FILE");
    // The limits in the help are the same constants that the check of --seconds uses, so the two
    // cannot drift apart.
    const QCommandLineOption secondsOption(
        "seconds",
        QString("The length of the --sound file in seconds, %1 to %2 (default 2).")
            .arg(MinSoundSeconds)
            .arg(MaxSoundSeconds),
        "S");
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
    const QCommandLineOption mixOption(
        "mix",
        "Show a mix of the object's modes in place of the counts' mode (the exact modes): "
        "terms INDEX[:AMPLITUDE][@PHASE] separated by ';'. INDEX is N for the string (0 to 10), "
        "m,N for the circle (m 0 to 5, N 0 to 10) or m,N,s for its sin(m theta) partner "
        "(m 1 to 5), N,M for the square membrane (0 to 5 each); AMPLITUDE from -1 to 1 "
        "(default 1), PHASE in degrees (default 0), each mode once. E.g. --object circle "
        "--mix \"2,1;2,1,s@-90\": the (2, 1) mode rotating. Also for the window, with "
        "--object.",
        "TERMS");
    const QCommandLineOption strikeOption(
        "strike",
        "Strike the object at rest at a point and let it swing (the exact modes, running unless "
        "--state is given): X for the string, a fraction of its length between 0 and 1; X,Y "
        "for the circle, fractions of the radius within the rim, and for the square membrane, "
        "fractions of its long and short side, each between 0 and 1; never on an end, the rim "
        "or an edge. E.g. --object circle --strike=-0.5,0.4. Not with --mix or --pluck. Also "
        "for the window, with --object.",
        "X[,Y]");
    const QCommandLineOption pluckOption(
        "pluck",
        "Pull the string aside at X (a fraction of its length between 0 and 1, not on its "
        "ends) into a triangle and let it go, as --strike does. Not with --mix or --strike.",
        "X");
    const QCommandLineOption dampingOption(
        "damping",
        QString("Damp the motion: each mode's swing falls as exp(-D r tau), r its frequency "
                "ratio; D from %1 (default 0). With --strike, --pluck or --mix, or alone for "
                "the counts' mode.")
            .arg(RangeText(TRequestValue::Damping)),
        "D");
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
    const QCommandLineOption pitchOption(
        "pitch",
        QString("The pitch of the sound: the fundamental's frequency in Hz, %1 (default 220).")
            .arg(RangeText(TRequestValue::SoundPitch)),
        "HZ");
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
    // An option missing from this list is unknown to parse() and gets refused, even though its
    // object exists above. The help shows the options in the order in which they are added.
    parser.addOptions({fpsOption,    dataDirOption, langOption,   renderOption,  describeOption,
                       soundOption,  secondsOption, modesOption,  objectOption,  displayOption,
                       stateOption,  nodesOption,   nodesVOption, nodesFOption,  diametersOption,
                       mixOption,    strikeOption,  pluckOption,  dampingOption, sizeOption,
                       framesOption, speedOption,   pitchOption,  turnOption,    zoomOption,
                       scaleOption,  viewSizeOption});

    // parse() reports failure by its result, whereas process() would print the error and end the
    // program itself. Here the caller decides where the message goes and which exit code follows.
    if (!parser.parse(arguments)) {
        Refuse(message, parser.errorText());
        return TParseResult::Error;
    }
    // Help comes before the checks of values, so --help --fps 5000 shows the help instead of
    // refusing the rate. An unknown option still fails in parse() above.
    if (parser.isSet(helpOption)) {
        // Without an application object Qt cannot name the program itself.
        message = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                            QStringLiteral("kvelmar"));
        return TParseResult::ShowHelp;
    }
    if (parser.isSet(versionOption)) {
        // Both are static application properties, so they must be set before this function is
        // called.
        message =
            QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion();
        return TParseResult::ShowVersion;
    }
    // None of the options works on bare words. For --describe out.json the message names out.json;
    // with several such words it names the first.
    if (!parser.positionalArguments().isEmpty()) {
        Refuse(message, "Unexpected argument: " + parser.positionalArguments().first());
        return TParseResult::Error;
    }

    if (parser.isSet(dataDirOption)) {
        options.DataDir = parser.value(dataDirOption);
        // An empty DataDir means that the option was not given, so --data-dir= has to be refused
        // here. Whether the directory exists is not checked at this point.
        if (options.DataDir.isEmpty()) {
            Refuse(message, "--data-dir needs a directory.");
            return TParseResult::Error;
        }
    }

    if (parser.isSet(langOption)) {
        const QString language = parser.value(langOption);
        // The comparison is exact, case included: "en" passes and "EN" is refused. Language is set
        // after the check and stays empty without the option.
        if (language != QLatin1String("hu") && language != QLatin1String("en")) {
            Refuse(message, "--lang takes hu or en, not \"" + language + "\".");
            return TParseResult::Error;
        }
        options.Language = language;
    }

    // value() is empty when the option is absent, and Rendering() relies on that. The isSet() test
    // below tells an empty file name from no option at all.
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
    options.SoundFile = parser.value(soundOption);
    if (parser.isSet(soundOption) && options.SoundFile.isEmpty()) {
        Refuse(message, "--sound needs a file name.");
        return TParseResult::Error;
    }
    // --render and --describe together were refused above, so at most one of them is set here and
    // the choice in the message names the right one.
    if (options.Sounding() && (options.Rendering() || options.Describe)) {
        Refuse(message, QString("--sound and %1 do not go together: choose one.")
                            .arg(options.Rendering() ? "--render" : "--describe"));
        return TParseResult::Error;
    }
    if (parser.isSet(secondsOption)) {
        if (!options.Sounding()) {
            Refuse(message, "--seconds goes with --sound.");
            return TParseResult::Error;
        }
        const std::optional<double> seconds = ReadReal(parser.value(secondsOption).toStdString());
        // Written as "not within the range" so that a NaN is refused too: its comparisons are all
        // false, and a test for below or above the limits would let it through. 0.1 and 30
        // themselves are accepted.
        if (!seconds || !(*seconds >= MinSoundSeconds && *seconds <= MaxSoundSeconds)) {
            Refuse(message, QString("--seconds takes a number from %1 to %2 such as 2, not \"%3\".")
                                .arg(MinSoundSeconds)
                                .arg(MaxSoundSeconds)
                                .arg(parser.value(secondsOption)));
            return TParseResult::Error;
        }
        options.SoundSeconds = *seconds;
    }
    // The one name of --render, --describe or --sound, for the messages below.
    const QString headless = options.Rendering() ? "--render"
                             : options.Describe  ? "--describe"
                                                 : "--sound";

    // The modes go with the window too (for this run); the core reads them
    // by the scene's rules, here and with the other options below.
    if (parser.isSet(modesOption)) {
        // Reading --modes alone checks it even for a plain window start, which returns before the
        // full scene reading below.
        TSceneOptionTexts texts;
        texts.Set(TSceneOption::Modes, parser.value(modesOption).toStdString());
        TSceneOptions scene;
        if (const TOptionFault fault = ReadSceneOptions(texts, scene)) {
            Refuse(message, OptionFaultText(fault, texts));
            return TParseResult::Error;
        }
        // The optional records that the modes were chosen on the command line; without a value the
        // window keeps its own last choice. The copy in Scene is the starting point for a run
        // without a window.
        options.Modes = scene.Scene.Modes;
        options.Scene.Modes = scene.Scene.Modes;
    }

    if (parser.isSet(fpsOption)) {
        if (options.Headless()) {
            Refuse(message, "--fps has no meaning with " + headless + ".");
            return TParseResult::Error;
        }
        const std::optional<int> fps = ReadWholeNumber(parser.value(fpsOption).toStdString());
        // The test for a missing number must come first, as the others read the value. 0 and 1000
        // pass, while -1 and 1001 are refused.
        if (!fps || *fps < 0 || *fps > MaxFps) {
            Refuse(message, QString("--fps takes a whole number from 0 to %1, not \"%2\".")
                                .arg(MaxFps)
                                .arg(parser.value(fpsOption)));
            return TParseResult::Error;
        }
        options.Fps = *fps;
    }

    // Everything below describes the scene: it needs --render, --describe
    // or --sound; but the window starts with a mix (and its object) too.
    const QList<QCommandLineOption> renderOnly = {
        displayOption,   stateOption, nodesOption,    nodesVOption, nodesFOption,
        diametersOption, sizeOption,  framesOption,   speedOption,  turnOption,
        zoomOption,      scaleOption, viewSizeOption, pitchOption};
    // Every path in this block returns, so the code after it can count on a headless run. An
    // option that ReadWindowMix does not read belongs in renderOnly; otherwise the window would
    // accept it and ignore it without a word.
    if (!options.Headless()) {
        for (const QCommandLineOption &option : renderOnly) {
            if (parser.isSet(option)) {
                Refuse(message, "--" + option.names().first() +
                                    " goes with --render, --describe or --sound.");
                return TParseResult::Error;
            }
        }
        // Any one of these four gives the window something to start with. --object merely says
        // which object that start is for, so alone it is refused.
        const bool starts = parser.isSet(mixOption) || parser.isSet(strikeOption) ||
                            parser.isSet(pluckOption) || parser.isSet(dampingOption);
        if (parser.isSet(objectOption) && !starts) {
            Refuse(message, "--object goes with --render, --describe, --sound, --mix, --strike, "
                            "--pluck or --damping.");
            return TParseResult::Error;
        }
        if (starts)
            return ReadWindowMix(parser, options, message);
        return TParseResult::Run;
    }
    // Only --describe or --sound can be active here. The check has to be made before the scene is
    // read, because --frames is one of the scene's options.
    if (!options.Rendering() && parser.isSet(framesOption)) {
        Refuse(message, "--frames has no meaning with " + headless + ": it draws nothing.");
        return TParseResult::Error;
    }

    // The scene's options: the core reads them, by the rules the browser
    // edition's address is read by too; the words are ours.
    TSceneOptionTexts texts;
    // The loop follows the core's table and finds each option by name, so a scene option added
    // there also needs a parser option of the same name above.
    for (const TSceneOptionInfo &info : SceneOptions()) {
        const QString name = QString::fromUtf8(info.Name);
        if (parser.isSet(name))
            texts.Set(info.Option, parser.value(name).toStdString());
    }
    TSceneOptions scene;
    // Starts from the request held in options, so the modes stored above carry over. The result is
    // copied back only after the reader has accepted it.
    scene.Scene = options.Scene;
    if (const TOptionFault fault = ReadSceneOptions(texts, scene)) {
        Refuse(message, OptionFaultText(fault, texts));
        return TParseResult::Error;
    }
    options.Scene = scene.Scene;
    // A count above zero comes from --frames and wins, leaving OnePeriod false. For example,
    // --render a.gif --state running draws one period, adding --frames 10 draws ten frames, and a
    // .png without --frames keeps the default of 1.
    if (scene.Frames > 0) {
        options.Frames = scene.Frames;
    } else if (IsAnimatedFormat(format) && scene.Scene.State == TRunState::Running) {
        // The count is worked out from the whole scene as read, so this has to come after
        // ReadSceneOptions has succeeded.
        options.Frames = FramesPerPeriod(scene.Scene);
        options.OnePeriod = true;
    }
    return TParseResult::Run;
}
