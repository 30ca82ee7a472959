// SPDX-License-Identifier: GPL-3.0-or-later
// What every control of the main window shows, as the simulation leaves it
// after a command or an input change. A front end applies it to its
// widgets; it never has to work any of it out itself.
#pragma once

#include <cstdint>
#include <string>

#include "gmp/texts.h"
#include "wave/wave.h"

// The read-out's label, "Hullámhossz:". The window translates it (context
// "TSimulation") where a caption starts with it.
inline constexpr const char *WavelengthLabel = QT_TRANSLATE_NOOP("TSimulation", "Hullámhossz:");

// The simulation group: Start, Stop, "Teljes hullámtér".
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

// The animation's speed: the phase grows by 0.025, 0.05, 0.1 or 0.2 radian
// a frame.
enum class TSpeed : std::uint8_t
{
    Quarter,
    Half,
    Normal,
    Double,
};

// Radians the phase grows per animated frame at each speed, as extended
// constants: the normal speed adds 0.1L, as the animation always has.
constexpr long double PhaseStepOf(TSpeed speed)
{
    switch (speed) {
    case TSpeed::Quarter:
        return 0.025L;
    case TSpeed::Half:
        return 0.05L;
    case TSpeed::Normal:
        break;
    case TSpeed::Double:
        return 0.2L;
    }
    return 0.1L;
}

// How fast each speed runs against the normal one.
constexpr double SpeedFactor(TSpeed speed)
{
    return static_cast<double>(PhaseStepOf(speed) / PhaseStepOf(TSpeed::Normal));
}

struct TControlState
{
    TSimItem CheckedItem = TSimItem::None;  // the menu item with the check mark
    TSimItem DownButton = TSimItem::None;   // the speed button held down
    TWaveKind Object = wkString;            // item checked and button down
    TDisplay Display = TDisplay::Wireframe; // item checked and button down
    bool FilledEnabled = false;             // both filled displays, items and buttons
    bool NodeCountEnabled = true;  // "Csomópontok száma:" / "Csomókörök száma:" and its input
    bool NodeLinesEnabled = false; // the rectangle's two inputs and their texts
    std::string StartCaption;      // the Start item's caption and its button's hint
    std::string NodeCaption;       // the text before the node-count input
    // The inputs as the simulation last wrote them. SizeWrites counts the
    // size input's writes, so a front end rewrites that text only when the
    // simulation wrote it, never under the user's typing.
    float Size = 1.0f;
    std::uint32_t SizeWrites = 0;
    int Nodes = 0;
    int NodesV = 0;
    int NodesF = 0;
    std::string Wavelength;        // the read-out, UTF-8
    TSpeed Speed = TSpeed::Normal; // the speed item checked
    bool StepEnabled = false;      // stepping forward and back: only while paused

    bool operator==(const TControlState &) const = default;
};
