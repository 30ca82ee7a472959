// SPDX-License-Identifier: GPL-3.0-or-later
// The options that describe a scene, as `kvelmar --render` takes them on the
// command line and the browser edition in its address: their names, how
// their values are written, their ranges, and one reader that turns their
// texts into a scene request by one set of rules, in one order. A front end
// hands over the text of each option given and words what the reader
// refuses; the reader says which option and why, as codes and numbers.
//
// Each option is one row of a table (sceneoptions.cpp): its name, its form,
// its range, the objects it belongs to, the option it excludes, and how its
// value is written into the request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/mixtext.h"
#include "sim/scenerequest.h"

// The most frames a picture or an animation may be asked for.
inline constexpr int MaxFrames = 1000000;

enum class TSceneOption : std::uint8_t
{
    Object,
    Display,
    State,
    Modes,
    Nodes,
    NodesV,
    NodesF,
    Diameters,
    Mix,
    Strike,
    Pluck,
    Damping,
    Size,
    Speed,
    Pitch,
    Turn,
    Zoom,
    Scale,
    ViewSize,
    Frames,
};
inline constexpr std::size_t SceneOptionCount = 20;

// How an option's value is written.
enum class TOptionForm : std::uint8_t
{
    Choice,      // one of its words, as written ("circle")
    WholeNumber, // a whole number within its range ("3")
    Number,      // a number with a decimal point within its range ("0.5")
    Speed,       // a number equal to one of the speeds' factors ("0.25")
    Turn,        // YAW,PITCH in degrees, each within its range ("30,20")
    ViewSize,    // WxH in pixels, each side within its range ("1920x1080")
    Mix,         // terms of a mix of the object's modes ("2,1;2,1,s@-90"): sim/mixtext.h
    Point,       // a point inside the object (TBlowPoint): the string's "X", a
                 // membrane's "X,Y" ("0.3,0.2")
};

// The objects an option belongs to, as a set of bits (1 << TWaveKind).
inline constexpr std::uint8_t EveryObject = (1 << wkString) | (1 << wkCircle) | (1 << wkSquare);

struct TSceneOptionInfo
{
    TSceneOption Option;
    const char *Name; // "nodes-v": --nodes-v on the command line, nodes-v= in an address
    TOptionForm Form;
    // Choice and Speed: the values it takes, in order, as written.
    std::span<const char *const> Choices;
    // WholeNumber and Number: its range; Turn: the yaw's; ViewSize: a side's.
    TValueRange Range;
    TValueRange SecondRange; // Turn: the pitch's
    const char *Example;     // Number and ViewSize: a good value, for messages
    std::uint8_t Objects;    // the objects it belongs to (EveryObject for most)
    // It belongs to the exact modes only (the circle's nodal diameters, a
    // mix, a blow, the damping). A mix, a blow or a damping switches them
    // on unless the modes are given.
    bool ExactModesOnly = false;
};

// Why the reader refused an option.
enum class TOptionProblem : std::uint8_t
{
    None,
    BadValue,          // not of the option's form, or outside its range
    NotForObject,      // it belongs to other objects than the one asked for
    DisplayNotOffered, // a filled display for the string, which is drawn as a wireframe
    Conflict,          // given together with an option it excludes
    NotInModes,        // it belongs to the exact modes, and the classic ones were asked for
};

struct TOptionFault
{
    TOptionProblem Problem = TOptionProblem::None;
    TSceneOption Option = TSceneOption::Object; // the option refused
    TSceneOption Other = TSceneOption::Object;  // Conflict: the option it excludes
    TMixTextFault Mix;                          // BadValue of the mix: which term and why

    explicit operator bool() const { return Problem != TOptionProblem::None; }
};

// The texts of the options given. An option given twice counts with the
// text given last, as Set keeps it.
class TSceneOptionTexts
{
public:
    void Set(TSceneOption option, std::string text);
    bool Given(TSceneOption option) const;
    // The text given, empty when none was.
    const std::string &Text(TSceneOption option) const;

private:
    std::array<std::optional<std::string>, SceneOptionCount> FTexts;
};

// What the options ask for: the scene, and how many frames to draw.
struct TSceneOptions
{
    TSceneRequest Scene;
    int Frames = 0; // 0: not given
};

// Every option, in the order the reader reads them.
std::span<const TSceneOptionInfo> SceneOptions();
const TSceneOptionInfo &SceneOptionInfo(TSceneOption option);
// The option of that name ("nodes-v"), or nullptr.
const TSceneOptionInfo *FindSceneOption(std::string_view name);

// Reads the given options into `options`, which keeps its values where no
// option is given. The choices come first (object, display, state, modes):
// they say what the numbers belong to; a mix, a blow or a damping given
// without the modes switches the exact modes on, and a blow given without
// the state sets the object running. Then the display is checked against
// the object, then every other option in the table's order: whether it
// belongs to the object and to the modes, whether an option it excludes is
// given too, and its value. The first fault stops the reading; `options` may then be partly
// written, so a front end keeps its own until the reading succeeds.
TOptionFault ReadSceneOptions(const TSceneOptionTexts &texts, TSceneOptions &options);

// The numbers of option values. White space around them is ignored (what
// Unicode counts as such); a number is written with an optional sign,
// decimal digits and a decimal point, and an exponent ("1e-1"), with no
// infinities and nothing else.
std::optional<int> ReadWholeNumber(std::string_view text); // within int's range
std::optional<double> ReadReal(std::string_view text);     // finite; 0 only from zeros
// The text without the white space at its ends, as the numbers ignore it.
std::string_view Trimmed(std::string_view text);
