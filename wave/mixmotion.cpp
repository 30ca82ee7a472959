// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/mixmotion.h"

#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees)
{
    return degrees * (std::numbers::pi / 180);
}

} // namespace

// The terms with their ratios and starting phases; the phases themselves
// and the steps are the callers'.
void TMixMotion::TakeTerms(const TModeMix &mix)
{
    FKind = mix.Kind();
    FDamping = mix.Damping();
    FCount = mix.Count();
    for (int k = 0; k < FCount; ++k) {
        const TMixTerm &term = mix.Term(k);
        TMixTermMotion &motion = FTerms[static_cast<std::size_t>(k)];
        motion.Index = term.Index;
        motion.Amplitude = term.Amplitude;
        motion.Ratio = ModeRatio(FKind, term.Index);
        motion.PhaseStart = Radians(term.PhaseDeg);
    }
}

// Terms come first, because SetStep multiplies the step by each term's ratio.
void TMixMotion::Start(const TModeMix &mix, const TExtended &tauStep)
{
    TakeTerms(mix);
    FTau = 0;
    for (int k = 0; k < FCount; ++k)
        FTerms[static_cast<std::size_t>(k)].Phase = FTerms[static_cast<std::size_t>(k)].PhaseStart;
    SetStep(tauStep);
}

// Tau is kept, so the new terms join at the moment reached. Their phases come from tau, not from
// the old phases, since slot k may now hold another mode.
void TMixMotion::Change(const TModeMix &mix)
{
    TakeTerms(mix);
    const TExtended tau(FTau);
    for (int k = 0; k < FCount; ++k) {
        TMixTermMotion &term = FTerms[static_cast<std::size_t>(k)];
        // Ratio 2, tau 1.5 and a start of 0.5 give 3.5, rounded to a double only at the end.
        term.Phase = (TExtended(term.Ratio) * tau + TExtended(term.PhaseStart)).ToDouble();
    }
    SetStep(FTauStep);
}

// A ratio of 1 takes tau's step itself, as ModePhaseStep does.
void TMixMotion::SetStep(const TExtended &tauStep)
{
    FTauStep = tauStep;
    for (int k = 0; k < FCount; ++k) {
        TMixTermMotion &term = FTerms[static_cast<std::size_t>(k)];
        term.Step = term.Ratio == 1 ? tauStep : TExtended(term.Ratio) * tauStep;
    }
}

void TMixMotion::Advance()
{
    FTau = (TExtended(FTau) + FTauStep).ToDouble();
    for (int k = 0; k < FCount; ++k) {
        TMixTermMotion &term = FTerms[static_cast<std::size_t>(k)];
        term.Phase = (TExtended(term.Phase) + term.Step).ToDouble();
    }
}

// Each sum is rounded, so a step back after Advance can differ in the last bits.
void TMixMotion::Retreat()
{
    FTau = (TExtended(FTau) - FTauStep).ToDouble();
    for (int k = 0; k < FCount; ++k) {
        TMixTermMotion &term = FTerms[static_cast<std::size_t>(k)];
        term.Phase = (TExtended(term.Phase) - term.Step).ToDouble();
    }
}

void TMixMotion::LoopFrom(const TMixMotion &first, double baseTurn, double baseRatio)
{
    *this = first;
    // baseRatio must not be 0. With baseTurn 2 pi and baseRatio 2, tau gains pi and a term of
    // ratio 3 gains 3 pi.
    FTau = first.FTau + baseTurn / baseRatio;
    for (int k = 0; k < FCount; ++k) {
        TMixTermMotion &term = FTerms[static_cast<std::size_t>(k)];
        term.Phase = first.Term(k).Phase + term.Ratio / baseRatio * baseTurn;
    }
}

double TMixMotion::Decay(int k) const
{
    if (FDamping == 0)
        return 1;
    // The exponent uses tau, not the phase, so a starting phase leaves the decay alone. Damping
    // 0.1, ratio 2 and tau 5 give e^-1, about 0.37.
    return std::exp(-FDamping * Term(k).Ratio * FTau);
}

double TMixMotion::Coefficient(int k) const
{
    const TMixTermMotion &term = Term(k);
    const double swing = term.Amplitude * std::cos(term.Phase);
    return FDamping == 0 ? swing : swing * Decay(k);
}

bool TMixMotion::IsSingleMode() const
{
    // The count is tested first, as slot 0 may hold no current term. An amplitude of -1 does not
    // pass.
    return FCount == 1 && FTerms[0].Amplitude == 1 && FDamping == 0;
}
