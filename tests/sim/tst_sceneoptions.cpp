// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's options read from text, as the command line and the browser
// edition's address give them: numbers read as Qt reads them (the command
// line read them with Qt before), each option's values and ranges, the
// objects the counts belong to, and the order in which faults are found.
#include <QtTest>

#include <cmath>
#include <set>
#include <string>

#include "sim/sceneoptions.h"

namespace {

using O = TSceneOption;
using P = TOptionProblem;

// "name=value" pairs, read as the command line would read them.
TOptionFault Read(const QStringList &pairs, TSceneOptions &options)
{
    // Each option keeps one text here, so when a name comes twice the later pair replaces the
    // earlier. The order of the pairs is lost at this point, and the order in which faults are
    // found is the reader's own.
    TSceneOptionTexts texts;
    for (const QString &pair : pairs) {
        // Splits at the first equals sign only, so a value may hold more of them. A pair without
        // one gives -1, for which left() and mid() both return the whole text: the same word then
        // serves as name and value.
        const qsizetype at = pair.indexOf('=');
        const TSceneOptionInfo *info = FindSceneOption(pair.left(at).toStdString());
        // A name that the table does not know is a mistake in a test row, not a fault to be
        // tested, so the whole run stops here. QVERIFY could not be used, as it returns without a
        // value from the function it stands in.
        if (info == nullptr)
            qFatal("no option %s", qPrintable(pair));
        // An empty value is still set, and then counts as given: "object=" has to end in a
        // BadValue, not in the default object.
        texts.Set(info->Option, pair.mid(at + 1).toStdString());
    }
    // The options are filled in place, starting from what the caller put in them. The fault
    // returned converts to true when something was wrong, so callers write !Read(...) for success.
    return ReadSceneOptions(texts, options);
}

// Texts that Qt reads one way or the other, and some that it refuses.
const char *const NumberTexts[] = {
    "0",
    "1",
    "+1",
    "-1",
    "-0",
    " 7 ",
    "\t3\n",
    "010",
    "00000000000000000001",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "99999999999999999999",
    "+",
    "-",
    "",
    " ",
    "+-1",
    "-+1",
    "--1",
    "1.0",
    "1.",
    ".5",
    "5.",
    "+.5",
    "-.5",
    ".",
    "1e2",
    "1E2",
    "1e+2",
    "1e-2",
    "1e",
    "1e+",
    "e5",
    "+e5",
    "1e-400",
    "1e400",
    "4.9e-324",
    "2.4e-324",
    "1.0e-45",
    "0.1e-320",
    "inf",
    "-inf",
    "nan",
    "Infinity",
    "0x10",
    "0b1",
    "1d",
    "1f",
    "1_0",
    "1,5",
    "1,000",
    "1 000",
    "1.2.3",
    "0.30000000000000004",
    "1.5e3",
    "٣",
    "１",
    "0.5\xC2\xA0",
    "\xE3\x80\x80"
    "2",
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending then runs once for each row, taking its columns
// with QFETCH by name and type. A failed QVERIFY or QCOMPARE leaves only the current row.
class TestSceneOptions : public QObject
{
    Q_OBJECT
private slots:
    // The readers take what Qt's QString::toInt and toDouble take after
    // trimmed(), and give the same numbers: the command line's rules
    // before they moved into the core.
    void numbersAsQtReadsThem()
    {
        // No expected numbers are stored: Qt itself is asked for each text, so a new text can be
        // added to the list without working out its answer. Only Qt's copy is trimmed; the readers
        // get the raw text and must drop the white space themselves.
        for (const char *text : NumberTexts) {
            const QString q = QString::fromUtf8(text).trimmed();
            bool intOk = false;
            const int qtInt = q.toInt(&intOk, 10);
            const std::optional<int> whole = ReadWholeNumber(text);
            QVERIFY2(whole.has_value() == intOk, text);
            // After a refusal qtInt is just 0, so the numbers are compared only when both sides
            // took the text.
            if (whole)
                QCOMPARE(*whole, qtInt);
            bool realOk = false;
            const double qtReal = q.toDouble(&realOk);
            const std::optional<double> real = ReadReal(text);
            // Qt reads "inf" and "nan" successfully, while ReadReal has to refuse them. Hence
            // success in Qt is not enough and the value must be finite too.
            QVERIFY2(real.has_value() == (realOk && std::isfinite(qtReal)), text);
            if (real) {
                // Zero and minus zero compare equal, so the sign is checked on its own: "-0" must
                // be read as minus zero.
                QCOMPARE(std::signbit(*real), std::signbit(qtReal));
                QCOMPARE(*real, qtReal);
            }
        }
    }

    // White space around a number, whatever Unicode counts as white space.
    void whiteSpaceAsQtTrimsIt()
    {
        // Covers every code point from 1 to 0xFFFF, each put on both sides of "12". Those that Qt
        // trims leave a number; most others spoil it, and a digit just makes a longer number, as 5
        // gives 5125.
        for (char32_t c = 1; c < 0x10000; ++c) {
            // Surrogates are halves of a pair and not characters, so they have no valid UTF-8 form
            // to hand to the readers.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString around = QString::fromUcs4(&c, 1);
            const QString text = around + "12" + around;
            bool qtTakes = false;
            text.trimmed().toInt(&qtTakes, 10);
            // The code point in hex is the failure message, since the character itself may be
            // invisible when printed.
            const QByteArray code = QByteArray::number(quint32(c), 16);
            QVERIFY2(ReadWholeNumber(text.toStdString()).has_value() == qtTakes, code);
            // The real reader can be held to the integer's answer because the character stands on
            // both sides: a point gives ".12.", which is neither a whole number nor a real one.
            QVERIFY2(ReadReal(text.toStdString()).has_value() == qtTakes, code);
        }
    }

    // Checks the rules that let the table be used both by name and by option: an entry's place
    // equals its enum value, no name comes twice, and both lookups lead back to the entry. A new
    // option has to go into the enum and the table at the same place.
    void table()
    {
        std::set<std::string> names;
        int index = 0;
        for (const TSceneOptionInfo &info : SceneOptions()) {
            QCOMPARE(int(info.Option), index++);
            QVERIFY2(names.insert(info.Name).second, info.Name);
            // Addresses are compared, not contents, so the lookups must return the table's own
            // entry. The loop variable has to stay a reference for the same reason; a copy would
            // have another address.
            QCOMPARE(FindSceneOption(info.Name), &info);
            QCOMPARE(&SceneOptionInfo(info.Option), &info);
            // Only these two forms carry a list of words; for the other forms the list must be
            // empty.
            const bool listed = info.Form == TOptionForm::Choice || info.Form == TOptionForm::Speed;
            QCOMPARE(!info.Choices.empty(), listed);
        }
        // After the loop the index equals the number of entries visited, so this catches an enum
        // that has grown without its table, or the reverse.
        QCOMPARE(std::size_t(index), SceneOptionCount);
        // Names are matched with their case: "object" is an option, "Object" is not.
        QCOMPARE(FindSceneOption("Object"), nullptr);
        QCOMPARE(FindSceneOption("lang"), nullptr);
        // The speeds' words are their factors.
        const TSceneOptionInfo &speed = SceneOptionInfo(O::Speed);
        // The position of a word in the list is cast straight to TSpeed, so the words must stand
        // in the enum's order.
        for (std::size_t i = 0; i < speed.Choices.size(); ++i)
            QCOMPARE(ReadReal(speed.Choices[i]).value(), SpeedFactor(TSpeed(i)));
    }

    // A row holds the pairs, the name of the one field to look at and its value. Enums are turned
    // into numbers so that a single double column serves every field. The field names are those of
    // the map in goodValues, and a new one must be added there as well.
    void goodValues_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        auto row = [](const char *name, QStringList pairs, const char *field, double value) {
            QTest::newRow(name) << pairs << QString(field) << value;
        };
        row("object circle", {"object=circle"}, "object", wkCircle);
        row("object square", {"object=square"}, "object", wkSquare);
        row("display filled", {"object=circle", "display=filled"}, "display",
            int(TDisplay::Filled));
        row("filled-wireframe", {"object=square", "display=filled-wireframe"}, "display",
            int(TDisplay::FilledWireframe));
        row("state running", {"state=running"}, "state", int(TRunState::Running));
        row("state full-field", {"state=full-field"}, "state", int(TRunState::FullField));
        row("nodes", {"nodes=10"}, "nodes", 10);
        row("nodes signed", {"nodes=+4"}, "nodes", 4);
        row("nodes-v", {"object=square", "nodes-v=5"}, "nodes-v", 5);
        row("nodes-f", {"object=square", "nodes-f=0"}, "nodes-f", 0);
        row("modes exact", {"modes=exact"}, "modes", int(TModes::Exact));
        row("modes classic", {"modes=classic"}, "modes", int(TModes::Classic));
        row("diameters", {"object=circle", "modes=exact", "diameters=5"}, "diameters", 5);
        // The diameters need both the circle and the exact modes, yet stand before them here: the
        // reader must look at all the texts before it judges one.
        row("diameters before modes", {"diameters=0", "modes=exact", "object=circle"}, "diameters",
            0);
        row("size", {"size=0.5"}, "size", 0.5);
        // The size is held in single precision, so 0.3 comes back as about 0.3000000119. The row
        // expects that number and not the double 0.3.
        row("size as single", {"size=0.3"}, "size", double(0.3f));
        // In single precision 0.02 is about 0.0199999996, slightly less than the double 0.02.
        // Checking the rounded value against the double limit would refuse the lowest size
        // allowed.
        row("size at its bottom", {"size=0.02"}, "size", double(0.02f));
        row("size exponent", {"size=5e-1"}, "size", 0.5);
        row("speed quarter", {"speed=0.25"}, "speed", int(TSpeed::Quarter));
        // The speed is matched by its number and not letter by letter, so "2.00" is as good as
        // "2". A number between the speeds, such as 0.75, is still refused.
        row("speed written long", {"speed=2.00"}, "speed", int(TSpeed::Double));
        // Two fields are easily mixed up: the option "pitch" sets the sound's frequency, looked up
        // as "sound-pitch", while the field "pitch" is the second number of "turn".
        row("sound pitch", {"pitch=440"}, "sound-pitch", 440);
        row("sound pitch lowest", {"pitch=20"}, "sound-pitch", 20);
        row("sound pitch exponent", {"pitch=4e3"}, "sound-pitch", 4000);
        // Both numbers lie exactly on a limit, and the limits belong to the range; 180.5 and -85.5
        // are refused among the faults.
        row("turn yaw", {"turn=-180,85"}, "yaw", -180);
        row("turn pitch", {"turn= 30 , 12.5 "}, "pitch", 12.5);
        row("zoom", {"zoom=0.5"}, "zoom", 0.5);
        row("scale", {"scale=4"}, "scale", 4);
        row("view-size", {"view-size=1920X1080"}, "view-width", 1920);
        row("view-size height", {"view-size=64x7680"}, "view-height", 7680);
        row("frames", {"frames=1000000"}, "frames", 1000000);
        // A blow: its point in the object's own terms, the exact modes and
        // the running state unless given; the damping to its top.
        row("strike string", {"strike=0.25"}, "blow-x", 0.25);
        row("strike string runs", {"strike=0.25"}, "state", int(TRunState::Running));
        row("strike exact", {"strike=0.25"}, "modes", int(TModes::Exact));
        row("strike state kept", {"strike=0.25", "state=still"}, "state", int(TRunState::Still));
        row("strike circle negative", {"object=circle", "strike=-0.5,0.4"}, "blow-x", -0.5);
        row("strike circle y", {"object=circle", "strike=-0.5,0.4"}, "blow-y", 0.4);
        row("strike square", {"object=square", "strike=0.75, 0.1"}, "blow-y", 0.1);
        row("pluck", {"pluck=0.9"}, "blow-kind", int(TBlowKind::Pluck));
        row("damping", {"damping=0.2"}, "damping", 0.2);
        // Giving the damping at all switches the exact modes on, even when its value is 0.
        row("damping exact", {"damping=0"}, "modes", int(TModes::Exact));
        row("damping with strike", {"object=circle", "strike=0,0", "damping=0.05"}, "damping",
            0.05);
    }

    void goodValues()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QString, field);
        QFETCH(double, value);
        TSceneOptions options;
        QVERIFY(!Read(pairs, options));
        const TSceneRequest &s = options.Scene;
        // Without a blow the coordinates are NAN and the kind is -1. A row that expects a blow
        // therefore fails if none was made, even where the expected number is 0.
        const std::map<QString, double> fields = {
            {"object", s.Object},
            {"display", int(s.Display)},
            {"state", int(s.State)},
            {"nodes", s.Nodes},
            {"nodes-v", s.NodesV},
            {"nodes-f", s.NodesF},
            {"modes", int(s.Modes)},
            {"diameters", s.Diameters},
            {"size", s.Size},
            {"speed", int(s.Speed)},
            {"yaw", s.Yaw},
            {"pitch", s.Pitch},
            {"sound-pitch", s.PitchHz},
            {"zoom", s.Zoom},
            {"scale", s.Scale},
            {"view-width", s.ViewWidth},
            {"view-height", s.ViewHeight},
            {"frames", options.Frames},
            {"blow-x", s.HasBlow ? s.Blow.Point.X : NAN},
            {"blow-y", s.HasBlow ? s.Blow.Point.Y : NAN},
            {"blow-kind", s.HasBlow ? int(s.Blow.Kind) : -1},
            {"damping", s.Damping},
        };
        // at() throws for a field name missing from the map, so a misspelt row cannot pass
        // unnoticed.
        QCOMPARE(fields.at(field), value);
        QVERIFY(IsValid(s));
    }

    // The first fault in the reader's order: the choices, the display for
    // the object, then the others in the table's order.
    void faults_data()
    {
        // The last column matters only for a Conflict, which names two options. Other rows leave
        // it at the enum's zero value, and faults() does not compare it for them.
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("other");
        auto row = [](const char *name, QStringList pairs, P problem, O option, O other = {}) {
            QTest::newRow(name) << pairs << int(problem) << int(option) << int(other);
        };
        row("object word", {"object=drum"}, P::BadValue, O::Object);
        row("object case", {"object=Circle"}, P::BadValue, O::Object);
        row("object empty", {"object="}, P::BadValue, O::Object);
        row("display word", {"display=solid"}, P::BadValue, O::Display);
        row("state word", {"state=paused"}, P::BadValue, O::State);
        row("display before state", {"state=paused", "display=solid"}, P::BadValue, O::Display);
        // The default object is the string, for which "filled" is not offered, yet the state is
        // named. All the words are checked first, and only then whether the display suits the
        // object.
        row("state before the display's object", {"display=filled", "state=x"}, P::BadValue,
            O::State);
        row("filled string", {"display=filled"}, P::DisplayNotOffered, O::Display);
        row("filled wireframe string", {"object=string", "display=filled-wireframe"},
            P::DisplayNotOffered, O::Display);
        row("display before counts", {"display=filled", "nodes=99"}, P::DisplayNotOffered,
            O::Display);
        row("nodes on square", {"object=square", "nodes=1"}, P::NotForObject, O::Nodes);
        row("nodes-v on string", {"nodes-v=1"}, P::NotForObject, O::NodesV);
        row("nodes-f on circle", {"object=circle", "nodes-f=1"}, P::NotForObject, O::NodesF);
        row("belonging before value", {"object=circle", "nodes-f=x"}, P::NotForObject, O::NodesF);
        row("modes word", {"modes=bessel"}, P::BadValue, O::Modes);
        row("modes case", {"modes=Exact"}, P::BadValue, O::Modes);
        row("modes before counts", {"nodes=99", "modes=x"}, P::BadValue, O::Modes);
        row("diameters classic", {"object=circle", "diameters=1"}, P::NotInModes, O::Diameters);
        row("diameters on string", {"modes=exact", "diameters=1"}, P::NotForObject, O::Diameters);
        row("diameters on square", {"object=square", "modes=exact", "diameters=0"}, P::NotForObject,
            O::Diameters);
        // This row and the next two fix the order of checks within one option: first whether it
        // belongs to the object, then whether the modes allow it, and last its value. Each row
        // breaks a later rule as well or comes right up to it.
        row("diameters object before modes", {"object=square", "diameters=1"}, P::NotForObject,
            O::Diameters);
        row("diameters modes before value", {"object=circle", "diameters=9"}, P::NotInModes,
            O::Diameters);
        row("diameters above", {"object=circle", "modes=exact", "diameters=6"}, P::BadValue,
            O::Diameters);
        row("diameters below", {"object=circle", "modes=exact", "diameters=-1"}, P::BadValue,
            O::Diameters);
        row("diameters after nodes", {"object=circle", "modes=exact", "diameters=6", "nodes=11"},
            P::BadValue, O::Nodes);
        row("nodes above", {"nodes=11"}, P::BadValue, O::Nodes);
        row("nodes below", {"nodes=-1"}, P::BadValue, O::Nodes);
        row("nodes fraction", {"nodes=1.5"}, P::BadValue, O::Nodes);
        row("nodes-v above", {"object=square", "nodes-v=6"}, P::BadValue, O::NodesV);
        row("size above", {"size=1.001"}, P::BadValue, O::Size);
        row("size below", {"size=0.019"}, P::BadValue, O::Size);
        row("size comma", {"size=0,5"}, P::BadValue, O::Size);
        row("size huge", {"size=1e7"}, P::BadValue, O::Size);
        row("size infinite", {"size=inf"}, P::BadValue, O::Size);
        row("speed between", {"speed=0.75"}, P::BadValue, O::Speed);
        row("speed word", {"speed=half"}, P::BadValue, O::Speed);
        row("turn one", {"turn=30"}, P::BadValue, O::Turn);
        row("turn three", {"turn=1,2,3"}, P::BadValue, O::Turn);
        row("turn yaw", {"turn=180.5,0"}, P::BadValue, O::Turn);
        row("turn pitch", {"turn=0,-85.5"}, P::BadValue, O::Turn);
        row("turn empty", {"turn=,"}, P::BadValue, O::Turn);
        row("sound pitch low", {"pitch=19.99"}, P::BadValue, O::Pitch);
        row("sound pitch high", {"pitch=4001"}, P::BadValue, O::Pitch);
        row("sound pitch note", {"pitch=A4"}, P::BadValue, O::Pitch);
        row("zoom near", {"zoom=2.01"}, P::BadValue, O::Zoom);
        row("zoom far", {"zoom=0.49"}, P::BadValue, O::Zoom);
        row("scale", {"scale=0.5"}, P::BadValue, O::Scale);
        row("scale with view-size", {"scale=2", "view-size=100x100"}, P::Conflict, O::Scale,
            O::ViewSize);
        // Neither text is a number, but the two options exclude each other whatever they say, so
        // the conflict comes before their values are read.
        row("conflict before values", {"scale=x", "view-size=y"}, P::Conflict, O::Scale,
            O::ViewSize);
        row("view-size side", {"view-size=63x100"}, P::BadValue, O::ViewSize);
        row("view-size parts", {"view-size=100x100x1"}, P::BadValue, O::ViewSize);
        row("frames none", {"frames=0"}, P::BadValue, O::Frames);
        row("frames many", {"frames=1000001"}, P::BadValue, O::Frames);
        // All four values are out of range and are given in another order than the table's; the
        // nodes are named because they come first there.
        row("the table's order", {"frames=0", "zoom=9", "size=9", "nodes=11"}, P::BadValue,
            O::Nodes);
        row("choices before all", {"nodes=11", "object=x"}, P::BadValue, O::Object);
        // Blows: a point inside the object only, never on its ends, rim or
        // edges; a pluck only for the string; one blow, and no mix with it;
        // the damping within 0..0.2.
        row("strike string end", {"strike=0"}, P::BadValue, O::Strike);
        row("strike string far end", {"strike=1"}, P::BadValue, O::Strike);
        row("strike string outside", {"strike=1.5"}, P::BadValue, O::Strike);
        row("strike string two numbers", {"strike=0.5,0"}, P::BadValue, O::Strike);
        // 0.36 + 0.64 = 1 is exactly the rim, which is outside the allowed points. In the next row
        // both coordinates are within -1..1, but 0.64 + 0.64 = 1.28, so it is the distance from
        // the centre that counts.
        row("strike circle rim", {"object=circle", "strike=0.6,0.8"}, P::BadValue, O::Strike);
        row("strike circle outside", {"object=circle", "strike=-0.8,0.8"}, P::BadValue, O::Strike);
        row("strike circle one number", {"object=circle", "strike=0.5"}, P::BadValue, O::Strike);
        row("strike square edge", {"object=square", "strike=0.5,1"}, P::BadValue, O::Strike);
        row("strike square negative", {"object=square", "strike=-0.1,0.5"}, P::BadValue, O::Strike);
        row("strike not a number", {"strike=nan"}, P::BadValue, O::Strike);
        // A blow turns the exact modes on only when no modes are given. Classic modes asked for by
        // name are not overridden but make the blow a fault.
        row("strike classic", {"strike=0.5", "modes=classic"}, P::NotInModes, O::Strike);
        row("pluck on circle", {"object=circle", "pluck=0.5"}, P::NotForObject, O::Pluck);
        row("pluck on square", {"object=square", "pluck=0.5,0.5"}, P::NotForObject, O::Pluck);
        row("pluck end", {"pluck=1"}, P::BadValue, O::Pluck);
        row("strike with pluck", {"strike=0.5", "pluck=0.5"}, P::Conflict, O::Strike, O::Pluck);
        row("strike with mix", {"strike=0.5", "mix=1"}, P::Conflict, O::Strike, O::Mix);
        row("pluck with mix", {"pluck=0.5", "mix=1"}, P::Conflict, O::Pluck, O::Mix);
        row("damping above", {"damping=0.21"}, P::BadValue, O::Damping);
        row("damping below", {"damping=-0.01"}, P::BadValue, O::Damping);
        row("damping classic", {"damping=0.1", "modes=classic"}, P::NotInModes, O::Damping);
    }

    // Runs one faulty set of pairs and compares what the fault says. What the options hold after a
    // fault is not checked, so no test here promises that they are left unchanged.
    void faults()
    {
        QFETCH(QStringList, pairs);
        QFETCH(int, problem);
        QFETCH(int, option);
        QFETCH(int, other);
        TSceneOptions options;
        const TOptionFault fault = Read(pairs, options);
        QVERIFY(bool(fault));
        QCOMPARE(int(fault.Problem), problem);
        QCOMPARE(int(fault.Option), option);
        if (fault.Problem == P::Conflict)
            QCOMPARE(int(fault.Other), other);
    }

    // A mix's terms: good ones as the mix they make, written back in the
    // modes' order with the defaults left out; bad ones by their problem
    // and the term, counted from 1. Whatever the object, the reader names
    // --mix and switches the exact modes on unless the classic ones are
    // asked for.
    void mixTerms_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem"); // TMixTextProblem
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("written");
        using M = TMixTextProblem;
        // The written form is also read back in mixTerms, so it must itself be a good text for
        // that object. Term 0 stands for no faulty term.
        auto good = [](const char *name, const char *object, const char *text,
                       const char *written) {
            QTest::newRow(name) << object << text << int(M::None) << 0 << written;
        };
        auto bad = [](const char *name, const char *object, const char *text, M problem, int term) {
            QTest::newRow(name) << object << text << int(problem) << term << QString();
        };
        good("string one", "string", "3", "3");
        // An amplitude of 1 and a phase of 0 are the defaults, so "3:1@0" shrinks to "3".
        good("string defaults written out", "string", "3:1@0", "3");
        good("string sorted", "string", "10:-0.5@90;0:0.25", "0:0.25;10:-0.5@90");
        good("string white space", "string", " 2 : 0.5 @ -30 ; 4 ", "2:0.5@-30;4");
        // Minus zero equals zero in a plain comparison, but as a phase it is not the default and
        // has to be written, or its sign would be lost on reading back.
        good("string negative zeros", "string", "1:-0@-0", "1:-0@-0");
        // The phase is not reduced to one turn: 7200.25 stays as it was given.
        good("string phase any size", "string", "5@7200.25", "5@7200.25");
        good("string exponent", "string", "5:5e-1", "5:0.5");
        good("circle rotating", "circle", "2,1:1;2,1,s:1@-90", "2,1;2,1,s@-90");
        good("circle partner before its mode", "circle", "1,0,s;1,0;0,10", "0,10;1,0;1,0,s");
        good("circle corners", "circle", "5,10,s:-1;0,0:1", "0,0;5,10,s:-1");
        // A term with amplitude 0 remains in the mix and is written out; it is not dropped as
        // silent.
        good("square", "square", "5,0;0,5:0", "0,5:0;5,0");
        bad("empty text", "string", "", M::EmptyTerm, 1);
        bad("empty term", "string", "1;;2", M::EmptyTerm, 2);
        // Every separator starts another term, so one at the end leaves an empty second term. In
        // the same way an empty text counts as one empty term.
        bad("trailing separator", "circle", "1,1;", M::EmptyTerm, 2);
        bad("blank term", "square", "1,1; ", M::EmptyTerm, 2);
        bad("string second index", "string", "1,2", M::SecondIndex, 1);
        bad("string count above", "string", "11", M::OutOfRange, 1);
        bad("string count below", "string", "-1", M::OutOfRange, 1);
        bad("string count fraction", "string", "1.5", M::BadNumber, 1);
        bad("string count word", "string", "two", M::BadNumber, 1);
        bad("amplitude above", "string", "1:1.01", M::OutOfRange, 1);
        bad("amplitude below", "string", "0;1:-1.5", M::OutOfRange, 2);
        bad("amplitude empty", "string", "1:", M::BadNumber, 1);
        bad("amplitude comma", "string", "1:0,5", M::BadNumber, 1);
        bad("amplitude not a number", "string", "1:nan", M::BadNumber, 1);
        bad("phase empty", "string", "1@", M::BadNumber, 1);
        bad("phase infinite", "string", "1@inf", M::BadNumber, 1);
        bad("phase twice", "string", "1@2@3", M::BadNumber, 1);
        bad("phase before amplitude", "string", "1@2:0.5", M::BadNumber, 1);
        // The fault names the later of the two equal terms, here the third, and a different
        // amplitude does not make it another term.
        bad("string repeated", "string", "1;2;1:0.5", M::RepeatedIndex, 3);
        bad("circle one count", "circle", "2", M::UnknownIndex, 1);
        bad("circle four parts", "circle", "2,1,s,s", M::UnknownIndex, 1);
        bad("circle no partner for m 0", "circle", "0,1,s", M::UnknownIndex, 1);
        bad("circle partner word", "circle", "1,1,sin", M::UnknownIndex, 1);
        bad("circle m above", "circle", "6,0", M::OutOfRange, 1);
        bad("circle N above", "circle", "0,11", M::OutOfRange, 1);
        bad("circle repeated partner", "circle", "1,1,s;1,1;1,1,s", M::RepeatedIndex, 3);
        bad("square one count", "square", "2", M::UnknownIndex, 1);
        bad("square three counts", "square", "1,2,3", M::UnknownIndex, 1);
        bad("square M above", "square", "0,6", M::OutOfRange, 1);
        bad("square empty count", "square", "1,", M::BadNumber, 1);
    }

    // A bad text ends after its fault has been compared. A good one goes on through the written
    // form, the reading back, and two more reads with the modes given explicitly.
    void mixTerms()
    {
        QFETCH(QString, object);
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(int, term);
        QFETCH(QString, written);
        TSceneOptions options;
        const TOptionFault fault = Read({"object=" + object, "mix=" + text}, options);
        if (problem != int(TMixTextProblem::None)) {
            // To the option reader any bad mix is a BadValue of the mix option; the precise
            // problem and the term's number travel inside the fault.
            QCOMPARE(int(fault.Problem), int(P::BadValue));
            QCOMPARE(int(fault.Option), int(O::Mix));
            QCOMPARE(int(fault.Mix.Problem), problem);
            QCOMPARE(fault.Mix.Term, term);
            return;
        }
        QVERIFY(!fault);
        QCOMPARE(options.Scene.Modes, TModes::Exact);
        QCOMPARE(QString::fromStdString(MixText(options.Scene.Mix)), written);
        QVERIFY(IsValid(options.Scene));
        // What is written reads back to the same mix, bit for bit.
        TModeMix again(options.Scene.Object);
        QVERIFY(!ReadMixText(written.toStdString(), options.Scene.Object, again));
        QVERIFY(again == options.Scene.Mix);
        // Equality of doubles does not tell -0 from 0, so the signs of the phases are compared
        // term by term. This relies on both mixes keeping their terms in the same order.
        for (int k = 0; k < again.Count(); ++k)
            QVERIFY(std::signbit(again.Term(k).PhaseDeg) ==
                    std::signbit(options.Scene.Mix.Term(k).PhaseDeg));
        // With the classic modes asked for, the mix is refused; with the
        // exact ones, taken.
        TSceneOptions classic;
        const TOptionFault refused =
            Read({"object=" + object, "modes=classic", "mix=" + text}, classic);
        QCOMPARE(int(refused.Problem), int(P::NotInModes));
        QCOMPARE(int(refused.Option), int(O::Mix));
        TSceneOptions exact;
        // The mix stands before the object whose modes it names, so the reader must settle the
        // object before it reads the terms.
        QVERIFY(!Read({"modes=exact", "mix=" + text, "object=" + object}, exact));
        QVERIFY(exact.Scene.Mix == options.Scene.Mix);
    }

    // Any term's amplitude and phase, written as text, read back to the
    // same bits: the address's round trip.
    void mixTextRoundTrip()
    {
        // The fixed seed gives the same sequence in every run, so a failure can be repeated.
        QRandomGenerator random(31);
        for (int round = 0; round < 200; ++round) {
            const TWaveKind kind = TWaveKind(round % 3);
            TModeMix mix(kind);
            // The same index may be drawn more than once. Set must accept it again, and the mix
            // then holds fewer than eight terms, as its text may not repeat an index.
            for (int k = 0; k < 8; ++k) {
                const TModeIndex index = ModeAt(kind, random.bounded(ModeCount(kind)));
                const double amplitude = random.generateDouble() * 2 - 1;
                // The spread grows with k from ±0.5 to ±50000 and starts again at the seventh
                // term, so both short and long numbers have to survive the text.
                const double phase = (random.generateDouble() - 0.5) * std::pow(10, k % 6);
                QVERIFY(mix.Set({index, amplitude, phase}));
            }
            const std::string text = MixText(mix);
            TModeMix back(kind);
            QVERIFY2(!ReadMixText(text, kind, back), text.c_str());
            QVERIFY2(back == mix, text.c_str());
        }
    }

    // What is not given keeps the value it had; the last text set counts.
    void untouchedAndLast()
    {
        // Zoom and frames get values of their own first, so that a reader which reset the options
        // before filling them would be caught.
        TSceneOptions options;
        options.Scene.Zoom = 1.5;
        options.Frames = 7;
        TSceneOptionTexts texts;
        texts.Set(O::Object, "circle");
        texts.Set(O::Object, "square");
        QVERIFY(!ReadSceneOptions(texts, options));
        QCOMPARE(options.Scene.Object, wkSquare);
        QCOMPARE(options.Scene.Zoom, 1.5);
        QCOMPARE(options.Frames, 7);
        QCOMPARE(texts.Text(O::Object), std::string("square"));
        // An option that was never set reads as an empty text, and asking for it is no error.
        QCOMPARE(texts.Text(O::Size), std::string());
    }
};

QTEST_GUILESS_MAIN(TestSceneOptions)
#include "tst_sceneoptions.moc"
