// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/blow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
constexpr double StrikePhaseDeg = -90; // sin(r_k tau): the object starts at rest

bool InsideUnit(double value)
{
    return value > 0 && value < 1; // false for NaN
}

// ||phi_k||^2 of one mode over the object of unit extent.
double NormOf(TWaveKind kind, const TModeIndex &index)
{
    switch (kind) {
    case wkString:
        return 0.5; // L / 2
    case wkCircle: {
        const TCircleBesselMode &mode = CircleBesselMode(index.Diameters, index.Nodes);
        const double angular = index.Diameters == 0 ? 2 * Pi : Pi; // pi eps_m
        const double edge = BesselJ(index.Diameters + 1, mode.RimZero());
        return angular / (mode.Peak() * mode.Peak()) * edge * edge / 2;
    }
    case wkSquare:
        return 0.25; // a quarter of the area
    }
    return NoValue;
}

using TNorms = std::array<double, MaxMixTerms>;

// Each object's norms in ModeOrder, made the first time they are asked for.
const TNorms &NormsOf(TWaveKind kind)
{
    const auto make = [](TWaveKind of) {
        TNorms norms{};
        for (int order = 0; order < ModeCount(of); ++order)
            norms[static_cast<std::size_t>(order)] = NormOf(of, ModeAt(of, order));
        return norms;
    };
    static const TNorms string = make(wkString);
    static const TNorms circle = make(wkCircle);
    static const TNorms square = make(wkSquare);
    switch (kind) {
    case wkString:
        return string;
    case wkCircle:
        return circle;
    case wkSquare:
        break;
    }
    return square;
}

} // namespace

bool IsInsideObject(TWaveKind kind, const TBlowPoint &point)
{
    switch (kind) {
    case wkString:
        return InsideUnit(point.X);
    case wkCircle:
        return point.X * point.X + point.Y * point.Y < 1; // false for NaN
    case wkSquare:
        return InsideUnit(point.X) && InsideUnit(point.Y);
    }
    return false;
}

bool TakesBlow(TWaveKind kind, TBlowKind blow)
{
    return IsKnownKind(kind) && (blow == TBlowKind::Strike || kind == wkString);
}

bool IsBlowOf(TWaveKind kind, const TBlowSpec &blow)
{
    return TakesBlow(kind, blow.Kind) && IsInsideObject(kind, blow.Point) &&
           (kind != wkString || blow.Point.Y == 0);
}

double ModeShapeAt(TWaveKind kind, const TModeIndex &index, const TBlowPoint &point)
{
    if (!IsModeOf(kind, index))
        return NoValue;
    switch (kind) {
    case wkString:
        return std::sin((index.Nodes + 1) * Pi * point.X);
    case wkCircle: {
        const TCircleBesselMode &mode = CircleBesselMode(index.Diameters, index.Nodes);
        const double radius = std::hypot(point.X, point.Y);
        const double radial = BesselJ(index.Diameters, mode.RimZero() * radius) / mode.Peak();
        if (index.Diameters == 0)
            return radial;
        const double theta = std::atan2(point.Y, point.X);
        return radial * (index.Partner ? std::sin(index.Diameters * theta)
                                       : std::cos(index.Diameters * theta));
    }
    case wkSquare:
        return std::sin((index.Nodes + 1) * Pi * point.X) *
               std::sin((index.Nodes2 + 1) * Pi * point.Y);
    }
    return NoValue;
}

double ModeNorm(TWaveKind kind, const TModeIndex &index)
{
    const int order = ModeOrder(kind, index);
    return order < 0 ? NoValue : NormsOf(kind)[static_cast<std::size_t>(order)];
}

double PluckAmplitude(int harmonic, double a)
{
    const double n = harmonic;
    return 2 * std::sin(n * Pi * a) / (n * n * Pi * Pi * a * (1 - a));
}

void TBlow::Coefficients(TCoefficients &coefficients) const
{
    coefficients.fill(0);
    const int count = ModeCount(FKind);
    for (int order = 0; order < count; ++order) {
        const TModeIndex index = ModeAt(FKind, order);
        double &c = coefficients[static_cast<std::size_t>(order)];
        if (FSpec.Kind == TBlowKind::Pluck)
            c = PluckAmplitude(index.Nodes + 1, FSpec.Point.X);
        else
            c = ModeShapeAt(FKind, index, FSpec.Point) /
                (ModeRatio(FKind, index) * NormsOf(FKind)[static_cast<std::size_t>(order)]);
    }
}

// A strike's coefficients are first brought to at most 1 in size, so that
// the mix holds them; the envelope of that mix over the mesh then gives the
// scale. An amplitude can come out a little above 1 where no corner meets
// its mode's peak: it is held at 1 (TModeMix's range). Without corners
// (no mesh), the sum of the sizes, which the envelope never passes, is
// taken instead.
TModeMix TBlow::Mix(TWaveObjects &objs, TMixShape &shape, double damping) const
{
    TModeMix mix(FKind);
    if (!IsBlowOf(FKind, FSpec) || !mix.SetDamping(damping))
        return TModeMix(FKind);
    TCoefficients c;
    Coefficients(c);
    const int count = ModeCount(FKind);
    double largest = 0;
    for (int k = 0; k < count; ++k)
        largest = std::max(largest, std::fabs(c[static_cast<std::size_t>(k)]));
    if (!(largest > 0) || !std::isfinite(largest))
        return TModeMix(FKind);
    const bool strike = FSpec.Kind == TBlowKind::Strike;
    const double phase = strike ? StrikePhaseDeg : 0;
    double scale = 1;
    if (strike) {
        TModeMix unit(FKind);
        double sum = 0;
        for (int k = 0; k < count; ++k) {
            const double a = c[static_cast<std::size_t>(k)] / largest;
            unit.Set({ModeAt(FKind, k), a, phase});
            sum += std::fabs(a);
        }
        TMixMotion motion;
        motion.Start(unit, TExtended(0.0));
        const double peak = shape.EnvelopePeak(objs, motion);
        scale = (peak > 0 ? 1 / peak : 1 / sum) / largest;
    }
    const double smallest = Negligible * largest * scale;
    for (int k = 0; k < count; ++k) {
        const double a = c[static_cast<std::size_t>(k)] * scale;
        if (std::fabs(a) >= smallest)
            mix.Set({ModeAt(FKind, k), std::clamp(a, -1.0, 1.0), phase});
    }
    return mix;
}
