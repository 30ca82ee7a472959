// SPDX-License-Identifier: GPL-3.0-or-later
// The phase step on every platform: the extended constants the animation
// adds, modelled exactly, against the compiler's long double ones, and the
// phases they give against the sums in long double, over long runs.
#include <QTest>

#include <cfloat>
#include <cmath>
#include <random>

#include "sim/speed.h"

class TestPhase : public QObject
{
    Q_OBJECT

private slots:
    void stepsAreTheExtendedConstants_data()
    {
        QTest::addColumn<int>("speed");
        for (TSpeed speed : {TSpeed::Quarter, TSpeed::Half, TSpeed::Normal, TSpeed::Double})
            QTest::addRow("%d", static_cast<int>(speed)) << static_cast<int>(speed);
    }

    // Each step, and thousands of steps forward and back from phases of
    // every size, as long double would take them.
    void stepsAreTheExtendedConstants()
    {
        static_assert(LDBL_MANT_DIG == 64, "the reference is the x87's 80-bit long double");
        QFETCH(int, speed);
        const auto s = static_cast<TSpeed>(speed);
        const long double step = PhaseStepOf(s);
        const TExtended extended = ExtendedPhaseStepOf(s);
        QCOMPARE(
            std::ldexp(static_cast<long double>(extended.Significand()), extended.Exponent() - 63),
            step);
        std::mt19937_64 random(static_cast<unsigned>(speed));
        double forward = 0;
        double back = 0;
        for (int frame = 0; frame < 200000; ++frame) {
            const double expectedForward = static_cast<double>(forward + step);
            const double expectedBack = static_cast<double>(back - step);
            forward = (TExtended(forward) + extended).ToDouble();
            back = (TExtended(back) - extended).ToDouble();
            QVERIFY(forward == expectedForward);
            QVERIFY(back == expectedBack);
            // A phase of any size, as a long animation reaches.
            if (frame % 1000 == 999) {
                forward = std::ldexp(static_cast<double>(random() >> 11), -53 + frame % 40);
                back = -forward;
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestPhase)
#include "tst_phase.moc"
