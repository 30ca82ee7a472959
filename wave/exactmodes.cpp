// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/exactmodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/tools/minima.hpp>

#include "wave/wavelength.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// Boost.Math computes in double (by default it widens double to long
// double inside). The zeros then come out bit for bit the same in the
// native and the WebAssembly build, where long double is a software
// 128-bit type: there cyl_bessel_j_zero(0, 3) gives NaN with the widening,
// and every Bessel value costs some fifteen times as long. Errors give NaN
// instead of throwing; the callers turn that into "no value".
using TBesselPolicy = boost::math::policies::policy<
    boost::math::policies::promote_double<false>,
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>>;

bool InRange(std::int32_t value, std::int32_t highest)
{
    return value >= 0 && value <= highest;
}

void Append(TNodeList &list, double value)
{
    if (list.Count < TNodeList::Capacity)
        list.Values[list.Count++] = value;
}

// The largest |J_order| between two neighbouring zeros (or 0 and the first
// zero). |J_order| has exactly one maximum there, so Brent's search for
// the least -|J_order| finds it. The place is found only to half the
// digits, but the curve is flat at its top: the value is good to a few
// units in the last place.
double LobePeak(int order, double from, double to)
{
    const auto negativeMagnitude = [order](double x) { return -std::fabs(BesselJ(order, x)); };
    const int bits = std::numeric_limits<double>::digits / 2;
    const auto found = boost::math::tools::brent_find_minima(negativeMagnitude, from, to, bits);
    return -found.second;
}

// P_m: the largest |J_m| from 0 to the rim zero, the greatest of the
// peaks of its lobes. The first lobe's peak is the largest of all (the
// peaks fall as x grows), but every lobe is searched, so the shape never
// passes the amplitude whatever the order. J_0 falls from J_0(0) = 1 to its
// first zero: that lobe's peak is the centre's value itself.
double PeakUpTo(int order, const double *zeros, int zeroCount)
{
    double peak = std::fabs(BesselJ(order, 0.0)); // 1 for J_0, 0 for the others
    int k = 0;
    double from = 0;
    if (order == 0) {
        from = zeros[0];
        k = 1;
    }
    for (; k < zeroCount; ++k) {
        peak = std::max(peak, LobePeak(order, from, zeros[k]));
        from = zeros[k];
    }
    return peak;
}

// Interior nodes of `halfWaves` half-waves over an extent of 1:
// k / halfWaves for k = 1..halfWaves - 1.
TNodeList EvenNodes(std::int32_t halfWaves)
{
    TNodeList list;
    for (std::int32_t k = 1; k < halfWaves; ++k)
        Append(list, static_cast<double>(k) / halfWaves);
    return list;
}

// The classic circle's factor cos((2N + 1) pi w / (2S)) is 0 where
// (2N + 1) w / S is odd: w / S = (2k + 1) / (2N + 1), k = 0..N, the last
// being the rim. The circles are evenly spaced, 2 / (2N + 1) apart.
TNodeList ClassicNodalCircles(std::int32_t nodes)
{
    TNodeList list;
    for (std::int32_t k = 0; k < nodes; ++k)
        Append(list, static_cast<double>(2 * k + 1) / (2 * nodes + 1));
    return list;
}

bool CountsInRange(TWaveKind kind, std::int32_t nodes, std::int32_t nodes2)
{
    switch (kind) {
    case wkString:
        return InRange(nodes, MaxStringNodes);
    case wkCircle:
        return InRange(nodes, MaxCircleNodes);
    case wkSquare:
        return InRange(nodes, MaxSquareNodes) && InRange(nodes2, MaxSquareNodes);
    }
    return false;
}

bool CountsInRange(const TWaveObject &obj)
{
    return CountsInRange(obj.Kind, obj.Nodes, obj.Nodes2);
}

} // namespace

double BesselJ(int order, double x)
{
    return boost::math::cyl_bessel_j(order, x, TBesselPolicy());
}

double BesselZero(int order, int k)
{
    if (order < 0 || k < 1)
        return NoValue;
    return boost::math::cyl_bessel_j_zero(static_cast<double>(order), k, TBesselPolicy());
}

// ---------------------------------------------------------------------------
// The circle's Bessel mode

TCircleBesselMode::TCircleBesselMode() : TCircleBesselMode(0, 0) {}

TCircleBesselMode::TCircleBesselMode(std::int32_t diameters, std::int32_t nodes)
    : FDiameters(diameters), FNodes(nodes),
      FValid(InRange(diameters, MaxDiameters) && InRange(nodes, MaxCircleNodes))
{
    if (!FValid)
        return;
    const int zeroCount = nodes + 1;
    boost::math::cyl_bessel_j_zero(static_cast<double>(diameters), 1, zeroCount, FZeros.begin(),
                                   TBesselPolicy());
    FPeak = PeakUpTo(diameters, FZeros.data(), zeroCount);
    FRatio = RimZero() / BesselZero(0, 1);
}

double TCircleBesselMode::Zero(int k) const
{
    if (!FValid || k < 1 || k > FNodes + 1)
        return NoValue;
    return FZeros[k - 1];
}

double TCircleBesselMode::RimZero() const
{
    return Zero(FNodes + 1);
}

// k = j_{m,N+1} / radius, so lambda = 2 pi radius / j_{m,N+1}.
double TCircleBesselMode::Wavelength(double size) const
{
    return 2 * Pi * size / RimZero();
}

TNodeList TCircleBesselMode::NodalCircles() const
{
    TNodeList list;
    if (!FValid)
        return list;
    for (int k = 1; k <= FNodes; ++k)
        Append(list, FZeros[k - 1] / RimZero());
    return list;
}

// cos(m theta) = 0 at theta = (2k + 1) pi / (2m). Over a full turn that
// gives 2m half-lines, each diameter being two of them, opposite; the m
// below 180 degrees name each diameter once.
TNodeList TCircleBesselMode::NodalDiametersDeg() const
{
    TNodeList list;
    if (!FValid)
        return list;
    for (int k = 0; k < FDiameters; ++k)
        Append(list, (2 * k + 1) * 90.0 / FDiameters);
    return list;
}

double TCircleBesselMode::Radial(float w, std::int32_t span) const
{
    if (!FValid || span <= 0 || !std::isfinite(w))
        return 0;
    const double radial =
        BesselJ(FDiameters, FZeros[FNodes] * static_cast<double>(w) / span) / FPeak;
    return std::isfinite(radial) ? radial : 0;
}

double TCircleBesselMode::Angular(const TGMPVector &corner, bool partner) const
{
    if (FDiameters == 0)
        return partner ? 0 : 1;
    const double theta = std::atan2(static_cast<double>(corner.Y), static_cast<double>(corner.X));
    return partner ? std::sin(FDiameters * theta) : std::cos(FDiameters * theta);
}

double TCircleBesselMode::Factor(const TGMPVector &corner, std::int32_t span, bool partner) const
{
    return Radial(corner.W, span) * Angular(corner, partner);
}

// The Bessel function is the costly part, and it depends on the radius
// alone. A polygon of a polar mesh has its corners on two rings, so the
// radial parts of the last two radii met are kept: most corners then cost
// only their angle. The values are those Factor gives.
void TCircleBesselMode::FillFactors(const TGMPVector (*corners)[4], int count, std::int32_t span,
                                    double (*factors)[4], bool partner) const
{
    constexpr float NoRadius = std::numeric_limits<float>::quiet_NaN(); // equals nothing
    float seenW[2] = {NoRadius, NoRadius};
    double seenRadial[2] = {0, 0};
    int replace = 0;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 4; ++k) {
            const TGMPVector &corner = corners[i][k];
            double radial;
            if (corner.W == seenW[0]) {
                radial = seenRadial[0];
            } else if (corner.W == seenW[1]) {
                radial = seenRadial[1];
            } else {
                radial = Radial(corner.W, span);
                seenW[replace] = corner.W;
                seenRadial[replace] = radial;
                replace = 1 - replace;
            }
            factors[i][k] = radial * Angular(corner, partner);
        }
    }
}

// ---------------------------------------------------------------------------
// Frequencies, wavelengths, nodes of all three objects

double StringFrequencyRatio(std::int32_t nodes)
{
    if (!InRange(nodes, MaxStringNodes))
        return NoValue;
    return nodes + 1.0;
}

// The wave number of N + 1 half-waves over S and M + 1 over S / 2 is
// pi / S * sqrt((N + 1)^2 + 4 (M + 1)^2); the fundamental's is pi / S *
// sqrt(5). Written as one root of the quotient so that the fundamental and
// (1, 1) come out as exactly 1 and 2.
double SquareFrequencyRatio(std::int32_t nodes, std::int32_t nodes2)
{
    if (!InRange(nodes, MaxSquareNodes) || !InRange(nodes2, MaxSquareNodes))
        return NoValue;
    const double alongX = nodes + 1.0;
    const double alongY = nodes2 + 1.0;
    return std::sqrt((alongX * alongX + 4 * alongY * alongY) / 5);
}

double FrequencyRatio(TWaveKind kind, TModes modes, std::int32_t nodes, std::int32_t nodes2,
                      std::int32_t diameters)
{
    if (!CountsInRange(kind, nodes, nodes2))
        return NoValue;
    if (modes == TModes::Classic)
        return 1;
    switch (kind) {
    case wkString:
        return StringFrequencyRatio(nodes);
    case wkCircle:
        return TCircleBesselMode(diameters, nodes).FrequencyRatio();
    case wkSquare:
        return SquareFrequencyRatio(nodes, nodes2);
    }
    return NoValue;
}

double FrequencyRatio(const TWaveObject &obj, TModes modes, std::int32_t diameters)
{
    return FrequencyRatio(obj.Kind, modes, obj.Nodes, obj.Nodes2, diameters);
}

double ModeWavelength(const TWaveObjects &objs, TWaveKind kind, TModes modes,
                      std::int32_t diameters)
{
    if (modes == TModes::Exact && kind == wkCircle)
        return TCircleBesselMode(diameters, objs.FCircleObj.Nodes).Wavelength(objs.FCircleObj.Size);
    return Wavelength(objs, kind);
}

TModeFacts DescribeMode(const TWaveObjects &objs, TWaveKind kind, TModes modes,
                        std::int32_t diameters)
{
    TModeFacts facts;
    facts.WavelengthNm = ModeWavelength(objs, kind, modes, diameters);
    switch (kind) {
    case wkString: {
        const TWaveObject &str = objs.FStringObj;
        facts.FrequencyRatio = FrequencyRatio(str, modes, diameters);
        facts.HasNodalLinesX = true;
        if (CountsInRange(str))
            facts.NodalLinesX = EvenNodes(str.Nodes + 1);
        break;
    }
    case wkCircle: {
        const TWaveObject &circle = objs.FCircleObj;
        facts.FrequencyRatio = FrequencyRatio(circle, modes, diameters);
        facts.HasNodalCircles = true;
        facts.HasNodalDiameters = true;
        if (modes == TModes::Exact) {
            const TCircleBesselMode mode(diameters, circle.Nodes);
            facts.NodalCircles = mode.NodalCircles();
            facts.NodalDiametersDeg = mode.NodalDiametersDeg();
        } else if (CountsInRange(circle)) {
            facts.NodalCircles = ClassicNodalCircles(circle.Nodes);
        }
        break;
    }
    case wkSquare: {
        const TWaveObject &square = objs.FSquareObj;
        facts.FrequencyRatio = FrequencyRatio(square, modes, diameters);
        facts.HasNodalLinesX = true;
        facts.HasNodalLinesY = true;
        if (CountsInRange(square)) {
            facts.NodalLinesX = EvenNodes(square.Nodes + 1);
            facts.NodalLinesY = EvenNodes(square.Nodes2 + 1);
        }
        break;
    }
    }
    return facts;
}
