// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/modemix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN equals nothing, itself included, so a caller has to test for it with std::isnan, not with
// ==.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

bool InRange(std::int32_t value, std::int32_t highest)
{
    return value >= 0 && value <= highest;
}

constexpr int CircleNodeCount = MaxCircleNodes + 1; // N = 0..10
constexpr int SquareSide = MaxSquareNodes + 1;      // N, M = 0..5

// The circle's order: m = 0 has its 11 modes; each m >= 1 its 11 modes,
// each followed by its partner.
int CircleOrder(const TModeIndex &index)
{
    const int m = index.Diameters;
    if (m == 0)
        return index.Nodes;
    // The 11 modes of m = 0 come first, then 22 places for each m. For m = 2, N = 3 and the
    // partner: 11 + 22 + 6 + 1 = 40; the last mode, m = 5, N = 10 with partner, gets 120.
    return CircleNodeCount + (m - 1) * 2 * CircleNodeCount + 2 * index.Nodes +
           (index.Partner ? 1 : 0);
}

} // namespace

bool IsModeOf(TWaveKind kind, const TModeIndex &index)
{
    // No default case: a kind outside the three falls through to false, which also makes ModeOrder
    // and ModeRatio refuse it.
    switch (kind) {
    case wkString:
        return InRange(index.Nodes, MaxStringNodes) && index.Nodes2 == 0 && index.Diameters == 0 &&
               !index.Partner;
    case wkCircle:
        return InRange(index.Nodes, MaxCircleNodes) && InRange(index.Diameters, MaxDiameters) &&
               index.Nodes2 == 0 && (!index.Partner || index.Diameters >= 1);
    case wkSquare:
        return InRange(index.Nodes, MaxSquareNodes) && InRange(index.Nodes2, MaxSquareNodes) &&
               index.Diameters == 0 && !index.Partner;
    }
    return false;
}

int ModeOrder(TWaveKind kind, const TModeIndex &index)
{
    // Checked first because the formulas below are unique only within range: a rectangle's N = 0,
    // M = 6 would otherwise share place 6 with N = 1, M = 0.
    if (!IsModeOf(kind, index))
        return -1;
    switch (kind) {
    case wkString:
        return index.Nodes;
    case wkCircle:
        return CircleOrder(index);
    case wkSquare:
        return index.Nodes * SquareSide + index.Nodes2;
    }
    return -1;
}

int ModeCount(TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return MaxStringNodes + 1;
    case wkCircle:
        return MaxMixTerms;
    case wkSquare:
        return SquareSide * SquareSide;
    }
    return 0;
}

// The order is not checked here; it must lie in 0..ModeCount(kind) - 1. Place 36 of the rectangle
// would give Nodes = 6, which IsModeOf refuses.
TModeIndex ModeAt(TWaveKind kind, int order)
{
    TModeIndex index;
    switch (kind) {
    case wkString:
        index.Nodes = order;
        break;
    case wkCircle:
        if (order < CircleNodeCount) {
            index.Nodes = order;
        } else {
            // Undoes CircleOrder: order 40 leaves rest 29, so m = 1 + 29 / 22 = 2, N = 7 / 2 = 3,
            // and the odd rest marks the partner. Blocks of 22 are even, so the parity of rest
            // holds across them.
            const int rest = order - CircleNodeCount;
            index.Diameters = 1 + rest / (2 * CircleNodeCount);
            index.Nodes = rest % (2 * CircleNodeCount) / 2;
            index.Partner = rest % 2 == 1;
        }
        break;
    case wkSquare:
        index.Nodes = order / SquareSide;
        index.Nodes2 = order % SquareSide;
        break;
    }
    return index;
}

const TCircleBesselMode &CircleBesselMode(std::int32_t diameters, std::int32_t nodes)
{
    using TTable = std::array<TCircleBesselMode, (MaxDiameters + 1) * CircleNodeCount>;
    static const TTable table = [] {
        TTable modes;
        for (int m = 0; m <= MaxDiameters; ++m)
            for (int n = 0; n < CircleNodeCount; ++n)
                modes[static_cast<std::size_t>(m * CircleNodeCount + n)] = TCircleBesselMode(m, n);
        return modes;
    }();
    // Shared by all calls out of range, so the function can return a reference in every case.
    static const TCircleBesselMode none(-1, -1);
    if (!InRange(diameters, MaxDiameters) || !InRange(nodes, MaxCircleNodes))
        return none;
    return table[static_cast<std::size_t>(diameters * CircleNodeCount + nodes)];
}

double ModeRatio(TWaveKind kind, const TModeIndex &index)
{
    if (!IsModeOf(kind, index))
        return NoValue;
    switch (kind) {
    case wkString:
        return StringFrequencyRatio(index.Nodes);
    case wkCircle:
        return CircleBesselMode(index.Diameters, index.Nodes).FrequencyRatio();
    case wkSquare:
        return SquareFrequencyRatio(index.Nodes, index.Nodes2);
    }
    return NoValue;
}

bool IsTermValue(double amplitude, double phaseDeg)
{
    return amplitude >= -1 && amplitude <= 1 && std::isfinite(phaseDeg); // false for NaN
}

// ---------------------------------------------------------------------------
// TModeMix

const TMixTerm *TModeMix::Find(const TModeIndex &index) const
{
    // The pointer returned points into the mix's own array; a later Set or Remove may shift
    // another term under it.
    for (const TMixTerm &term : *this)
        if (term.Index == index)
            return &term;
    return nullptr;
}

// The terms stay in ModeOrder: a new one goes in before the first term
// that comes after it.
bool TModeMix::Set(const TMixTerm &term)
{
    const int order = ModeOrder(FKind, term.Index);
    if (order < 0 || !IsTermValue(term.Amplitude, term.PhaseDeg))
        return false;
    int at = 0;
    while (at < FCount && ModeOrder(FKind, FTerms[static_cast<std::size_t>(at)].Index) < order)
        ++at;
    auto place = FTerms.begin() + at;
    // The count is tested first because slots past FCount keep old terms. After removing the last
    // term, its slot may still match, and replacing there would leave FCount too low.
    if (at < FCount && place->Index == term.Index) {
        *place = term;
        return true;
    }
    // At most Capacity modes exist, each at most once: there is room.
    std::move_backward(place, FTerms.begin() + FCount, FTerms.begin() + FCount + 1);
    *place = term;
    ++FCount;
    return true;
}

bool TModeMix::Remove(const TModeIndex &index)
{
    const TMixTerm *term = Find(index);
    if (term == nullptr)
        return false;
    const auto place = FTerms.begin() + (term - FTerms.data());
    // Closes the gap in order; when the last term goes, nothing moves and only the count drops.
    std::move(place + 1, FTerms.begin() + FCount, place);
    --FCount;
    return true;
}

bool TModeMix::SetDamping(double damping)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(damping >= 0 && damping <= MaxDamping))
        return false;
    FDamping = damping;
    return true;
}

double TModeMix::FastestRatio() const
{
    double fastest = 0;
    for (const TMixTerm &term : *this)
        if (term.Amplitude != 0)
            fastest = std::max(fastest, ModeRatio(FKind, term.Index));
    return fastest;
}

bool TModeMix::operator==(const TModeMix &other) const
{
    // Compares only the terms in use, not leftovers past FCount. Phases compare as numbers: 0 and
    // 360 degrees differ.
    return FKind == other.FKind && FDamping == other.FDamping &&
           std::equal(begin(), end(), other.begin(), other.end());
}
