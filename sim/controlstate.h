// SPDX-License-Identifier: GPL-3.0-or-later
// What every control shows, as the simulation leaves it after a command or
// an input change: kinds, flags and numbers, no words. A front end applies
// it to its controls in its own language; it never has to work any of it
// out itself. Plain data.
#pragma once

#include <cstdint>

#include "sim/speed.h"
#include "wave/exactmodes.h"
#include "wave/readout.h"
#include "wave/waveobjects.h"

// The simulation group: Start, Stop, the full wave field.
enum class TSimItem : std::uint8_t
{
    None,
    Start,
    Stop,
    FullField,
};

// The display group: wireframe, filled, filled wireframe.
enum class TDisplay : std::uint8_t
{
    Wireframe,
    Filled,
    FilledWireframe,
};

// What the Start item says (and its button's hint): start, or pause once
// the animation was started. It changes only with Start itself.
enum class TStartLabel : std::uint8_t
{
    Start,
    Pause,
};

// What the text before the node-count input names: the string's nodes or
// the circle's nodal circles. The rectangle keeps the one it found.
enum class TNodeLabel : std::uint8_t
{
    Nodes,
    NodalCircles,
};

// The count inputs: nodes (string, circle), the rectangle's nodal lines
// across x (NodesV) and across y (NodesF), and the circle's nodal
// diameters in the exact modes.
enum class TNodeInput : std::uint8_t
{
    Nodes,
    NodesV,
    NodesF,
    Diameters,
};

struct TControlState
{
    TSimItem CheckedItem = TSimItem::None; // the menu item with the check mark
    TSimItem DownButton = TSimItem::None;  // the speed button held down
    TStartLabel StartLabel = TStartLabel::Start;
    TWaveKind Object = wkString;              // item checked and button down
    TDisplay Display = TDisplay::Wireframe;   // item checked and button down
    bool FilledEnabled = false;               // both filled displays, items and buttons
    bool NodeCountEnabled = true;             // the node-count input and its text
    bool NodeLinesEnabled = false;            // the rectangle's two inputs and their texts
    TNodeLabel NodeLabel = TNodeLabel::Nodes; // the text before the node-count input
    // The inputs as the simulation last showed them. SizeWrites counts the
    // sizes the simulation wrote into the size input, so a front end
    // rewrites that text only then, never under the user's typing.
    float Size = 1.0f;
    std::uint32_t SizeWrites = 0;
    int Nodes = 0;
    int NodesV = 0;
    int NodesF = 0;
    // The read-out: the wavelength in nanometres (NaN when the counts leave
    // no half-wave), and rounded as the read-out shows it.
    double Wavelength = 0;
    TReadOut WavelengthReadOut;
    TSpeed Speed = TSpeed::Normal; // the speed item checked
    bool StepEnabled = false;      // stepping forward and back: only while paused
    // The modes item: checked in the exact modes.
    TModes Modes = TModes::Classic;
    // The nodal diameters' input: shown and enabled only for the circle in
    // the exact modes; its value is the circle's count, kept while hidden.
    bool DiametersShown = false;
    int Diameters = 0;
    // How fast the mode swings against its object's fundamental, f / f1:
    // the read-out's second line in the exact modes (1 in the classic
    // modes, where every mode swings at the same rate; NaN for counts out
    // of range).
    double FrequencyRatio = 1;
    // The time rule: how fast the picture runs against the speed chosen,
    // tau's step over the speed's own. 1 when nothing is slowed; less (the
    // read-out's "x 0.35") while the fastest mode shown would move more
    // than a quarter of pi a frame at the speed's step (TimeStepFor).
    double TimeStepScale = 1;
    // A mix of modes is shown in place of the mode the node inputs name
    // (the current object's; always in the exact modes), with MixTerms
    // terms. The terms themselves are TSimulation::Mix(): MixWrites grows
    // whenever the mix shown changes (a term set or removed, cleared, set
    // whole, ended, another object made current while one is shown), so a
    // front end reads them again only then. The wavelength and f / f1 above
    // stay those of the node inputs' mode.
    bool MixShown = false;
    int MixTerms = 0;
    std::uint32_t MixWrites = 0;

    bool operator==(const TControlState &) const = default;
};
