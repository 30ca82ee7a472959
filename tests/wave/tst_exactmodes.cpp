// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the exact modes: the Bessel zeros against a published table, the
// circle's shape and its nodes on the shipped disc, frequency ratios,
// wavelengths and node positions against hand-worked values.
#include <QtTest>

#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/bessel_prime.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "gmp/gmp.h"
#include "sim/speed.h"
#include "wave/exactmodes.h"
#include "wave/wave.h"

namespace {

constexpr double Pi = std::numbers::pi;

using TValues = std::vector<double>;

// The shipped disc (tools/meshgen.cpp): rings 0.01 apart up to the rim at
// radius 1, and 80 sectors 4.5 degrees apart.
constexpr double RingSpacing = 0.01;
constexpr double SectorStep = 2 * Pi / 80;

// A corner of the shipped disc in its own plane, with the deflection u of
// the mode there in units of the amplitude.
struct TDiscCorner
{
    double X, Y, W, Theta, U;
};

// The objects with the shipped disc set up; KVELMAR_MESH_DIR names the
// build's folder of mesh files (checked by initTestCase).
std::unique_ptr<TWaveObjects> ShippedObjects()
{
    auto objs = std::make_unique<TWaveObjects>();
    InitCircleObject(*objs, qEnvironmentVariable("KVELMAR_MESH_DIR").toStdString() + "/");
    return objs;
}

// The corners in use of the circle's upper sheet, laid flat (the set-up's
// tilt undone, as the shape passes do).
std::vector<TGMPVector> FlatCorners(const TWaveObject &circle)
{
    std::vector<TGMPVector> corners;
    for (int i = 0; i < circle.Count; ++i) {
        for (int k = 0; k < circle.Model[i].VertexCount; ++k) {
            TGMPVector v = circle.Model[i].Vertices[k];
            TGMP::RotateVector(v, 1, 0, 0, -MembraneTilt);
            corners.push_back(v);
        }
    }
    return corners;
}

// The disc in the classic shape at phase 0, as the wave model draws it.
std::vector<TDiscCorner> ClassicDisc(std::int32_t nodes)
{
    auto objs = ShippedObjects();
    objs->FCircleObj.Nodes = nodes;
    ApplyShape(*objs, wkCircle, false, false, 0);
    std::vector<TDiscCorner> disc;
    for (const TGMPVector &v : FlatCorners(objs->FCircleObj))
        disc.push_back({v.X, v.Y, v.W, std::atan2(v.Y, v.X), v.Z / objs->FCircleObj.Amplitude});
    return disc;
}

// The disc's factors in the exact mode (m, N), filled for all polygons at
// once as the shape pass will; empty if a corner's factor is not the one
// Factor gives for it alone.
std::vector<TDiscCorner> ExactDisc(const TCircleBesselMode &mode)
{
    auto objs = ShippedObjects();
    const TWaveObject &circle = objs->FCircleObj;
    auto corners = std::make_unique<TGMPVector[][4]>(circle.Count);
    for (int i = 0; i < circle.Count; ++i) {
        for (int k = 0; k < 4; ++k) {
            corners[i][k] = circle.Model[i].Vertices[k];
            TGMP::RotateVector(corners[i][k], 1, 0, 0, -MembraneTilt);
        }
    }
    auto factors = std::make_unique<double[][4]>(circle.Count);
    mode.FillFactors(corners.get(), circle.Count, circle.Span, factors.get());
    std::vector<TDiscCorner> disc;
    for (int i = 0; i < circle.Count; ++i) {
        for (int k = 0; k < 4; ++k) {
            const TGMPVector &v = corners[i][k];
            // Filling keeps radial parts it has met: the same values.
            if (factors[i][k] != mode.Factor(v, circle.Span))
                return {};
            if (k < circle.Model[i].VertexCount)
                disc.push_back({v.X, v.Y, v.W, std::atan2(v.Y, v.X), factors[i][k]});
        }
    }
    return disc;
}

// The largest |J_m'| within h of x, sampled finely enough that, with
// |J_m''| <= 1, the true largest value is at most one step above it.
double LargestSlopeNear(int m, double x, double h)
{
    constexpr int Samples = 100;
    double largest = 0;
    for (int i = 0; i <= Samples; ++i)
        largest = std::max(
            largest, std::fabs(boost::math::cyl_bessel_j_prime(m, x - h + 2 * h * i / Samples)));
    return largest + 2 * h / Samples;
}

// Angle from theta to the nearest of the half-lines at angleDeg and
// angleDeg + 180 degrees.
double AngleToDiameter(double theta, double angleDeg)
{
    const double diff = std::remainder(theta - angleDeg * Pi / 180, Pi);
    return std::fabs(diff);
}

void CompareLists(const TNodeList &actual, const TValues &expected, const char *what)
{
    QVERIFY2(actual.Count == int(expected.size()),
             qPrintable(QStringLiteral("%1: %2 values, expected %3")
                            .arg(what)
                            .arg(actual.Count)
                            .arg(expected.size())));
    for (int i = 0; i < actual.Count; ++i)
        QVERIFY2(std::fabs(actual.Values[i] - expected[i]) <= 1e-9,
                 qPrintable(QStringLiteral("%1[%2]: %3, expected %4")
                                .arg(what)
                                .arg(i)
                                .arg(actual.Values[i], 0, 'g', 17)
                                .arg(expected[i], 0, 'g', 17)));
}

// The objects with their starting values, no mesh, and the counts and size
// of `kind` set (on the upper sheet, which the facts read).
std::unique_ptr<TWaveObjects> Objects(TWaveKind kind, int nodes, int nodes2, double size)
{
    auto objs = std::make_unique<TWaveObjects>();
    for (TWaveKind each : {wkString, wkCircle, wkSquare})
        SetStartParameters(*objs, each);
    TWaveObject &obj = objs->Upper(kind);
    obj.Nodes = nodes;
    if (kind == wkSquare)
        obj.Nodes2 = nodes2;
    obj.Size = size;
    return objs;
}

} // namespace

Q_DECLARE_METATYPE(TValues)

class TestExactModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void besselZeros_data();
    void besselZeros();
    void peakIsTheAmplitude();
    void nodesOnTheShippedDisc_data();
    void nodesOnTheShippedDisc();
    void shapePassFollowsTheChoice();
    void frequencyAndWavelength_data();
    void frequencyAndWavelength();
    void nodePositions_data();
    void nodePositions();
    void countsOutOfRange_data();
    void countsOutOfRange();
    void timeRule_data();
    void timeRule();
};

void TestExactModes::initTestCase()
{
    const QString meshDir = qEnvironmentVariable("KVELMAR_MESH_DIR");
    QVERIFY2(!meshDir.isEmpty(), "KVELMAR_MESH_DIR names no folder");
    QVERIFY2(QFile::exists(meshDir + "/" + QString::fromUtf8(CircleMeshFile)),
             "the shipped disc is missing");
}

// ---------------------------------------------------------------------------
// Zeros: Abramowitz and Stegun, Handbook of Mathematical Functions,
// Table 9.5, j_{m,k} for k = 1..5.

void TestExactModes::besselZeros_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<TValues>("zeros");
    QTest::newRow("J0") << 0
                        << TValues{2.4048255577, 5.5200781103, 8.6537279129, 11.7915344391,
                                   14.9309177086};
    QTest::newRow("J1") << 1
                        << TValues{3.8317059702, 7.0155866698, 10.1734681351, 13.3236919363,
                                   16.4706300509};
    QTest::newRow("J2") << 2
                        << TValues{5.1356223018, 8.4172441404, 11.6198411721, 14.7959517824,
                                   17.9598194950};
    QTest::newRow("J3") << 3
                        << TValues{6.3801618959, 9.7610231299, 13.0152007217, 16.2234661603,
                                   19.4094152264};
    QTest::newRow("J4") << 4
                        << TValues{7.5883424345, 11.0647094885, 14.3725366716, 17.6159660498,
                                   20.8269329569};
    QTest::newRow("J5") << 5
                        << TValues{8.7714838160, 12.3386041975, 15.7001740797, 18.9801338752,
                                   22.2177998966};
}

// Each zero to 1e-6, by itself and as a mode's zeros; the typed value is a
// zero indeed (|J_m'| <= 1, so a typo shows as a value off zero).
void TestExactModes::besselZeros()
{
    QFETCH(int, m);
    QFETCH(TValues, zeros);
    const TCircleBesselMode mode(m, 4);
    for (int k = 1; k <= 5; ++k) {
        const double expected = zeros[k - 1];
        QVERIFY2(std::fabs(boost::math::cyl_bessel_j(m, expected)) < 1e-9, "typed value");
        QVERIFY2(std::fabs(BesselZero(m, k) - expected) < 1e-6, qPrintable(QString::number(k)));
        QVERIFY2(std::fabs(mode.Zero(k) - expected) < 1e-6, qPrintable(QString::number(k)));
    }
    QCOMPARE(mode.RimZero(), mode.Zero(5));
}

// ---------------------------------------------------------------------------
// Shape

// For every mode, along a radius at theta = 0 sampled finely, the shape
// never passes the amplitude and reaches it: P_m is the largest |J_m| up to
// the rim zero, whichever lobe holds it.
void TestExactModes::peakIsTheAmplitude()
{
    constexpr int Samples = 20000;
    for (int m = 0; m <= MaxDiameters; ++m) {
        for (int nodes = 0; nodes <= MaxCircleNodes; ++nodes) {
            const TCircleBesselMode mode(m, nodes);
            QVERIFY(mode.Valid());
            double largest = 0;
            for (int i = 0; i <= Samples; ++i) {
                const float w = static_cast<float>(double(i) / Samples);
                largest = std::max(largest, std::fabs(mode.Factor({w, 0, 0, w}, 1)));
            }
            const QByteArray row = QByteArray::number(m) + ", " + QByteArray::number(nodes);
            QVERIFY2(largest <= 1 + 1e-12, row);
            // The top of a lobe is flat: one sample step (j / Samples in x)
            // off it loses at most step^2 / 2 / P_m.
            QVERIFY2(largest >= 1 - 1e-5, row);
        }
    }
}

void TestExactModes::nodesOnTheShippedDisc_data()
{
    QTest::addColumn<int>("modes");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("nodes");
    QTest::newRow("classic, N 2") << int(TModes::Classic) << 0 << 2;
    QTest::newRow("classic, N 10") << int(TModes::Classic) << 0 << 10;
    QTest::newRow("exact, m 0, N 2") << int(TModes::Exact) << 0 << 2;
    QTest::newRow("exact, m 1, N 1") << int(TModes::Exact) << 1 << 1;
    QTest::newRow("exact, m 2, N 1") << int(TModes::Exact) << 2 << 1;
    QTest::newRow("exact, m 3, N 2") << int(TModes::Exact) << 3 << 2;
    QTest::newRow("exact, m 5, N 3") << int(TModes::Exact) << 5 << 3;
    QTest::newRow("exact, m 4, N 10") << int(TModes::Exact) << 4 << 10;
}

// The nodes the facts name are where the drawn shape is still, on the real
// mesh; between them it swings.
//
// Radially, u = R(w) cos(m theta) with |cos| <= 1, so a corner at distance
// e from a nodal circle has |u| <= e * max |R'| near it. Classic: R(w) =
// cos((2N + 1) pi w / 2S), |R'| <= (2N + 1) pi / 2S. Exact: R(w) =
// J_m(j w / S) / P_m, R' = j / (S P_m) * J_m'. The nearest ring is at most
// half the ring spacing away. Around a nodal diameter, a corner delta
// (radians) away has |u| = |R| |sin(m delta)| <= m delta, as |R| <= 1; the
// nearest sector line is at most half a sector away.
//
// Between nodes: on the ring nearest the middle of two neighbouring nodal
// circles (the rim being the last), in the directions where |cos(m theta)|
// >= 0.7, every corner swings by more than any of those bounds.
void TestExactModes::nodesOnTheShippedDisc()
{
    QFETCH(int, modes);
    QFETCH(int, m);
    QFETCH(int, nodes);
    const bool exact = TModes(modes) == TModes::Exact;
    const TCircleBesselMode mode(m, nodes);
    const std::vector<TDiscCorner> disc = exact ? ExactDisc(mode) : ClassicDisc(nodes);
    QVERIFY2(disc.size() > 1000, "no disc, or a filled factor that is not Factor's");
    for (const TDiscCorner &c : disc) // the mesh is the one the spacings describe
        QVERIFY(std::fabs(c.W / RingSpacing - std::nearbyint(c.W / RingSpacing)) < 1e-3);

    auto objs = Objects(wkCircle, nodes, -1, 1.0);
    const TModeFacts facts = DescribeMode(*objs, wkCircle, TModes(modes), m);
    TValues radii(facts.NodalCircles.begin(), facts.NodalCircles.end());
    radii.push_back(1.0); // the rim
    QCOMPARE(int(radii.size()), nodes + 1);
    QCOMPARE(facts.NodalDiametersDeg.Count, exact ? m : 0);

    // Float coordinates and, in the classic shape, the tilt's rounding.
    constexpr double Slack = 2e-6;
    const double halfRing = RingSpacing / 2 + 1e-6;
    double largestBound = 0;
    for (const double r : radii) {
        double slope = (2 * nodes + 1) * Pi / 2;
        if (exact) {
            const double j = mode.RimZero();
            slope = j / mode.Peak() * LargestSlopeNear(m, j * r, j * halfRing);
        }
        int checked = 0;
        for (const TDiscCorner &c : disc) {
            const double e = std::fabs(c.W - r);
            if (e > halfRing)
                continue;
            ++checked;
            const double bound = slope * e + Slack;
            largestBound = std::max(largestBound, bound);
            QVERIFY2(std::fabs(c.U) <= bound,
                     qPrintable(QStringLiteral("circle %1, w %2: u %3 > %4")
                                    .arg(r)
                                    .arg(c.W)
                                    .arg(c.U)
                                    .arg(bound)));
        }
        QVERIFY2(checked >= 80, qPrintable(QStringLiteral("circle %1").arg(r)));
    }
    for (const double angle : facts.NodalDiametersDeg) {
        int checked = 0;
        for (const TDiscCorner &c : disc) {
            const double delta = AngleToDiameter(c.Theta, angle);
            if (c.W == 0 || delta > SectorStep / 2 + 1e-6)
                continue;
            ++checked;
            const double bound = m * delta + Slack;
            largestBound = std::max(largestBound, bound);
            QVERIFY2(std::fabs(c.U) <= bound,
                     qPrintable(QStringLiteral("diameter %1, theta %2: u %3 > %4")
                                    .arg(angle)
                                    .arg(c.Theta * 180 / Pi)
                                    .arg(c.U)
                                    .arg(bound)));
        }
        QVERIFY2(checked >= 2 * 100, qPrintable(QStringLiteral("diameter %1").arg(angle)));
    }

    TValues middles;
    if (m == 0)
        middles.push_back(0); // the centre swings most
    for (std::size_t k = 0; k + 1 < radii.size(); ++k)
        middles.push_back((radii[k] + radii[k + 1]) / 2);
    for (const double middle : middles) {
        int checked = 0;
        for (const TDiscCorner &c : disc) {
            if (std::fabs(c.W - middle) > halfRing || std::fabs(std::cos(m * c.Theta)) < 0.7)
                continue;
            ++checked;
            QVERIFY2(std::fabs(c.U) > largestBound,
                     qPrintable(QStringLiteral("between nodes, w %1, theta %2: u %3 <= %4")
                                    .arg(c.W)
                                    .arg(c.Theta * 180 / Pi)
                                    .arg(c.U)
                                    .arg(largestBound)));
        }
        QVERIFY2(checked > 0, qPrintable(QStringLiteral("middle %1").arg(middle)));
    }
}

// The circle's shape pass in the exact modes lays the Bessel mode into the
// flat sheet: z = f cos(phase) A, f as Factor gives it for the corner. Its
// cached factors follow the modes, m and N: after each change the pass
// writes exactly what a pass on fresh objects writes, so no factor of an
// earlier choice survives; and the classic pass is the classic one again.
void TestExactModes::shapePassFollowsTheChoice()
{
    struct TPass
    {
        TModes Modes;
        std::int32_t Diameters;
        std::int32_t Nodes;
        bool FullField;
    };
    const TPass passes[] = {
        {TModes::Classic, 0, 1, false}, {TModes::Exact, 0, 1, false},  {TModes::Exact, 2, 1, false},
        {TModes::Exact, 2, 3, true},    {TModes::Classic, 2, 3, true}, {TModes::Exact, 5, 3, false},
        {TModes::Exact, 2, 3, true},    {TModes::Exact, 2, 3, false},
    };
    const double phase = 0.7;
    auto cached = ShippedObjects();
    for (const TPass &pass : passes) {
        const QString what = QStringLiteral("modes %1, m %2, N %3, full field %4")
                                 .arg(int(pass.Modes))
                                 .arg(pass.Diameters)
                                 .arg(pass.Nodes)
                                 .arg(pass.FullField);
        const TModeChoice choice{pass.Modes, pass.Diameters};
        auto fresh = ShippedObjects();
        for (TWaveObjects *objs : {cached.get(), fresh.get()}) {
            objs->FCircleObj.Nodes = pass.Nodes;
            objs->FCircleLower.Nodes = pass.Nodes;
            ApplyShape(*objs, wkCircle, pass.FullField, false, phase, choice);
        }
        const TWaveObject &circle = cached->FCircleObj;
        const TFlatSheet &flat = cached->FCircleFlat.Upper;
        const TFlatSheet &freshFlat = fresh->FCircleFlat.Upper;
        const TCircleBesselMode mode(pass.Diameters, pass.Nodes);
        for (int i = 0; i < circle.Count; ++i) {
            for (int k = 0; k < 4; ++k) {
                const TGMPVector &corner = flat.Corners[i][k];
                QVERIFY2(corner.Z == freshFlat.Corners[i][k].Z, qPrintable(what));
                // The lower sheet takes only envelopes.
                QVERIFY2(!pass.FullField || cached->FCircleFlat.Lower.Corners[i][k].Z ==
                                                fresh->FCircleFlat.Lower.Corners[i][k].Z,
                         qPrintable(what));
                if (pass.Modes != TModes::Exact)
                    continue;
                const double f = mode.Factor(corner, circle.Span);
                const float expected = pass.FullField
                                           ? float(std::fabs(circle.Amplitude * f))
                                           : float(f * std::cos(phase) * circle.Amplitude);
                QVERIFY2(corner.Z == expected, qPrintable(what));
            }
        }
        QVERIFY(std::memcmp(circle.Model, fresh->FCircleObj.Model,
                            sizeof(TGMPPolygon) * std::size_t(circle.Count)) == 0);
    }
}

// ---------------------------------------------------------------------------
// Facts

void TestExactModes::frequencyAndWavelength_data()
{
    QTest::addColumn<int>("modes");
    QTest::addColumn<TWaveKind>("kind");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("nodes2"); // the rectangle's M, the circle's m
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("wavelength");
    const int classic = int(TModes::Classic);
    const int exact = int(TModes::Exact);
    // By hand from the zeros of the table above: f / f1 = j_{m,N+1} / j_{0,1},
    // lambda = 2 pi Size / j_{m,N+1}.
    QTest::newRow("circle (0, 0)") << exact << wkCircle << 0 << 0 << 1.0 << 1.0 << 2.6127405737;
    QTest::newRow("circle (0, 1)")
        << exact << wkCircle << 1 << 0 << 1.0 << 2.2954172674 << 1.1382421012;
    QTest::newRow("circle (1, 0)")
        << exact << wkCircle << 0 << 1 << 1.0 << 1.5933405057 << 1.6397879576;
    QTest::newRow("circle (2, 1), 0.5 nm")
        << exact << wkCircle << 1 << 2 << 0.5 << 3.5001474903 << 0.3732329253;
    QTest::newRow("circle (5, 1)")
        << exact << wkCircle << 1 << 5 << 1.0 << 5.1307689067 << 0.5092298291;
    // String: N + 1 half-waves, lambda = 2 Size / (N + 1) as in the read-out.
    QTest::newRow("string, N 0") << exact << wkString << 0 << -1 << 1.0 << 1.0 << 2.0;
    QTest::newRow("string, N 4, 0.5 nm") << exact << wkString << 4 << -1 << 0.5 << 5.0 << 0.2;
    // Rectangle: sqrt((N + 1)^2 + 4 (M + 1)^2) / sqrt(5); lambda as the read-out.
    QTest::newRow("rectangle (0, 0)") << exact << wkSquare << 0 << 0 << 1.0 << 1.0 << 0.8944271910;
    QTest::newRow("rectangle (1, 1)") << exact << wkSquare << 1 << 1 << 1.0 << 2.0 << 0.4472135955;
    QTest::newRow("rectangle (2, 0)")
        << exact << wkSquare << 2 << 0 << 1.0 << 1.6124515497 << 0.5547001962;
    QTest::newRow("rectangle (0, 1)")
        << exact << wkSquare << 0 << 1 << 1.0 << 1.8439088915 << 0.4850712501;
    // Classic: every mode swings at the fundamental's rate; the circle's
    // wavelength is 2 Size / (N + 1) as it always was.
    QTest::newRow("classic circle, N 2")
        << classic << wkCircle << 2 << 0 << 1.0 << 1.0 << 0.6666666667;
    QTest::newRow("classic string, N 3") << classic << wkString << 3 << -1 << 1.0 << 1.0 << 0.5;
    QTest::newRow("classic rectangle (1, 1)")
        << classic << wkSquare << 1 << 1 << 1.0 << 1.0 << 0.4472135955;
}

void TestExactModes::frequencyAndWavelength()
{
    QFETCH(int, modes);
    QFETCH(TWaveKind, kind);
    QFETCH(int, nodes);
    QFETCH(int, nodes2);
    QFETCH(double, size);
    QFETCH(double, ratio);
    QFETCH(double, wavelength);
    const int diameters = kind == wkCircle ? nodes2 : 0;
    auto objs = Objects(kind, nodes, nodes2, size);
    const TModeFacts facts = DescribeMode(*objs, kind, TModes(modes), diameters);
    QVERIFY2(std::fabs(facts.FrequencyRatio - ratio) < 1e-9,
             qPrintable(QString::number(facts.FrequencyRatio, 'g', 17)));
    QVERIFY2(std::fabs(facts.WavelengthNm - wavelength) < 1e-9,
             qPrintable(QString::number(facts.WavelengthNm, 'g', 17)));
    QCOMPARE(FrequencyRatio(objs->Upper(kind), TModes(modes), diameters), facts.FrequencyRatio);
    QCOMPARE(ModeWavelength(*objs, kind, TModes(modes), diameters), facts.WavelengthNm);
    if (kind == wkCircle && TModes(modes) == TModes::Exact) {
        const TCircleBesselMode mode(diameters, nodes);
        QCOMPARE(mode.FrequencyRatio(), facts.FrequencyRatio);
        QCOMPARE(mode.Wavelength(size), facts.WavelengthNm);
    }
    // The fundamental's ratio is exactly 1.
    if (nodes == 0 && nodes2 <= 0)
        QCOMPARE(facts.FrequencyRatio, 1.0);
}

void TestExactModes::nodePositions_data()
{
    QTest::addColumn<int>("modes");
    QTest::addColumn<TWaveKind>("kind");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("nodes2"); // the rectangle's M, the circle's m
    QTest::addColumn<TValues>("circles");
    QTest::addColumn<TValues>("diameters");
    QTest::addColumn<TValues>("linesX");
    QTest::addColumn<TValues>("linesY");
    const int classic = int(TModes::Classic);
    const int exact = int(TModes::Exact);
    QTest::newRow("string, N 3") << classic << wkString << 3 << -1 << TValues{} << TValues{}
                                 << TValues{0.25, 0.5, 0.75} << TValues{};
    QTest::newRow("string, N 0, exact")
        << exact << wkString << 0 << -1 << TValues{} << TValues{} << TValues{} << TValues{};
    QTest::newRow("rectangle (1, 2)") << exact << wkSquare << 1 << 2 << TValues{} << TValues{}
                                      << TValues{0.5} << TValues{1.0 / 3, 2.0 / 3};
    // (2k + 1) / (2N + 1): 0.2 and 0.6 of the radius, as the classic shape
    // cos(5 pi w / 2) has them.
    QTest::newRow("classic circle, N 2") << classic << wkCircle << 2 << 0 << TValues{0.2, 0.6}
                                         << TValues{} << TValues{} << TValues{};
    QTest::newRow("classic circle, N 3, m ignored")
        << classic << wkCircle << 3 << 4 << TValues{1.0 / 7, 3.0 / 7, 5.0 / 7} << TValues{}
        << TValues{} << TValues{};
    // j_{m,k} / j_{m,N+1} from the table; diameters at (2k + 1) 90 / m.
    QTest::newRow("circle (0, 2)")
        << exact << wkCircle << 2 << 0 << TValues{0.2778947503, 0.6378844084} << TValues{}
        << TValues{} << TValues{};
    QTest::newRow("circle (1, 2)")
        << exact << wkCircle << 2 << 1 << TValues{0.3766371427, 0.6895963674} << TValues{90}
        << TValues{} << TValues{};
    QTest::newRow("circle (2, 0)")
        << exact << wkCircle << 0 << 2 << TValues{} << TValues{45, 135} << TValues{} << TValues{};
    QTest::newRow("circle (3, 1)") << exact << wkCircle << 1 << 3 << TValues{0.6536365923}
                                   << TValues{30, 90, 150} << TValues{} << TValues{};
    QTest::newRow("circle (5, 0)") << exact << wkCircle << 0 << 5 << TValues{}
                                   << TValues{18, 54, 90, 126, 162} << TValues{} << TValues{};
}

void TestExactModes::nodePositions()
{
    QFETCH(int, modes);
    QFETCH(TWaveKind, kind);
    QFETCH(int, nodes);
    QFETCH(int, nodes2);
    QFETCH(TValues, circles);
    QFETCH(TValues, diameters);
    QFETCH(TValues, linesX);
    QFETCH(TValues, linesY);
    auto objs = Objects(kind, nodes, nodes2, 1.0);
    const TModeFacts facts =
        DescribeMode(*objs, kind, TModes(modes), kind == wkCircle ? nodes2 : 0);
    QCOMPARE(facts.HasNodalCircles, kind == wkCircle);
    QCOMPARE(facts.HasNodalDiameters, kind == wkCircle);
    QCOMPARE(facts.HasNodalLinesX, kind != wkCircle);
    QCOMPARE(facts.HasNodalLinesY, kind == wkSquare);
    CompareLists(facts.NodalCircles, circles, "circles");
    CompareLists(facts.NodalDiametersDeg, diameters, "diameters");
    CompareLists(facts.NodalLinesX, linesX, "lines across x");
    CompareLists(facts.NodalLinesY, linesY, "lines across y");
}

void TestExactModes::countsOutOfRange_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("nodes2"); // the rectangle's M, the circle's m
    QTest::newRow("circle, N -1") << wkCircle << -1 << 0;
    QTest::newRow("circle, N 11") << wkCircle << 11 << 0;
    QTest::newRow("circle, m -1") << wkCircle << 0 << -1;
    QTest::newRow("circle, m 6") << wkCircle << 0 << 6;
    QTest::newRow("string, N 99") << wkString << 99 << -1;
    QTest::newRow("rectangle, M 6") << wkSquare << 0 << 6;
}

// Counts typed out of range (the input clamps them only later) have no
// exact mode: the circle lies flat, ratio and the circle's wavelength are
// NaN (the read-out shows a dash), the lists are empty. Nothing throws.
void TestExactModes::countsOutOfRange()
{
    QFETCH(TWaveKind, kind);
    QFETCH(int, nodes);
    QFETCH(int, nodes2);
    const int diameters = kind == wkCircle ? nodes2 : 0;
    auto objs = Objects(kind, nodes, nodes2, 1.0);
    const TModeFacts facts = DescribeMode(*objs, kind, TModes::Exact, diameters);
    QVERIFY(std::isnan(facts.FrequencyRatio));
    QCOMPARE(facts.NodalCircles.Count + facts.NodalDiametersDeg.Count + facts.NodalLinesX.Count +
                 facts.NodalLinesY.Count,
             0);
    if (kind == wkCircle) {
        QVERIFY(std::isnan(facts.WavelengthNm));
        const TCircleBesselMode mode(diameters, nodes);
        QVERIFY(!mode.Valid());
        QVERIFY(std::isnan(mode.RimZero()));
        QCOMPARE(mode.Factor({0.5f, 0, 0, 0.5f}, 1), 0.0);
    } else {
        QCOMPARE(facts.WavelengthNm, Wavelength(*objs, kind)); // the read-out's as ever
    }
}

// The time rule: tau moves by the speed's step s unless the fastest mode
// would pass a quarter of pi a frame; then by (pi / 4) / r. The scale is
// that over s, worked out here by hand: 0.785398 / 0.786 and
// 0.785398 / 1.718477.
void TestExactModes::timeRule_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("scale");
    QTest::newRow("fundamental, double speed") << 1.0 << int(TSpeed::Double) << 1.0;
    QTest::newRow("7.85 x 0.1 = 0.785 < pi / 4") << 7.85 << int(TSpeed::Normal) << 1.0;
    QTest::newRow("7.86 x 0.1 = 0.786 > pi / 4") << 7.86 << int(TSpeed::Normal) << 0.9992343;
    QTest::newRow("circle (5, 10), quarter speed") << 17.1847738069 << int(TSpeed::Quarter) << 1.0;
    QTest::newRow("circle (5, 10), normal speed")
        << 17.1847738069 << int(TSpeed::Normal) << 0.4570314;
    QTest::newRow("no ratio") << std::numeric_limits<double>::quiet_NaN() << int(TSpeed::Normal)
                              << 1.0;
}

void TestExactModes::timeRule()
{
    QFETCH(double, ratio);
    QFETCH(int, speed);
    QFETCH(double, scale);
    const TSpeed chosen = TSpeed(speed);
    const TTimeStep step = TimeStepFor(chosen, ratio);
    QVERIFY2(std::fabs(step.Scale - scale) < 1e-6, qPrintable(QString::number(step.Scale, 'g', 9)));
    const double s = ExtendedPhaseStepOf(chosen).ToDouble();
    if (scale == 1) {
        QVERIFY(step.Step == ExtendedPhaseStepOf(chosen)); // bit for bit the speed's
        return;
    }
    QCOMPARE(step.Step.ToDouble(), s * step.Scale);
    // The mode itself moves a quarter of pi a frame.
    QVERIFY(std::fabs(ModePhaseStep(chosen, ratio).ToDouble() - std::numbers::pi / 4) < 1e-15);
}

QTEST_APPLESS_MAIN(TestExactModes)
#include "tst_exactmodes.moc"
