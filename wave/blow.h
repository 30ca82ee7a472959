// SPDX-License-Identifier: GPL-3.0-or-later
// Strikes and plucks: the motion an object takes when it is set going from
// one point, as a mix of its exact modes.
//
// A strike is a velocity impulse at the point p of the object at rest.
// Every mode of the inputs' ranges takes part, each with
//   c_k = phi_k(p) / (r_k ||phi_k||^2),
// ||phi_k||^2 the integral of phi_k^2 over the object: the string's L / 2,
// the rectangle's a quarter of its area, the circle's
// (pi eps_m / P_m^2) J_{m+1}(j_{m,N+1})^2 / 2 S^2 (eps_0 = 2, eps_m = 1 for
// m >= 1, the cos(m theta) mode and its partner alike). The object starts
// at rest, so each term swings as sin(r_k tau): phase -90 degrees. The
// amplitudes are a_k = s c_k, s such that the largest value of
// sum_k |a_k phi_k| over the mesh's corners is 1: the strike's motion
// never passes the object's amplitude. Terms smaller than 1e-9 of the
// largest are left out.
//
// A pluck (the string only) pulls the string at x0 aside into a triangle
// of height A and lets it go: a_n = 2 sin(n pi a) / (n^2 pi^2 a (1 - a)),
// a = x0 / L, n = N + 1 = 1..11, phase 0; no rescaling.
//
// The constant factors of the norms (L, the area, S^2) are the same for
// every mode of an object, so the norms are taken over the object of unit
// extent; the strike's rescaling takes the common factor out anyway.
#pragma once

#include <array>
#include <cstdint>

#include "wave/mixshape.h"
#include "wave/modemix.h"

// Where a blow falls, in the object's own terms: the string's X along its
// length (0 to 1, the mesh's x / 100); the circle's X and Y in the disc's
// plane as fractions of the radius (theta = atan2(Y, X) as its modes
// measure it); the rectangle's X along its long side and Y along its short
// one (0 to 1 each, the mesh's x / 32 and y / 16). The string's Y is 0.
struct TBlowPoint
{
    double X = 0;
    double Y = 0;

    bool operator==(const TBlowPoint &) const = default;
};

enum class TBlowKind : std::uint8_t
{
    Strike,
    Pluck,
};

struct TBlowSpec
{
    TBlowKind Kind = TBlowKind::Strike;
    TBlowPoint Point;

    bool operator==(const TBlowSpec &) const = default;
};

// Whether the point lies inside the object, not on its ends, rim or edges
// (where every mode is 0) nor outside it; false for NaN.
bool IsInsideObject(TWaveKind kind, const TBlowPoint &point);
// Whether the object takes the kind of blow: a strike every object, a
// pluck the string only.
bool TakesBlow(TWaveKind kind, TBlowKind blow);
// Whether the blow can be given to the object: it takes the kind, the
// point lies inside, and the string's Y is 0.
bool IsBlowOf(TWaveKind kind, const TBlowSpec &blow);

// phi_k(p): the mode's exact shape (peaking at 1) at the point.
double ModeShapeAt(TWaveKind kind, const TModeIndex &index, const TBlowPoint &point);
// ||phi_k||^2 over the object of unit extent, from a table made once per
// object; NaN for an index that is not one of the object's modes.
double ModeNorm(TWaveKind kind, const TModeIndex &index);

// The pluck's amplitude of the string's n-th harmonic (n = N + 1) for a
// pull at the fraction a of its length.
double PluckAmplitude(int harmonic, double a);

// The mix a blow sets going on an object, each term in ModeOrder.
class TBlow
{
public:
    TBlow(TWaveKind kind, const TBlowSpec &spec) : FKind(kind), FSpec(spec) {}

    // c_k of every mode of the object, in ModeOrder (a strike's
    // coefficients before the rescaling; a pluck's amplitudes).
    using TCoefficients = std::array<double, MaxMixTerms>;
    void Coefficients(TCoefficients &coefficients) const;

    // The mix, with `damping` (0..TModeMix::MaxDamping): a strike's
    // rescaled over the corners of the object's mesh in `objs` (through
    // `shape`'s tables, made once per mesh), a pluck's as it is. An empty
    // mix of the object for a blow it cannot take (IsBlowOf) or a damping
    // out of range.
    TModeMix Mix(TWaveObjects &objs, TMixShape &shape, double damping) const;

    // A term's amplitude smaller than this part of the largest is left out.
    static constexpr double Negligible = 1e-9;

private:
    TWaveKind FKind;
    TBlowSpec FSpec;
};
