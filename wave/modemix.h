// SPDX-License-Identifier: GPL-3.0-or-later
// A mix of modes: the motion of an object as a sum of its exact modes, each
// with an amplitude and a phase,
//   u(x, tau) = A sum_k a_k phi_k(x) cos(r_k tau + p_k) e^(-D r_k tau),
// phi_k the mode's exact shape peaking at 1, r_k its frequency ratio, tau
// the fundamental's phase and D the damping. This file holds the mix as
// data: which modes an object has (TModeIndex), one term (TMixTerm) and the
// list of terms (TModeMix), and each mode's frequency ratio. Plain values of
// fixed capacity: nothing is allocated.
#pragma once

#include <array>
#include <cstdint>

#include "wave/exactmodes.h"
#include "wave/waveobjects.h"

// One mode of an object, by the counts the node inputs give it:
//   string     Nodes = N, 0..10 interior nodes: sin((N + 1) pi x / S)
//   circle     Diameters = m, 0..5, and Nodes = N, 0..10 nodal circles:
//              J_m(j_{m,N+1} w / S) / P_m cos(m theta); for m >= 1 also its
//              Partner, with sin(m theta) in place of cos(m theta)
//   rectangle  Nodes = N and Nodes2 = M, 0..5 each (across x and across y):
//              sin((N + 1) pi x / S) sin((2M + 2) pi y / S)
// The fields an object does not use are 0 (and Partner false).
struct TModeIndex
{
    std::int32_t Nodes = 0;
    std::int32_t Nodes2 = 0;
    std::int32_t Diameters = 0;
    bool Partner = false;

    bool operator==(const TModeIndex &) const = default;
};

// The most terms a mix holds: the circle's 66 modes and the 55 partners of
// those with nodal diameters.
inline constexpr int MaxMixTerms = 121;

// Whether the object of `kind` has the mode (its fields in range, the unused
// ones 0, a partner only for the circle's m >= 1).
bool IsModeOf(TWaveKind kind, const TModeIndex &index);

// The modes' order: a number from 0 up to the object's count of modes - 1
// (11 for the string, 121 for the circle, 36 for the rectangle), ascending
// by (N) for the string, (m, N, partner) for the circle, the cos(m theta)
// mode before its partner, and (N, M) for the rectangle. -1 for an index
// that is not one of the object's modes.
int ModeOrder(TWaveKind kind, const TModeIndex &index);
// How many modes the object of `kind` has; 0 for a kind outside 0..2.
int ModeCount(TWaveKind kind);
// The mode at that place in the order (ModeOrder's inverse).
TModeIndex ModeAt(TWaveKind kind, int order);

// f / f1 of the mode against its object's fundamental in the exact modes,
// as FrequencyRatio gives it (a partner swings as its cos(m theta) mode);
// NaN for an index that is not one of the object's modes.
double ModeRatio(TWaveKind kind, const TModeIndex &index);

// The circle's Bessel modes, every (m, N) of the inputs' ranges, made once
// (the first call makes all 66: some milliseconds) and kept for the
// program's run.
const TCircleBesselMode &CircleBesselMode(std::int32_t diameters, std::int32_t nodes);

// One term of a mix: the mode, its amplitude a (-1 to 1, a fraction of the
// object's amplitude) and its phase p in degrees (any finite number).
struct TMixTerm
{
    TModeIndex Index;
    double Amplitude = 1;
    double PhaseDeg = 0;

    bool operator==(const TMixTerm &) const = default;
};

// Whether the amplitude and the phase are ones a term takes.
bool IsTermValue(double amplitude, double phaseDeg);

// The terms of one object's mix, each mode at most once, kept in ModeOrder
// (so the sum is formed in the same order however the terms were given),
// and the damping D (0: none; at most MaxDamping). A plain value: copied
// whole, nothing allocated.
class TModeMix
{
public:
    static constexpr int Capacity = MaxMixTerms;
    static constexpr double MaxDamping = 0.2;

    TModeMix() = default; // the string's, empty
    explicit TModeMix(TWaveKind kind) : FKind(kind) {}

    TWaveKind Kind() const { return FKind; }
    int Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    const TMixTerm &Term(int i) const { return FTerms[static_cast<std::size_t>(i)]; }
    const TMixTerm *begin() const { return FTerms.data(); }
    const TMixTerm *end() const { return FTerms.data() + FCount; }
    // The term of that mode, or nullptr.
    const TMixTerm *Find(const TModeIndex &index) const;

    // Adds the term, or replaces the one of its mode. False, and nothing
    // changed, for a mode the object does not have or a value a term does
    // not take (IsTermValue).
    bool Set(const TMixTerm &term);
    // Removes the term of that mode; false when there was none.
    bool Remove(const TModeIndex &index);
    void Clear() { FCount = 0; }

    double Damping() const { return FDamping; }
    // False, and nothing changed, for a damping outside 0..MaxDamping.
    bool SetDamping(double damping);

    // The largest frequency ratio among the terms whose amplitude is not 0;
    // 0 when there is none.
    double FastestRatio() const;

    bool operator==(const TModeMix &other) const;

private:
    TWaveKind FKind = wkString;
    int FCount = 0;
    double FDamping = 0;
    std::array<TMixTerm, Capacity> FTerms{};
};
