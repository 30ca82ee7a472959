// SPDX-License-Identifier: GPL-3.0-or-later
// Scan conversion: projection, edge walking, span clipping, texture
// stepping and DrawObject's handling of the render modes.
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>

#include "gmp/gmp.h"

namespace {

// The back buffer as seen on screen, top line first: '#' for a non-zero
// pixel.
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

// The x of an edge at each row, stepped one row at a time from its lower
// end as the walkers define it: one float addition per row, rows below the
// surface included. The reference for the walkers, which pass those rows
// without visiting each.
struct TSteppedEdge
{
    int FirstRow;
    std::vector<float> X; // X[i] is the x at row FirstRow + i
};

TSteppedEdge StepEdge(int x1, int y1, int x2, int y2, int lastRow)
{
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float slope = static_cast<float>(static_cast<double>(x2 - x1) / (y2 - y1));
    float x = static_cast<float>(x1);
    TSteppedEdge edge{std::max(y1, 0), {}};
    for (int r = y1; r <= std::min(y2, lastRow); ++r) {
        if (r >= 0)
            edge.X.push_back(x);
        x = x + slope;
    }
    return edge;
}

// Walks one edge into an empty span table of a 4-row view and compares each
// row with the stepped reference (a lone edge sets both ends of its rows).
bool WalksLikeSteppedEdge(int x1, int y1, int x2, int y2)
{
    constexpr int Rows = 4;
    auto gmp = std::make_unique<TGMP>();
    gmp->Resize(8, Rows);
    gmp->ClearSpans();
    gmp->WalkEdge(x1, y1, x2, y2);
    const TSteppedEdge edge = StepEdge(x1, y1, x2, y2, Rows - 1);
    for (std::size_t i = 0; i < edge.X.size(); ++i) {
        const int row = edge.FirstRow + static_cast<int>(i);
        const auto expected = std::lrint(edge.X[i]);
        if (gmp->FSpanMin[row] != expected || gmp->FSpanMax[row] != expected) {
            qWarning("edge (%d, %d)-(%d, %d), row %d: %d, stepped %ld", x1, y1, x2, y2, row,
                     gmp->FSpanMin[row], expected);
            return false;
        }
    }
    return true;
}

// A view of width x height with a black back buffer, ready for spans.
std::unique_ptr<TGMP> SmallView(int width, int height, TRenderMode mode = rmSolid)
{
    auto gmp = std::make_unique<TGMP>();
    gmp->Resize(width, height);
    gmp->RenderMode = mode;
    gmp->FFillColor16 = 0x7FFF;
    return gmp;
}

// A quad parallel to the screen at z = -700, where one unit is one pixel.
TGMPPolygon ScreenQuad(float x0, float y0, float x1, float y1)
{
    const float z = -700;
    TGMPPolygon p{};
    p.Vertices[0] = {x0, y0, z, 0};
    p.Vertices[1] = {x1, y0, z, 0};
    p.Vertices[2] = {x1, y1, z, 0};
    p.Vertices[3] = {x0, y1, z, 0};
    p.VertexCount = 4;
    return p;
}

} // namespace

Q_DECLARE_METATYPE(TRenderMode)

class TestGmpRaster : public QObject
{
    Q_OBJECT

private slots:
    void projection_data();
    void projection();
    void projectionOfExtremePoints();
    void cornerProjectionMatchesCoordinateByCoordinate();
    void scaledProjection_data();
    void scaledProjection();
    void scaledDrawingCoversTheSamePlace_data();
    void scaledDrawingCoversTheSamePlace();
    void fitSceneScale_data();
    void fitSceneScale();
    void spanClipping_data();
    void spanClipping();
    void edgeKeepsSteppingOutsideTheSurface();
    void edgeFarBelowTheSurface_data();
    void edgeFarBelowTheSurface();
    void edgesFarBelowAtRandom();
    void textureEdgeStepping();
    void textureSpanSamplingAndClipping();
    void outlineLiesOneLineLowerOnEvenHeights_data();
    void outlineLiesOneLineLowerOnEvenHeights();
    void flatPolygonOnOneRow();
    void solidDrawsInStoredOrderShadeInDepthOrder();
    void nearPlaneHidesWholePolygon();
    void modeAboveFourChangesNothing();
    void flatFillMatchesEdgeByEdge_data();
    void flatFillMatchesEdgeByEdge();
};

void TestGmpRaster::projection_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("z");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("spanRow");
    QTest::addColumn<int>("canvasRow");
    // Centre (11, 5) for 22 x 10: odd centres, where rounding before or
    // after the subtraction differs at halves. Larger x lies right, larger y
    // up.
    QTest::newRow("centre") << 0.f << 0.f << -1.f << 11 << 5 << 5;
    QTest::newRow("one pixel right and up") << 1.f << 1.f << -700.f << 12 << 6 << 4;
    // 700 × 0.5 / -700 = -0.5, halves go to the even neighbour: the column
    // is 11 - round(-0.5) = 11 (not round(11.5) = 12), the span row
    // round(5.5) = 6 (not 5 - round(-0.5) = 5), the canvas row round(4.5) = 4.
    QTest::newRow("halves") << 0.5f << 0.5f << -700.f << 11 << 6 << 4;
    QTest::newRow("halves, 1.5") << 1.5f << 1.5f << -700.f << 13 << 6 << 4;
    QTest::newRow("negative") << -3.f << -2.f << -350.f << 5 << 1 << 9;
}

void TestGmpRaster::projection()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, z);
    QFETCH(int, column);
    QFETCH(int, spanRow);
    QFETCH(int, canvasRow);
    auto gmp = SmallView(22, 10);
    QCOMPARE(gmp->SpanColumn(x, z), column);
    QCOMPARE(gmp->SpanRow(y, z), spanRow);
    QCOMPARE(gmp->CanvasRow(y, z), canvasRow);
}

// Points that project far outside the int range stay bounded, and drawing
// them in every mode writes nothing outside the surface.
void TestGmpRaster::projectionOfExtremePoints()
{
    auto gmp = SmallView(20, 10);
    QVERIFY(std::abs(gmp->SpanColumn(3e38f, -1)) < 2'000'000);
    QVERIFY(std::abs(gmp->SpanRow(-3e38f, -1)) < 2'000'000);
    QVERIFY(std::abs(gmp->CanvasRow(3e38f, -1)) < 2'000'000);

    auto obj = std::make_unique<TGMPObject>();
    obj->View[0] = ScreenQuad(-3e38f, -3e38f, 3e38f, 3e38f);
    obj->Model[0] = obj->View[0];
    obj->Model[1] = ScreenQuad(-1e30f, 2, 4, 1e30f);
    obj->Model[1].VertexCount = 3;
    // Two pixels wide, a million columns left of the surface: a texture
    // span that must be skipped without stepping u and v across the gap.
    obj->Model[2] = ScreenQuad(-1e30f, -2, -999999, 2);
    obj->Count = 3;
    TGMP::SetObjectColor(*obj, 0xFFFFFF);
    for (TRenderMode mode : {rmWireframe, rmSolid, rmSolidShade, rmSolidTexture, rmShadedTexture}) {
        gmp->RenderMode = mode;
        gmp->ClearFrame();
        gmp->DrawObject(*obj);
        if (mode == rmSolid) // the quad covers the whole surface
            QVERIFY(!Picture(*gmp->FBackDIB).join(QString()).contains(QLatin1Char('.')));
    }
}

// ProjectPoint, which the fill and outline paths use, gives per corner
// what SpanColumn, SpanRow and CanvasRow give one by one: at halves, far
// outside, at NaN and infinity, on odd and even centres.
void TestGmpRaster::cornerProjectionMatchesCoordinateByCoordinate()
{
    std::mt19937 random(3);
    const float special[] = {0.0f,
                             -0.0f,
                             0.5f,
                             -0.5f,
                             1.5f,
                             2.5f,
                             -1.0f,
                             1e-30f,
                             3e38f,
                             -3e38f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    auto anyFloat = [&]() {
        switch (random() % 4) {
        case 0:
            return special[random() % std::size(special)];
        case 1: { // a whole or half pixel away from the centre at z = -700
            return static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 2;
        }
        case 2:
            return std::uniform_real_distribution<float>(-50, 50)(random);
        default: {
            const std::uint32_t bits = random();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        }
    };
    for (const auto &[width, height] : {std::pair{22, 10}, std::pair{481, 405}, std::pair{1, 1}}) {
        auto gmp = SmallView(width, height);
        for (int i = 0; i < 200000; ++i) {
            const float x = anyFloat();
            const float y = anyFloat();
            float z = anyFloat();
            if (i % 2 == 0)
                z = -700;
            const TGMPVector v{x, y, z, 0};
            const TGMP::TScreenPoint span = gmp->ProjectPoint(v, TGMP::TRowOrigin::Bottom);
            const TGMP::TScreenPoint canvas = gmp->ProjectPoint(v, TGMP::TRowOrigin::Top);
            if (span.x != gmp->SpanColumn(x, z) || span.y != gmp->SpanRow(y, z) ||
                canvas.x != gmp->SpanColumn(x, z) || canvas.y != gmp->CanvasRow(y, z))
                QFAIL(qPrintable(QStringLiteral("at %1 %2 %3").arg(x).arg(y).arg(z)));
        }
    }
}

void TestGmpRaster::scaledProjection_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

// At device pixel ratio s (a view of 480 s x 406 s, scene scale s) a point
// lies where it lies at s = 1, times s, within a pixel: the scene fills the
// view as before, with s times the pixels each way.
void TestGmpRaster::scaledProjection()
{
    QFETCH(double, scale);
    auto plain = std::make_unique<TGMP>();
    plain->Resize(480, 406);
    auto scaled = std::make_unique<TGMP>();
    scaled->SetSceneScale(scale);
    scaled->Resize(static_cast<int>(std::lrint(480 * scale)),
                   static_cast<int>(std::lrint(406 * scale)));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> xy(-3, 3);
    std::uniform_real_distribution<float> depth(-12, -2);
    for (int i = 0; i < 2000; ++i) {
        const float x = xy(random), y = xy(random), z = depth(random);
        const double column = scale * plain->SpanColumn(x, z);
        const double spanRow = scale * plain->SpanRow(y, z);
        const double canvasRow = scale * plain->CanvasRow(y, z);
        // Each rounding is off by at most half a pixel, the one at s = 1
        // by s / 2; the centres differ by at most half a pixel too.
        const double tolerance = 1 + scale / 2;
        if (std::abs(scaled->SpanColumn(x, z) - column) > tolerance ||
            std::abs(scaled->SpanRow(y, z) - spanRow) > tolerance ||
            std::abs(scaled->CanvasRow(y, z) - canvasRow) > tolerance)
            QFAIL(qPrintable(QString("(%1, %2, %3) at scale %4: %5, %6, %7 against %8, %9, %10")
                                 .arg(x)
                                 .arg(y)
                                 .arg(z)
                                 .arg(scale)
                                 .arg(scaled->SpanColumn(x, z))
                                 .arg(scaled->SpanRow(y, z))
                                 .arg(scaled->CanvasRow(y, z))
                                 .arg(column)
                                 .arg(spanRow)
                                 .arg(canvasRow)));
    }
    // The exact relation where nothing is rounded: the centre, and a point
    // one pixel right and up at s = 1.
    QCOMPARE(scaled->SpanColumn(0, -1), scaled->Width() / 2);
    auto twice = std::make_unique<TGMP>();
    twice->SetSceneScale(2);
    twice->Resize(960, 812);
    QCOMPARE(twice->SpanColumn(1, -700), 2 * plain->SpanColumn(1, -700));
    QCOMPARE(twice->SpanRow(1, -700), 2 * plain->SpanRow(1, -700));
    QCOMPARE(twice->CanvasRow(1, -700), 2 * plain->CanvasRow(1, -700));
}

void TestGmpRaster::scaledDrawingCoversTheSamePlace_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("wireframe") << int(rmWireframe);
    QTest::newRow("solid") << int(rmSolid);
    QTest::newRow("solid shade") << int(rmSolidShade);
}

// A quad drawn at scale 2 on a surface of twice the size covers the same
// part of the picture, and a wireframe stays one device pixel wide.
void TestGmpRaster::scaledDrawingCoversTheSamePlace()
{
    QFETCH(int, mode);
    auto draw = [mode](double scale, int width, int height) {
        auto gmp = std::make_unique<TGMP>();
        gmp->SetSceneScale(scale);
        gmp->Resize(width, height);
        gmp->RenderMode = static_cast<TRenderMode>(mode);
        auto obj = std::make_unique<TGMPObject>();
        obj->Model[0] = ScreenQuad(-10, -6, 12, 8);
        obj->Count = 1;
        TGMP::SetObjectColor(*obj, 0xFFFFFF);
        gmp->ClearFrame();
        gmp->DrawObject(*obj);
        return Picture(*gmp->FBackDIB);
    };
    const QStringList plain = draw(1, 40, 30);
    const QStringList scaled = draw(2, 80, 60);
    int lit = 0, litScaled = 0;
    for (int row = 0; row < 60; ++row) {
        for (int col = 0; col < 80; ++col) {
            const bool on = scaled[row][col] == QLatin1Char('#');
            litScaled += on;
            // Inside the scaled quad there is a lit pixel near the same
            // place at scale 1, and the other way round.
            if (on) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int r = row / 2 + dy, c = col / 2 + dx;
                        near |=
                            r >= 0 && r < 30 && c >= 0 && c < 40 && plain[r][c] == QLatin1Char('#');
                    }
                QVERIFY2(near, qPrintable(QString("row %1, column %2").arg(row).arg(col)));
            }
        }
    }
    for (const QString &line : plain)
        lit += int(line.count(QLatin1Char('#')));
    if (mode == rmWireframe)
        QVERIFY(litScaled <= 2 * lit + 4); // lines one pixel wide: twice as long, not wider
    else
        QVERIFY(std::abs(litScaled - 4 * lit) <= 4 * (22 + 14) + 8); // four times the area
}

void TestGmpRaster::fitSceneScale_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("scale");
    QTest::newRow("the window's view") << 480 << 406 << 1.0;
    QTest::newRow("scale 2") << 960 << 812 << 2.0;
    QTest::newRow("wide: height decides") << 1766 << 1012 << 1012.0 / 406;
    QTest::newRow("tall: width decides") << 960 << 2000 << 2.0;
}

void TestGmpRaster::fitSceneScale()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, scale);
    QCOMPARE(TGMP::FitSceneScale(width, height), scale);
    TGMP gmp;
    QCOMPARE(gmp.SceneScale(), 1.0);
    TGMP copy;
    gmp.SetSceneScale(scale);
    gmp.Resize(width, height);
    copy.CopySettingsFrom(gmp);
    QCOMPARE(copy.SceneScale(), scale);
}

void TestGmpRaster::spanClipping_data()
{
    QTest::addColumn<QList<int>>("edges"); // x1, y1, x2, y2 per edge
    QTest::addColumn<QStringList>("picture");
    const QStringList empty(5, QString(8, QLatin1Char('.')));
    QTest::newRow("inside") << QList<int>{2, 1, 2, 3, 5, 1, 5, 3}
                            << QStringList{"........", "..####..", "..####..", "..####..",
                                           "........"};
    QTest::newRow("one pixel wide")
        << QList<int>{3, 0, 3, 2}
        << QStringList{"........", "........", "...#....", "...#....", "...#...."};
    QTest::newRow("left edge") << QList<int>{-5, 1, -5, 2, 1, 1, 1, 2}
                               << QStringList{"........", "........", "##......", "##......",
                                              "........"};
    QTest::newRow("right edge") << QList<int>{6, 1, 6, 2, 30, 1, 30, 2}
                                << QStringList{"........", "........", "......##", "......##",
                                               "........"};
    QTest::newRow("wholly left") << QList<int>{-9, 1, -9, 2, -1, 1, -1, 2} << empty;
    QTest::newRow("wholly right") << QList<int>{8, 1, 8, 2, 40, 1, 40, 2} << empty;
    QTest::newRow("top and bottom")
        << QList<int>{4, -3, 4, 9}
        << QStringList{"....#...", "....#...", "....#...", "....#...", "....#..."};
    QTest::newRow("horizontal edge adds nothing") << QList<int>{0, 2, 7, 2} << empty;
    QTest::newRow("wider than the surface")
        << QList<int>{-100, 0, -100, 1, 100, 0, 100, 1}
        << QStringList{"........", "........", "........", "########", "########"};
}

void TestGmpRaster::spanClipping()
{
    QFETCH(QList<int>, edges);
    QFETCH(QStringList, picture);
    auto gmp = SmallView(8, 5);
    gmp->ClearSpans();
    for (int i = 0; i + 3 < edges.size(); i += 4)
        gmp->WalkEdge(edges[i], edges[i + 1], edges[i + 2], edges[i + 3]);
    gmp->FillSpans();
    QCOMPARE(Picture(*gmp->FBackDIB), picture);
    // The next polygon starts from an empty table.
    gmp->ClearFrame();
    gmp->ClearSpans();
    gmp->FillSpans();
    QCOMPARE(Picture(*gmp->FBackDIB), QStringList(5, QString(8, QLatin1Char('.'))));
}

// A steep edge entering from below the surface: x steps through the rows
// outside, so the rows inside lie where the unclipped edge puts them.
void TestGmpRaster::edgeKeepsSteppingOutsideTheSurface()
{
    auto clipped = SmallView(40, 5);
    auto tall = SmallView(40, 40);
    for (TGMP *gmp : {clipped.get(), tall.get()}) {
        gmp->ClearSpans();
        gmp->WalkEdge(0, -20, 31, 13); // clipped view: rows -20..13, only 0..4 inside
        gmp->WalkEdge(0, -20, 0, 13);
    }
    for (int r = 0; r < 5; ++r)
        QCOMPARE(clipped->FSpanMax[r], tall->FSpanMax[r]);
    // Row 0 is 20 steps of 31/33 from the start: about 18.8.
    QCOMPARE(clipped->FSpanMax[0], 19);
    QCOMPARE(clipped->FSpanMax[4], 23);
}

// An edge from a corner close to the near plane can start a million rows
// below the surface. The walkers pass those rows without visiting each, and
// must still arrive where stepping row by row arrives, float rounding and
// all: the cases where that is subtle.
void TestGmpRaster::edgeFarBelowTheSurface_data()
{
    QTest::addColumn<QList<int>>("edge"); // x1, y1, x2, y2
    QTest::newRow("steep, a million rows") << QList<int>{0, -1'000'000, 31, 3};
    QTest::newRow("given top end first") << QList<int>{31, 3, 0, -1'000'000};
    // x in [2^19, 2^20) lies on a grid of 1/16; a slope of 1/32 is a tie
    // there, which rounding half to even settles after one row.
    QTest::newRow("slope a tie of the grid") << QList<int>{600'000, -1'000'000, 631'250, 0};
    // A slope of 3/32 is one and a half steps of the grid of [2^19, 2^20).
    // From 500001, x enters that binade at 524288.125, an odd point of its
    // grid: the first row there moves x by one step, every later row by two.
    QTest::newRow("tie settling in a wider binade") << QList<int>{500'001, -1'000'000, 593'751, 0};
    QTest::newRow("the same below zero") << QList<int>{-500'001, -1'000'000, -593'751, 0};
    QTest::newRow("across zero") << QList<int>{-500'000, -1'000'000, 500'000, 3};
    QTest::newRow("towards zero") << QList<int>{999'999, -999'999, -1, 2};
    QTest::newRow("through many binades") << QList<int>{1, -1'000'000, 1'000'000, 2};
    QTest::newRow("slope below the grid") << QList<int>{300'000, -1'000'000, 300'001, 2};
    QTest::newRow("upright") << QList<int>{5, -1'000'000, 5, 2};
    QTest::newRow("wholly below") << QList<int>{0, -1'000'000, 9, -1};
    QTest::newRow("one row below") << QList<int>{3, -1, 7, 1};
}

void TestGmpRaster::edgeFarBelowTheSurface()
{
    QFETCH(QList<int>, edge);
    QVERIFY(WalksLikeSteppedEdge(edge[0], edge[1], edge[2], edge[3]));

    // The texture walker passes the rows the same way, u and v included.
    auto gmp = SmallView(8, 4, rmSolidTexture);
    gmp->ClearSpans();
    gmp->WalkTexEdge({edge[0], edge[1]}, {edge[2], edge[3]}, {0, 0}, {127, 127});
    gmp->WalkTexEdge({edge[0], edge[1]}, {edge[2], edge[3]}, {0, 0}, {127, 127});
    const int x1 = edge[1] < edge[3] ? edge[0] : edge[2];
    const int y1 = std::min(edge[1], edge[3]);
    const int x2 = edge[1] < edge[3] ? edge[2] : edge[0];
    const int y2 = std::max(edge[1], edge[3]);
    const TSteppedEdge stepped = StepEdge(x1, y1, x2, y2, 3);
    const bool swapped = edge[1] > edge[3]; // then (127, 127) is the lower end
    const int dy = y2 - y1;
    const int du = (swapped ? -127 : 127) * 256 / std::max(dy, 1);
    for (std::size_t i = 0; i < stepped.X.size(); ++i) {
        const int row = stepped.FirstRow + static_cast<int>(i);
        const int u = (swapped ? 127 * 256 : 0) + (row - y1) * du;
        QCOMPARE(gmp->FSpanMin[row], int(std::lrint(stepped.X[i])));
        QCOMPARE(gmp->FSpanTex[row][0], u / 256);
        QCOMPARE(gmp->FSpanTex[row][1], u / 256);
    }
}

// Edges of every slope from up to 200000 rows below the surface.
void TestGmpRaster::edgesFarBelowAtRandom()
{
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> column(-1'000'000, 1'000'000);
    std::uniform_int_distribution<int> depth(1, 200'000);
    std::uniform_int_distribution<int> top(-1, 6);
    for (int i = 0; i < 400; ++i) {
        const int x1 = column(random);
        const int y1 = -depth(random);
        const int x2 = i % 4 == 0 ? x1 + top(random) : column(random); // some steep ones
        QVERIFY(WalksLikeSteppedEdge(x1, y1, x2, top(random)));
    }
}

// The triangle's edge from (63, 0) to (0, 127) over 127 rows: u steps by
// -126 (-16128 div 127 truncates toward zero), v by 256.
void TestGmpRaster::textureEdgeStepping()
{
    auto gmp = SmallView(10, 128, rmSolidTexture);
    gmp->ClearSpans();
    gmp->WalkTexEdge({5, 127}, {2, 0}, {0, 127}, {63, 0}); // given bottom end last: exchanged
    struct Row
    {
        int row, u, v;
    };
    // u = 16128 - 126 r, v = 256 r, both div 256. Row 64: 8064 div 256 = 31
    // (with -127 per row it would be 8000, also 31); row 3: 15750 -> 61
    // where a floor step of -127 would give 15747 -> 61; row 127 ends on
    // u = 126 -> 0 (flooring would give -1).
    for (Row expected : {Row{0, 63, 0}, Row{1, 62, 1}, Row{3, 61, 3}, Row{64, 31, 64},
                         Row{126, 0, 126}, Row{127, 0, 127}}) {
        QCOMPARE(gmp->FSpanTex[expected.row][0], expected.u);
        QCOMPARE(gmp->FSpanTex[expected.row][1], expected.v);
        QCOMPARE(gmp->FSpanTex[expected.row][2], expected.u);
    }
    // Truncation differs from flooring on row 65: 16128 - 8190 = 7938 -> 31,
    // while 16128 - 8255 = 7873 -> 30.
    QCOMPARE(gmp->FSpanTex[65][0], 31);
}

// A texture span divides the step by its pixel count n (not n - 1), and a
// span starting left of the surface samples its visible pixels as if every
// pixel had been stepped through.
void TestGmpRaster::textureSpanSamplingAndClipping()
{
    for (TRenderMode mode : {rmSolidTexture, rmShadedTexture}) {
        auto gmp = SmallView(6, 2, mode);
        for (int u = 0; u < 128; ++u)
            gmp->FTexture[u][5] = static_cast<std::uint16_t>(u + 1);
        gmp->FShadeLevel = 15; // leaves a colour unchanged
        gmp->ClearSpans();
        // Row 0 from column -2 to 5 (8 pixels), u from 0 to 8, v = 5.
        gmp->WalkTexEdge({-2, 0}, {-2, 1}, {0, 5}, {0, 5});
        gmp->WalkTexEdge({5, 0}, {5, 1}, {8, 5}, {8, 5});
        QCOMPARE(gmp->FSpanMin[0], -2);
        QCOMPARE(gmp->FSpanMax[0], 5);
        gmp->FillSpans();
        for (int x = 0; x < 6; ++x)
            QCOMPARE(int(gmp->FBackDIB->GetPixel(x, 0)), x + 2 + 1);
    }
}

void TestGmpRaster::outlineLiesOneLineLowerOnEvenHeights_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("offset");
    QTest::newRow("even 10") << 10 << 1;
    QTest::newRow("odd 11") << 11 << 0;
    QTest::newRow("even 406") << 406 << 1;
}

// The top edge of a quad drawn filled and as an outline: with an even
// height the outline lies one line lower on the screen.
void TestGmpRaster::outlineLiesOneLineLowerOnEvenHeights()
{
    QFETCH(int, height);
    QFETCH(int, offset);
    auto topLine = [](const TDIB16bit &dib) {
        for (int row = dib.GetHeight() - 1; row >= 0; --row)
            for (int x = 0; x < dib.GetWidth(); ++x)
                if (dib.GetPixel(x, row) != 0)
                    return dib.GetHeight() - 1 - row;
        return -1;
    };
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = ScreenQuad(-3, -2, 3, 2);
    obj->Count = 1;
    TGMP::SetObjectColor(*obj, 0xFFFFFF);
    auto gmp = SmallView(20, height, rmSolid);
    gmp->DrawObject(*obj);
    const int filledTop = topLine(*gmp->FBackDIB);
    gmp->ClearFrame();
    gmp->RenderMode = rmWireframe;
    gmp->DrawObject(*obj);
    QCOMPARE(topLine(*gmp->FBackDIB) - filledTop, offset);
}

void TestGmpRaster::flatPolygonOnOneRow()
{
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = ScreenQuad(-3, 1, 3, 1.2f); // all corners project to one row
    obj->Count = 1;
    TGMP::SetObjectColor(*obj, 0xFFFFFF);
    for (TRenderMode mode : {rmWireframe, rmSolid, rmSolidShade, rmSolidTexture, rmShadedTexture}) {
        auto gmp = SmallView(10, 6, mode);
        gmp->SetBackColor(0x0000FF); // so that black texture pixels would show
        gmp->DrawObject(*obj);
        int changed = 0;
        for (int row = 0; row < 6; ++row)
            for (int x = 0; x < 10; ++x)
                changed += gmp->FBackDIB->GetPixel(x, row) != ColorTo16(0x0000FF);
        QCOMPARE(changed, mode == rmWireframe ? 7 : 0);
    }
}

void TestGmpRaster::solidDrawsInStoredOrderShadeInDepthOrder()
{
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = ScreenQuad(-2, -2, 2, 2); // near
    obj->Model[1] = ScreenQuad(-4, -4, 4, 4); // farther, drawn later
    for (TGMPVector &v : obj->Model[1].Vertices)
        v = {v.X * 2, v.Y * 2, v.Z * 2, 0};
    obj->Count = 2;
    TGMP::SetObjectColor(*obj, 0x000080);
    auto centre = [](const TGMP &gmp) { return gmp.FBackDIB->GetPixel(10, 5); };

    // rmSolid keeps the stored order: the far quad is drawn last, over the
    // near one.
    auto solid = SmallView(20, 10, rmSolid);
    solid->DrawObject(*obj);
    QCOMPARE(obj->View[1].Vertices[0].Z, -1400.0f);
    QCOMPARE(centre(*solid), ColorTo16(0x000080));

    // Light straight along +z reaches both quads alike; colour them apart by
    // facing: the near quad turned away from the light.
    auto shade = SmallView(20, 10, rmSolidShade);
    shade->FLightDir = {0, 0, 1, 0};
    std::swap(obj->Model[0].Vertices[1], obj->Model[0].Vertices[3]);
    shade->DrawObject(*obj);
    QCOMPARE(obj->View[1].Depth, -700.0f); // the near quad is last after sorting
    QCOMPARE(centre(*shade), obj->View[1].ShadeColor16);
    QVERIFY(obj->View[1].ShadeColor16 != obj->View[0].ShadeColor16);
}

void TestGmpRaster::nearPlaneHidesWholePolygon()
{
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = ScreenQuad(-3, -2, 3, 2);
    obj->Model[0].Vertices[2].Z = -0.5f;
    obj->Count = 1;
    TGMP::SetObjectColor(*obj, 0xFFFFFF);
    for (TRenderMode mode : {rmWireframe, rmSolid, rmSolidShade, rmSolidTexture, rmShadedTexture}) {
        auto gmp = SmallView(20, 10, mode);
        gmp->SetBackColor(0x00FF00);
        gmp->DrawObject(*obj);
        for (int row = 0; row < 10; ++row)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(gmp->FBackDIB->GetPixel(x, row), ColorTo16(0x00FF00));
    }
}

void TestGmpRaster::modeAboveFourChangesNothing()
{
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = ScreenQuad(-3, -2, 3, 2);
    obj->Count = 1;
    TGMP::SetObjectColor(*obj, 0xFFFFFF);
    auto before = std::make_unique<TGMPObject>(*obj);
    for (int mode : {5, 6, 255}) {
        auto gmp = SmallView(20, 10, static_cast<TRenderMode>(mode));
        const QStringList blank = Picture(*gmp->FBackDIB);
        const TGMPVector light = gmp->FLightView;
        gmp->DrawObject(*obj);
        QCOMPARE(Picture(*gmp->FBackDIB), blank);
        QVERIFY(std::memcmp(obj.get(), before.get(), sizeof(TGMPObject)) == 0);
        QCOMPARE(gmp->FLightView.X, light.X);
    }
}

void TestGmpRaster::flatFillMatchesEdgeByEdge_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<TRenderMode>("mode");
    for (TRenderMode mode : {rmSolid, rmWireframe}) {
        const char *name = mode == rmSolid ? "filled" : "outlines";
        QTest::addRow("%s, program's size", name) << 480 << 406 << mode;
        QTest::addRow("%s, small, odd centre", name) << 65 << 47 << mode;
        QTest::addRow("%s, narrower than a 16-pixel window", name) << 15 << 40 << mode;
        QTest::addRow("%s, one pixel", name) << 1 << 1 << mode;
        QTest::addRow("%s, tall and thin", name) << 3 << 480 << mode;
        QTest::addRow("%s, wide", name) << 1700 << 30 << mode;
    }
}

// Polygons of every shape and size (tiny, huge, far outside, crossing every
// edge of the surface, with corners on one row, degenerate, self-crossing,
// with any vertex count), each drawn by DrawObject and, on a second
// surface, stage by stage: filled by ClearSpans, ProjectEdge for each edge
// and FillSpans, outlined by ProjectEdge for each edge. The pictures are the
// same.
void TestGmpRaster::flatFillMatchesEdgeByEdge()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(TRenderMode, mode);
    auto drawn = SmallView(width, height, mode);
    auto byEdges = SmallView(width, height, mode);
    std::mt19937 random(static_cast<unsigned>(width * 1000 + height));
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto obj = std::make_unique<TGMPObject>();
    obj->Count = 1;
    for (int i = 0; i < 4000; ++i) {
        // Corners around a spot on or near the surface; at z = -700 one unit
        // is one pixel. Now and then one reaches a million pixels away
        // across (cheap) or, rarely, up or down (every row is stepped).
        const float reach = std::array{4.0f, 4.0f, 40.0f, 400.0f, 3000.0f}[random() % 5];
        const float farAcross = i % 20 == 0 ? 2e6f : reach;
        const float farUp = i % 400 == 0 ? 2e6f : reach;
        const float cx = uniform(-0.7f, 0.7f) * width;
        const float cy = uniform(-0.7f, 0.7f) * height;
        TGMPPolygon &p = obj->Model[0];
        for (TGMPVector &v : p.Vertices) {
            const float z = random() % 4 == 0 ? uniform(-2000, -1) : -700.0f;
            v = {(cx + uniform(-farAcross, farAcross)) * -z / 700,
                 (cy + uniform(-farUp, farUp)) * -z / 700, z, 0};
        }
        if (random() % 8 == 0) // a corner on another's row
            p.Vertices[random() % 4].Y = p.Vertices[random() % 4].Y;
        if (random() % 16 == 0) // all on one spot
            p.Vertices[1] = p.Vertices[2] = p.Vertices[0];
        p.VertexCount = std::array{4, 4, 4, 3, 3, 0, 1, 2, 5, -1}[random() % 10];
        const TColor color = random() & 0xFFFFFF;
        TGMP::SetObjectColor(*obj, color);

        drawn->DrawObject(*obj);
        const TGMPPolygon &v = obj->View[0];
        if (!v.Visible)
            continue;
        byEdges->FFillColor16 = obj->Color16;
        byEdges->FBackCanvas.SetPenColor(obj->Color);
        byEdges->ClearSpans();
        const int n =
            mode == rmSolid ? std::clamp(v.VertexCount, 0, 4) : (v.VertexCount == 3 ? 3 : 4);
        for (int k = 0; k < n; ++k) {
            const TGMPVector &a = v.Vertices[k];
            const TGMPVector &b = v.Vertices[(k + 1) % n];
            byEdges->ProjectEdge(a.X, a.Y, a.Z, b.X, b.Y, b.Z);
        }
        if (mode == rmSolid)
            byEdges->FillSpans();
        if (i % 50 == 0 || i == 3999) {
            const TDIB16bit &a = *drawn->FBackDIB;
            const TDIB16bit &b = *byEdges->FBackDIB;
            QVERIFY2(std::memcmp(a.Bits(), b.Bits(), std::size_t(a.GetStride()) * height) == 0,
                     qPrintable(QStringLiteral("after polygon %1").arg(i)));
        }
    }
}

QTEST_APPLESS_MAIN(TestGmpRaster)
#include "tst_gmp_raster.moc"
