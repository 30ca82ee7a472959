// SPDX-License-Identifier: GPL-3.0-or-later
// What every control of the main window shows, as the simulation leaves it
// after a command or an input change. A front end applies it to its
// widgets; it never has to work any of it out itself.
#pragma once

#include <cstdint>
#include <string>

#include "gmp/extended.h"
#include "wave/wave.h"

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

// The same steps as values of the extended format modelled exactly, for
// the sums that advance the phase: where long double is another format (in
// WebAssembly a 113-bit one), the phase still grows by the same bits. Each
// is 0.1 rounded to 64 bits, times a power of two.
inline TExtended ExtendedPhaseStepOf(TSpeed speed)
{
    constexpr std::uint64_t Tenth = 0xCCCCCCCCCCCCCCCDull; // 0.1L = Tenth × 2^-67
    switch (speed) {
    case TSpeed::Quarter:
        return TExtended::FromParts(false, Tenth, -6);
    case TSpeed::Half:
        return TExtended::FromParts(false, Tenth, -5);
    case TSpeed::Normal:
        break;
    case TSpeed::Double:
        return TExtended::FromParts(false, Tenth, -3);
    }
    return TExtended::FromParts(false, Tenth, -4);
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
