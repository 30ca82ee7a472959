// SPDX-License-Identifier: GPL-3.0-or-later
// A mix of modes as option text (--mix, the address's mix=): read into a
// TModeMix by one set of rules, and written back as text that reads to the
// same mix, bit for bit. A blow's point (strike=, pluck=) and the damping
// (damping=) are written here too, for a link to the scene.
//
// Terms are separated by ";"; a term is INDEX[:AMPLITUDE][@PHASE]:
//   INDEX      the string's "N" (0..10); the circle's "m,N" (m 0..5, N
//              0..10) or "m,N,s", its sin(m theta) partner (m >= 1); the
//              rectangle's "N,M" (0..5 each)
//   AMPLITUDE  a number from -1 to 1 (default 1)
//   PHASE      degrees, any finite number (default 0)
// Numbers are written as the scene options' numbers (ReadReal,
// ReadWholeNumber: a decimal point whatever the locale), white space
// around each part ignored. Each mode at most once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wave/blow.h"
#include "wave/modemix.h"

// Why a mix's text was refused.
enum class TMixTextProblem : std::uint8_t
{
    None,
    EmptyTerm,     // nothing between two ";" (or at either end)
    BadNumber,     // a number that does not read (an amplitude or phase left empty too)
    UnknownIndex,  // the object has no such index: too few or too many parts, no
                   // partner of a mode without nodal diameters, a part that is no "s"
    OutOfRange,    // a count outside its range, an amplitude outside -1..1
    SecondIndex,   // the string's modes have one index only
    RepeatedIndex, // a mode given a second time
};

struct TMixTextFault
{
    TMixTextProblem Problem = TMixTextProblem::None;
    int Term = 0; // the term refused, counted from 1

    explicit operator bool() const { return Problem != TMixTextProblem::None; }
};

// Reads `text` as the mix of the object of `kind` into `mix` (a mix of that
// kind, emptied first; its damping is kept). On a fault `mix` holds the
// terms read before it.
TMixTextFault ReadMixText(std::string_view text, TWaveKind kind, TModeMix &mix);

// The mix's terms as text, in the mix's order: the index, then
// ":AMPLITUDE" unless it is 1 and "@PHASE" unless it is +0, each number in
// the shortest form that reads back as the same double. Empty for a mix
// without terms (which ReadMixText refuses). The damping is not written.
std::string MixText(const TModeMix &mix);
// One index as text: "3", "2,1", "2,1,s", "4,0".
std::string ModeIndexText(TWaveKind kind, const TModeIndex &index);

// The address's parameter of a blow: "strike" or "pluck".
const char *BlowOptionName(TBlowKind kind);
// A blow's point as strike= and pluck= take it: the string's "X", a
// membrane's "X,Y", each number in the shortest form that reads back as
// the same double.
std::string BlowPointText(TWaveKind kind, const TBlowPoint &point);
// The damping as damping= takes it, read back as the same double.
std::string DampingText(double damping);
