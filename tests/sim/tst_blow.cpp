// SPDX-License-Identifier: GPL-3.0-or-later
// Strikes and plucks: their coefficients against the formulas worked out
// here (the modes' norms from Boost's Bessel functions, the pluck's from
// integrating the triangle), which modes a strike at a symmetric point or
// on a nodal line leaves out, the pluck's first frame against the triangle
// within the bound of the left-out harmonics, the damping's fall of each
// term, and picking a pixel back onto the object at rest.
#include <QtTest>

#include <boost/math/special_functions/bessel.hpp>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "common/besselformulas.h"
#include "common/simrig.h"
#include "sim/mixtext.h"
#include "sim/picking.h"
#include "sim/sceneoptions.h"
#include "sim/scenerequest.h"

namespace {

constexpr double Pi = std::numbers::pi;

std::string ObjectNameOf(TWaveKind kind)
{
    return kind == wkString ? "string" : kind == wkCircle ? "circle" : "square";
}

TModeIndex Mode(int nodes, int nodes2 = 0, int diameters = 0, bool partner = false)
{
    return {nodes, nodes2, diameters, partner};
}

// The circle's mode shape and its norm over the unit disc, from Boost:
// J_m(j r) / P_m cos(m theta), and the integral of its square,
// pi eps_m / P_m^2 * J_{m+1}(j)^2 / 2, the zeros kept once made.
double CircleZero(int m, int nodes)
{
    static std::array<double, (MaxDiameters + 1) * (MaxCircleNodes + 1)> zeros{};
    double &zero = zeros[std::size_t(m * (MaxCircleNodes + 1) + nodes)];
    if (zero == 0)
        zero = TableZero(m, nodes + 1);
    return zero;
}

double CircleShape(const TModeIndex &k, double x, double y)
{
    const int m = k.Diameters;
    const double theta = std::atan2(y, x);
    const double angular = k.Partner ? std::sin(m * theta) : std::cos(m * theta);
    return boost::math::cyl_bessel_j(m, CircleZero(m, k.Nodes) * std::hypot(x, y)) / BesselPeak(m) *
           angular;
}

double CircleNorm(const TModeIndex &k)
{
    const int m = k.Diameters;
    const double edge = boost::math::cyl_bessel_j(m + 1, CircleZero(m, k.Nodes));
    return (m == 0 ? 2 : 1) * Pi / (BesselPeak(m) * BesselPeak(m)) * edge * edge / 2;
}

// The pluck's n-th sine coefficient: 2 times the integral over 0..1 of the
// triangle of height 1 at a times sin(n pi x), by Simpson's rule on each
// straight side.
double PluckByIntegral(int n, double a)
{
    const auto triangle = [a](double x) { return x <= a ? x / a : (1 - x) / (1 - a); };
    const auto simpson = [&](double from, double to) {
        const int steps = 20000;
        const double h = (to - from) / steps;
        double sum = 0;
        for (int i = 0; i <= steps; ++i) {
            const double x = from + i * h;
            const double weight = i == 0 || i == steps ? 1 : i % 2 == 1 ? 4 : 2;
            sum += weight * triangle(x) * std::sin(n * Pi * x);
        }
        return sum * h / 3;
    };
    return 2 * (simpson(0, a) + simpson(a, 1));
}

// The blow's mix on a simulation of the shipped meshes.
struct TBlowRig
{
    TSimRig Rig;

    TModeMix Blow(TWaveKind kind, TBlowKind blowKind, double x, double y = 0, double damping = 0)
    {
        Rig.Sim.SelectObject(kind);
        if (!Rig.Sim.Blow({blowKind, {x, y}}, damping))
            qFatal("no blow");
        return Rig.Sim.Mix();
    }
};

// The largest sum_k |a_k phi_k| over the mesh's corners (the string's x,
// the membranes' flat sheet), worked out from the shapes here, once for
// each distinct corner.
double EnvelopePeakHere(const TModeMix &mix, const TWaveObjects &objs)
{
    const TWaveKind kind = mix.Kind();
    const TWaveObject &obj = objs.Upper(kind);
    std::set<std::pair<float, float>> corners;
    for (int i = 0; i < obj.Count; ++i) {
        for (int c = 0; c < obj.Model[i].VertexCount; ++c) {
            if (kind == wkString) {
                corners.insert({obj.Model[i].Vertices[c].X, 0.0f});
            } else {
                const TGMPVector &v =
                    (kind == wkCircle ? objs.FCircleFlat : objs.FSquareFlat).Upper.Corners[i][c];
                corners.insert({v.X, v.Y});
            }
        }
    }
    double peak = 0;
    for (const auto &[x, y] : corners) {
        double sum = 0;
        for (const TMixTerm &term : mix) {
            double phi = 0;
            if (kind == wkString)
                phi = std::sin((term.Index.Nodes + 1) * Pi * x / 100.0);
            else if (kind == wkCircle)
                phi = CircleShape(term.Index, x, y);
            else
                phi = std::sin((term.Index.Nodes + 1) * Pi * x / 32.0) *
                      std::sin((term.Index.Nodes2 + 1) * Pi * y / 16.0);
            sum += std::fabs(term.Amplitude * phi);
        }
        peak = std::max(peak, sum);
    }
    return peak;
}

} // namespace

class TestBlow : public QObject
{
    Q_OBJECT

private slots:
    // A strike's amplitudes are s phi_k(p) / (r_k ||phi_k||^2), every term
    // at -90 degrees, s such that the envelope over the mesh peaks at 1.
    void strikeCoefficients_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("string 0.3") << int(wkString) << 0.3 << 0.0;
        QTest::newRow("string 0.05") << int(wkString) << 0.05 << 0.0;
        QTest::newRow("circle off centre") << int(wkCircle) << -0.5 << 0.4;
        QTest::newRow("circle near rim") << int(wkCircle) << 0.1 << -0.9;
        QTest::newRow("square corner side") << int(wkSquare) << 0.2 << 0.85;
    }

    void strikeCoefficients()
    {
        QFETCH(int, kind);
        QFETCH(double, x);
        QFETCH(double, y);
        TBlowRig rig;
        const TWaveKind k = TWaveKind(kind);
        const TModeMix mix = rig.Blow(k, TBlowKind::Strike, x, y);
        // c_k from the formulas here.
        std::array<double, MaxMixTerms> c{};
        double largest = 0;
        for (int order = 0; order < ModeCount(k); ++order) {
            const TModeIndex index = ModeAt(k, order);
            double phi = 0, norm = 0, ratio = 0;
            switch (k) {
            case wkString:
                phi = std::sin((index.Nodes + 1) * Pi * x);
                norm = 0.5;
                ratio = index.Nodes + 1;
                break;
            case wkCircle:
                phi = CircleShape(index, x, y);
                norm = CircleNorm(index);
                ratio = CircleZero(index.Diameters, index.Nodes) / CircleZero(0, 0);
                break;
            case wkSquare: {
                const double n = index.Nodes + 1, m = index.Nodes2 + 1;
                phi = std::sin(n * Pi * x) * std::sin(m * Pi * y);
                norm = 0.25;
                ratio = std::sqrt((n * n + 4 * m * m) / 5);
                break;
            }
            }
            c[std::size_t(order)] = phi / (ratio * norm);
            largest = std::max(largest, std::fabs(c[std::size_t(order)]));
        }
        // Every term not negligible is there, in proportion to c_k.
        const TMixTerm *first = mix.begin();
        QVERIFY(first != nullptr && mix.Count() > 0);
        const double scale = first->Amplitude / c[std::size_t(ModeOrder(k, first->Index))];
        int expected = 0;
        for (int order = 0; order < ModeCount(k); ++order) {
            const double want = c[std::size_t(order)];
            const TMixTerm *term = mix.Find(ModeAt(k, order));
            if (std::fabs(want) < 1e-9 * largest) {
                QVERIFY2(term == nullptr, qPrintable(QString("order %1").arg(order)));
                continue;
            }
            ++expected;
            QVERIFY2(term != nullptr, qPrintable(QString("order %1").arg(order)));
            QVERIFY(std::fabs(term->Amplitude - scale * want) <= 1e-9 * std::fabs(scale * largest));
            QCOMPARE(term->PhaseDeg, -90.0);
        }
        QCOMPARE(mix.Count(), expected);
        QVERIFY(scale > 0);
        // The envelope over the mesh's corners peaks at 1 (to the singles
        // the circle's corners keep their radii in: 1e-7).
        const double peak = EnvelopePeakHere(mix, rig.Rig.Sim.Objects());
        QVERIFY2(std::fabs(peak - 1) < 1e-7, qPrintable(QString::number(peak, 'g', 17)));
    }

    // Symmetry and nodes: a strike excites no mode that is 0 where it
    // falls. The circle's centre only m = 0; the rectangle's middle only odd
    // half-wave counts both ways; a mode's nodal line or circle none of it.
    void strikeLeavesOutModes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("rule");
        QTest::newRow("circle centre") << int(wkCircle) << 0.0 << 0.0 << "m0";
        QTest::newRow("square middle") << int(wkSquare) << 0.5 << 0.5 << "odd";
        QTest::newRow("string middle") << int(wkString) << 0.5 << 0.0 << "odd";
        const double circle01 = boost::math::cyl_bessel_j_zero(0.0, 1) /
                                boost::math::cyl_bessel_j_zero(0.0, 2); // (0, 1)'s nodal circle
        QTest::newRow("circle (0,1) nodal circle")
            << int(wkCircle) << circle01 * std::cos(0.3) << circle01 * std::sin(0.3) << "0,1";
        QTest::newRow("circle (2,N) nodal diameter")
            << int(wkCircle) << 0.4 * std::cos(Pi / 4) << 0.4 * std::sin(Pi / 4) << "45 degrees";
        QTest::newRow("square third across x") << int(wkSquare) << 1.0 / 3 << 0.3 << "x3";
        QTest::newRow("string quarter") << int(wkString) << 0.25 << 0.0 << "x4";
    }

    void strikeLeavesOutModes()
    {
        QFETCH(int, kind);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, rule);
        TBlowRig rig;
        const TWaveKind k = TWaveKind(kind);
        const TModeMix mix = rig.Blow(k, TBlowKind::Strike, x, y);
        for (int order = 0; order < ModeCount(k); ++order) {
            const TModeIndex index = ModeAt(k, order);
            bool zero = false;
            if (rule == "m0")
                zero = index.Diameters != 0;
            else if (rule == "odd")
                zero = index.Nodes % 2 == 1 || index.Nodes2 % 2 == 1;
            else if (rule == "0,1")
                zero = index.Diameters == 0 && index.Nodes == 1;
            else if (rule == "45 degrees") // cos(2 theta) and sin(4 theta) vanish there
                zero = (index.Diameters == 2 && !index.Partner) ||
                       (index.Diameters == 4 && index.Partner);
            else if (rule == "x3")
                zero = (index.Nodes + 1) % 3 == 0;
            else if (rule == "x4")
                zero = (index.Nodes + 1) % 4 == 0;
            QVERIFY2((mix.Find(index) == nullptr) == zero,
                     qPrintable(QString("order %1 (%2)").arg(order).arg(rule)));
        }
    }

    // A pluck's amplitudes are the triangle's sine coefficients, phase 0,
    // not rescaled; at tau = 0 the string lies in the triangle, off it by
    // no more than the left-out harmonics' sum,
    //   sum_{n > 11} |a_n| <= 2 / (pi^2 a (1 - a)) * sum_{n >= 12} 1 / n^2
    //                     < 2 / (pi^2 a (1 - a)) / 11.
    void pluck_data()
    {
        QTest::addColumn<double>("a");
        QTest::newRow("middle") << 0.5;
        QTest::newRow("a fifth") << 0.2;
        QTest::newRow("near the end") << 0.93;
    }

    void pluck()
    {
        QFETCH(double, a);
        TBlowRig rig;
        const TModeMix mix = rig.Blow(wkString, TBlowKind::Pluck, a);
        for (int n = 1; n <= 11; ++n) {
            const double want = PluckByIntegral(n, a);
            const TMixTerm *term = mix.Find(Mode(n - 1));
            if (std::fabs(want) < 1e-9) {
                QVERIFY(term == nullptr || std::fabs(term->Amplitude) < 1e-8);
                continue;
            }
            QVERIFY2(term != nullptr, qPrintable(QString("n %1").arg(n)));
            QVERIFY2(std::fabs(term->Amplitude - want) < 1e-8,
                     qPrintable(QString("n %1: %2, not %3").arg(n).arg(term->Amplitude).arg(want)));
            QCOMPARE(term->PhaseDeg, 0.0);
        }
        // The first frame: the string's corners against the triangle.
        TWaveObjects &objs = rig.Rig.Sim.Objects();
        TMixMotion motion;
        motion.Start(mix, TExtended(0.01));
        rig.Rig.Sim.MixShape().Apply(objs, motion, false, false);
        const TWaveObject &str = objs.FStringObj;
        const double bound = 2 / (Pi * Pi * a * (1 - a)) / 11;
        double worst = 0;
        for (int i = 0; i < str.Count; ++i) {
            const double x = str.Model[i].Vertices[0].X / 100.0;
            const double triangle = x <= a ? x / a : (1 - x) / (1 - a);
            worst =
                std::max(worst, std::fabs(str.Model[i].Vertices[0].Y / str.Amplitude - triangle));
        }
        QVERIFY2(worst <= bound + 1e-6, qPrintable(QString("%1 > %2").arg(worst).arg(bound)));
        QVERIFY(worst > 0); // eleven harmonics do not make the corner
    }

    // Damping: each term's share falls as e^(-D r_k tau) as the motion goes
    // on, tau being the fundamental's phase.
    void damping()
    {
        TBlowRig rig;
        const double d = 0.05;
        rig.Blow(wkCircle, TBlowKind::Strike, 0.3, -0.2, d);
        QCOMPARE(rig.Rig.Sim.Mix().Damping(), d);
        TMixMotion motion = rig.Rig.Sim.Motion();
        for (int frame = 0; frame < 200; ++frame)
            motion.Advance();
        QVERIFY(motion.Tau() > 1);
        for (int k = 0; k < motion.Count(); ++k) {
            const TMixTermMotion &term = motion.Term(k);
            const double fall = std::exp(-d * term.Ratio * motion.Tau());
            QVERIFY(std::fabs(motion.Decay(k) - fall) <= 1e-12);
            QVERIFY(std::fabs(motion.Coefficient(k) -
                              term.Amplitude * std::cos(term.Phase) * fall) <= 1e-12);
        }
        // Set afresh while it runs: the terms and tau kept, the fall new.
        QVERIFY(rig.Rig.Sim.SetDamping(0.2));
        QVERIFY(rig.Rig.Sim.BlowShown() != nullptr);
        QVERIFY(!rig.Rig.Sim.SetDamping(0.21));
        QCOMPARE(rig.Rig.Sim.Mix().Damping(), 0.2);
    }

    // A pixel picks the point of the object at rest it shows: a point of
    // the object projected through the frame's pipeline picks back within
    // one pixel's footprint, for turned, zoomed, scaled and resized views;
    // pixels off the object pick nothing.
    void picking_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("yaw");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width"); // 0: the 480 x 406 view at `scale`
        QTest::addColumn<int>("height");
        const int kinds[] = {wkString, wkCircle, wkSquare};
        for (int kind : kinds) {
            const QByteArray name = kind == wkString   ? "string"
                                    : kind == wkCircle ? "circle"
                                                       : "square";
            QTest::newRow(name + " start") << kind << 0.0 << 0.0 << 1.0 << 1.0 << 0 << 0;
            QTest::newRow(name + " turned") << kind << 30.0 << 20.0 << 1.0 << 1.0 << 0 << 0;
            QTest::newRow(name + " zoomed, scale 2")
                << kind << -40.0 << -10.0 << 1.6 << 2.0 << 0 << 0;
            QTest::newRow(name + " far, view size")
                << kind << 120.0 << 45.0 << 0.6 << 1.0 << 1766 << 1026;
        }
    }

    void picking()
    {
        QFETCH(int, kind);
        QFETCH(double, yaw);
        QFETCH(double, pitch);
        QFETCH(double, zoom);
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, height);
        TSimRig rig;
        const TWaveKind k = TWaveKind(kind);
        rig.Sim.SelectObject(k);
        rig.Sim.SetView(yaw, pitch, zoom);
        TGMP view;
        SetUpView(view, width > 0 ? ViewGeometry(width, height, 1)
                                  : ViewGeometry(TGMP::SceneWidth, TGMP::SceneHeight, scale));
        const TFrameScene scene = rig.Sim.Scene();
        view.FCamPos = scene.CameraPosition;
        view.FCamRot = scene.CameraRotation;
        const TWaveObject &obj = rig.Sim.Objects().Upper(k);
        // Points of the object in its own terms, and their place in the
        // object's model space (the membranes tilted as set up).
        const TBlowPoint points[] = {{0.3, 0.2}, {0.71, 0.55}, {0.5, 0.1}, {0.12, 0.9}};
        auto pixelOf = [&](const TBlowPoint &p) {
            TGMPVector v{};
            if (k == wkString)
                v = {float(p.X * 100), 0, 0, 0};
            else if (k == wkCircle)
                v = {float(p.X), float(p.Y), 0, 0};
            else
                v = {float(p.X * 32), float(p.Y * 16), 0, 0};
            if (k != wkString)
                TGMP::RotateVector(v, 1, 0, 0, MembraneTilt);
            auto probe = std::make_unique<TWaveObject>(obj);
            probe->Count = 1;
            probe->Model[0].VertexCount = 3;
            for (TGMPVector &corner : probe->Model[0].Vertices)
                corner = v;
            view.ToWorld(*probe);
            view.ToView(*probe);
            return view.ProjectPoint(probe->View[0].Vertices[0], TGMP::TRowOrigin::Top);
        };
        for (TBlowPoint p : points) {
            if (k == wkCircle)
                p = {p.X - 0.4, p.Y - 0.45}; // within the unit disc
            if (k == wkString)
                p.Y = 0;
            const TGMP::TScreenPoint pixel = pixelOf(p);
            const auto picked = PickRestPoint(view, scene, obj, pixel.x, pixel.y);
            QVERIFY2(picked.has_value(), qPrintable(QString("%1,%2").arg(p.X).arg(p.Y)));
            // One pixel's footprint there: how far the picks of the
            // neighbouring pixels lie.
            const auto right = PickRestPoint(view, scene, obj, pixel.x + 1, pixel.y);
            const auto below = PickRestPoint(view, scene, obj, pixel.x, pixel.y + 1);
            QVERIFY(right && below);
            const double span = k == wkString ? 100 : k == wkCircle ? 1 : 32;
            const double yScale = k == wkSquare ? 0.5 : 1;
            const auto distance = [&](const TBlowPoint &a, const TBlowPoint &b) {
                return span * std::hypot(a.X - b.X, (a.Y - b.Y) * yScale);
            };
            const double footprint = std::max(distance(*picked, *right), distance(*picked, *below));
            QVERIFY2(distance(*picked, p) <= footprint,
                     qPrintable(QString("%1 > %2").arg(distance(*picked, p)).arg(footprint)));
            // And the point picked shows in the pixel picked.
            const TGMP::TScreenPoint back = pixelOf(*picked);
            QVERIFY(std::abs(back.x - pixel.x) <= 1 && std::abs(back.y - pixel.y) <= 1);
            // Projected the other way (a marker drawn over the frame), the
            // point lands in the pipeline's pixel.
            const auto projected = ProjectRestPoint(view, scene, obj, p);
            QVERIFY(projected.has_value());
            QVERIFY2(std::abs(projected->Column - pixel.x) <= 1 &&
                         std::abs(projected->Row - pixel.y) <= 1,
                     qPrintable(QString("%1,%2 for %3,%4")
                                    .arg(projected->Column)
                                    .arg(projected->Row)
                                    .arg(pixel.x)
                                    .arg(pixel.y)));
        }
        // The simulation's own camera and current object pick the same.
        const TGMP::TScreenPoint first =
            pixelOf(k == wkCircle ? TBlowPoint{-0.1, -0.25} : points[0]);
        QCOMPARE(PickCurrentPoint(rig.Sim, view, first.x, first.y),
                 PickRestPoint(view, scene, obj, first.x, first.y));
        // Off the object: the view's corner, and beyond the string's end.
        QVERIFY(!PickRestPoint(view, scene, obj, 0, 0));
        const TGMP::TScreenPoint beyond = pixelOf(k == wkCircle   ? TBlowPoint{0.8, 0.8}
                                                  : k == wkString ? TBlowPoint{1.1, 0}
                                                                  : TBlowPoint{1.1, 0.5});
        QVERIFY(!PickRestPoint(view, scene, obj, beyond.x, beyond.y));
    }

    // A link keeps the blow and the damping: their texts read back to the
    // same blow and damping, bit for bit.
    void linkTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("blow");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("damping");
        QTest::newRow("string strike")
            << int(wkString) << int(TBlowKind::Strike) << 0.1 + 0.2 << 0.0 << 0.0;
        QTest::newRow("string pluck")
            << int(wkString) << int(TBlowKind::Pluck) << 1.0 / 3 << 0.0 << 0.2;
        QTest::newRow("circle") << int(wkCircle) << int(TBlowKind::Strike) << -0.5 << 0.4
                                << 0.1 * 1.5;
        QTest::newRow("square") << int(wkSquare) << int(TBlowKind::Strike) << 1e-5 << 0.999999
                                << 1e-7;
    }

    void linkTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, blow);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, damping);
        const TWaveKind k = TWaveKind(kind);
        const TBlowKind b = TBlowKind(blow);
        TSceneOptionTexts texts;
        texts.Set(TSceneOption::Object, ObjectNameOf(k));
        texts.Set(FindSceneOption(BlowOptionName(b))->Option, BlowPointText(k, {x, y}));
        texts.Set(TSceneOption::Damping, DampingText(damping));
        TSceneOptions options;
        QVERIFY(!ReadSceneOptions(texts, options));
        QVERIFY(options.Scene.HasBlow);
        QCOMPARE(int(options.Scene.Blow.Kind), blow);
        QCOMPARE(options.Scene.Blow.Point.X, x);
        QCOMPARE(options.Scene.Blow.Point.Y, y);
        QCOMPARE(options.Scene.Damping, damping);
    }

    // A blow's saved animation: 4 s of frames from the blow on, the first
    // frame the object at rest, whatever its terms.
    void savedFromTheBlow()
    {
        TSceneRequest request;
        request.Object = wkString;
        request.HasBlow = true;
        request.Blow = {TBlowKind::Strike, {0.3, 0}};
        request.Modes = TModes::Exact;
        request.State = TRunState::Running;
        QCOMPARE(FramesPerPeriod(request), InharmonicMixFrames);
        TSimRig rig;
        ApplyRequest(rig.Sim, request);
        QVERIFY(rig.Sim.BlowShown() != nullptr);
        QCOMPARE(rig.Sim.FramesPerPeriod(), InharmonicMixFrames);
        QCOMPARE(rig.Sim.Motion().Tau(), 0.0);
        for (int k = 0; k < rig.Sim.Motion().Count(); ++k)
            QVERIFY(std::fabs(rig.Sim.Motion().Coefficient(k)) < 1e-15);
        // Any other change of the terms makes it a mix like any other.
        QVERIFY(rig.Sim.SetMixTerm({Mode(0), 0.5, 0}));
        QCOMPARE(rig.Sim.BlowShown(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestBlow)
#include "tst_blow.moc"
