// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenefacts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gmp/realtext.h"

namespace {

// RealToChars and RealFromChars never follow the C library's locale, so
// the point is a point wherever the program runs.
std::string Number(double value)
{
    return ShortestRealText(value);
}

// The texts here are names of our own: nothing to escape.
std::string Quoted(const char *text)
{
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string List(const TNodeList &list)
{
    std::string text = "[";
    for (int i = 0; i < list.Count; ++i) {
        if (i > 0)
            text += ',';
        text += Number(list.Values[i]);
    }
    text += ']';
    return text;
}

// Keys and values in order, joined into one object.
class TJsonObject
{
public:
    // The value goes in as it stands, so it must already be JSON: text through Quoted, numbers
    // through Number or to_string, lists with their brackets. A repeated key is not caught.
    void Add(const char *key, const std::string &value)
    {
        // The opening brace takes the place of the first comma, so FText stays empty until a key
        // is added.
        FText += FText.empty() ? '{' : ',';
        FText += Quoted(key);
        FText += ':';
        FText += value;
    }
    // The closing brace goes onto a copy, so more keys can still be added afterwards.
    std::string Body() const { return FText.empty() ? "{}" : FText + "}"; }
    std::string Text() const { return Body() + "\n"; }

private:
    std::string FText;
};

} // namespace

// A value outside the enumerators falls past the switch to "", which still gives valid JSON once
// quoted; DisplayName and RunStateName do the same.
const char *ObjectName(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return "string";
    case wkCircle:
        return "circle";
    case wkSquare:
        return "square";
    }
    return "";
}

const char *DisplayName(TDisplay display)
{
    switch (display) {
    case TDisplay::Wireframe:
        return "wireframe";
    case TDisplay::Filled:
        return "filled";
    case TDisplay::FilledWireframe:
        return "filled-wireframe";
    }
    return "";
}

const char *RunStateName(TRunState state)
{
    switch (state) {
    case TRunState::Still:
        return "still";
    case TRunState::Running:
        return "running";
    case TRunState::FullField:
        return "full-field";
    }
    return "";
}

const char *ModesName(TModes modes)
{
    return modes == TModes::Exact ? "exact" : "classic";
}

namespace {

// The terms shown in the exact modes: the mix's that move, or the node
// inputs' mode as one term; slowest first, then in the modes' order.
void DescribeMix(TSceneFacts &facts, const TSimulation &sim)
{
    // Set even if no term follows: an exact scene with nothing moving then says "mix":[] instead
    // of leaving the key out.
    facts.HasMix = true;
    const TWaveKind kind = facts.Object;
    // MixCount is both the number of terms so far and the next slot, so it must start at 0, and
    // Mix needs room for all the terms added.
    const auto add = [&facts, kind](const TMixTerm &term) {
        facts.Mix[static_cast<std::size_t>(facts.MixCount++)] = {term, ModeRatio(kind, term.Index)};
    };
    if (sim.State().MixShown) {
        for (const TMixTerm &term : sim.Mix())
            if (term.Amplitude != 0)
                add(term);
    } else {
        TMixTerm single;
        single.Index.Nodes = kind == wkSquare ? facts.NodesV : facts.Nodes;
        single.Index.Nodes2 = kind == wkSquare ? facts.NodesF : 0;
        single.Index.Diameters = facts.Diameters;
        if (IsModeOf(kind, single.Index))
            add(single);
    }
    // Sorts only the slots filled; being stable, it keeps terms of equal ratio in the order they
    // were added.
    std::stable_sort(
        facts.Mix.begin(), facts.Mix.begin() + facts.MixCount,
        [](const TMixFact &a, const TMixFact &b) { return a.FrequencyRatio < b.FrequencyRatio; });
}

std::string WholeList(std::initializer_list<std::int32_t> values)
{
    std::string text = "[";
    for (const std::int32_t value : values) {
        if (text.size() > 1)
            text += ',';
        text += std::to_string(value);
    }
    text += ']';
    return text;
}

std::string MixJson(const TSceneFacts &facts)
{
    std::string text = "[";
    for (int k = 0; k < facts.MixCount; ++k) {
        const TMixFact &fact = facts.Mix[static_cast<std::size_t>(k)];
        const TModeIndex &index = fact.Term.Index;
        TJsonObject term;
        // The shape of "mode" follows the object: [3] for a string, [2,1] for a circle with
        // Diameters 2 and Nodes 1. Only the circle has a "partner".
        switch (facts.Object) {
        case wkString:
            term.Add("mode", WholeList({index.Nodes}));
            break;
        case wkCircle:
            term.Add("mode", WholeList({index.Diameters, index.Nodes}));
            term.Add("partner", Quoted(index.Partner ? "sin" : "cos"));
            break;
        case wkSquare:
            term.Add("mode", WholeList({index.Nodes, index.Nodes2}));
            break;
        }
        term.Add("amplitude", Number(fact.Term.Amplitude));
        term.Add("phase_deg", Number(fact.Term.PhaseDeg));
        term.Add("frequency_ratio", Number(fact.FrequencyRatio));
        if (k > 0)
            text += ',';
        text += term.Body();
    }
    return text + "]";
}

} // namespace

// Fills the facts in an order that matters: object, modes, node counts and diameters come first,
// as the calls to DescribeMode and DescribeMix draw on them.
TSceneFacts DescribeScene(const TSimulation &sim)
{
    TSceneFacts facts;
    const TControlState &state = sim.State();
    facts.Object = sim.Kind();
    facts.Display = state.Display;
    // Full field is asked first and wins over running.
    facts.State = sim.FullField() ? TRunState::FullField
                  : sim.Running() ? TRunState::Running
                                  : TRunState::Still;
    facts.Modes = state.Modes;
    const TWaveObject &obj = sim.Objects().Upper(facts.Object);
    if (facts.Object == wkSquare) {
        facts.NodesV = obj.Nodes;
        facts.NodesF = obj.Nodes2;
    } else {
        facts.Nodes = obj.Nodes;
    }
    // The control state may hold a diameter count while another object or the classic modes are
    // shown; it is reported as 0 then.
    const bool diameters = facts.Object == wkCircle && facts.Modes == TModes::Exact;
    facts.Diameters = diameters ? state.Diameters : 0;
    facts.Size = static_cast<float>(obj.Size);
    facts.Mode = DescribeMode(sim.Objects(), facts.Object, facts.Modes, facts.Diameters);
    facts.TimeStepScale = state.TimeStepScale;
    if (facts.Modes == TModes::Exact)
        DescribeMix(facts, sim);
    // A shown blow brings the damping in even at 0; a mix without a blow does so only when it is
    // damped. With no mix shown it stays out, whatever the mix holds.
    if (state.MixShown && (sim.BlowShown() != nullptr || sim.Mix().Damping() > 0)) {
        facts.HasDamping = true;
        facts.Damping = sim.Mix().Damping();
    }
    return facts;
}

// Keys appear in the order of the calls, and an optional one is left out altogether when its flag
// is false, never written as null.
std::string SceneFactsJson(const TSceneFacts &facts)
{
    TJsonObject json;
    json.Add("object", Quoted(ObjectName(facts.Object)));
    json.Add("display", Quoted(DisplayName(facts.Display)));
    json.Add("state", Quoted(RunStateName(facts.State)));
    json.Add("modes", Quoted(ModesName(facts.Modes)));
    if (facts.Object == wkSquare) {
        json.Add("nodes_v", std::to_string(facts.NodesV));
        json.Add("nodes_f", std::to_string(facts.NodesF));
    } else {
        json.Add("nodes", std::to_string(facts.Nodes));
    }
    // Given for a classic circle too, as 0.
    if (facts.Object == wkCircle)
        json.Add("diameters", std::to_string(facts.Diameters));
    // Number would widen a float to double first, and 0.1f widened has the shortest text
    // 0.10000000149011612.
    json.Add("size", ShortestRealText(facts.Size));
    json.Add("wavelength_nm", Number(facts.Mode.WavelengthNm));
    json.Add("frequency_ratio", Number(facts.Mode.FrequencyRatio));
    const TModeFacts &mode = facts.Mode;
    // The flag, not the length of the list, decides: with the flag set, an empty list is written
    // as "[]".
    if (mode.HasNodalCircles)
        json.Add("nodal_circles", List(mode.NodalCircles));
    if (mode.HasNodalDiameters)
        json.Add("nodal_diameters_deg", List(mode.NodalDiametersDeg));
    if (mode.HasNodalLinesX)
        json.Add("nodal_lines_x", List(mode.NodalLinesX));
    if (mode.HasNodalLinesY)
        json.Add("nodal_lines_y", List(mode.NodalLinesY));
    if (facts.HasMix)
        json.Add("mix", MixJson(facts));
    if (facts.HasDamping)
        json.Add("damping", Number(facts.Damping));
    json.Add("time_step_scale", Number(facts.TimeStepScale));
    json.Add("pitch_hz", Number(facts.PitchHz));
    return json.Text();
}
