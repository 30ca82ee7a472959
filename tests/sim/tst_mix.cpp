// SPDX-License-Identifier: GPL-3.0-or-later
// Mixes of modes: a one-term mix is the single exact mode, pixel for pixel;
// a mix lays into the mesh the sum worked out here from the modes' own
// formulas (Boost's Bessel functions, not the program's); a mode and its
// partner a quarter period apart turn; the full field bounds the motion;
// the time rule; the commands' rules and the saved animation's length.
#include <QtTest>

#include <boost/math/special_functions/bessel.hpp>

#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "common/besselformulas.h"
#include "common/simrig.h"
#include "sim/mixtext.h"
#include "sim/scenerequest.h"
#include "sim/scenesnapshot.h"

namespace {

constexpr double Pi = std::numbers::pi;

TModeMix MixFromText(TWaveKind kind, const QString &text)
{
    TModeMix mix(kind);
    const TMixTextFault fault = ReadMixText(text.toStdString(), kind, mix);
    if (fault)
        qFatal("bad mix %s", qPrintable(text));
    return mix;
}

const char *SelectStep(TWaveKind kind)
{
    return kind == wkString ? "Hur" : kind == wkCircle ? "Kor" : "Tegla";
}

// --- The modes' own formulas ---------------------------------------------------

double Ratio(TWaveKind kind, const TModeIndex &index)
{
    switch (kind) {
    case wkString:
        return index.Nodes + 1;
    case wkCircle:
        return TableZero(index.Diameters, index.Nodes + 1) / TableZero(0, 1);
    case wkSquare:
        break;
    }
    const double x = index.Nodes + 1, y = index.Nodes2 + 1;
    return std::sqrt((x * x + 4 * y * y) / 5);
}

// phi_k at a corner of the flat mesh (the string's x; the membranes' x, y
// and stored radius w).
double Shape(TWaveKind kind, const TModeIndex &index, const TGMPVector &v, double span)
{
    switch (kind) {
    case wkString:
        return std::sin((index.Nodes + 1) * Pi * v.X / span);
    case wkCircle: {
        const int m = index.Diameters;
        const double theta = std::atan2(double(v.Y), double(v.X));
        const double radial =
            boost::math::cyl_bessel_j(m, TableZero(m, index.Nodes + 1) * v.W / span) /
            BesselPeak(m);
        return radial * (index.Partner ? std::sin(m * theta) : std::cos(m * theta));
    }
    case wkSquare:
        break;
    }
    return std::sin((index.Nodes + 1) * Pi * v.X / span) *
           std::sin((2 * index.Nodes2 + 2) * Pi * v.Y / span);
}

// The deflection each corner holds: the string's y, the membranes' z on
// the upper flat sheet; and the corner itself.
struct TCorner
{
    TGMPVector Rest;
    double Value;
};

template <typename TVisit> void EachCorner(const TSimulation &sim, TWaveKind kind, TVisit visit)
{
    const TWaveObjects &objs = sim.Objects();
    const TWaveObject &obj = objs.Upper(kind);
    for (int i = 0; i < obj.Count; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (kind == wkString) {
                const TGMPVector &v = obj.Model[i].Vertices[k];
                visit(i, k, TCorner{v, v.Y});
            } else {
                const TFlatSheet &flat =
                    kind == wkCircle ? objs.FCircleFlat.Upper : objs.FSquareFlat.Upper;
                visit(i, k, TCorner{flat.Corners[i][k], flat.Corners[i][k].Z});
            }
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(TWaveKind)

class TestMix : public QObject
{
    Q_OBJECT

private slots:
    // A mix of one term at amplitude 1 draws what the single exact mode
    // with the same counts draws: running (also slowed by the time rule)
    // and in the full field, frame by frame.
    void oneTermEqualsSingleMode_data()
    {
        QTest::addColumn<TWaveKind>("kind");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("then");
        QTest::newRow("string N 3") << wkString << "nodes=3"
                                    << "3"
                                    << "Start";
        QTest::newRow("string N 10, slowed") << wkString << "nodes=10 speed=2"
                                             << "10"
                                             << "Start";
        QTest::newRow("string full field") << wkString << "nodes=5"
                                           << "5"
                                           << "Merev";
        QTest::newRow("circle (2, 1) filled") << wkCircle << "Kit nodes=1 m=2"
                                              << "2,1"
                                              << "Start";
        QTest::newRow("circle (5, 1) wireframe") << wkCircle << "nodes=1 m=5"
                                                 << "5,1"
                                                 << "Start";
        QTest::newRow("circle (0, 3) full field") << wkCircle << "KitDrot nodes=3"
                                                  << "0,3"
                                                  << "Merev";
        QTest::newRow("circle (1, 4) full field, lower sheet") << wkCircle << "Kit nodes=4 m=1"
                                                               << "1,4"
                                                               << "Merev";
        QTest::newRow("circle (5, 10), slowed") << wkCircle << "Kit nodes=10 m=5"
                                                << "5,10"
                                                << "Start";
        QTest::newRow("square (2, 1)") << wkSquare << "Kit v=2 f=1"
                                       << "2,1"
                                       << "Start";
        QTest::newRow("square full field") << wkSquare << "Kit v=3 f=0"
                                           << "3,0"
                                           << "Merev";
    }
    void oneTermEqualsSingleMode()
    {
        QFETCH(TWaveKind, kind);
        QFETCH(QString, counts);
        QFETCH(QString, term);
        QFETCH(QString, then);
        const QString select = SelectStep(kind);
        auto single = std::make_unique<TSimRig>();
        single->Do("Pontos " + select + " " + counts + " " + then);
        auto mixed = std::make_unique<TSimRig>();
        // The mix's counts stay the inputs' own: only the display is taken over.
        QStringList display = counts.split(' ').filter(QRegularExpression("^(Kit|KitDrot|speed)"));
        mixed->Do(select + " " + display.join(' '));
        QVERIFY(mixed->Sim.SetMix(MixFromText(kind, term)));
        mixed->Do(then);
        QCOMPARE(mixed->Sim.State().TimeStepScale, single->Sim.State().TimeStepScale);
        for (int frame = 0; frame < 4; ++frame) {
            single->Do("frame");
            mixed->Do("frame");
            QVERIFY2(single->Frame == mixed->Frame, qPrintable(QString("frame %1").arg(frame)));
            QVERIFY(mixed->LitPixels() > 200);
        }
    }

    // A mix of two terms lays A sum_k a_k phi_k cos(r_k tau + p_k) into the
    // mesh, vertex by vertex, at tau = 0, 0.1, 0.2, 0.3 (normal speed; the
    // terms are slow enough that nothing is slowed).
    void superposition_data()
    {
        QTest::addColumn<TWaveKind>("kind");
        QTest::addColumn<QString>("mix");
        QTest::newRow("string") << wkString << "1:0.5;4:-0.7@30";
        QTest::newRow("circle") << wkCircle << "0,1:0.6;3,2,s:-0.5@45";
        QTest::newRow("circle, a mode and its partner") << wkCircle << "1,0:0.3@10;1,0,s:0.9";
        QTest::newRow("circle, rotating") << wkCircle << "2,1;2,1,s@-90";
        QTest::newRow("square") << wkSquare << "1,0:0.8@-60;2,3:0.4";
    }
    void superposition()
    {
        QFETCH(TWaveKind, kind);
        QFETCH(QString, mix);
        TSimRig rig;
        rig.Do(SelectStep(kind));
        const TModeMix terms = MixFromText(kind, mix);
        QVERIFY(rig.Sim.SetMix(terms));
        rig.Do("Start");
        QCOMPARE(rig.Sim.State().TimeStepScale, 1.0);
        const TWaveObject &obj = rig.Sim.Objects().Upper(kind);
        for (int frame = 0; frame < 4; ++frame) {
            rig.Do("frame");
            const double tau = 0.1 * frame;
            double worst = 0;
            EachCorner(rig.Sim, kind, [&](int, int, const TCorner &c) {
                double sum = 0;
                for (const TMixTerm &t : terms)
                    sum += t.Amplitude * Shape(kind, t.Index, c.Rest, obj.Span) *
                           std::cos(Ratio(kind, t.Index) * tau + t.PhaseDeg * Pi / 180);
                worst = std::max(worst, std::fabs(obj.Amplitude * sum - c.Value));
            });
            QVERIFY2(worst < 1e-6, qPrintable(QString("frame %1: %2").arg(frame).arg(worst)));
        }
    }

    // (2, 1) and its partner a quarter period behind: A R(w) cos(2 theta -
    // r tau), a pattern that turns. Its nodal diameters (where 2 theta -
    // r tau = pi / 2) turn by r d tau / m between frames, r = j_{2,2} /
    // j_{0,1}, d tau = 0.1, m = 2. The pattern's angle is read from the
    // mesh: sum z e^{-2i theta} over a ring band is proportional to
    // e^{-i r tau}.
    void rotatingPair()
    {
        TSimRig rig;
        rig.Do("Kor Kit");
        QVERIFY(rig.Sim.SetMix(MixFromText(wkCircle, "2,1;2,1,s@-90")));
        rig.Do("Start");
        const double r = TableZero(2, 2) / TableZero(0, 1);
        double before = 0;
        for (int frame = 0; frame < 6; ++frame) {
            rig.Do("frame");
            std::complex<double> sum;
            EachCorner(rig.Sim, wkCircle, [&](int, int, const TCorner &c) {
                if (c.Rest.W > 0.205 && c.Rest.W < 0.495) // whole rings: even in theta
                    sum += c.Value *
                           std::polar(1.0, -2 * std::atan2(double(c.Rest.Y), double(c.Rest.X)));
            });
            const double nodal = Pi / 4 - std::arg(sum) / 2; // where cos(2 theta - r tau) = 0
            if (frame > 0) {
                const double turned = std::remainder(nodal - before, Pi / 2);
                QVERIFY2(std::fabs(turned - r * 0.1 / 2) < 1e-4,
                         qPrintable(QString::number(turned, 'g', 9)));
            }
            before = nodal;
        }
    }

    // The full field's envelope, A sum_k |a_k phi_k|, bounds the motion
    // over 200 frames at every corner; the lower sheet holds its negative.
    void envelopeBoundsTheMotion_data()
    {
        QTest::addColumn<TWaveKind>("kind");
        QTest::addColumn<QString>("mix");
        QTest::newRow("string") << wkString << "0:0.5;2:-0.3@20;7:0.8@-45";
        QTest::newRow("circle") << wkCircle << "0,0:0.4;1,1,s:-0.7;1,1@90;4,2:0.3@12";
        QTest::newRow("square") << wkSquare << "0,0:-0.5;1,2:0.6@33;3,1:0.2";
    }
    void envelopeBoundsTheMotion()
    {
        QFETCH(TWaveKind, kind);
        QFETCH(QString, mix);
        const TModeMix terms = MixFromText(kind, mix);
        TSimRig field;
        field.Do(QString(SelectStep(kind)) + (kind == wkString ? "" : " Kit"));
        QVERIFY(field.Sim.SetMix(terms));
        field.Do("Merev");
        std::vector<double> envelope;
        EachCorner(field.Sim, kind, [&](int, int k, const TCorner &c) {
            envelope.push_back(kind == wkString && k >= 2 ? -c.Value : c.Value);
        });
        if (kind != wkString) {
            const TWaveObjects &objs = field.Sim.Objects();
            const TFlatSheet &lower =
                kind == wkCircle ? objs.FCircleFlat.Lower : objs.FSquareFlat.Lower;
            for (int i = 0; i < objs.Upper(kind).Count; ++i)
                for (int k = 0; k < 4; ++k)
                    QCOMPARE(lower.Corners[i][k].Z, -float(envelope[std::size_t(i * 4 + k)]));
        }
        TSimRig running;
        running.Do(SelectStep(kind));
        QVERIFY(running.Sim.SetMix(terms));
        running.Do("Start");
        double closest = 1e9; // how near the motion comes to its bound
        for (int frame = 0; frame < 200; ++frame) {
            running.Do("frame");
            std::size_t at = 0;
            EachCorner(running.Sim, kind, [&](int, int, const TCorner &c) {
                const double bound = envelope[at++];
                QVERIFY(bound >= 0);
                QVERIFY(std::fabs(c.Value) <= bound + 1e-6);
                if (bound > 0.05)
                    closest = std::min(closest, bound - std::fabs(c.Value));
            });
        }
        QVERIFY(closest < 0.05); // the bound is not a loose one
    }

    // The time rule for a mix: tau's step is the speed's, or (pi / 4) /
    // r_max when the fastest term would pass a quarter of pi a frame. The
    // string's N = 10 (r = 11) beside N = 0: 0.275 and 0.55 a frame pass,
    // 1.1 and 2.2 are slowed to 0.785 / 1.1 and 0.785 / 2.2 of the speed.
    // Its amplitude 0 leaves it out: nothing slowed.
    void timeRule_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("mix");
        QTest::addColumn<double>("scale");
        QTest::newRow("quarter") << "0.25"
                                 << "0;10" << 1.0;
        QTest::newRow("half") << "0.5"
                              << "0;10" << 1.0;
        QTest::newRow("normal") << "1"
                                << "0;10" << 0.7139983;
        QTest::newRow("double") << "2"
                                << "0;10" << 0.3569992;
        QTest::newRow("double, the fast one silent") << "2"
                                                     << "0;10:0" << 1.0;
    }
    void timeRule()
    {
        QFETCH(QString, speed);
        QFETCH(QString, mix);
        QFETCH(double, scale);
        TSimRig rig;
        rig.Do("speed=" + speed);
        QVERIFY(rig.Sim.SetMix(MixFromText(wkString, mix)));
        QVERIFY(std::fabs(rig.Sim.State().TimeStepScale - scale) < 1e-7);
        const double s = 0.1 * speed.toDouble();
        const double step = rig.Sim.Motion().TauStep().ToDouble();
        QVERIFY2(std::fabs(step - s * rig.Sim.State().TimeStepScale) < 1e-12,
                 qPrintable(QString::number(step, 'g', 17)));
        // The terms that move, move at most a quarter of pi a frame.
        for (int k = 0; k < rig.Sim.Motion().Count(); ++k)
            QVERIFY(rig.Sim.Motion().Term(k).Amplitude == 0 ||
                    rig.Sim.Motion().Term(k).Step.ToDouble() <= Pi / 4 + 1e-12);
    }

    // The commands: a mix switches the exact modes on and is shown; each
    // object keeps its own; a node input, Stop, the classic modes and the
    // single mode end it. Every change is a change of what a frame shows.
    void commands()
    {
        TSimRig rig;
        TSimulation &sim = rig.Sim;
        const TControlState &s = sim.State();
        std::uint64_t version = sim.Version();
        auto changed = [&] {
            const bool grew = sim.Version() > version;
            version = sim.Version();
            return grew;
        };
        rig.Do("Kor");
        changed();
        QVERIFY(sim.SetMixTerm({{1, 0, 2, true}, 0.5, 30}));
        QVERIFY(changed());
        QCOMPARE(s.Modes, TModes::Exact);
        QVERIFY(s.MixShown && s.MixTerms == 1);
        const std::uint32_t writes = s.MixWrites;
        QVERIFY(sim.SetMixTerm({{0, 0, 0, false}, -1, 0}));
        QVERIFY(changed() && s.MixTerms == 2 && s.MixWrites > writes);
        QCOMPARE(QString::fromStdString(MixText(sim.Mix())), QString("0,0:-1;2,1,s:0.5@30"));
        QVERIFY(!sim.SetMixTerm({{0, 0, 0, true}, 1, 0})); // m = 0 has no partner
        QVERIFY(!sim.SetMixTerm({{1, 0, 0, false}, 1.5, 0}));
        QVERIFY(!changed());
        QVERIFY(!sim.SetMix(TModeMix(wkSquare))); // not the circle's
        QVERIFY(sim.RemoveMixTerm({0, 0, 0, false}));
        QVERIFY(changed() && s.MixTerms == 1);
        QVERIFY(!sim.RemoveMixTerm({0, 0, 0, false}));

        // Each object its own: the string shows its mode, the circle its mix.
        rig.Do("Hur");
        QVERIFY(!s.MixShown);
        rig.Do("Kor");
        QVERIFY(s.MixShown && s.MixTerms == 1);
        sim.ClearMix();
        QVERIFY(changed() && s.MixShown && s.MixTerms == 0);
        sim.ShowSingleMode();
        QVERIFY(changed() && !s.MixShown && sim.Mix().Empty());

        // A node input, Stop and the classic modes end it.
        for (const char *ending : {"nodes=2", "m=3", "Stop", "Klasszikus"}) {
            QVERIFY(sim.SetMix(MixFromText(wkCircle, "1,1;3,0")));
            QVERIFY(s.MixShown);
            rig.Do(ending);
            QVERIFY2(!s.MixShown && sim.Mix().Empty(), ending);
            QCOMPARE(s.MixTerms, 0);
        }
        QCOMPARE(s.Modes, TModes::Classic);
        // The rectangle's nodal lines too; another object's input does not.
        rig.Do("Tegla");
        QVERIFY(sim.SetMix(MixFromText(wkSquare, "1,1")));
        rig.Do("nodes=4");
        QVERIFY(s.MixShown);
        rig.Do("f=1");
        QVERIFY(!s.MixShown);
        QVERIFY(rig.Errors.isEmpty());
    }

    // A saved animation of a running mix: one common period when every
    // ratio is a whole multiple of the slowest (the string's; a mode and its
    // partner), closed as an exact mode's (n = round(2 pi / the slowest
    // term's step), each term (r_k / r_slowest) 2 pi / n a frame, so the last
    // frame runs into the first), else 4 s at 60 passes a second, the frames
    // the simulation draws next. The request gives the same count.
    void savedFrames_data()
    {
        QTest::addColumn<TWaveKind>("kind");
        QTest::addColumn<QString>("mix");
        QTest::addColumn<int>("frames");
        // round(2 pi / 0.1), round(2 pi / 0.2), round(2 pi / 0.350015)
        QTest::newRow("string harmonics") << wkString << "0;1:0.5;5@90" << 63;
        QTest::newRow("string without its fundamental") << wkString << "1;3:0.5;5" << 31;
        QTest::newRow("a mode and its partner") << wkCircle << "2,1;2,1,s@-90" << 18;
        QTest::newRow("the slowest silent") << wkString << "0:0;1;3" << 31;
        QTest::newRow("circle, inharmonic") << wkCircle << "0,0;0,1" << 240;
        QTest::newRow("square (0, 0) and (1, 1): 1 and 2") << wkSquare << "0,0;1,1" << 63;
        QTest::newRow("square, inharmonic") << wkSquare << "0,0;1,0" << 240;
        QTest::newRow("nothing moves") << wkSquare << "0,0:0" << 1;
    }
    void savedFrames()
    {
        QFETCH(TWaveKind, kind);
        QFETCH(QString, mix);
        QFETCH(int, frames);
        TSimRig rig;
        rig.Do(QString(SelectStep(kind)) + (kind == wkString ? "" : " Kit"));
        QVERIFY(rig.Sim.SetMix(MixFromText(kind, mix)));
        rig.Do("Start frame frame");
        QCOMPARE(FramesOfScene(rig.Sim), frames);
        TSceneRequest request;
        request.Object = kind;
        request.Display = kind == wkString ? TDisplay::Wireframe : TDisplay::Filled;
        request.Mix = MixFromText(kind, mix);
        QCOMPARE(FramesPerPeriod(request), frames);

        TSceneSnapshot snapshot(rig.Sim, rig.View);
        std::vector<std::uint16_t> saved;
        snapshot.View().Present = [&saved](const TDIB16bit &frame) {
            saved.assign(std::size_t(frame.GetWidth()) * frame.GetHeight(), 0);
            frame.Blit(saved.data(), frame.GetWidth() * 2);
        };
        QCOMPARE(snapshot.FrameCount(), frames);
        const bool closed = frames != InharmonicMixFrames && frames > 1;
        for (int k = 0; k < std::min(frames, 3); ++k) {
            QVERIFY(snapshot.DrawNext());
            rig.Do("frame");
            if (k == 0 || !closed) // a closed loop's steps are 2 pi / n
                QVERIFY(saved == rig.Frame);
        }
        if (!closed)
            return;
        // The loop: the motion a period on is the first one, every term that
        // moves a whole number of turns further.
        const TAnimationPeriod period = rig.Sim.Period();
        TMixMotion first = rig.Sim.Motion(), last;
        for (int k = 0; k <= frames; ++k)
            period.MixAt(first, k, last);
        for (int k = 0; k < first.Count(); ++k) {
            if (first.Term(k).Amplitude == 0)
                continue;
            const double turns = (last.Term(k).Phase - first.Term(k).Phase) / (2 * Pi);
            QVERIFY(std::fabs(turns - std::nearbyint(turns)) < 1e-9 && turns >= 1);
        }
    }

    // A mix set while still shows nothing until Start; the first running
    // frame is at tau = 0; a paused mix steps forward and back.
    void stepping()
    {
        TSimRig rig;
        rig.Do("Kor Kit");
        QVERIFY(rig.Sim.SetMix(MixFromText(wkCircle, "0,0;1,0@45")));
        QCOMPARE(rig.Sim.Motion().Tau(), 0.0);
        rig.Do("Start frame frame frame Start");
        const std::vector<std::uint16_t> third = rig.Frame;
        rig.Do("Back Fwd");
        QVERIFY(rig.Frame == third);
        rig.Do("Fwd");
        QVERIFY(rig.Frame != third);
        QVERIFY(std::fabs(rig.Sim.Motion().Tau() - 0.4) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestMix)
#include "tst_mix.moc"
