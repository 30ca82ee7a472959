// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/mixtext.h"

#include <array>
#include <cmath>
#include <optional>

#include "gmp/realtext.h"
#include "sim/sceneoptions.h"

namespace {

using P = TMixTextProblem;

// The parts of `text` between `separator`s: up to `Most`, and how many
// there were.
template <std::size_t Most> struct TParts
{
    std::array<std::string_view, Most> Part{};
    std::size_t Count = 0;
};

// The count is one more than the separators, so an empty text is one empty part. With Most 3,
// "2,1,s,4" fills Part with "2", "1" and "s" and leaves Count at 4, which ReadIndex refuses.
template <std::size_t Most> TParts<Most> Split(std::string_view text, char separator)
{
    TParts<Most> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        if (parts.Count < Most)
            parts.Part[parts.Count] = text.substr(0, at);
        // Goes on past Most, so a caller checks Count before trusting Part.
        ++parts.Count;
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// A count of the index: a whole number within 0..highest.
P ReadCount(std::string_view text, std::int32_t highest, std::int32_t &count)
{
    const std::optional<int> value = ReadWholeNumber(text);
    if (!value)
        return P::BadNumber;
    if (*value < 0 || *value > highest)
        return P::OutOfRange;
    count = *value;
    return P::None;
}

// The index's counts one after the other: the first fault counts.
P ReadCounts(std::initializer_list<std::pair<std::string_view, std::int32_t>> parts,
             std::initializer_list<std::int32_t *> counts)
{
    // Walked in step with parts, so both lists need the same length and order; the loop does not
    // check it.
    auto count = counts.begin();
    for (const auto &[text, highest] : parts)
        if (const P problem = ReadCount(text, highest, **count++); problem != P::None)
            return problem;
    return P::None;
}

P ReadIndex(std::string_view text, TWaveKind kind, TModeIndex &index)
{
    const TParts<3> parts = Split<3>(text, ',');
    switch (kind) {
    case wkString:
        if (parts.Count > 1)
            return P::SecondIndex;
        return ReadCount(parts.Part[0], MaxStringNodes, index.Nodes);
    case wkCircle: {
        if (parts.Count < 2 || parts.Count > 3)
            return P::UnknownIndex;
        const P problem =
            ReadCounts({{parts.Part[0], MaxDiameters}, {parts.Part[1], MaxCircleNodes}},
                       {&index.Diameters, &index.Nodes});
        if (problem != P::None || parts.Count == 2)
            return problem;
        // For m = 0 the sine of m theta is zero everywhere, so "0,3,s" names no mode. Diameters
        // was filled by ReadCounts above, so this test must follow it.
        if (Trimmed(parts.Part[2]) != "s" || index.Diameters == 0)
            return P::UnknownIndex;
        index.Partner = true;
        return P::None;
    }
    case wkSquare:
        if (parts.Count != 2)
            return P::UnknownIndex;
        return ReadCounts({{parts.Part[0], MaxSquareNodes}, {parts.Part[1], MaxSquareNodes}},
                          {&index.Nodes, &index.Nodes2});
    }
    return P::UnknownIndex;
}

// INDEX[:AMPLITUDE][@PHASE]: the phase after the first "@", the amplitude
// between the first ":" and it.
P ReadTerm(std::string_view text, TWaveKind kind, TMixTerm &term)
{
    // Tested before the index, which would otherwise report the blank as another fault than
    // EmptyTerm.
    if (Trimmed(text).empty())
        return P::EmptyTerm;
    const std::size_t at = text.find('@');
    const std::string_view head = text.substr(0, at);
    // Sought only in front of the "@": in "1@30:0.5" there is no amplitude, and "30:0.5" goes
    // whole to the phase reader.
    const std::size_t colon = head.find(':');
    if (const P problem = ReadIndex(head.substr(0, colon), kind, term.Index); problem != P::None)
        return problem;
    if (colon != std::string_view::npos) {
        const std::optional<double> amplitude = ReadReal(head.substr(colon + 1));
        if (!amplitude)
            return P::BadNumber;
        // Put as a negated range so that a NaN, which fails both comparisons, would be refused
        // too.
        if (!(*amplitude >= -1 && *amplitude <= 1))
            return P::OutOfRange;
        term.Amplitude = *amplitude;
    }
    if (at != std::string_view::npos) {
        const std::optional<double> phase = ReadReal(text.substr(at + 1));
        if (!phase)
            return P::BadNumber; // ReadReal takes finite numbers only
        term.PhaseDeg = *phase;
    }
    return P::None;
}

} // namespace

TMixTextFault ReadMixText(std::string_view text, TWaveKind kind, TModeMix &mix)
{
    // Taken before the assignment below replaces the whole mix, damping included.
    const double damping = mix.Damping();
    mix = TModeMix(kind);
    mix.SetDamping(damping);
    int number = 0;
    for (;;) {
        ++number;
        const std::size_t end = text.find(';');
        // New for each round, so an amplitude or phase from the term before cannot carry over into
        // one that leaves it out.
        TMixTerm term;
        if (const P problem = ReadTerm(text.substr(0, end), kind, term); problem != P::None)
            return {problem, number};
        // Tested before Set, so the earlier term stays in the mix and the second is reported by
        // its own number.
        if (mix.Find(term.Index) != nullptr)
            return {P::RepeatedIndex, number};
        mix.Set(term);
        if (end == std::string_view::npos)
            return {};
        // A text that ends in ";" is left empty here, and the next round refuses it: "3;" gives
        // EmptyTerm at term 2.
        text.remove_prefix(end + 1);
    }
}

std::string ModeIndexText(TWaveKind kind, const TModeIndex &index)
{
    std::string text = std::to_string(kind == wkCircle ? index.Diameters : index.Nodes);
    if (kind == wkString)
        return text;
    text += ',';
    text += std::to_string(kind == wkCircle ? index.Nodes : index.Nodes2);
    if (index.Partner)
        text += ",s";
    return text;
}

std::string MixText(const TModeMix &mix)
{
    std::string text;
    for (const TMixTerm &term : mix) {
        if (!text.empty())
            text += ';';
        text += ModeIndexText(mix.Kind(), term.Index);
        // Amplitude 0 is written as well, since leaving it out would read back as 1.
        if (term.Amplitude != 1) {
            text += ':';
            text += ShortestRealText(term.Amplitude); // "-0" for a negative zero
        }
        // -0.0 != 0 is false, so the sign bit is asked as well; otherwise a phase of -0 would be
        // dropped and read back as +0.
        if (term.PhaseDeg != 0 || std::signbit(term.PhaseDeg)) {
            text += '@';
            text += ShortestRealText(term.PhaseDeg);
        }
    }
    return text;
}

const char *BlowOptionName(TBlowKind kind)
{
    return kind == TBlowKind::Pluck ? "pluck" : "strike";
}

std::string BlowPointText(TWaveKind kind, const TBlowPoint &point)
{
    std::string text = ShortestRealText(point.X);
    if (kind != wkString)
        text += ',' + ShortestRealText(point.Y);
    return text;
}

std::string DampingText(double damping)
{
    return ShortestRealText(damping);
}
