// SPDX-License-Identifier: GPL-3.0-or-later
// The physics the help states, in both languages, against the formulas:
// the numbers it quotes are worked out here from the Bessel zeros
// (Abramowitz and Stegun's Table 9.5, and Boost.Math beyond it), and the
// sentences that once said otherwise stay mended.
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <boost/math/special_functions/bessel.hpp>
#include <cmath>
#include <numbers>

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
                                       QString::fromUtf8("Ezért szól a dob tompán")};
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
                                       QStringLiteral("That is why a drum sounds dull")};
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

QTEST_APPLESS_MAIN(TestHelpPhysics)
#include "tst_helpphysics.moc"
