// SPDX-License-Identifier: GPL-3.0-or-later
// Exact standing-wave modes. The circular membrane with a fixed rim swings
// in Bessel modes: u(w, theta) = J_m(j_{m,N+1} w / S) / P_m * cos(m theta),
// with N nodal circles at the zeros of J_m and m nodal diameters, and each
// mode of each object has its own frequency. This file gives the circle's
// shape factors, every object's frequency ratios and exact wavelength, and
// where the nodes lie, as plain data. The Bessel functions come from
// Boost.Math; only exactmodes.cpp includes it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <numbers>

#include "gmp/gmptypes.h"
#include "wave/waveobjects.h"

// The shapes and frequencies the objects follow. Classic: the shapes as
// they always were (the circle's nodal circles evenly spaced, no nodal
// diameters) and every mode swinging at the fundamental's rate. Exact: the
// circle's Bessel modes, and every mode at its own frequency.
enum class TModes : std::uint8_t
{
    Classic = 0,
    Exact = 1,
};

// Which shapes a pass lays in: the modes, and the circle's nodal diameters
// (used only by the circle in the exact modes).
struct TModeChoice
{
    TModes Modes = TModes::Classic;
    std::int32_t Diameters = 0;

    bool operator==(const TModeChoice &) const = default;
};

// Whether `modes` names one of the two.
inline bool IsKnownModes(TModes modes)
{
    return modes == TModes::Classic || modes == TModes::Exact;
}

// The counts the exact facts cover: the ranges of the inputs. Counts
// outside them (typed, before the input clamps them) have no exact mode.
inline constexpr std::int32_t MaxDiameters = 5;
inline constexpr std::int32_t MaxCircleNodes = 10;
inline constexpr std::int32_t MaxStringNodes = 10;
inline constexpr std::int32_t MaxSquareNodes = 5;

// Up to ten positions of nodes, ascending: fractions of an extent, or
// angles in degrees. A plain fixed-capacity value.
struct TNodeList
{
    static constexpr int Capacity = 10;
    std::array<double, Capacity> Values{};
    int Count = 0;

    const double *begin() const { return Values.data(); }
    const double *end() const { return Values.data() + Count; }
};

// The k-th positive zero j_{order,k} of the Bessel function J_order
// (k >= 1, order >= 0); NaN for other arguments.
double BesselZero(int order, int k);
// J_order(x), the Bessel function of the first kind (order >= 0), as the
// circle's modes compute it; NaN where it has no value.
double BesselJ(int order, double x);

// One mode of the circular membrane with a fixed rim: m nodal diameters,
// N nodal circles inside the rim. Made when the counts change (the zeros
// and the peak cost some microseconds); after that every question is
// answered from the stored numbers. A plain value, nothing allocated.
class TCircleBesselMode
{
public:
    TCircleBesselMode(); // the fundamental, m = 0, N = 0
    TCircleBesselMode(std::int32_t diameters, std::int32_t nodes);

    // False for counts outside 0..MaxDiameters and 0..MaxCircleNodes: such
    // a mode has no shape (every factor 0), and its ratio and wavelength
    // are NaN.
    bool Valid() const { return FValid; }
    std::int32_t Diameters() const { return FDiameters; }
    std::int32_t Nodes() const { return FNodes; }

    // j_{m,k} for k = 1..N + 1; NaN otherwise.
    double Zero(int k) const;
    // j_{m,N+1}: the zero that lies on the rim.
    double RimZero() const;
    // P_m: the largest |J_m(x)| for 0 <= x <= j_{m,N+1}, so that the peak
    // deflection of the shape is the amplitude.
    double Peak() const { return FPeak; }

    // f / f1 against the circle's fundamental: j_{m,N+1} / j_{0,1}.
    double FrequencyRatio() const { return FRatio; }
    // The wavelength 2 pi / k of the mode in nanometres, for the radius
    // `size` in nanometres: 2 pi size / j_{m,N+1}.
    double Wavelength(double size) const;

    // Radii of the N nodal circles as fractions of the radius,
    // j_{m,k} / j_{m,N+1} for k = 1..N, ascending.
    TNodeList NodalCircles() const;
    // The m nodal diameters, where cos(m theta) = 0: each diameter once, by
    // the angle of its half in the upper half plane, (2k + 1) 90 / m degrees
    // for k = 0..m - 1, all in [0, 180), ascending. Angles are measured in
    // the disc's own plane from +x towards +y.
    TNodeList NodalDiametersDeg() const;

    // The shape factor J_m(j_{m,N+1} w / span) / P_m * cos(m theta) of one
    // corner of the flat (untilted) disc: w is its stored radius (W),
    // theta = atan2(Y, X). With `partner`, sin(m theta) in place of
    // cos(m theta): the mode turned by half a lobe, pi / (2m). At most 1 in
    // size, up to rounding. It is 0 for an invalid mode, a span of 0 or
    // less, and a corner whose radius is not a finite number.
    double Factor(const TGMPVector &corner, std::int32_t span, bool partner = false) const;

    // Factor for corners 0..3 of polygons 0..count - 1 (whatever their
    // vertex count, as the shape passes write them), into factors. For the
    // flat sheet's Corners and a factor array of the same shape; called
    // when the counts, span or mesh change, never per frame.
    void FillFactors(const TGMPVector (*corners)[4], int count, std::int32_t span,
                     double (*factors)[4], bool partner = false) const;

    // Factor's two parts, whose product it is: the radial one,
    // J_m(j_{m,N+1} w / span) / P_m (0 where Factor is 0), and the angular
    // one, cos(m theta) or, for the partner, sin(m theta).
    double Radial(float w, std::int32_t span) const;
    double Angular(const TGMPVector &corner, bool partner = false) const;

private:
    std::int32_t FDiameters = 0;
    std::int32_t FNodes = 0;
    bool FValid = false;
    std::array<double, MaxCircleNodes + 1> FZeros{}; // j_{m,1} .. j_{m,N+1}
    double FPeak = 1;
    double FRatio = std::numeric_limits<double>::quiet_NaN();
};

// f / f1 of the string's mode against its fundamental: N + 1.
double StringFrequencyRatio(std::int32_t nodes);
// f / f1 of the rectangle (x side S, y side S / 2; N + 1 and M + 1
// half-waves): sqrt((N + 1)^2 + 4 (M + 1)^2) / sqrt(5).
double SquareFrequencyRatio(std::int32_t nodes, std::int32_t nodes2);

// How fast the mode of obj swings against its object's fundamental: 1 for
// every mode in the classic modes; the exact ratio otherwise, `diameters`
// being the circle's m. NaN for counts outside the inputs' ranges. Makes
// the circle's mode: call it when the counts change, not per frame.
double FrequencyRatio(const TWaveObject &obj, TModes modes, std::int32_t diameters);
// The same for the counts alone: N, the rectangle's M (ignored otherwise)
// and the circle's m (ignored otherwise). NaN for a kind outside 0..2.
double FrequencyRatio(TWaveKind kind, TModes modes, std::int32_t nodes, std::int32_t nodes2,
                      std::int32_t diameters);

// The wavelength in nanometres of the object of `kind`, as the read-out
// shows it: Wavelength() for the classic modes and for the string and the
// rectangle in both (their shapes are exact already), the circle's Bessel
// mode's 2 pi Size / j_{m,N+1} in the exact modes.
double ModeWavelength(const TWaveObjects &objs, TWaveKind kind, TModes modes,
                      std::int32_t diameters);

// The facts of the mode the object of `kind` shows, for a scene's
// description. Which lists apply depends on the object: the circle has
// nodal circles and diameters (no diameters in the classic modes), the
// string nodal lines across x (its interior nodes), the rectangle nodal
// lines across x and y. Lists hold interior nodes only, ascending; a count
// outside its input's range leaves its lists empty.
struct TModeFacts
{
    double WavelengthNm = 0;   // ModeWavelength; NaN where there is none
    double FrequencyRatio = 0; // FrequencyRatio
    bool HasNodalCircles = false;
    bool HasNodalDiameters = false;
    bool HasNodalLinesX = false;
    bool HasNodalLinesY = false;
    TNodeList NodalCircles;      // radii / radius
    TNodeList NodalDiametersDeg; // degrees, [0, 180)
    TNodeList NodalLinesX;       // x / the extent across x
    TNodeList NodalLinesY;       // y / the extent across y
};

TModeFacts DescribeMode(const TWaveObjects &objs, TWaveKind kind, TModes modes,
                        std::int32_t diameters);
