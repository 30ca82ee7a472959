// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-bit surface (layout, Clear, HLine, Blit) and the canvas lines drawn
// over it.
#include <QTest>

#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "dib16/dib16.h"

namespace {

// The 16-bit words of the whole memory, padding included, in memory order.
std::vector<std::uint16_t> MemoryWords(const TDIB16bit &dib)
{
    std::vector<std::uint16_t> words(static_cast<std::size_t>(dib.GetStride()) * dib.GetHeight() /
                                     2);
    if (!words.empty())
        std::memcpy(words.data(), dib.Bits(), words.size() * 2);
    return words;
}

// The surface as seen on screen, top line first: '#' for a non-zero pixel.
QStringList Picture(const TDIB16bit &dib)
{
    QStringList lines;
    for (int row = dib.GetHeight() - 1; row >= 0; --row) {
        QString line;
        for (int col = 0; col < dib.GetWidth(); ++col)
            line += dib.GetPixel(col, row) != 0 ? QLatin1Char('#') : QLatin1Char('.');
        lines << line;
    }
    return lines;
}

int NonZeroPixels(const TDIB16bit &dib)
{
    int count = 0;
    for (int row = 0; row < dib.GetHeight(); ++row)
        for (int col = 0; col < dib.GetWidth(); ++col)
            count += dib.GetPixel(col, row) != 0;
    return count;
}

} // namespace

class TestDib16 : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void clearFillsPadding_data();
    void clearFillsPadding();
    void rowsLieBottomUp();
    void hline_data();
    void hline();
    void blitIsTopDown();
    void tallerThanTheRowTable();
    void emptySize_data();
    void emptySize();
    void tooWideIsRejected();

    void lines_data();
    void lines();
    void lineMovesPenAndUsesPenColour();
    void clippedLineMatchesUnclipped();
    void farAwayLinesWalkOnlyTheSurface();
};

void TestDib16::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("stride");
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("2") << 2 << 4;
    QTest::newRow("3 (2 padding bytes)") << 3 << 8;
    QTest::newRow("4") << 4 << 8;
    QTest::newRow("480") << 480 << 960;
    QTest::newRow("481") << 481 << 964;
}

void TestDib16::layout()
{
    QFETCH(int, width);
    QFETCH(int, stride);
    const TDIB16bit dib(5, width);
    QCOMPARE(dib.GetWidth(), width);
    QCOMPARE(dib.GetHeight(), 5);
    QCOMPARE(dib.GetStride(), stride);
    // A new surface is black everywhere, padding included.
    for (std::uint16_t word : MemoryWords(dib))
        QCOMPARE(word, std::uint16_t(0));
    // Rows follow each other at the stride: one table entry per row.
    for (int row = 1; row < 5; ++row)
        QCOMPARE(reinterpret_cast<const std::uint8_t *>(dib.Row(row)) - dib.Bits(),
                 std::ptrdiff_t(row) * stride);
}

void TestDib16::clearFillsPadding_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("odd width 3") << 3;
    QTest::newRow("even width 4") << 4;
    QTest::newRow("odd width 481") << 481;
}

void TestDib16::clearFillsPadding()
{
    QFETCH(int, width);
    TDIB16bit dib(7, width);
    dib.Clear(0x1234);
    const auto words = MemoryWords(dib);
    QCOMPARE(words.size(), std::size_t(dib.GetStride()) * 7 / 2);
    for (std::uint16_t word : words)
        QCOMPARE(word, std::uint16_t(0x1234));
    dib.Clear(0x7FFF);
    QCOMPARE(dib.GetPixel(width - 1, 6), std::uint16_t(0x7FFF));
}

void TestDib16::rowsLieBottomUp()
{
    TDIB16bit dib(4, 3);
    dib.SetPixel(0, 0, 0x0001); // bottom line: first word of the memory
    dib.SetPixel(2, 3, 0x7C00); // top line: last row in memory
    const auto words = MemoryWords(dib);
    QCOMPARE(words[0], std::uint16_t(0x0001));
    QCOMPARE(words[3 * dib.GetStride() / 2 + 2], std::uint16_t(0x7C00));
    QCOMPARE(dib.GetPixel(2, 3), std::uint16_t(0x7C00));

    // The canvas counts from the top: its line y = 0 is surface row 3.
    TDIB16bit canvasDib(4, 3);
    TCanvas16 canvas(&canvasDib);
    canvas.SetPenColor(0xFFFFFF);
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    QCOMPARE(Picture(canvasDib), QStringList({"###", "...", "...", "..."}));
    for (int col = 0; col < 3; ++col)
        QCOMPARE(canvasDib.GetPixel(col, 3), std::uint16_t(0x7FFF));
}

void TestDib16::hline_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<QString>("row");
    QTest::newRow("one pixel") << 5 << 5 << ".....#..";
    QTest::newRow("x2 < x1: none") << 6 << 5 << "........";
    QTest::newRow("both ends") << 2 << 6 << "..#####.";
    QTest::newRow("whole row") << 0 << 7 << "########";
}

void TestDib16::hline()
{
    QFETCH(int, x1);
    QFETCH(int, x2);
    QFETCH(QString, row);
    TDIB16bit dib(3, 8);
    dib.HLine(1, x1, x2, 0x03E0);
    QCOMPARE(Picture(dib), QStringList({"........", row, "........"}));
    if (x1 <= x2)
        QCOMPARE(dib.GetPixel(x1, 1), std::uint16_t(0x03E0));
}

void TestDib16::blitIsTopDown()
{
    TDIB16bit dib(3, 3);
    dib.SetPixel(0, 0, 0x0011); // bottom-left
    dib.SetPixel(2, 2, 0x0022); // top-right
    dib.SetPixel(1, 1, 0x0033);

    // A destination with wider rows: the extra words must stay untouched.
    const int dstWords = 5;
    std::vector<std::uint16_t> dst(dstWords * 3, 0xBEEF);
    dib.Blit(dst.data(), dstWords * 2);
    const std::vector<std::uint16_t> expected = {
        0x0000, 0x0000, 0x0022, 0xBEEF, 0xBEEF, // top line = surface row 2
        0x0000, 0x0033, 0x0000, 0xBEEF, 0xBEEF, //
        0x0011, 0x0000, 0x0000, 0xBEEF, 0xBEEF, // bottom line = surface row 0
    };
    QCOMPARE(dst, expected);
}

// A surface taller than the 480 rows of the window's view (a view at a high
// device pixel ratio): row access, copying it out and drawing lines on it
// work on the whole memory, top line included.
void TestDib16::tallerThanTheRowTable()
{
    const int height = 1000;
    TDIB16bit dib(height, 2); // stride 4 bytes: two words per row
    auto *words = reinterpret_cast<std::uint16_t *>(dib.Bits());
    words[2 * (height - 1)] = 0x0011; // top line, column 0

    std::vector<std::uint16_t> dst(2 * height, 0xBEEF);
    dib.Blit(dst.data(), 4);
    QCOMPARE(dst[0], std::uint16_t(0x0011));
    QCOMPARE(dst[1], std::uint16_t(0x0000));
    QCOMPARE(dst[2 * (height - 1)], std::uint16_t(0x0000));

    TCanvas16 canvas(&dib);
    canvas.SetPenColor(0xFFFFFF);
    canvas.MoveTo(1, 0); // top line, column 1
    canvas.LineTo(1, 2);
    std::vector<std::uint16_t> expected(2 * height, 0);
    expected[2 * (height - 1)] = 0x0011;
    expected[2 * (height - 1) + 1] = 0x7FFF;
    expected[2 * (height - 2) + 1] = 0x7FFF;
    QCOMPARE(MemoryWords(dib), expected);

    dib.SetPixel(0, height - 2, 0x0022); // the row table reaches the top rows
    QCOMPARE(words[2 * (height - 2)], std::uint16_t(0x0022));
    QCOMPARE(dib.GetPixel(1, height - 1), std::uint16_t(0x7FFF));
    dib.HLine(999, 0, 1, 0x0033);
    QCOMPARE(words[2 * 999 + 1], std::uint16_t(0x0033));
}

void TestDib16::emptySize_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::newRow("0 x 0") << 0 << 0;
    QTest::newRow("zero height") << 0 << 5;
    QTest::newRow("zero width") << 5 << 0;
    QTest::newRow("negative height") << -3 << 4;
    QTest::newRow("negative width") << 4 << -3;
    QTest::newRow("most negative") << INT_MIN << INT_MIN;
}

// A surface with no area is an empty 0 x 0 surface: nothing to clear, copy or
// draw, and nothing crashes.
void TestDib16::emptySize()
{
    QFETCH(int, height);
    QFETCH(int, width);
    TDIB16bit dib(height, width);
    QCOMPARE(dib.GetWidth(), 0);
    QCOMPARE(dib.GetHeight(), 0);
    QCOMPARE(dib.GetStride(), 0);
    dib.Clear(0x1234);
    std::uint16_t sentinel = 0xBEEF;
    dib.Blit(&sentinel, 2);
    QCOMPARE(sentinel, std::uint16_t(0xBEEF));
    TCanvas16 canvas(&dib);
    canvas.MoveTo(-10, -10);
    canvas.LineTo(10, 10);
    QCOMPARE(canvas.PenX(), 10);
}

void TestDib16::tooWideIsRejected()
{
    QVERIFY_THROWS_EXCEPTION(std::length_error, TDIB16bit(1, INT_MAX));
}

// Lines on a 6 x 4 surface, shown top line first.
void TestDib16::lines_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("picture");
    QTest::newRow("right, end undrawn")
        << QPoint(0, 1) << QPoint(4, 1) << QStringList({"......", "####..", "......", "......"});
    QTest::newRow("left, end undrawn")
        << QPoint(4, 1) << QPoint(0, 1) << QStringList({"......", ".####.", "......", "......"});
    QTest::newRow("down") << QPoint(2, 0) << QPoint(2, 3)
                          << QStringList({"..#...", "..#...", "..#...", "......"});
    QTest::newRow("up") << QPoint(2, 3) << QPoint(2, 0)
                        << QStringList({"......", "..#...", "..#...", "..#..."});
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3)
                              << QStringList({"#.....", ".#....", "..#...", "......"});
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(6, 2)
                             << QStringList({"##....", "..###.", ".....#", "......"});
    QTest::newRow("steep") << QPoint(5, 0) << QPoint(3, 4)
                           << QStringList({".....#", "....#.", "....#.", "...#.."});
    QTest::newRow("zero length draws nothing")
        << QPoint(2, 2) << QPoint(2, 2) << QStringList({"......", "......", "......", "......"});
    QTest::newRow("one step draws the start")
        << QPoint(2, 2) << QPoint(3, 2) << QStringList({"......", "......", "..#...", "......"});
    QTest::newRow("enters from the left")
        << QPoint(-3, 3) << QPoint(3, 3) << QStringList({"......", "......", "......", "###..."});
    QTest::newRow("leaves at the bottom")
        << QPoint(4, 1) << QPoint(4, 9) << QStringList({"......", "....#.", "....#.", "....#."});
    QTest::newRow("passes outside") << QPoint(-5, -1) << QPoint(20, -1)
                                    << QStringList({"......", "......", "......", "......"});
    QTest::newRow("crosses a corner")
        << QPoint(-2, 2) << QPoint(2, -2) << QStringList({"#.....", "......", "......", "......"});
}

void TestDib16::lines()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, picture);
    TDIB16bit dib(4, 6);
    TCanvas16 canvas(&dib);
    canvas.SetPenColor(0x0000FF);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    QCOMPARE(Picture(dib), picture);
}

void TestDib16::lineMovesPenAndUsesPenColour()
{
    TDIB16bit dib(4, 6);
    TCanvas16 canvas;
    QCOMPARE(canvas.Surface(), nullptr);
    canvas.Bind(&dib);
    QCOMPARE(canvas.Surface(), &dib);
    canvas.SetPenColor(0x00FF00); // pure green
    QCOMPARE(canvas.PenColor(), TColor(0x00FF00));
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    canvas.LineTo(3, 3); // continues from (3, 0), which the first line left undrawn
    QCOMPARE(canvas.PenX(), 3);
    QCOMPARE(canvas.PenY(), 3);
    QCOMPARE(Picture(dib), QStringList({"####..", "...#..", "...#..", "......"}));
    QCOMPARE(dib.GetPixel(3, 3), std::uint16_t(0x03E0));
}

// Clipping only removes pixels: a line drawn on a small surface equals the
// same line drawn on a surface large enough to hold it, cut to the small one.
void TestDib16::clippedLineMatchesUnclipped()
{
    const int width = 11, height = 7, margin = 40;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int trial = 0; trial < 2000; ++trial) {
        const int x0 = next(width + 2 * 30) - 30, y0 = next(height + 2 * 30) - 30;
        const int x1 = next(width + 2 * 30) - 30, y1 = next(height + 2 * 30) - 30;

        TDIB16bit small(height, width);
        TCanvas16 smallCanvas(&small);
        smallCanvas.SetPenColor(0xFFFFFF);
        smallCanvas.MoveTo(x0, y0);
        smallCanvas.LineTo(x1, y1);

        TDIB16bit big(height + 2 * margin, width + 2 * margin);
        TCanvas16 bigCanvas(&big);
        bigCanvas.SetPenColor(0xFFFFFF);
        bigCanvas.MoveTo(x0 + margin, y0 + margin);
        bigCanvas.LineTo(x1 + margin, y1 + margin);
        QCOMPARE(NonZeroPixels(big), std::max(std::abs(x1 - x0), std::abs(y1 - y0)));

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint16_t expected =
                    big.GetPixel(x + margin, big.GetHeight() - 1 - (y + margin));
                if (small.GetPixel(x, height - 1 - y) != expected)
                    QFAIL(qPrintable(QStringLiteral("line (%1,%2)-(%3,%4) differs at (%5,%6)")
                                         .arg(x0)
                                         .arg(y0)
                                         .arg(x1)
                                         .arg(y1)
                                         .arg(x)
                                         .arg(y)));
            }
    }
}

// End points far outside the surface cost no more than a line across it:
// each of these lines is longer along x, so it walks one step per column
// of the 640 the surface has, and none beyond.
void TestDib16::farAwayLinesWalkOnlyTheSurface()
{
    TDIB16bit dib(480, 640);
    TCanvas16 canvas(&dib);
    canvas.SetPenColor(0xFFFFFF);
    const struct
    {
        int x0, y0, x1, y1;
    } lines[] = {{-1000000000, 0, 1000000000, 0},
                 {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                 {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
                 {INT_MIN, 100, INT_MAX, 101}};
    for (const auto &line : lines) {
        canvas.MoveTo(line.x0, line.y0);
        canvas.LineTo(line.x1, line.y1);
        QCOMPARE(canvas.LastLineSteps(), std::int64_t(640));
    }
    // The horizontal line covers the whole top line; the others cross the surface too.
    for (int col = 0; col < 640; ++col)
        QCOMPARE(dib.GetPixel(col, 479), std::uint16_t(0x7FFF));
    QVERIFY(NonZeroPixels(dib) > 640 + 480);

    // A line wholly left of the surface walks nothing; a short one walks its length.
    canvas.MoveTo(-2000, 5);
    canvas.LineTo(-1000, 6);
    QCOMPARE(canvas.LastLineSteps(), std::int64_t(0));
    canvas.MoveTo(10, 10);
    canvas.LineTo(10, 30);
    QCOMPARE(canvas.LastLineSteps(), std::int64_t(20));
}

QTEST_APPLESS_MAIN(TestDib16)
#include "tst_dib16.moc"
