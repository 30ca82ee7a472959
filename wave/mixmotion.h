// SPDX-License-Identifier: GPL-3.0-or-later
// A mix in motion: each term's frequency ratio and phase, the fundamental's
// phase tau and the damping, moved on frame by frame. Each term keeps a
// phase of its own, theta_k = r_k tau + p_k, advanced as a single exact
// mode's phase is: its step r_k times tau's step added at extended
// precision, the sum rounded to a double, so a term of ratio r and phase 0
// goes through the phases of the single mode, bit for bit. A plain value of
// fixed capacity, copied into each frame's scene: nothing is allocated.
#pragma once

#include <array>

#include "gmp/extended.h"
#include "wave/modemix.h"

// One term in motion.
struct TMixTermMotion
{
    TModeIndex Index;
    double Amplitude = 0;
    double Ratio = 0;      // r_k
    double Phase = 0;      // theta_k in radians, of the frame to come
    double PhaseStart = 0; // p_k in radians, theta_k at tau = 0
    TExtended Step;        // r_k times tau's step
};

class TMixMotion
{
public:
    TMixMotion() = default; // the string's, no terms

    // The mix at tau = 0, tau moving by `tauStep` a frame.
    void Start(const TModeMix &mix, const TExtended &tauStep);
    // The mix's terms changed: the terms at the tau reached (each phase
    // r_k tau + p_k worked out afresh, at extended precision).
    void Change(const TModeMix &mix);
    // A new step for tau (a new speed); the phases reached are kept.
    void SetStep(const TExtended &tauStep);

    // One frame on, or back.
    void Advance();
    void Retreat();
    // `first` moved on until a term of ratio `baseRatio` has turned by
    // `baseTurn` radians: each term by r_k / baseRatio times that, tau by
    // baseTurn / baseRatio (a saved animation's closed loop).
    void LoopFrom(const TMixMotion &first, double baseTurn, double baseRatio);

    TWaveKind Kind() const { return FKind; }
    int Count() const { return FCount; }
    const TMixTermMotion &Term(int k) const { return FTerms[static_cast<std::size_t>(k)]; }
    double Tau() const { return FTau; }
    const TExtended &TauStep() const { return FTauStep; }
    double Damping() const { return FDamping; }

    // a_k cos(theta_k) e^(-D r_k tau): the term's share of the shape at the
    // frame to come (the damping's factor left out while D is 0).
    double Coefficient(int k) const;
    // e^(-D r_k tau), 1 while D is 0.
    double Decay(int k) const;
    // Whether the motion is a single mode at its own amplitude: one term of
    // amplitude 1, no damping. Such a mix is drawn as the single exact mode
    // is, bit for bit.
    bool IsSingleMode() const;

private:
    void TakeTerms(const TModeMix &mix);

    TWaveKind FKind = wkString;
    int FCount = 0;
    double FTau = 0;
    TExtended FTauStep;
    double FDamping = 0;
    std::array<TMixTermMotion, MaxMixTerms> FTerms{};
};
