// SPDX-License-Identifier: GPL-3.0-or-later
// The physics the help states, in both languages, against the formulas:
// the numbers it quotes are worked out here from the Bessel zeros
// (Abramowitz and Stegun's Table 9.5, and Boost.Math beyond it), and the
// sentences that once said otherwise stay mended.
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <boost/math/special_functions/bessel.hpp>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The help as plain text, white space folded; tags dropped but for the
// sub- and superscripts, which are kept as they are written ("j<sub>0,1</sub>").
QString HelpText(const QString &file)
{
    QFile help(QStringLiteral(KVELMAR_DATA_DIR "/") + file);
    if (!help.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(help.readAll());
    text.remove(QRegularExpression(QStringLiteral("<(?!/?su[bp]>)[^>]*>")));
    return text.simplified();
}

double Zero(int m, int k)
{
    return boost::math::cyl_bessel_j_zero(static_cast<double>(m), k);
}

// A number as the help writes it: fixed decimals, the language's separator.
QString Written(double value, int decimals, QChar separator)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), separator);
}

} // namespace

class TestHelpPhysics : public QObject
{
    Q_OBJECT

private slots:
    void zerosTypedAsPublished();
    void quotedNumbers_data();
    void quotedNumbers();
    void mendedSentences_data();
    void mendedSentences();
    void rotatingPair();
    void pluckSeries();
    void circleModesNeverShareAPeriod();
};

// The zeros the numbers below come from are the published ones.
void TestHelpPhysics::zerosTypedAsPublished()
{
    QVERIFY(std::fabs(Zero(0, 1) - 2.4048255577) < 1e-9);
    QVERIFY(std::fabs(Zero(0, 5) - 14.9309177086) < 1e-9);
    QVERIFY(std::fabs(Zero(1, 1) - 3.8317059702) < 1e-9);
    QVERIFY(std::fabs(Zero(4, 1) - 7.5883424345) < 1e-9);
}

void TestHelpPhysics::quotedNumbers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("hu") << QStringLiteral("kvelmar.hlp") << QChar(',');
    QTest::newRow("en") << QStringLiteral("kvelmar-en.hlp") << QChar('.');
}

// Every number below must stand in the help as the formula gives it.
void TestHelpPhysics::quotedNumbers()
{
    QFETCH(QString, file);
    QFETCH(QChar, separator);
    const QString text = HelpText(file);
    QVERIFY2(!text.isEmpty(), qPrintable(file));
    const auto expect = [&](double value, int decimals) {
        const QString number = Written(value, decimals, separator);
        QVERIFY2(text.contains(number), qPrintable(file + ": no " + number));
    };

    // Pi minus the k-th gap between the zeros of J0: 0.026, 0.008, 0.004,
    // and 0.0004 by the tenth; it shrinks like 1/k^2 (McMahon's expansion
    // gives pi / (8 beta_k beta_{k+1}) with beta_k = (k - 1/4) pi).
    const auto shortfall = [](int k) { return std::numbers::pi - (Zero(0, k + 1) - Zero(0, k)); };
    for (int k = 1; k <= 3; ++k)
        expect(shortfall(k), 3);
    expect(shortfall(10), 4);
    const double beta10 = 9.75 * std::numbers::pi, beta11 = 10.75 * std::numbers::pi;
    QVERIFY(std::fabs(shortfall(10) - std::numbers::pi / (8 * beta10 * beta11)) < 1e-5);
    for (int k = 1; k <= 3; ++k)
        expect(Zero(0, k + 1) - Zero(0, k), 3);

    // The circle's f / f1 table: j_{m,N+1} / j_{0,1}.
    for (int m = 0; m <= 2; ++m)
        for (int n = 0; n <= 2; ++n)
            expect(Zero(m, n + 1) / Zero(0, 1), 3);

    // The ideal membrane's modes with one to four nodal diameters and no
    // nodal circle, against the first of them.
    for (int m = 2; m <= 4; ++m)
        expect(Zero(m, 1) / Zero(1, 1), 2);

    // The classic circle's drawn fundamental, cos(pi w / (2S)): 2 pi / k =
    // 4S for a radius of 1 nm, where the read-out says 2S / (N + 1) = 2.
    expect(4.0, 2);

    // The rotating (2, 1) pattern at normal speed, 0.1 of tau a frame: a
    // nodal diameter turns by r dtau / m a frame, in radians and degrees,
    // and a closed period of the pair is round(2 pi / (r dtau)) frames.
    const double normalStep = 0.1;
    const double r21 = Zero(2, 2) / Zero(0, 1);
    expect(r21, 3);
    expect(r21 * normalStep / 2, 3);
    expect(r21 * normalStep / 2 * 180 / std::numbers::pi, 1);
    const long frames = std::lround(2 * std::numbers::pi / (r21 * normalStep));
    QVERIFY2(text.contains(QString::number(frames) + (separator == QLatin1Char(',')
                                                          ? QString::fromUtf8(" képkocka")
                                                          : QStringLiteral(" frames"))),
             qPrintable(file + ": no period of " + QString::number(frames) + " frames"));

    // The time rule on the string's mode with 10 nodes (f / f1 = 11) at
    // double speed, 0.2 a frame: it would move 2.2 a frame, its step is
    // (pi / 4) / 11 and the read-out's slowing that over 0.2.
    const double doubleStep = 0.2, fastest = 11;
    expect(fastest * doubleStep, 1);
    const double ruled = std::numbers::pi / 4 / fastest;
    expect(ruled, 4);
    const QString slowing = QString::fromUtf8("× ") + Written(ruled / doubleStep, 2, separator);
    QVERIFY2(text.contains(slowing), qPrintable(file + ": no " + slowing));

    // A pluck at the string's middle, a = 1/2: a_1 = 8 / pi^2 and
    // a_3 = 2 sin(3 pi / 2) / (9 pi^2 / 4) = -8 / (9 pi^2), written with
    // its own minus sign. The share of a mode's amplitude left after one
    // period of its own, e^(-D r tau) with r tau grown by 2 pi.
    const double pi = std::numbers::pi;
    expect(8 / (pi * pi), 3);
    expect(8 / (9 * pi * pi), 3);
    for (const double damping : {0.1, 0.2})
        expect(std::exp(-2 * pi * damping), 3);
}

void TestHelpPhysics::mendedSentences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("gone");
    QTest::newRow("hu") << QStringLiteral("kvelmar.hlp")
                        << QStringList{QString::fromUtf8("a húr képlete a sugárra átvive"),
                                       QString::fromUtf8("csomóátmérők nélkül (m = 0)"),
                                       QString::fromUtf8("a hosszabbik oldalt keresztező"),
                                       QString::fromUtf8("a rövidebbik oldalt keresztező"),
                                       QString::fromUtf8("Az üstdobnak viszont határozott hangja"),
                                       QString::fromUtf8("Milyen hullám?")}
                        << QStringList{QString::fromUtf8("és csak lassan közelít π-hez"),
                                       QString::fromUtf8("A hullámhossz mindkét esetben 2π/"),
                                       QString::fromUtf8("Ezért szól a dob tompán"),
                                       QString::fromUtf8("lassabb sebességet javasol")};
    QTest::newRow("en") << QStringLiteral("kvelmar-en.hlp")
                        << QStringList{QStringLiteral("the string's formula carried over to the"),
                                       QStringLiteral("without nodal diameters (m = 0)"),
                                       QStringLiteral("cross the long side"),
                                       QStringLiteral("cross the short side"),
                                       QStringLiteral(
                                           "A real kettledrum (timpani) does have a clear"),
                                       QStringLiteral("Which kind of wave?")}
                        << QStringList{QStringLiteral("gap nears π only slowly"),
                                       QStringLiteral("In both, the wavelength is 2π/"),
                                       QStringLiteral("That is why a drum sounds dull"),
                                       QStringLiteral("suggests a slower speed")};
}

// What the help once got wrong: the classic circle's read-out taken for
// 2 pi / k, the symmetry of every circle mode, the rectangle's counts
// named by direction only, a drum without pitch, and nothing on matter
// waves, whose frequencies go as k^2.
void TestHelpPhysics::mendedSentences()
{
    QFETCH(QString, file);
    QFETCH(QStringList, present);
    QFETCH(QStringList, gone);
    const QString text =
        HelpText(file).remove(QStringLiteral("<sub>")).remove(QStringLiteral("</sub>"));
    for (const QString &phrase : present)
        QVERIFY2(text.contains(phrase), qPrintable(file + ": missing \"" + phrase + "\""));
    for (const QString &phrase : gone)
        QVERIFY2(!text.contains(phrase), qPrintable(file + ": still \"" + phrase + "\""));
}

// The pluck's series a_n = 2 sin(n pi a) / (n^2 pi^2 a (1 - a)), as the
// help writes it, is the pulled string: summed back, it gives the triangle
// of height 1 with its corner at a, x / a before it and (1 - x) / (1 - a)
// after; at the middle the even harmonics are left out.
void TestHelpPhysics::pluckSeries()
{
    const double pi = std::numbers::pi;
    const auto pluck = [pi](int n, double a) {
        return 2 * std::sin(n * pi * a) / (n * n * pi * pi * a * (1 - a));
    };
    QVERIFY(std::fabs(pluck(2, 0.5)) < 1e-15 && std::fabs(pluck(4, 0.5)) < 1e-15);
    for (const double a : {0.5, 0.2}) {
        for (const double x : {0.1, 0.35, 0.5, 0.8}) {
            double sum = 0;
            for (int n = 1; n <= 4000; ++n)
                sum += pluck(n, a) * std::sin(n * pi * x);
            const double triangle = x <= a ? x / a : (1 - x) / (1 - a);
            QVERIFY2(std::fabs(sum - triangle) < 1e-3, qPrintable(QString::number(sum)));
        }
    }
}

// What the help says of a mode and its partner at -90 degrees: the sum
// cos(m theta) cos(r tau) + sin(m theta) cos(r tau - pi / 2) is
// cos(m theta - r tau), whose nodal diameters lie at m theta - r tau =
// pi / 2 + k pi, turning by r dtau / m as tau grows by dtau; at +90 degrees
// they turn the other way. Checked on the sum itself: zero, and changing
// sign, where the help puts a nodal diameter, at several times.
void TestHelpPhysics::rotatingPair()
{
    const double r = Zero(2, 2) / Zero(0, 1);
    const int m = 2;
    const auto sum = [&](double theta, double tau, double partnerPhase) {
        return std::cos(m * theta) * std::cos(r * tau) +
               std::sin(m * theta) * std::cos(r * tau + partnerPhase);
    };
    for (const double tau : {0.0, 0.1, 0.37, 2.0}) {
        for (const double sign : {-1.0, 1.0}) {
            const double node = (std::numbers::pi / 2 - sign * r * tau) / m;
            // A zero of the sum, changing sign across it: a nodal diameter.
            QVERIFY(std::fabs(sum(node, tau, sign * std::numbers::pi / 2)) < 1e-12);
            QVERIFY(sum(node - 0.01, tau, sign * std::numbers::pi / 2) *
                        sum(node + 0.01, tau, sign * std::numbers::pi / 2) <
                    0);
        }
    }
}

// The help says a mix of two circle modes of different frequencies never
// repeats: no ratio of two zeros j_{m,N+1} of the inputs' ranges (m 0..5,
// N 0..10) is a whole number. The nearest, j_{1,7} / j_{4,1}, misses 3 by
// 0.00065; a whole multiple would need to be met to a billionth.
void TestHelpPhysics::circleModesNeverShareAPeriod()
{
    std::vector<double> zeros;
    for (int m = 0; m <= 5; ++m)
        for (int n = 1; n <= 11; ++n)
            zeros.push_back(Zero(m, n));
    double nearest = 1;
    for (const double slow : zeros)
        for (const double fast : zeros)
            if (fast > slow * (1 + 1e-12)) {
                const double ratio = fast / slow;
                nearest = std::min(nearest, std::fabs(ratio - std::nearbyint(ratio)));
            }
    QVERIFY2(nearest > 1e-4, qPrintable(QString::number(nearest)));
    QVERIFY(std::fabs(Zero(1, 7) / Zero(4, 1) - 3) < 7e-4);
}

QTEST_APPLESS_MAIN(TestHelpPhysics)
#include "tst_helpphysics.moc"
