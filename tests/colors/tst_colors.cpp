// SPDX-License-Identifier: GPL-3.0-or-later
// TColor to 5-5-5 conversion, the shade table and its use on a pixel.
#include <QTest>

#include <cmath>
#include <memory>

#include "dib16/dib16.h"
#include "gmp/colors.h"

namespace {

TColor Rgb(int red, int green, int blue)
{
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

// Pixel with the same 5-bit value in every channel.
std::uint16_t Grey16(int v)
{
    return std::uint16_t((v << 10) | (v << 5) | v);
}

// Row v of the shade table worked out in exact integer arithmetic, apart
// from the table's own float computation. Levels up to 15 darken: level *
// v / 15 rounded, never a half. Levels 16 to 31 brighten by k = level - 15
// sixteenths of the way to 31: (16 v + k (31 - v)) / 16 rounded. Where that
// is a half, the float v / 15 of the table decides: it lies above v / 15 for
// v up to 16 and the even v from 18 to 28 (the half goes up) and below for
// the odd v from 17 to 29 and for 30 (down).
QList<int> ExpectedShadeRow(int v)
{
    QList<int> row;
    for (int level = 0; level <= 15; ++level)
        row << (2 * level * v + 15) / 30;
    const bool halfGoesUp = v <= 16 || (v <= 28 && v % 2 == 0);
    for (int k = 1; k <= 16; ++k) {
        const int sixteenths = 16 * v + k * (31 - v);
        const int whole = sixteenths / 16;
        const int rest = sixteenths % 16;
        row << whole + (rest > 8 || (rest == 8 && halfGoesUp) ? 1 : 0);
    }
    return row;
}

QList<int> ShadeRow(const TShadeTable &table, int v)
{
    return QList<int>(std::begin(table[v]), std::end(table[v]));
}

} // namespace

class TestColors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colorTo16_data();
    void colorTo16();
    void colorTo16OfEveryColour();
    void smallestChannelForEachValue_data();
    void smallestChannelForEachValue();
    void shadeTableRows_data();
    void shadeTableRows();
    void shadeTableHalves();
    void applyShadeLevels();
    void applyShadeOfBlack();
    void setObjectColor();

private:
    TShadeTable FTable{};
};

void TestColors::initTestCase()
{
    BuildShadeTable(FTable);
}

void TestColors::colorTo16_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<int>("expected");
    QTest::newRow("black") << Rgb(0, 0, 0) << 0x0000;
    QTest::newRow("white") << Rgb(255, 255, 255) << 0x7FFF;
    QTest::newRow("red") << Rgb(255, 0, 0) << 0x7C00;
    QTest::newRow("green") << Rgb(0, 255, 0) << 0x03E0;
    QTest::newRow("blue") << Rgb(0, 0, 255) << 0x001F;
    QTest::newRow("grey 128: the only exact half") << Rgb(128, 128, 128) << 0x4210;
    QTest::newRow("grey 127") << Rgb(127, 127, 127) << 0x3DEF;
    QTest::newRow("4 -> 0, 5 -> 1, 251 -> 30") << Rgb(4, 5, 251) << ((0 << 10) | (1 << 5) | 30);
    QTest::newRow("252 -> 31") << Rgb(252, 0, 0) << (31 << 10);
    QTest::newRow("top byte ignored") << (Rgb(255, 0, 0) | 0xFF000000u) << 0x7C00;
    QTest::newRow("system colour code taken as bytes") << TColor(0x80000005) << 0x0400;
}

void TestColors::colorTo16()
{
    QFETCH(TColor, color);
    QFETCH(int, expected);
    QCOMPARE(int(ColorTo16(color)), expected);
}

// Every colour, against the conversion written out step by step: the
// channel times 0.390625 stored as a single, times 0.31 stored as a single,
// rounded half to even.
void TestColors::colorTo16OfEveryColour()
{
    int to5[256];
    for (int c = 0; c < 256; ++c) {
        const float percent = static_cast<float>(c * 0.390625L);
        const float scaled = static_cast<float>(percent * 0.31L);
        to5[c] = static_cast<int>(std::nearbyint(scaled));
    }
    int wrong = 0;
    for (TColor color = 0; color < 0x1000000; ++color) {
        const int expected =
            to5[color & 0xFF] << 10 | to5[(color >> 8) & 0xFF] << 5 | to5[(color >> 16) & 0xFF];
        wrong += ColorTo16(color) != expected;
    }
    QCOMPARE(wrong, 0);
}

void TestColors::smallestChannelForEachValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("smallest");
    const int smallest[32] = {0,   5,   13,  21,  29,  38,  46,  54,  62,  71,  79,
                              87,  95,  104, 112, 120, 128, 137, 145, 153, 162, 170,
                              178, 186, 195, 203, 211, 219, 228, 236, 244, 252};
    for (int v = 0; v < 32; ++v)
        QTest::addRow("%d", v) << v << smallest[v];
}

// Each 5-bit value starts at the given channel value; checked in every
// channel, so the shifts are covered too.
void TestColors::smallestChannelForEachValue()
{
    QFETCH(int, value);
    QFETCH(int, smallest);
    QCOMPARE(int(ColorTo16(Rgb(smallest, 0, 0))), value << 10);
    QCOMPARE(int(ColorTo16(Rgb(0, smallest, 0))), value << 5);
    QCOMPARE(int(ColorTo16(Rgb(0, 0, smallest))), value);
    if (smallest > 0)
        QCOMPARE(int(ColorTo16(Rgb(smallest - 1, smallest - 1, smallest - 1))),
                 int(Grey16(value - 1)));
}

void TestColors::shadeTableRows_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<QList<int>>("entries");
    for (int v = 0; v < 32; ++v)
        QTest::addRow("%d", v) << v << ExpectedShadeRow(v);
}

void TestColors::shadeTableRows()
{
    QFETCH(int, v);
    QFETCH(QList<int>, entries);
    QCOMPARE(ShadeRow(FTable, v), entries);
}

// Where the exact value is a half, the single v / 15 decides the direction:
// up for v 0..16 and the even v 18..28, down for the odd v 17..29 and v 30.
void TestColors::shadeTableHalves()
{
    QCOMPARE(FTable[7][16], 9);   // 8.5 rounded up
    QCOMPARE(FTable[23][16], 23); // 23.5 rounded down
    for (int v = 0; v < 32; ++v) {
        QCOMPARE(FTable[v][15], v);
        QCOMPARE(FTable[v][0], 0);
        QCOMPARE(FTable[v][31], 31);
        for (int level = 0; level < 32; ++level) {
            const int entry = FTable[v][level];
            QVERIFY(entry >= 0 && entry <= 31);
            // Never further than one half from the exact value.
            const double exact =
                level <= 15 ? level * v / 15.0 : v + (level - 15) * (31 - v) / 16.0;
            QVERIFY2(std::abs(entry - exact) <= 0.5,
                     qPrintable(QString("[%1][%2]").arg(v).arg(level)));
            if (std::abs(entry - exact) == 0.5) {
                const bool up = entry > exact;
                const bool expectUp = v <= 16 || (v <= 28 && v % 2 == 0);
                QVERIFY2(up == expectUp, qPrintable(QString("half at [%1][%2]").arg(v).arg(level)));
            }
        }
    }
}

void TestColors::applyShadeLevels()
{
    for (int c = 0; c <= 0x7FFF; ++c) {
        const auto color = std::uint16_t(c);
        QCOMPARE(ApplyShade16(FTable, color, 15), color);
        QCOMPARE(ApplyShade16(FTable, color, 0), std::uint16_t(0));
        QCOMPARE(ApplyShade16(FTable, color, 31), std::uint16_t(0x7FFF));
    }
    // Each channel through its own row: red 30, green 7, blue 23 at level 16.
    const std::uint16_t mixed = (30 << 10) | (7 << 5) | 23;
    QCOMPARE(ApplyShade16(FTable, mixed, 16), std::uint16_t((30 << 10) | (9 << 5) | 23));
}

void TestColors::applyShadeOfBlack()
{
    const int brighter[16] = {2, 4, 6, 8, 10, 12, 14, 16, 17, 19, 21, 23, 25, 27, 29, 31};
    for (int level = 0; level <= 15; ++level)
        QCOMPARE(ApplyShade16(FTable, 0, level), std::uint16_t(0));
    for (int level = 16; level <= 31; ++level)
        QCOMPARE(ApplyShade16(FTable, 0, level), Grey16(brighter[level - 16]));
}

void TestColors::setObjectColor()
{
    auto obj = std::make_unique<TGMPObject>();
    SetObjectColor(*obj, Rgb(128, 0, 255));
    QCOMPARE(obj->Color, Rgb(128, 0, 255));
    QCOMPARE(obj->Color16, std::uint16_t((16 << 10) | 31));
    QCOMPARE(obj->Count, 0); // nothing else touched
}

QTEST_APPLESS_MAIN(TestColors)
#include "tst_colors.moc"
