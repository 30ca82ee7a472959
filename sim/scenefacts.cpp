// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenefacts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gmp/realtext.h"

namespace {

// The fewest significant digits (%g's precision) that read back as the
// same value: a double needs at most 17, a single at most 9. At least the
// digits before the point, so that 90 is written 90 and not 9e+01.
// RealToChars and RealFromChars never follow the C library's locale, so
// the point is a point wherever the program runs.
template <typename TReal> std::string ShortestText(TReal value, int mostDigits)
{
    if (!std::isfinite(value))
        return "null";
    const double magnitude = std::fabs(static_cast<double>(value));
    const int wholeDigits = magnitude >= 1 ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
    std::array<char, 64> buffer;
    std::string text;
    for (int digits = std::min(wholeDigits, mostDigits); digits <= mostDigits; ++digits) {
        const auto written =
            RealToChars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                        std::chars_format::general, digits);
        text.assign(buffer.data(), written.ptr);
        TReal back{};
        RealFromChars(text.data(), text.data() + text.size(), back);
        if (back == value)
            break;
    }
    return text;
}

std::string Number(double value)
{
    return ShortestText(value, 17);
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
    void Add(const char *key, const std::string &value)
    {
        FText += FText.empty() ? '{' : ',';
        FText += Quoted(key);
        FText += ':';
        FText += value;
    }
    std::string Text() const { return FText + "}\n"; }

private:
    std::string FText;
};

} // namespace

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

TSceneFacts DescribeScene(const TSimulation &sim)
{
    TSceneFacts facts;
    const TControlState &state = sim.State();
    facts.Object = sim.Kind();
    facts.Display = state.Display;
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
    const bool diameters = facts.Object == wkCircle && facts.Modes == TModes::Exact;
    facts.Diameters = diameters ? state.Diameters : 0;
    facts.Size = static_cast<float>(obj.Size);
    facts.Mode = DescribeMode(sim.Objects(), facts.Object, facts.Modes, facts.Diameters);
    return facts;
}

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
    if (facts.Object == wkCircle)
        json.Add("diameters", std::to_string(facts.Diameters));
    json.Add("size", ShortestText(facts.Size, 9));
    json.Add("wavelength_nm", Number(facts.Mode.WavelengthNm));
    json.Add("frequency_ratio", Number(facts.Mode.FrequencyRatio));
    const TModeFacts &mode = facts.Mode;
    if (mode.HasNodalCircles)
        json.Add("nodal_circles", List(mode.NodalCircles));
    if (mode.HasNodalDiameters)
        json.Add("nodal_diameters_deg", List(mode.NodalDiametersDeg));
    if (mode.HasNodalLinesX)
        json.Add("nodal_lines_x", List(mode.NodalLinesX));
    if (mode.HasNodalLinesY)
        json.Add("nodal_lines_y", List(mode.NodalLinesY));
    return json.Text();
}
