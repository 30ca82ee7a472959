// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sceneoptions.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include "gmp/realtext.h"

namespace {

// --- Reading numbers ---------------------------------------------------------

// The code point of the UTF-8 sequence at text[at], and its length; a
// byte that starts no sequence counts as itself.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // A stray continuation byte (0x80 to 0xBF) falls through to length 1, so the callers always
    // move on by at least one byte.
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    // A sequence cut off by the end of the text counts as its lead byte alone, so the loop below
    // never reads past the end.
    if (at + length > text.size())
        return {lead, 1};
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. The em space E2 80 83 starts with 2, becomes 0x80 after the second byte and 0x2003
    // after the third.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {lead, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

// White space as Unicode counts it: the separators (spaces, the line and
// paragraph separators) and the control characters that break lines.
bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

// Returns a view into the caller's text, so that text must outlive the result. Whole code points
// are taken off, first at the front and then at the back; a text of nothing but white space comes
// back empty.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty()) {
        const auto [code, length] = CodePointAt(text, 0);
        if (!IsWhiteSpace(code))
            break;
        text.remove_prefix(length);
    }
    // From the end: step back to the start of the last code point.
    while (!text.empty()) {
        // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the lead
        // byte of the last code point. The search stops at index 0 even when that byte is a
        // continuation byte too.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const auto [code, length] = CodePointAt(text, start);
        // The decoded sequence must end exactly where the text ends. With surplus continuation
        // bytes behind it, removing `length` bytes would cut at the wrong place, so such a text is
        // left as it is.
        if (start + length != text.size() || !IsWhiteSpace(code))
            break;
        text.remove_suffix(length);
    }
    return text;
}

namespace {

// An optional sign before digits or a point: the sign is taken off and
// reported, so that what is left starts with a digit or the point.
std::optional<std::string_view> Unsigned(std::string_view text, bool &negative)
{
    // Written on every path, also when the text is refused, so the caller's flag never keeps an
    // older value.
    negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Demanding a digit or a point here refuses words such as "inf" and "nan" and a second sign,
    // as in "+-5", before a number parser sees them. A lone point still passes; the parsers behind
    // this must refuse it.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    return text;
}

// "A,B" into A and B; nothing when the separator is not there exactly once.
std::optional<std::pair<std::string_view, std::string_view>> SplitInTwo(std::string_view text,
                                                                        char separator)
{
    const std::size_t at = text.find(separator);
    // The second search starts behind the first hit, so "30,20,5" is refused rather than read as
    // 30 and "20,5". Either half may be empty, which the number readers then refuse.
    if (at == std::string_view::npos || text.find(separator, at + 1) != std::string_view::npos)
        return std::nullopt;
    return std::pair(text.substr(0, at), text.substr(at + 1));
}

// --- The options' values ------------------------------------------------------

using TReader = bool (*)(const TSceneOptionInfo &info, std::string_view text,
                         TSceneOptions &options);

// The choice's index in the option's words.
std::optional<int> ChoiceOf(const TSceneOptionInfo &info, std::string_view text)
{
    // The comparison is exact: case counts, and white space is not trimmed as it is for numbers,
    // so "Circle" and " circle" are both refused.
    for (std::size_t i = 0; i < info.Choices.size(); ++i)
        if (text == info.Choices[i])
            return static_cast<int>(i);
    return std::nullopt;
}

// Both ends belong to the range.
bool InRangeOf(const TValueRange &range, double value)
{
    return value >= range.Min && value <= range.Max; // false for NaN
}

// Nothing is clamped: a number outside the row's range is refused just like a text that is no
// number.
std::optional<int> WholeNumberIn(const TSceneOptionInfo &info, std::string_view text)
{
    const std::optional<int> value = ReadWholeNumber(text);
    return value && InRangeOf(info.Range, *value) ? value : std::nullopt;
}

std::optional<double> NumberIn(const TSceneOptionInfo &info, std::string_view text)
{
    const std::optional<double> value = ReadReal(text);
    return value && InRangeOf(info.Range, *value) ? value : std::nullopt;
}

// Reads a choice into the request field of its enum.
template <auto Field>
bool ReadChoice(const TSceneOptionInfo &info, std::string_view text, TSceneOptions &options)
{
    // The index of the word becomes the value of the enum, so each word list has to follow the
    // order of its enumerators. On a refusal the field keeps the value it had.
    const std::optional<int> choice = ChoiceOf(info, text);
    if (choice)
        options.Scene.*Field =
            static_cast<std::remove_reference_t<decltype(options.Scene.*Field)>>(*choice);
    return choice.has_value();
}

// Reads a number within the option's range (WholeNumberIn, NumberIn) into
// a request field.
template <auto Field, auto Read>
bool ReadField(const TSceneOptionInfo &info, std::string_view text, TSceneOptions &options)
{
    // `Read` is one of the two range-checking readers, and its result type has to suit the field.
    // The field is written only after the check, so a refused text leaves it unchanged.
    const auto value = Read(info, text);
    if (value)
        options.Scene.*Field = *value;
    return value.has_value();
}

// The size is read as a double and kept as the single the request holds;
// the range applies to that single. Sizes of a million and more are no
// sizes at all.
bool ReadSize(const TSceneOptionInfo &info, std::string_view text, TSceneOptions &options)
{
    const std::optional<double> value = ReadReal(text);
    // The bound has to come before the cast, because converting a double beyond the range of float
    // is undefined.
    if (!value || std::fabs(*value) > 1e6)
        return false;
    const float size = static_cast<float>(*value);
    // Checked after the rounding, so a text a hair beyond a limit that rounds onto the limit as a
    // single is accepted.
    if (!InRangeOf(info.Range, size))
        return false;
    options.Scene.Size = size;
    return true;
}

// Compares numbers and not words, so "0.50" and "5e-1" mean the same as "0.5". Exact equality
// serves here because 0.25, 0.5, 1 and 2 are all held exactly in binary. A text that is no number
// matches no speed.
bool ReadSpeed(const TSceneOptionInfo &, std::string_view text, TSceneOptions &options)
{
    const std::optional<double> factor = ReadReal(text);
    for (TSpeed speed : {TSpeed::Quarter, TSpeed::Half, TSpeed::Normal, TSpeed::Double}) {
        if (factor && *factor == SpeedFactor(speed)) {
            options.Scene.Speed = speed;
            return true;
        }
    }
    return false;
}

// "YAW,PITCH": exactly two numbers.
bool ReadTurn(const TSceneOptionInfo &info, std::string_view text, TSceneOptions &options)
{
    // Each half is trimmed by ReadReal, so "30, 20" is fine. Both are read and checked, yaw
    // against Range and pitch against SecondRange, before either is stored, so a refused pair
    // changes nothing.
    const auto parts = SplitInTwo(text, ',');
    const std::optional<double> yaw = parts ? ReadReal(parts->first) : std::nullopt;
    const std::optional<double> pitch = parts ? ReadReal(parts->second) : std::nullopt;
    if (!yaw || !pitch || !InRangeOf(info.Range, *yaw) || !InRangeOf(info.SecondRange, *pitch))
        return false;
    options.Scene.Yaw = *yaw;
    options.Scene.Pitch = *pitch;
    return true;
}

// "WxH" in whole pixels, with an "x" or an "X" between.
bool ReadViewSize(const TSceneOptionInfo &info, std::string_view text, TSceneOptions &options)
{
    // The halves below are views into this copy, so it has to live until both numbers are read.
    // "1920X1080" becomes "1920x1080" and splits into 1920 and 1080, each checked against the one
    // range for a side.
    std::string lower(text);
    for (char &c : lower)
        if (c == 'X')
            c = 'x';
    const auto parts = SplitInTwo(lower, 'x');
    const std::optional<int> width = parts ? WholeNumberIn(info, parts->first) : std::nullopt;
    const std::optional<int> height = parts ? WholeNumberIn(info, parts->second) : std::nullopt;
    if (!width || !height)
        return false;
    options.Scene.ViewWidth = *width;
    options.Scene.ViewHeight = *height;
    return true;
}

// Terms of a mix of the object asked for (the object is read first).
bool ReadMix(const TSceneOptionInfo &, std::string_view text, TSceneOptions &options)
{
    // Read into a local mix first, so the request keeps its old mix when the text has a fault.
    // ReadMixText reports a fault as true, hence the refusal on a true result.
    TModeMix mix(options.Scene.Object);
    if (ReadMixText(text, options.Scene.Object, mix))
        return false;
    options.Scene.Mix = mix;
    return true;
}

// A point inside the object asked for: the string's "X", a membrane's
// "X,Y" (TBlowPoint's terms).
std::optional<TBlowPoint> PointOf(std::string_view text, TWaveKind kind)
{
    TBlowPoint point;
    // The string takes one number and leaves the other coordinate at its default. "0.3,0.2" is
    // refused for it, since ReadReal demands that the whole text be one number.
    if (kind == wkString) {
        const std::optional<double> x = ReadReal(text);
        if (!x)
            return std::nullopt;
        point.X = *x;
    } else {
        const auto parts = SplitInTwo(text, ',');
        const std::optional<double> x = parts ? ReadReal(parts->first) : std::nullopt;
        const std::optional<double> y = parts ? ReadReal(parts->second) : std::nullopt;
        if (!x || !y)
            return std::nullopt;
        point = {*x, *y};
    }
    // Being well written is not enough: the point is also tested against the shape, which is why
    // the object has to be settled before a blow is read.
    if (!IsInsideObject(kind, point))
        return std::nullopt;
    return point;
}

// The table row fixes Kind, so striking and plucking share this reader. HasBlow and Blow are set
// together, and only once the point and the kind both suit the object; ApplyRequest looks at Blow
// only when HasBlow is set.
template <TBlowKind Kind>
bool ReadBlow(const TSceneOptionInfo &, std::string_view text, TSceneOptions &options)
{
    const std::optional<TBlowPoint> point = PointOf(text, options.Scene.Object);
    if (!point || !TakesBlow(options.Scene.Object, Kind))
        return false;
    options.Scene.HasBlow = true;
    options.Scene.Blow = {Kind, *point};
    return true;
}

// Frames belongs to TSceneOptions itself and not to its Scene, which is why ReadField cannot serve
// here.
bool ReadFrames(const TSceneOptionInfo &info, std::string_view text, TSceneOptions &options)
{
    const std::optional<int> frames = WholeNumberIn(info, text);
    if (frames)
        options.Frames = *frames;
    return frames.has_value();
}

// --- The table ----------------------------------------------------------------

constexpr const char *ObjectWords[] = {"string", "circle", "square"};
// The order of the words matters here and in the other lists for choices, because ReadChoice turns
// a word's index into the enum value. Inserting or moving a word means doing the same to the
// enumerators.
constexpr const char *DisplayWords[] = {"wireframe", "filled", "filled-wireframe"};
constexpr const char *StateWords[] = {"still", "running", "full-field"};
constexpr const char *ModesWords[] = {"classic", "exact"};
// These words are what front ends can list as the choices; ReadSpeed does not consult them but
// compares with SpeedFactor. A new speed has to be added in both places.
constexpr const char *SpeedWords[] = {"0.25", "0.5", "1", "2"};
// One bit for each object, at the position of its TWaveKind value; ReadValue tests the bit of the
// object asked for.
constexpr std::uint8_t StringAndCircle = (1 << wkString) | (1 << wkCircle);
constexpr std::uint8_t SquareOnly = 1 << wkSquare;
constexpr std::uint8_t CircleOnly = 1 << wkCircle;
constexpr std::uint8_t StringOnly = 1 << wkString;

// A row pairs what front ends may know of an option with the reader that stores its value. An
// exclusion needs to stand in only one of the two rows, since the row is checked whenever its
// option is given: strike names pluck, so giving both is reported as a conflict at strike.
struct TOptionRow
{
    TSceneOptionInfo Info;
    TReader Read;
    // The options that may not be given with this one, if any.
    std::array<std::optional<TSceneOption>, 2> Excludes{};
};

// The rows must stand in the order of TSceneOption, because SceneOptionInfo finds an entry by the
// enum value. The same order decides which of several faults is reported first. The table is built
// at the first call and lives as long as the program.
const TOptionRow *Rows()
{
    using O = TSceneOption;
    using F = TOptionForm;
    using V = TRequestValue;
    // Fills the range columns of rows whose readers look at no range, and the second range of all
    // rows but the turn's.
    const TValueRange none{0, 0};
    static const TOptionRow rows[] = {
        {{O::Object, "object", F::Choice, ObjectWords, none, none, "", EveryObject},
         ReadChoice<&TSceneRequest::Object>},
        {{O::Display, "display", F::Choice, DisplayWords, none, none, "", EveryObject},
         ReadChoice<&TSceneRequest::Display>},
        {{O::State, "state", F::Choice, StateWords, none, none, "", EveryObject},
         ReadChoice<&TSceneRequest::State>},
        {{O::Modes, "modes", F::Choice, ModesWords, none, none, "", EveryObject},
         ReadChoice<&TSceneRequest::Modes>},
        {{O::Nodes, "nodes", F::WholeNumber, {}, RangeOf(V::Nodes), none, "", StringAndCircle},
         ReadField<&TSceneRequest::Nodes, WholeNumberIn>},
        {{O::NodesV, "nodes-v", F::WholeNumber, {}, RangeOf(V::NodesV), none, "", SquareOnly},
         ReadField<&TSceneRequest::NodesV, WholeNumberIn>},
        {{O::NodesF, "nodes-f", F::WholeNumber, {}, RangeOf(V::NodesF), none, "", SquareOnly},
         ReadField<&TSceneRequest::NodesF, WholeNumberIn>},
        {{O::Diameters,
          "diameters",
          F::WholeNumber,
          {},
          RangeOf(V::Diameters),
          none,
          "",
          CircleOnly,
          true},
         ReadField<&TSceneRequest::Diameters, WholeNumberIn>},
        {{O::Mix, "mix", F::Mix, {}, none, none, "2,1;2,1,s@-90", EveryObject, true}, ReadMix},
        {{O::Strike, "strike", F::Point, {}, none, none, "0.3,0.2", EveryObject, true},
         ReadBlow<TBlowKind::Strike>,
         {O::Pluck, O::Mix}},
        {{O::Pluck, "pluck", F::Point, {}, none, none, "0.3", StringOnly, true},
         ReadBlow<TBlowKind::Pluck>,
         {O::Mix}},
        {{O::Damping,
          "damping",
          F::Number,
          {},
          RangeOf(V::Damping),
          none,
          "0.05",
          EveryObject,
          true},
         ReadField<&TSceneRequest::Damping, NumberIn>},
        {{O::Size, "size", F::Number, {}, RangeOf(V::Size), none, "0.5", EveryObject}, ReadSize},
        {{O::Speed, "speed", F::Speed, SpeedWords, none, none, "", EveryObject}, ReadSpeed},
        {{O::Pitch, "pitch", F::Number, {}, RangeOf(V::SoundPitch), none, "440", EveryObject},
         ReadField<&TSceneRequest::PitchHz, NumberIn>},
        {{O::Turn, "turn", F::Turn, {}, RangeOf(V::Yaw), RangeOf(V::Pitch), "30,20", EveryObject},
         ReadTurn},
        {{O::Zoom, "zoom", F::Number, {}, RangeOf(V::Zoom), none, "1.5", EveryObject},
         ReadField<&TSceneRequest::Zoom, NumberIn>},
        {{O::Scale, "scale", F::Number, {}, RangeOf(V::Scale), none, "1.5", EveryObject},
         ReadField<&TSceneRequest::Scale, NumberIn>,
         {O::ViewSize}},
        {{O::ViewSize,
          "view-size",
          F::ViewSize,
          {},
          RangeOf(V::ViewSide),
          none,
          "1920x1080",
          EveryObject},
         ReadViewSize},
        {{O::Frames, "frames", F::WholeNumber, {}, {1, MaxFrames}, none, "", EveryObject},
         ReadFrames},
    };
    // Catches a row added or dropped without the count being changed. It cannot see two rows
    // swapped, so the order has to be kept by hand.
    static_assert(std::size(rows) == SceneOptionCount);
    return rows;
}

// The table's infos, in its order.
const std::array<TSceneOptionInfo, SceneOptionCount> &Infos()
{
    // The infos are copied out so that they lie next to each other without the readers, as the
    // span from SceneOptions needs. The copies stay good because their names and word lists are
    // static.
    static const std::array<TSceneOptionInfo, SceneOptionCount> infos = [] {
        std::array<TSceneOptionInfo, SceneOptionCount> all{};
        for (std::size_t i = 0; i < SceneOptionCount; ++i)
            all[i] = Rows()[i].Info;
        return all;
    }();
    return infos;
}

// `other` carries meaning only for a conflict; otherwise it stays at the first enumerator.
TOptionFault Fault(TOptionProblem problem, TSceneOption option, TSceneOption other = {})
{
    return {problem, option, other, {}};
}

// One option that is not a choice: whether it belongs to the object and
// the modes, whether it is alone, and its value.
TOptionFault ReadValue(const TOptionRow &row, const TSceneOptionTexts &texts,
                       TSceneOptions &options)
{
    const TSceneOption option = row.Info.Option;
    // The object is tested before the modes, so nodal diameters asked of the square in the classic
    // modes are reported as not belonging to the object, not as belonging to other modes.
    if ((row.Info.Objects & (1 << options.Scene.Object)) == 0)
        return Fault(TOptionProblem::NotForObject, option);
    if (row.Info.ExactModesOnly && options.Scene.Modes != TModes::Exact)
        return Fault(TOptionProblem::NotInModes, option);
    // Being given is enough for a conflict; the other option's text is not read here, so a
    // conflict is reported even when that text is faulty.
    for (const std::optional<TSceneOption> &other : row.Excludes)
        if (other && texts.Given(*other))
            return Fault(TOptionProblem::Conflict, option, *other);
    if (!row.Read(row.Info, texts.Text(option), options)) {
        TOptionFault fault = Fault(TOptionProblem::BadValue, option);
        // A reader answers only yes or no. The mix is therefore read a second time, for the same
        // object and into a scratch mix, just to learn which term failed and why.
        if (option == TSceneOption::Mix) {
            TModeMix scratch(options.Scene.Object);
            fault.Mix = ReadMixText(texts.Text(option), options.Scene.Object, scratch);
        }
        return fault;
    }
    return {};
}

} // namespace

// A later text for the same option replaces the earlier one. An empty text still makes the option
// count as given.
void TSceneOptionTexts::Set(TSceneOption option, std::string text)
{
    FTexts[static_cast<std::size_t>(option)] = std::move(text);
}

bool TSceneOptionTexts::Given(TSceneOption option) const
{
    return FTexts[static_cast<std::size_t>(option)].has_value();
}

const std::string &TSceneOptionTexts::Text(TSceneOption option) const
{
    // Gives the returned reference something lasting to refer to when the option was not given.
    static const std::string none;
    const std::optional<std::string> &text = FTexts[static_cast<std::size_t>(option)];
    return text ? *text : none;
}

std::span<const TSceneOptionInfo> SceneOptions()
{
    return Infos();
}

// Looks up by position, which holds only while the table's rows follow the enumerators.
const TSceneOptionInfo &SceneOptionInfo(TSceneOption option)
{
    return Infos()[static_cast<std::size_t>(option)];
}

// The name must match exactly and without leading dashes. The pointer refers to the static table,
// so the caller neither frees it nor needs to copy what it points to.
const TSceneOptionInfo *FindSceneOption(std::string_view name)
{
    for (const TSceneOptionInfo &info : Infos())
        if (name == info.Name)
            return &info;
    return nullptr;
}

TOptionFault ReadSceneOptions(const TSceneOptionTexts &texts, TSceneOptions &options)
{
    const auto given = [&](const TOptionRow &row) { return texts.Given(row.Info.Option); };
    // First pass, choices only. The defaults and checks below and the readers of the second pass
    // depend on the object and the modes, so these have to be settled whatever order the user gave
    // them in.
    for (std::size_t i = 0; i < SceneOptionCount; ++i) {
        const TOptionRow &row = Rows()[i];
        if (row.Info.Form == TOptionForm::Choice && given(row) &&
            !row.Read(row.Info, texts.Text(row.Info.Option), options))
            return Fault(TOptionProblem::BadValue, row.Info.Option);
    }
    const bool blow = texts.Given(TSceneOption::Strike) || texts.Given(TSceneOption::Pluck);
    // Only modes that were not given are switched. A strike alone turns the exact modes on, while
    // a strike with "classic" leaves them classic and is refused in the second pass as NotInModes.
    // Nodal diameters do not switch the modes.
    if ((blow || texts.Given(TSceneOption::Mix) || texts.Given(TSceneOption::Damping)) &&
        !texts.Given(TSceneOption::Modes))
        options.Scene.Modes = TModes::Exact;
    if (blow && !texts.Given(TSceneOption::State))
        options.Scene.State = TRunState::Running;
    // Tests the combination that results, so a filled display already in `options` is refused too
    // when the string is asked for, although no display was given.
    if (!OffersDisplay(options.Scene.Object, options.Scene.Display))
        return Fault(TOptionProblem::DisplayNotOffered, TSceneOption::Display);
    // Second pass, everything that is not a choice. ReadMix and the blow readers take Scene.Object
    // from the first pass.
    for (std::size_t i = 0; i < SceneOptionCount; ++i) {
        const TOptionRow &row = Rows()[i];
        if (row.Info.Form == TOptionForm::Choice || !given(row))
            continue;
        if (const TOptionFault fault = ReadValue(row, texts, options))
            return fault;
    }
    return {};
}

std::optional<int> ReadWholeNumber(std::string_view text)
{
    bool negative = false;
    const std::optional<std::string_view> digits = Unsigned(Trimmed(text), negative);
    if (!digits)
        return std::nullopt;
    // The magnitude first, so that the lowest int, whose magnitude no int
    // holds, is read too.
    unsigned long long magnitude = 0;
    const char *last = digits->data() + digits->size();
    const auto [end, error] = std::from_chars(digits->data(), last, magnitude);
    // The whole text has to be used up: "3.5" stops at the point and is refused, as is "3 4".
    if (error != std::errc{} || end != last)
        return std::nullopt;
    const long long value =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // The magnitude is tested as well as the value because a huge one can wrap into int's range:
    // 18446744073709551615 turns into -1 as a long long.
    if (magnitude > (1ull << 40) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ReadReal(std::string_view text)
{
    bool negative = false;
    const std::optional<std::string_view> number = Unsigned(Trimmed(text), negative);
    if (!number)
        return std::nullopt;
    const char *first = number->data();
    const char *last = first + number->size();
    double value = 0;
    const auto [end, error] = RealFromChars(first, last, value);
    // As with whole numbers, anything left behind the number refuses the text, so "0.5nm" is no
    // number.
    if (error != std::errc{} || end != last || !std::isfinite(value))
        return std::nullopt;
    // "-0" gives a negative zero, which compares equal to 0 and so passes a range that starts at
    // 0.
    return negative ? -value : value;
}
