// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the standing-wave model: set-up from small fixture meshes, the
// three mode shapes, the size rule and the wavelength read-out.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "wave/wave.h"

namespace {

constexpr double Pi = std::numbers::pi;

using TVertex = std::array<float, 3>;
using TFace = std::array<int, 5>; // n a b c d, as in the file

// Writes a 3DG1 file (CR LF line ends) into dir.
void WriteMesh(const QTemporaryDir &dir, const char *fileName, const std::vector<TVertex> &vertices,
               const std::vector<TFace> &faces, const QByteArray &magic = "3DG1")
{
    // The magic is a parameter so that notMeshFile can write a mesh whose header alone is wrong.
    // The vertex count gets a line of its own, but no face count is written: the faces simply run
    // to the end of the file.
    QByteArray text = magic + "\r\n" + QByteArray::number(qsizetype(vertices.size())) + "\r\n";
    for (const TVertex &v : vertices) {
        // Nine significant digits are enough to bring any float back unchanged from its decimal
        // text, so the tests can state the corners as the same literals. QByteArray::number writes
        // a point whatever the C locale is, which matters in the run under a comma locale.
        text += QByteArray::number(v[0], 'g', 9) + ' ' + QByteArray::number(v[1], 'g', 9) + ' ' +
                QByteArray::number(v[2], 'g', 9) + "\r\n";
    }
    for (const TFace &f : faces) {
        // Five numbers go out for a triangle too. The reader has to go by the leading n, so the
        // fixtures put a filler 0 in the place of the triangle's fourth corner.
        text += QByteArray::number(f[0]) + ' ' + QByteArray::number(f[1]) + ' ' +
                QByteArray::number(f[2]) + ' ' + QByteArray::number(f[3]) + ' ' +
                QByteArray::number(f[4]) + "\r\n";
    }
    QFile file(dir.filePath(QString::fromUtf8(fileName)));
    // Opened without QIODevice::Text, so the CR LF written above reaches the disk as it stands on
    // every platform. A failed check here marks the running test as failed but returns from this
    // helper alone.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

// The closing slash is part of the contract: the set-up functions and the tests get a mesh's path
// by putting the file name straight after this string.
std::string DirOf(const QTemporaryDir &dir)
{
    return dir.path().toStdString() + "/";
}

// The string: eight bands of 12.5 along x. Polygon j has corners 0 and 3 at
// x = 12.5 j, corners 1 and 2 at x = 12.5 (j + 1). Polygon 8 is a triangle.
constexpr int StringBands = 8;
constexpr int StringTriangle = 8;

void WriteStringMesh(const QTemporaryDir &dir)
{
    std::vector<TVertex> vertices;
    // Nine pairs of points bound eight bands. The multiples of 12.5 are exact in a float, so the
    // ends 0 and 100 and the middle 50 carry no rounding into the sine.
    for (int i = 0; i <= StringBands; ++i) {
        vertices.push_back({12.5f * i, 1, 0});  // 2i
        vertices.push_back({12.5f * i, -1, 0}); // 2i + 1
    }
    std::vector<TFace> faces;
    for (int j = 0; j < StringBands; ++j) {
        // The corners go round the band: 0 and 1 on the edge y = 1, then 2 and 3 back along y =
        // -1. The full field depends on this order, since it draws the curve on corners 0 and 1
        // and its mirror image on 2 and 3.
        faces.push_back({4, 2 * j, 2 * j + 2, 2 * j + 3, 2 * j + 1});
    }
    // Added after the eight quads, so its index is StringTriangle. It gives the tests a polygon
    // whose fourth corner is not filled from the file.
    faces.push_back({3, 0, 2, 1, 0});
    WriteMesh(dir, StringMeshFile, vertices, faces);
}

// The disc: polygon 0 is a quad with corners at radius 0, 0.2, 0.6 and 1;
// polygon 1 a triangle at radius 0.5, 1 and 0.2.
constexpr int DiscTriangle = 1;

void WriteCircleMesh(const QTemporaryDir &dir)
{
    // The radii come out as 0, 0.2, 0.6, 1 and then 0.5, 1, 0.2. Those of 0.2, 0.6 and 1 are the
    // nodal circles of N = 2, where cos(5 pi r / 2) is zero; 0.5 comes from the 3-4-5 triangle
    // (0.3, 0.4).
    const std::vector<TVertex> vertices{{0, 0, 0},       {0.2f, 0, 0},    {0, 0.6f, 0}, {-1, 0, 0},
                                        {0.3f, 0.4f, 0}, {0.6f, 0.8f, 0}, {0, -0.2f, 0}};
    WriteMesh(dir, CircleMeshFile, vertices, {{4, 0, 1, 2, 3}, {3, 4, 5, 6, 0}});
}

// The rectangle: a grid of 5 x 5 points, x in {0, 8, 16, 24, 32} and y in
// {0, 16/3, 8, 32/3, 16}, as 16 quads.
const std::array<float, 5> GridX{0, 8, 16, 24, 32};
// 16/3 and 32/3 are the nodal lines of three half-waves across the height of 16, and 8 is the
// antinode between them. In GridX, 8 and 24 are likewise the antinodes of two half-waves across
// 32, with the node at 16.
const std::array<float, 5> GridY{0, 16.0f / 3, 8, 32.0f / 3, 16};

void WriteSquareMesh(const QTemporaryDir &dir)
{
    std::vector<TVertex> vertices;
    // The points are stored row by row, so point (ix, iy) has the index iy * 5 + ix, which the
    // faces below count on.
    for (float y : GridY) {
        for (float x : GridX) {
            vertices.push_back({x, y, 0});
        }
    }
    std::vector<TFace> faces;
    for (int iy = 0; iy < 4; ++iy) {
        for (int ix = 0; ix < 4; ++ix) {
            const int a = iy * 5 + ix;
            // Corners 0 to 3 are (ix, iy), (ix + 1, iy), (ix + 1, iy + 1) and (ix, iy + 1).
            // GridCorner turns this order round, so the two must change together.
            faces.push_back({4, a, a + 1, a + 6, a + 5});
        }
    }
    WriteMesh(dir, SquareMeshFile, vertices, faces);
}

// Polygon and corner at grid point (ix, iy) of the rectangle.
std::pair<int, int> GridCorner(int ix, int iy)
{
    // A point is looked up as corner 0 of the cell that starts there. The last column and row
    // start no cell, so they are held to cell 3 and reached through its far corners: (4, 2) is
    // polygon 2 * 4 + 3 = 11, corner 1, and (4, 4) is polygon 15, corner 2.
    const int px = std::min(ix, 3);
    const int py = std::min(iy, 3);
    const int corner = ix > 3 ? (iy > 3 ? 2 : 1) : (iy > 3 ? 3 : 0);
    return {py * 4 + px, corner};
}

// A membrane corner as it lies in the sheet's own plane (tilt undone).
TGMPVector Flat(const TGMPObject &obj, int polygon, int corner)
{
    // The turn is made on a copy, so looking at a corner does not disturb the model. It is the
    // set-up's rotation about the x axis with its sign changed; afterwards Z is the deflection and
    // X is exactly as stored.
    TGMPVector v = obj.Model[polygon].Vertices[corner];
    TGMP::RotateVector(v, 1, 0, 0, -MembraneTilt);
    return v;
}

void InitAll(TWaveObjects &objs, const std::string &dir)
{
    // Each set-up reads its own mesh from dir and throws MeshError if it cannot, so all three
    // files have to be there even when a test looks at one kind.
    InitStringObject(objs, dir);
    InitCircleObject(objs, dir);
    InitSquareObject(objs, dir);
}

bool SamePolygon(const TGMPPolygon &a, const TGMPPolygon &b)
{
    // All four corners are compared, with no regard to VertexCount, so a change to a triangle's
    // unused corner is noticed too. The comparison is exact, with no tolerance.
    for (int k = 0; k < 4; ++k) {
        const TGMPVector &u = a.Vertices[k];
        const TGMPVector &v = b.Vertices[k];
        if (u.X != v.X || u.Y != v.Y || u.Z != v.Z || u.W != v.W) {
            return false;
        }
    }
    return a.VertexCount == b.VertexCount && a.Visible == b.Visible && a.Depth == b.Depth &&
           a.ShadeColor == b.ShadeColor && a.ShadeColor16 == b.ShadeColor16 &&
           a.ShadeLevel == b.ShadeLevel;
}

// Every field of two wave objects except Color.
bool SameButColor(const TWaveObject &a, const TWaveObject &b)
{
    // The walk covers the whole arrays, not just the first Count polygons, so anything left behind
    // in an unused slot also makes two objects differ.
    for (int i = 0; i < GMPMaxPolygons; ++i) {
        if (!SamePolygon(a.Model[i], b.Model[i]) || !SamePolygon(a.World[i], b.World[i]) ||
            !SamePolygon(a.View[i], b.View[i])) {
            return false;
        }
    }
    return a.Count == b.Count && a.Color16 == b.Color16 && a.Position.X == b.Position.X &&
           a.Position.Y == b.Position.Y && a.Position.Z == b.Position.Z &&
           a.Position.W == b.Position.W && a.Amplitude == b.Amplitude && a.Span == b.Span &&
           a.Size == b.Size && a.Nodes == b.Nodes && a.Nodes2 == b.Nodes2 && a.Kind == b.Kind;
}

bool IsClose(double actual, double expected, double tolerance)
{
    // A NaN makes the comparison false, so a value that is not a number fails the test instead of
    // slipping through. With a tolerance of 0 this asks for equality.
    return std::fabs(actual - expected) <= tolerance;
}

} // namespace

// Lets a TWaveKind be a column of a QTest data table and be fetched from it.
Q_DECLARE_METATYPE(TWaveKind)

class TestWave : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls initTestCase once before the first test and init before each test function, and
    // again before each of its data rows. The meshes are therefore written once, while the wave
    // objects start anew for every row.
    void initTestCase();
    void init();

    void stringSetUp();
    void circleSetUp();
    void squareSetUp();
    // A slot whose name ends in _data fills the table for its namesake, which then runs once for
    // each row. The pairing goes by name alone, so both have to be renamed together.
    void failedLoad_data();
    void failedLoad();
    void notMeshFile_data();
    void notMeshFile();

    void stringShape_data();
    void stringShape();
    void circleShape_data();
    void circleShape();
    void squareShape_data();
    void squareShape();
    void lowerSheet_data();
    void lowerSheet();
    void lowerSheetOwnMode_data();
    void lowerSheetOwnMode();
    void radiiSurviveManyPasses();
    void cachedShapeEqualsFullComputation_data();
    void cachedShapeEqualsFullComputation();
    void noDriftAfterManyPasses_data();
    void noDriftAfterManyPasses();
    void outOfRangeCountsStayFinite_data();
    void outOfRangeCountsStayFinite();
    void cornersNearFloatLimitStayFinite_data();
    void cornersNearFloatLimitStayFinite();
    void unknownKindChangesNothing();

    void sizeMovesDepth_data();
    void sizeMovesDepth();

    void wavelength_data();
    void wavelength();
    void format_data();
    void format();
    void sizeRule_data();
    void sizeRule();
    void fixedText_data();
    void fixedText();

    void shippedMeshes();

private:
    // Holds the three fixture meshes for the whole run, and is removed with its files when the
    // test object goes. Tests that need a different mesh make a directory of their own, so that
    // this one stays as initTestCase wrote it.
    QTemporaryDir m_dir;
    // Replaced by init() before each row, so a test may change counts, sizes and corners freely
    // without putting them back.
    std::unique_ptr<TWaveObjects> m_objs;
};

void TestWave::initTestCase()
{
    // The C library's locale from the environment, as the program's
    // QApplication sets it (this test has none). ctest runs the test again in
    // a locale whose decimal separator is a comma, named in
    // KVELMAR_C_DECIMAL_POINT; the read-out and the mesh reader must not
    // follow it.
    std::setlocale(LC_ALL, "");
    const QByteArray cDecimalPoint = qgetenv("KVELMAR_C_DECIMAL_POINT");
    // If the locale named in the environment is not installed, setlocale changes nothing and the
    // separator stays a point. Without this check the comma run would then pass without having
    // tested a comma at all.
    if (!cDecimalPoint.isEmpty()) {
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), cDecimalPoint);
    }
    QVERIFY(m_dir.isValid());
    WriteStringMesh(m_dir);
    WriteCircleMesh(m_dir);
    WriteSquareMesh(m_dir);
}

void TestWave::init()
{
    // make_unique with no arguments zeroes the plain members first. failedLoad and notMeshFile
    // rely on that: there a zero means that the set-up never reached the parameter.
    m_objs = std::make_unique<TWaveObjects>();
}

// ---------------------------------------------------------------------------
// Set-up

void TestWave::stringSetUp()
{
    TWaveObject &str = m_objs->FStringObj;
    str.Position.W = 4; // not part of the starting values
    InitStringObject(*m_objs, DirOf(m_dir));

    QCOMPARE(str.Count, StringBands + 1);
    QCOMPARE(str.Amplitude, 10.0);
    QCOMPARE(str.Span, 100);
    QCOMPARE(str.Size, 1.0);
    QCOMPARE(str.Nodes, 0);
    // -1 marks a kind with no second direction; the rectangle starts at 0 instead.
    QCOMPARE(str.Nodes2, -1);
    QCOMPARE(str.Color, TColor(0x00FF00));
    QCOMPARE(str.Color16, std::uint16_t(0));
    QCOMPARE(str.Position.X, -50.0f);
    QCOMPARE(str.Position.Y, 0.0f);
    QCOMPARE(str.Position.Z, -150.0f);
    // The 4 put in before the set-up is still there, so W is shown to be left alone and not just
    // to be zero by chance.
    QCOMPARE(str.Position.W, 4.0f);
    QCOMPARE(str.Kind, wkString);

    // Never tilted, no radii: the vertices are exactly as read.
    auto loaded = std::make_unique<TGMPObject>();
    // The same file is read once more by the plain reader. Its polygons must equal the model's in
    // all that SamePolygon looks at, so the set-up may add parameters to a string but not touch
    // its mesh.
    QCOMPARE(LoadObject(*loaded, DirOf(m_dir) + StringMeshFile), 1);
    for (int i = 0; i < loaded->Count; ++i) {
        QVERIFY(SamePolygon(str.Model[i], loaded->Model[i]));
    }
    // A string has no second sheet. Code that loops over kinds has to test this pointer before
    // using it.
    QVERIFY(m_objs->LowerOf(wkString) == nullptr);
}

void TestWave::circleSetUp()
{
    TWaveObject &circle = m_objs->FCircleObj;
    // LoadObject leaves corner 3 of a triangle alone; set-up must too.
    circle.Model[DiscTriangle].Vertices[3] = {7, 8, 9, 0};
    InitCircleObject(*m_objs, DirOf(m_dir));

    QCOMPARE(circle.Count, 2);
    QCOMPARE(circle.Amplitude, 0.2);
    QCOMPARE(circle.Span, 1);
    QCOMPARE(circle.Size, 1.0);
    QCOMPARE(circle.Nodes, 0);
    QCOMPARE(circle.Nodes2, -1);
    QCOMPARE(circle.Color, TColor(0x0000FF));
    QCOMPARE(circle.Position.X, 0.0f);
    QCOMPARE(circle.Position.Y, 5.0f);
    QCOMPARE(circle.Position.Z, 0.0f);
    QCOMPARE(circle.Kind, wkCircle);

    // Radii taken in the disc's plane before the tilt.
    const TGMPPolygon &quad = circle.Model[0];
    QCOMPARE(quad.Vertices[0].W, 0.0f);
    QCOMPARE(quad.Vertices[1].W, 0.2f);
    QCOMPARE(quad.Vertices[2].W, 0.6f);
    QCOMPARE(quad.Vertices[3].W, 1.0f);
    // Neither 0.3 nor 0.4 is exact in a float, so the radius 0.5 worked out from them gets a small
    // tolerance.
    QVERIFY(IsClose(circle.Model[DiscTriangle].Vertices[0].W, 0.5, 1e-7));

    // Tilted by -60 degrees: y' = y cos, z' = y sin.
    QVERIFY(IsClose(quad.Vertices[2].Y, 0.6 * std::cos(MembraneTilt), 1e-6));
    // For the corner at y = 0.6 the tilt gives y' = 0.6 * 0.5 = 0.3 and z' = -0.6 * 0.866 = -0.52.
    // The sign check below pins the direction of the turn: the sheet's far edge leans towards
    // negative z.
    QVERIFY(IsClose(quad.Vertices[2].Z, 0.6 * std::sin(MembraneTilt), 1e-6));
    QVERIFY(quad.Vertices[2].Z < 0);

    // Corner 3 of the triangle: neither radius nor tilt.
    const TGMPVector &spare = circle.Model[DiscTriangle].Vertices[3];
    QCOMPARE(spare.X, 7.0f);
    QCOMPARE(spare.Y, 8.0f);
    QCOMPARE(spare.Z, 9.0f);
    QCOMPARE(spare.W, 0.0f);

    // SameButColor looks at unused corners too, and the 7, 8, 9 was put into the upper sheet
    // alone. The two can be equal only if the lower sheet is copied from the finished upper one;
    // reading the mesh a second time would not carry that corner over.
    QVERIFY(SameButColor(m_objs->FCircleLower, circle));
    QCOMPARE(m_objs->FCircleLower.Color, TColor(0x0000A4));
    QVERIFY(m_objs->LowerOf(wkCircle) == &m_objs->FCircleLower);
}

void TestWave::squareSetUp()
{
    InitSquareObject(*m_objs, DirOf(m_dir));
    const TWaveObject &square = m_objs->FSquareObj;

    QCOMPARE(square.Count, 16);
    QCOMPARE(square.Amplitude, 3.6);
    QCOMPARE(square.Span, 32);
    QCOMPARE(square.Size, 1.0);
    QCOMPARE(square.Nodes, 0);
    // 0 and not -1: the rectangle has a second count, for the nodal lines across y.
    QCOMPARE(square.Nodes2, 0);
    QCOMPARE(square.Color, TColor(0xFF0000));
    QCOMPARE(square.Position.X, -16.0f);
    QCOMPARE(square.Position.Y, 0.0f);
    QCOMPARE(square.Position.Z, -45.0f);
    QCOMPARE(square.Kind, wkSquare);

    // Tilted, and no radii kept.
    const auto [polygon, corner] = GridCorner(4, 4);
    // The corner farthest from the tilt's axis, y = 16, lands at z = 16 * sin(-60 degrees) =
    // -13.86, where a wrong angle shows most.
    QVERIFY(IsClose(square.Model[polygon].Vertices[corner].Z, 16 * std::sin(MembraneTilt), 1e-5));
    for (int i = 0; i < square.Count; ++i) {
        for (const TGMPVector &v : square.Model[i].Vertices) {
            // W holds a radius for the circle alone; the rectangle's shape is worked out from x
            // and y, so its W must stay 0 in all four corners.
            QCOMPARE(v.W, 0.0f);
        }
    }

    QVERIFY(SameButColor(m_objs->FSquareLower, square));
    QCOMPARE(m_objs->FSquareLower.Color, TColor(0xA40000));
}

void TestWave::failedLoad_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::newRow("string") << wkString;
    QTest::newRow("circle") << wkCircle;
    QTest::newRow("square") << wkSquare;
}

// A mesh that cannot be read leaves every parameter unset and reaches the
// caller.
void TestWave::failedLoad()
{
    QFETCH(TWaveKind, kind);
    QTemporaryDir empty;
    const std::string dir = DirOf(empty);
    switch (kind) {
    case wkString:
        // The macro passes only if a MeshError comes out of the call; no exception, or one of
        // another type, fails the row.
        QVERIFY_THROWS_EXCEPTION(MeshError, InitStringObject(*m_objs, dir));
        break;
    case wkCircle:
        QVERIFY_THROWS_EXCEPTION(MeshError, InitCircleObject(*m_objs, dir));
        break;
    case wkSquare:
        QVERIFY_THROWS_EXCEPTION(MeshError, InitSquareObject(*m_objs, dir));
        break;
    }
    const TWaveObject &upper = m_objs->Upper(kind);
    QCOMPARE(upper.Amplitude, 0.0);
    QCOMPARE(upper.Span, 0);
    QCOMPARE(upper.Size, 0.0);
    QCOMPARE(upper.Color, TColor(0));
    QCOMPARE(upper.Position.Z, 0.0f);
    // wkString is simply what a fresh object holds. Seeing it for the circle and the rectangle as
    // well means that Kind was not written before the load failed.
    QCOMPARE(upper.Kind, wkString);
    if (const TWaveObject *lower = m_objs->LowerOf(kind)) {
        QCOMPARE(lower->Amplitude, 0.0);
        QCOMPARE(lower->Color, TColor(0));
    }
}

void TestWave::notMeshFile_data()
{
    // The same three kinds are wanted, so the rows are shared; a row added there runs in both
    // tests.
    failedLoad_data();
}

// A file that does not start with "3DG1" is an error naming the file, like
// one that cannot be read: the polygons stay as they were (none at start)
// and no parameter is set.
void TestWave::notMeshFile()
{
    QFETCH(TWaveKind, kind);
    QTemporaryDir dir;
    const char *fileName =
        kind == wkString ? StringMeshFile : (kind == wkCircle ? CircleMeshFile : SquareMeshFile);
    // The vertices and the face are well formed, so the lower-case magic is the one thing to
    // object to. This also fixes that the header is compared with regard to case.
    WriteMesh(dir, fileName, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{3, 0, 1, 2, 0}}, "3dg1");
    try {
        switch (kind) {
        case wkString:
            InitStringObject(*m_objs, DirOf(dir));
            break;
        case wkCircle:
            InitCircleObject(*m_objs, DirOf(dir));
            break;
        case wkSquare:
            InitSquareObject(*m_objs, DirOf(dir));
            break;
        }
        // Reached when the set-up returns normally. QFAIL records the failure and leaves the
        // function, so the checks further down do not run on a model that was loaded after all.
        QFAIL("no error for a file that is not 3DG1");
    } catch (const MeshError &error) {
        QCOMPARE(error.Code(), TMeshErrorCode::NotMesh);
        QCOMPARE(error.Line(), 1);
        QCOMPARE(error.Path(), DirOf(dir) + fileName);
    }
    const TWaveObject &upper = m_objs->Upper(kind);
    // The load has to stop before it stores a polygon: Count is still 0, although the file offered
    // one face.
    QCOMPARE(upper.Count, 0);
    QCOMPARE(upper.Amplitude, 0.0);
    QCOMPARE(upper.Color, TColor(0));
}

// ---------------------------------------------------------------------------
// Shapes

void TestWave::stringShape_data()
{
    QTest::addColumn<bool>("fullField");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<double>("phase");
    QTest::addColumn<int>("polygon");
    QTest::addColumn<int>("corner");
    QTest::addColumn<double>("y");

    // In the animation y = 10 sin((N + 1) pi x / 100) cos(phase). For N = 3 that is sin(4 pi / 8)
    // = 1 at x = 12.5, giving 10, and sin(12 pi / 8) = -1 at x = 37.5, giving -10. Polygon j
    // reaches x = 12.5 j through corner 0 and x = 12.5 (j + 1) through corner 1.
    QTest::newRow("N0 end x=0") << false << 0 << 0.0 << 0 << 0 << 0.0;
    QTest::newRow("N0 middle x=50") << false << 0 << 0.0 << 4 << 0 << 10.0;
    QTest::newRow("N0 end x=100") << false << 0 << 0.0 << 7 << 1 << 0.0;
    QTest::newRow("N3 node x=25") << false << 3 << 0.0 << 2 << 0 << 0.0;
    QTest::newRow("N3 node x=50") << false << 3 << 0.0 << 4 << 0 << 0.0;
    QTest::newRow("N3 node x=75") << false << 3 << 0.0 << 6 << 0 << 0.0;
    QTest::newRow("N3 antinode x=12.5") << false << 3 << 0.0 << 1 << 0 << 10.0;
    QTest::newRow("N3 antinode x=37.5") << false << 3 << 0.0 << 2 << 1 << -10.0;
    QTest::newRow("cos 0: flat") << false << 0 << Pi / 2 << 4 << 0 << 0.0;
    QTest::newRow("cos -1: mirrored") << false << 0 << Pi << 4 << 0 << -10.0;
    QTest::newRow("triangle corner 3") << false << 0 << 0.0 << StringTriangle << 3 << 10.0;
    // The full field leaves out cos(phase) and draws both envelopes in one band: corners 0 and 1
    // take the curve, 2 and 3 its negative. No absolute value is taken: N = 1 at x = 75 gives
    // sin(3 pi / 2) = -1, so the first pair goes to -10 and the second to 10.
    QTest::newRow("full N1 x=75 corner 0") << true << 1 << 0.0 << 6 << 0 << -10.0;
    QTest::newRow("full N1 x=75 corner 1") << true << 1 << 0.0 << 5 << 1 << -10.0;
    QTest::newRow("full N1 x=75 corner 2") << true << 1 << 0.0 << 5 << 2 << 10.0;
    QTest::newRow("full N1 x=75 corner 3") << true << 1 << 0.0 << 6 << 3 << 10.0;
    QTest::newRow("full ignores phase") << true << 0 << 1.234 << 4 << 0 << 10.0;
    QTest::newRow("full lower envelope") << true << 0 << 1.234 << 4 << 3 << -10.0;
}

void TestWave::stringShape()
{
    QFETCH(bool, fullField);
    QFETCH(int, nodes);
    QFETCH(double, phase);
    QFETCH(int, polygon);
    QFETCH(int, corner);
    QFETCH(double, y);

    TWaveObject &str = m_objs->FStringObj;
    // x = 50 is the antinode of N = 0, and 123 is no possible deflection. The row that expects 10
    // here shows that the shape pass writes the fourth corner of a triangle too, though the file
    // never supplied it.
    str.Model[StringTriangle].Vertices[3] = {50, 123, 0, 0}; // left alone by the reader
    InitStringObject(*m_objs, DirOf(m_dir));
    str.Nodes = nodes;
    ApplyShape(*m_objs, wkString, fullField, false, phase);

    const TGMPVector &v = str.Model[polygon].Vertices[corner];
    QVERIFY2(IsClose(v.Y, y, 1e-5), qPrintable(QString::number(v.Y)));
    QCOMPARE(v.Z, 0.0f); // only y is written
}

void TestWave::circleShape_data()
{
    QTest::addColumn<bool>("fullField");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<double>("phase");
    QTest::addColumn<int>("corner"); // of polygon 0: radius 0, 0.2, 0.6, 1
    QTest::addColumn<double>("z");

    // The circle's deflection is 0.2 cos((2N + 1) pi r / 2) cos(phase). For N = 1 at r = 0.6 the
    // cosine is cos(0.9 pi) = -0.951, so the value is -0.19. Being negative, it tells the signed
    // animation from the full field, which expects its absolute value, +0.19.
    const double n1At06 = 0.2 * std::cos(3 * Pi * 0.6 / 2);
    QTest::newRow("N0 centre") << false << 0 << 0.0 << 0 << 0.2;
    QTest::newRow("N0 rim") << false << 0 << 0.0 << 3 << 0.0;
    QTest::newRow("N2 centre") << false << 2 << 0.0 << 0 << 0.2;
    QTest::newRow("N2 node 0.2") << false << 2 << 0.0 << 1 << 0.0;
    QTest::newRow("N2 node 0.6") << false << 2 << 0.0 << 2 << 0.0;
    QTest::newRow("N2 rim") << false << 2 << 0.0 << 3 << 0.0;
    QTest::newRow("N1 at 0.6") << false << 1 << 0.0 << 2 << n1At06;
    QTest::newRow("cos 0: flat") << false << 0 << Pi / 2 << 0 << 0.0;
    QTest::newRow("cos -1: mirrored") << false << 0 << Pi << 0 << -0.2;
    // The phase of pi would mirror the sheet in the animation; the full field must give +0.2 in
    // spite of it.
    QTest::newRow("full N0 centre") << true << 0 << Pi << 0 << 0.2;
    QTest::newRow("full N1 at 0.6") << true << 1 << 0.0 << 2 << -n1At06;
}

void TestWave::circleShape()
{
    QFETCH(bool, fullField);
    QFETCH(int, nodes);
    QFETCH(double, phase);
    QFETCH(int, corner);
    QFETCH(double, z);

    InitCircleObject(*m_objs, DirOf(m_dir));
    m_objs->FCircleObj.Nodes = nodes;
    // Each sheet is shaped from its own counts, so a change of mode has to be made on both.
    m_objs->FCircleLower.Nodes = nodes;
    ApplyShape(*m_objs, wkCircle, fullField, false, phase);

    const TGMPVector v = Flat(m_objs->FCircleObj, 0, corner);
    QVERIFY2(IsClose(v.Z, z, 1e-6), qPrintable(QString::number(v.Z)));
}

void TestWave::squareShape_data()
{
    QTest::addColumn<bool>("fullField");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("nodes2");
    QTest::addColumn<double>("phase");
    QTest::addColumn<int>("ix");
    QTest::addColumn<int>("iy");
    QTest::addColumn<double>("z");

    QTest::newRow("full 0,0 middle") << true << 0 << 0 << 0.0 << 2 << 2 << 3.6;
    QTest::newRow("full 0,0 edge x=0") << true << 0 << 0 << 0.0 << 0 << 2 << 0.0;
    QTest::newRow("full 0,0 edge x=32") << true << 0 << 0 << 0.0 << 4 << 2 << 0.0;
    QTest::newRow("full 0,0 edge y=0") << true << 0 << 0 << 0.0 << 2 << 0 << 0.0;
    QTest::newRow("full 0,0 edge y=16") << true << 0 << 0 << 0.0 << 2 << 4 << 0.0;
    // Same mode and point as the animation row that gives -3.6. The upper sheet of the full field
    // takes the absolute value, hence +3.6.
    QTest::newRow("full 1,2 abs") << true << 1 << 2 << 0.0 << 1 << 2 << 3.6;
    QTest::newRow("1,2 node x=16") << false << 1 << 2 << 0.0 << 2 << 2 << 0.0;
    QTest::newRow("1,2 node y=16/3") << false << 1 << 2 << 0.0 << 1 << 1 << 0.0;
    QTest::newRow("1,2 node y=32/3") << false << 1 << 2 << 0.0 << 3 << 3 << 0.0;
    // The deflection is 3.6 sin((N + 1) pi x / 32) sin((N2 + 1) pi y / 16) cos(phase). With counts
    // 1 and 2 at (8, 8) the factors are sin(pi / 2) = 1 and sin(3 pi / 2) = -1, which gives -3.6;
    // a phase of pi turns it into +3.6.
    QTest::newRow("1,2 at (8,8)") << false << 1 << 2 << 0.0 << 1 << 2 << -3.6;
    QTest::newRow("cos 0: flat") << false << 1 << 2 << Pi / 2 << 1 << 2 << 0.0;
    QTest::newRow("cos -1: mirrored") << false << 1 << 2 << Pi << 1 << 2 << 3.6;
}

void TestWave::squareShape()
{
    QFETCH(bool, fullField);
    QFETCH(int, nodes);
    QFETCH(int, nodes2);
    QFETCH(double, phase);
    QFETCH(int, ix);
    QFETCH(int, iy);
    QFETCH(double, z);

    InitSquareObject(*m_objs, DirOf(m_dir));
    m_objs->FSquareObj.Nodes = nodes;
    m_objs->FSquareObj.Nodes2 = nodes2;
    ApplyShape(*m_objs, wkSquare, fullField, false, phase);

    const auto [polygon, corner] = GridCorner(ix, iy);
    const TGMPVector v = Flat(m_objs->FSquareObj, polygon, corner);
    // A turn about the x axis does not touch x, and the shape moves the corner along the sheet's
    // normal, so x has to come back exactly. y has been through the tilt and back and needs a
    // tolerance.
    QVERIFY(IsClose(v.X, GridX[ix], 0));
    QVERIFY(IsClose(v.Y, GridY[iy], 1e-5));
    QVERIFY2(IsClose(v.Z, z, 1e-5), qPrintable(QString::number(v.Z)));
}

void TestWave::lowerSheet_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::addColumn<bool>("fullField");
    QTest::addColumn<bool>("filledWire");

    // Two kinds times two displays times the filled wireframe on or off make eight rows. The
    // string is left out, as it has no lower sheet.
    for (TWaveKind kind : {wkCircle, wkSquare}) {
        const char *name = kind == wkCircle ? "circle" : "square";
        QTest::addRow("%s animation", name) << kind << false << false;
        QTest::addRow("%s animation, filled wire", name) << kind << false << true;
        QTest::addRow("%s full field", name) << kind << true << false;
        QTest::addRow("%s full field, filled wire", name) << kind << true << true;
    }
}

// The lower sheet receives the mirrored envelope only in the full field
// without the filled wireframe; otherwise it stays as set up (flat).
void TestWave::lowerSheet()
{
    QFETCH(TWaveKind, kind);
    QFETCH(bool, fullField);
    QFETCH(bool, filledWire);

    InitAll(*m_objs, DirOf(m_dir));
    TWaveObject &upper = m_objs->Upper(kind);
    TWaveObject &lower = *m_objs->LowerOf(kind);
    // The phases run from 0 to 0.9, so the animation ends away from a zero of the cosine: the
    // circle's centre still stands at 0.2 * cos(0.9) = 0.124, above the 0.1 asked for at the end.
    for (int pass = 0; pass < 10; ++pass) {
        ApplyShape(*m_objs, kind, fullField, filledWire, 0.1 * pass);
    }

    const bool written = fullField && !filledWire;
    double largest = 0;
    for (int i = 0; i < upper.Count; ++i) {
        // The loop stops at VertexCount because a triangle's fourth corner is never tilted;
        // undoing a tilt it did not get would give a meaningless height.
        for (int k = 0; k < upper.Model[i].VertexCount; ++k) {
            const double upperZ = Flat(upper, i, k).Z;
            const double lowerZ = Flat(lower, i, k).Z;
            largest = std::max(largest, std::fabs(upperZ));
            QVERIFY(IsClose(lowerZ, written ? -upperZ : 0.0, 1e-5));
        }
    }
    QVERIFY(largest > 0.1); // the upper sheet did move
    QCOMPARE(lower.Color, kind == wkCircle ? TColor(0x0000A4) : TColor(0xA40000));
}

void TestWave::lowerSheetOwnMode_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::newRow("circle") << wkCircle;
    QTest::newRow("square") << wkSquare;
}

// The lower sheet's envelope comes from its own parameters, even when they
// differ from the upper sheet's.
void TestWave::lowerSheetOwnMode()
{
    QFETCH(TWaveKind, kind);
    InitAll(*m_objs, DirOf(m_dir));
    TWaveObject &upper = m_objs->Upper(kind);
    TWaveObject &lower = *m_objs->LowerOf(kind);
    // Two more nodes, a second count of 1 and twice the amplitude: a lower sheet shaped from any
    // of the upper sheet's values would miss the expected heights. The circle makes no use of
    // Nodes2.
    lower.Nodes = 2;
    lower.Nodes2 = 1;
    lower.Amplitude = 2 * upper.Amplitude;
    ApplyShape(*m_objs, kind, true, false, 0);

    for (int i = 0; i < upper.Count; ++i) {
        for (int k = 0; k < upper.Model[i].VertexCount; ++k) {
            const TGMPVector u = Flat(upper, i, k);
            const TGMPVector l = Flat(lower, i, k);
            double expected = 0;
            double upperExpected = 0;
            if (kind == wkCircle) {
                // N = 2 gives cos(5 pi r / 2) and the doubled amplitude 0.4, with the radius read
                // from W. The minus sign in front of the absolute value keeps the lower envelope
                // at or below the plane, as the upper one stays at or above it.
                expected = -std::fabs(0.4 * std::cos(5 * Pi * l.W / 2));
                upperExpected = std::fabs(0.2 * std::cos(Pi * u.W / 2));
            } else {
                expected =
                    -std::fabs(7.2 * std::sin(3 * Pi * l.X / 32) * std::sin(4 * Pi * l.Y / 32));
                // The upper sheet keeps its starting counts 0 and 0. With a height of 16, sin(pi y
                // / 16) is written here as sin(2 pi y / 32).
                upperExpected =
                    std::fabs(3.6 * std::sin(Pi * u.X / 32) * std::sin(2 * Pi * u.Y / 32));
            }
            QVERIFY(IsClose(l.Z, expected, 1e-5));
            QVERIFY(IsClose(u.Z, upperExpected, 1e-5));
        }
    }
}

// W is the model's own: no number of untilt/retilt passes changes it.
void TestWave::radiiSurviveManyPasses()
{
    InitCircleObject(*m_objs, DirOf(m_dir));
    auto before = std::make_unique<TWaveObjects>(*m_objs);
    for (int pass = 0; pass < 1000; ++pass) {
        // Full field and animation take turns, so both sheets go through rewriting many times: the
        // lower one is written in the even passes.
        ApplyShape(*m_objs, wkCircle, pass % 2 == 0, false, 0.1 * pass);
    }
    for (const TWaveObject *sheet : {&m_objs->FCircleObj, &m_objs->FCircleLower}) {
        const TWaveObject &old =
            sheet == &m_objs->FCircleObj ? before->FCircleObj : before->FCircleLower;
        for (int i = 0; i < sheet->Count; ++i) {
            // Unlike the height checks, this includes the fourth corner of the triangle, whose W
            // must not change either.
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(sheet->Model[i].Vertices[k].W, old.Model[i].Vertices[k].W);
            }
        }
    }
}

void TestWave::cachedShapeEqualsFullComputation_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::newRow("string") << wkString;
    QTest::newRow("circle") << wkCircle;
    QTest::newRow("square") << wkSquare;
}

// The mode factors are kept between passes and the lower sheet is tilted
// again only when it changed. On the shipped meshes, through count changes,
// phases and displays, every pass gives bit for bit what the same pass
// computed afresh gives.
void TestWave::cachedShapeEqualsFullComputation()
{
    QFETCH(TWaveKind, kind);
    const QByteArray meshDir = qgetenv("KVELMAR_MESH_DIR");
    QVERIFY2(!meshDir.isEmpty(), "KVELMAR_MESH_DIR names no folder");
    InitAll(*m_objs, meshDir.toStdString() + "/");
    // The twin starts as an exact copy and gets the same counts and the same calls. The one
    // difference is that its caches are dropped before each pass.
    auto fresh = std::make_unique<TWaveObjects>(*m_objs);
    for (int pass = 0; pass < 40; ++pass) {
        if (pass % 10 == 5) { // the user changes the counts
            for (TWaveObjects *objs : {m_objs.get(), fresh.get()}) {
                // The counts change in passes 5, 15, 25 and 35, to N = 1, 2, 3, 4 and, for the
                // rectangle, N2 = 0, 0, 1, 1. The nine passes after each change keep the counts,
                // so they run on stored factors, and a cache that missed a change would show at
                // once.
                objs->Upper(kind).Nodes = pass / 10 + 1;
                objs->Upper(kind).Nodes2 = kind == wkSquare ? pass / 20 : -1;
                if (TWaveObject *lower = objs->LowerOf(kind)) {
                    lower->Nodes = objs->Upper(kind).Nodes;
                    lower->Nodes2 = objs->Upper(kind).Nodes2;
                }
            }
        }
        // Periods 3 and 4 bring up each pairing of the two displays within twelve passes. The
        // lower sheet is rewritten in passes 3, 6 and 9 but not in 0, where the wireframe is
        // filled, so it goes through stretches both with and without a change.
        const bool fullField = pass % 3 == 0;
        const bool filledWire = pass % 4 == 0;
        const double phase = 0.1 * pass;
        ApplyShape(*m_objs, kind, fullField, filledWire, phase);
        ForgetShapeCaches(*fresh);
        ApplyShape(*fresh, kind, fullField, filledWire, phase);
        for (const bool lower : {false, true}) {
            if (lower && kind == wkString)
                continue;
            const TWaveObject &cached = lower ? *m_objs->LowerOf(kind) : m_objs->Upper(kind);
            const TWaveObject &computed = lower ? *fresh->LowerOf(kind) : fresh->Upper(kind);
            // Guards against passing on a tiny or empty mesh, where the byte comparison would say
            // little.
            QVERIFY(cached.Count > 100);
            // Comparing bytes is stricter than comparing numbers: 0 and -0 count as different. It
            // covers the first Count polygons whole, not just their corners.
            QVERIFY2(std::memcmp(cached.Model, computed.Model,
                                 sizeof(TGMPPolygon) * std::size_t(cached.Count)) == 0,
                     qPrintable(QStringLiteral("pass %1, %2 sheet").arg(pass).arg(lower)));
        }
    }
}

void TestWave::noDriftAfterManyPasses_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::newRow("circle") << wkCircle;
    QTest::newRow("square") << wkSquare;
}

// Every shape pass starts from the sheets as set up, so no number of passes
// moves the mesh: after 100,000 mixed passes a pass gives, bit for bit,
// what the same pass gives on a fresh set-up. A small mesh keeps it quick.
void TestWave::noDriftAfterManyPasses()
{
    QFETCH(TWaveKind, kind);
    QTemporaryDir dir;
    const bool circle = kind == wkCircle;
    // The points lie off the axes, apart from the centre, so the tilt and its undoing round in
    // ways that would add up if a pass started from the result of the one before.
    WriteMesh(dir, circle ? CircleMeshFile : SquareMeshFile,
              {{0, 0, 0}, {0.9f, 0.1f, 0}, {0.6f, 0.7f, 0}, {-0.2f, 0.95f, 0}, {-0.7f, -0.6f, 0}},
              {{4, 0, 1, 2, 3}, {3, 0, 3, 4, 0}});
    if (circle)
        InitCircleObject(*m_objs, DirOf(dir));
    else
        InitSquareObject(*m_objs, DirOf(dir));
    m_objs->Upper(kind).Nodes = 1;
    m_objs->LowerOf(kind)->Nodes = 1;
    // Copied before the first pass, so it stays the set-up state that the result is measured
    // against.
    auto fresh = std::make_unique<TWaveObjects>(*m_objs);

    for (int pass = 0; pass < 100000; ++pass) {
        // Remainders by 3 and by 7 mix the three treatments: animation, full field and full field
        // with filled wireframe. The lower sheet is thus sometimes written and sometimes passed
        // over.
        ApplyShape(*m_objs, kind, pass % 3 == 0, pass % 7 == 0, 0.1 * pass);
    }
    // The full field first: it writes both sheets, so the lower sheet's
    // history is the same for both from then on.
    for (const bool fullField : {true, false}) {
        ApplyShape(*m_objs, kind, fullField, false, 0.7);
        ApplyShape(*fresh, kind, fullField, false, 0.7);
        for (const bool lower : {false, true}) {
            const TWaveObject &ran = lower ? *m_objs->LowerOf(kind) : m_objs->Upper(kind);
            const TWaveObject &set = lower ? *fresh->LowerOf(kind) : fresh->Upper(kind);
            QCOMPARE(ran.Count, 2);
            for (int i = 0; i < ran.Count; ++i) {
                QVERIFY2(std::memcmp(ran.Model[i].Vertices, set.Model[i].Vertices,
                                     sizeof ran.Model[i].Vertices) == 0,
                         qPrintable(QStringLiteral("polygon %1 of the %2 sheet moved")
                                        .arg(i)
                                        .arg(lower ? "lower" : "upper")));
            }
        }
    }
}

void TestWave::outOfRangeCountsStayFinite_data()
{
    QTest::addColumn<int>("nodes");
    QTest::newRow("-1") << -1;
    QTest::newRow("-2") << -2;
    QTest::newRow("99") << 99;
    // N + 1 does not fit an int here, and such an overflow is undefined in C++, so the count must
    // be limited or widened before one is added. INT_MIN tries the other end.
    QTest::newRow("INT_MAX") << INT_MAX;
    QTest::newRow("INT_MIN") << INT_MIN;
}

void TestWave::outOfRangeCountsStayFinite()
{
    QFETCH(int, nodes);
    InitAll(*m_objs, DirOf(m_dir));
    for (TWaveKind kind : {wkString, wkCircle, wkSquare}) {
        TWaveObject &upper = m_objs->Upper(kind);
        upper.Nodes = nodes;
        // The circle and the string keep Nodes2 at the -1 of their set-up; the rectangle gets the
        // odd count in both directions at once.
        if (kind == wkSquare) {
            upper.Nodes2 = nodes;
        }
        if (TWaveObject *lower = m_objs->LowerOf(kind)) {
            lower->Nodes = upper.Nodes;
            lower->Nodes2 = upper.Nodes2;
        }
        for (bool fullField : {true, false}) {
            ApplyShape(*m_objs, kind, fullField, false, 0.3);
            for (const TWaveObject *sheet : {&upper, m_objs->LowerOf(kind)}) {
                // The list holds a null pointer in the string's turn; testing sheet in the loop
                // condition skips it.
                for (int i = 0; sheet && i < sheet->Count; ++i) {
                    for (const TGMPVector &v : sheet->Model[i].Vertices) {
                        QVERIFY(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z));
                    }
                }
            }
        }
    }
}

// A mesh file may hold corners close to the edge of the float range. The
// circle's radius of such a corner, and the tilt of a membrane, can reach
// beyond it; an infinity there became NaN in the shapes (sin ∞, ∞ − ∞ in the
// next turn) and spread over the frame.
void TestWave::cornersNearFloatLimitStayFinite_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::newRow("circle") << wkCircle;
    QTest::newRow("rectangle") << wkSquare;
}

void TestWave::cornersNearFloatLimitStayFinite()
{
    QFETCH(TWaveKind, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A float ends near 3.403e38. The first corner's radius is 3e38 * sqrt(2) = 4.24e38, and
    // tilting the last one gives y' = 3.4e38 * (0.5 + 0.866) = 4.64e38. Both lie beyond the range
    // although each coordinate read from the file is within it.
    const std::vector<TVertex> vertices{{3e38f, 3e38f, 3e38f},
                                        {-3e38f, 3e38f, -3e38f},
                                        {3.4e38f, -3.4e38f, 0},
                                        {0, 3.4e38f, 3.4e38f}};
    const std::vector<TFace> faces{{4, 0, 1, 2, 3}, {3, 0, 2, 3, 0}};
    WriteMesh(dir, kind == wkCircle ? CircleMeshFile : SquareMeshFile, vertices, faces);
    if (kind == wkCircle) {
        InitCircleObject(*m_objs, DirOf(dir));
    } else {
        InitSquareObject(*m_objs, DirOf(dir));
    }
    QCOMPARE(m_objs->Upper(kind).Count, 2);

    // Several passes are needed, since an infinity stored by one would become NaN in the next. The
    // even passes also write the lower sheet.
    for (int pass = 0; pass < 4; ++pass) {
        ApplyShape(*m_objs, kind, pass % 2 == 0, false, 0.1 * pass);
        for (const TWaveObject *sheet : {&m_objs->Upper(kind), m_objs->LowerOf(kind)}) {
            for (int i = 0; i < sheet->Count; ++i) {
                for (const TGMPVector &v : sheet->Model[i].Vertices) {
                    QVERIFY2(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z) &&
                                 std::isfinite(v.W),
                             qPrintable(QStringLiteral("pass %1, polygon %2").arg(pass).arg(i)));
                }
            }
        }
    }
}

void TestWave::unknownKindChangesNothing()
{
    InitAll(*m_objs, DirOf(m_dir));
    auto before = std::make_unique<TWaveObjects>();
    // The bytes are copied, padding included, because the check below compares raw memory; a
    // member-by-member copy need not carry the padding over. The cast to void * tells the compiler
    // that this is meant.
    std::memcpy(static_cast<void *>(before.get()), m_objs.get(), sizeof(TWaveObjects));
    const auto unknown = static_cast<TWaveKind>(3);

    ApplyShape(*m_objs, unknown, true, false, 0);
    ApplyShape(*m_objs, unknown, false, false, 0);
    ApplySize(*m_objs, unknown, 0.5f);

    // Comparing the whole structure also catches a write to a sheet or a field that no other check
    // here names.
    QCOMPARE(std::memcmp(before.get(), m_objs.get(), sizeof(TWaveObjects)), 0);
    QCOMPARE(DepthFactor(unknown), 0.0);
    QVERIFY(!std::isfinite(Wavelength(*m_objs, unknown)));
    QVERIFY(m_objs->LowerOf(unknown) == nullptr);
    // Upper gives a reference and has no null to return, so it throws, while LowerOf answers the
    // same kind with a null pointer.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_objs->Upper(unknown));
}

// ---------------------------------------------------------------------------
// Size

void TestWave::sizeMovesDepth_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::addColumn<float>("startZ");
    QTest::addColumn<float>("halfSizeZ");
    // The size does not scale the mesh but moves the object away along z. At half size the string
    // goes back by 100, the circle by 5 and the rectangle by 50.
    QTest::newRow("string") << wkString << -150.0f << -250.0f;
    QTest::newRow("circle") << wkCircle << 0.0f << -5.0f;
    QTest::newRow("square") << wkSquare << -45.0f << -95.0f;
}

void TestWave::sizeMovesDepth()
{
    QFETCH(TWaveKind, kind);
    QFETCH(float, startZ);
    QFETCH(float, halfSizeZ);

    InitAll(*m_objs, DirOf(m_dir));
    TWaveObject &upper = m_objs->Upper(kind);
    TWaveObject *lower = m_objs->LowerOf(kind);
    QCOMPARE(upper.Position.Z, startZ);

    ApplySize(*m_objs, kind, 0.5f);
    QCOMPARE(upper.Size, 0.5);
    QCOMPARE(upper.Position.Z, halfSizeZ);
    if (lower) {
        QCOMPARE(lower->Size, 0.5);
        QCOMPARE(lower->Position.Z, halfSizeZ);
    }

    // Going back to 1 must give the starting depth again, so the depth has to follow from the size
    // itself and not pile up from one change to the next.
    ApplySize(*m_objs, kind, 1.0f);
    QCOMPARE(upper.Size, 1.0);
    QCOMPARE(upper.Position.Z, startZ);
    if (lower) {
        QCOMPARE(lower->Position.Z, startZ);
    }

    // The other objects did not move.
    for (TWaveKind other : {wkString, wkCircle, wkSquare}) {
        if (other != kind) {
            QCOMPARE(m_objs->Upper(other).Size, 1.0);
        }
    }
}

// ---------------------------------------------------------------------------
// Wavelength

void TestWave::wavelength_data()
{
    QTest::addColumn<TWaveKind>("kind");
    QTest::addColumn<float>("size");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("nodes2");
    QTest::addColumn<QString>("text");

    const QString dash = QString::fromUtf8("\u2013");
    // For the string and the circle the wavelength is 2S / (N + 1): N = 2 gives 2 / 3 = 0.67, and
    // size 0.5 with N = 7 gives 0.125, shown as 0.13.
    QTest::newRow("string at start") << wkString << 1.0f << 0 << -1 << "2.00";
    QTest::newRow("circle N2") << wkCircle << 1.0f << 2 << -1 << "0.67";
    // The rectangle is twice as wide as high, so the wavelength is 2S / sqrt((N + 1)^2 + 4 (N2 +
    // 1)^2). Counts 0, 0 give 2 / sqrt(5) = 0.89, and 1, 1 give 2 / sqrt(20) = 0.45.
    QTest::newRow("square 0,0") << wkSquare << 1.0f << 0 << 0 << "0.89";
    QTest::newRow("square 1,1") << wkSquare << 1.0f << 1 << 1 << "0.45";
    QTest::newRow("string 0.125") << wkString << 0.5f << 7 << -1 << "0.13";
    QTest::newRow("string smallest") << wkString << 0.02f << 10 << -1 << "0.00";
    QTest::newRow("string size 0") << wkString << 0.0f << 0 << -1 << "0.00";
    QTest::newRow("negative size") << wkString << -0.5f << 0 << -1 << "-1.00";
    QTest::newRow("typed size 999") << wkString << 999.0f << 0 << -1 << "2E03";
    QTest::newRow("typed size 617") << wkCircle << 617.0f << 0 << -1 << "1.23E03";
    QTest::newRow("string N -1") << wkString << 1.0f << -1 << -1 << dash;
    // N = -1 leaves no half-wave, so the division is by zero. With size 1 that is an infinity,
    // here with size 0 it is 0 / 0, a NaN; both read out as a dash.
    QTest::newRow("circle N -1, size 0") << wkCircle << 0.0f << -1 << -1 << dash;
    QTest::newRow("square size 0") << wkSquare << 0.0f << 0 << 0 << "0.00";
    QTest::newRow("square no half-wave") << wkSquare << 1.0f << -1 << -1 << dash;
    // The x direction adds nothing at N = -1, which leaves 2 / sqrt(4) = 1. A count of -1 gives
    // the dash only when the other direction has no half-wave either.
    QTest::newRow("square only across y") << wkSquare << 1.0f << -1 << 0 << "1.00";
}

void TestWave::wavelength()
{
    QFETCH(TWaveKind, kind);
    QFETCH(float, size);
    QFETCH(int, nodes);
    QFETCH(int, nodes2);
    QFETCH(QString, text);

    // No mesh is loaded here: the size and the two counts are enough for the wavelength.
    TWaveObject &obj = m_objs->Upper(kind);
    obj.Size = size;
    obj.Nodes = nodes;
    obj.Nodes2 = nodes2;
    const double lambda = Wavelength(*m_objs, kind);
    QCOMPARE(QString::fromStdString(ReadOutText(RoundForReadOut(lambda), ".")), text);
}

void TestWave::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    const double inf = std::numeric_limits<double>::infinity();
    const QString dash = QString::fromUtf8("\u2013");
    QTest::newRow("2") << 2.0 << "."
                       << "2.00";
    QTest::newRow("2/3") << 2.0 / 3 << "."
                         << "0.67";
    // Ties go away from zero, 0.125 to 0.13 and -0.125 to -0.13. What counts is the double's exact
    // value, not its decimal text: 0.285 is stored slightly below the tie and gives 0.28, 0.445
    // slightly above and gives 0.45.
    QTest::newRow("exact tie 0.125 up") << 0.125 << "."
                                        << "0.13";
    QTest::newRow("exact tie 0.375 up") << 0.375 << "."
                                        << "0.38";
    QTest::newRow("0.445 (double above)") << 0.445 << "."
                                          << "0.45";
    QTest::newRow("0.285 (double below)") << 0.285 << "."
                                          << "0.28";
    QTest::newRow("1.005 (double below)") << 1.005 << "."
                                          << "1.00";
    QTest::newRow("0.005 (double above)") << 0.005 << "."
                                          << "0.01";
    QTest::newRow("0.004") << 0.004 << "."
                           << "0.00";
    QTest::newRow("tiny") << 5e-324 << "."
                          << "0.00";
    QTest::newRow("zero") << 0.0 << "."
                          << "0.00";
    QTest::newRow("negative zero") << -0.0 << "."
                                   << "0.00";
    QTest::newRow("negative rounding to zero") << -0.001 << "."
                                               << "0.00";
    QTest::newRow("negative") << -0.125 << "."
                              << "-0.13";
    // The value is first cut to three significant digits and then written with two decimals, so
    // 12.345 becomes 12.3 and reads 12.30.
    QTest::newRow("3 significant digits") << 12.345 << "."
                                          << "12.30";
    QTest::newRow("carry to 100") << 99.99 << "."
                                  << "100.00";
    QTest::newRow("below 1000") << 999.4 << "."
                                << "999.00";
    // The notation is chosen after the rounding: 999.6 becomes 1000 and switches to the E form,
    // while 999.4 becomes 999 and stays plain.
    QTest::newRow("carry to 1000") << 999.6 << "."
                                   << "1E03";
    QTest::newRow("1998") << 1998.0 << "."
                          << "2E03";
    QTest::newRow("1234") << 1234.0 << "."
                          << "1.23E03";
    // Three digits of 1205 are a tie between 1.20 and 1.21, and it goes up. In the E form trailing
    // zeros are dropped, as in 2E03, and the exponent has at least two digits.
    QTest::newRow("1205") << 1205.0 << "."
                          << "1.21E03";
    QTest::newRow("12500") << 12500.0 << "."
                           << "1.25E04";
    QTest::newRow("-1234") << -1234.0 << "."
                           << "-1.23E03";
    QTest::newRow("huge") << 1.5e300 << "."
                          << "1.5E300";
    QTest::newRow("comma") << 2.0 << ","
                           << "2,00";
    QTest::newRow("comma E") << 1234.0 << ","
                             << "1,23E03";
    QTest::newRow("inf") << inf << "." << dash;
    QTest::newRow("-inf") << -inf << "." << dash;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "." << dash;
}

void TestWave::format()
{
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ReadOutText(RoundForReadOut(value), separator.toStdString())),
             text);
}

// The size input's rule: a written value is held to the range and read
// back from its two-decimal text, whatever the C library's locale.
void TestWave::sizeRule_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("shown");
    QTest::newRow("in range") << 0.5f << 0.5f;
    QTest::newRow("two decimals") << 0.555f << 0.56f;
    // The size rounds by another rule than the read-out: 0.125 is an exact tie and goes to the
    // even digit, 0.12, where the read-out gives 0.13. The 0.555 above is no tie, because the
    // nearest float lies just over it.
    QTest::newRow("exact tie to even") << 0.125f << 0.12f;
    QTest::newRow("smallest") << 0.02f << 0.02f;
    QTest::newRow("below the range") << 0.019f << 0.02f;
    QTest::newRow("negative") << -1.0f << 0.02f;
    QTest::newRow("largest") << 1.0f << 1.0f;
    QTest::newRow("above the range") << 7.0f << 1.0f;
    QTest::newRow("just above one") << 1.001f << 1.0f;
    // A NaN fails every comparison, so a plain range check would let it through; it has to end up
    // at the lower bound.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.02f;
}

void TestWave::sizeRule()
{
    QFETCH(float, value);
    QFETCH(float, shown);
    QCOMPARE(ShownSize(value), shown);
}

void TestWave::fixedText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1.0f << 2 << "1.00";
    QTest::newRow("rounds to zero, no sign") << -0.001f << 2 << "0.00";
    // 0.5 is a tie between 0 and 1 and goes to the even one.
    QTest::newRow("no decimals") << 0.5f << 0 << "0";
    QTest::newRow("seven digits carry the value") << 3.0f << 20 << "3.000000000000000000";
    // 0.1f is really 0.10000000149. Seven significant digits are taken from the value and the rest
    // is filled with zeros, so the float's own rounding error does not show.
    QTest::newRow("beyond seven digits: zeros") << 0.1f << 10 << "0.1000000000";
    // Eight digits before the point are more than the seven that are kept, so the text turns
    // scientific and the asked-for two decimals no longer apply.
    QTest::newRow("large: scientific") << 12345678.0f << 2 << "1.234568E+07";
    QTest::newRow("infinity: nothing") << std::numeric_limits<float>::infinity() << 2 << "";
}

void TestWave::fixedText()
{
    QFETCH(float, value);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FixedText(value, precision)), text);
}

// ---------------------------------------------------------------------------
// The meshes the program ships; the build writes them before this test.

void TestWave::shippedMeshes()
{
    const QByteArray meshDir = qgetenv("KVELMAR_MESH_DIR");
    QVERIFY2(!meshDir.isEmpty(), "KVELMAR_MESH_DIR names no folder");
    const std::string dir = meshDir.toStdString() + "/";
    // Looked for before the set-up, so that a missing file is reported by its path and not as an
    // exception out of InitAll.
    for (const char *name : {StringMeshFile, CircleMeshFile, SquareMeshFile}) {
        const QString path = QString::fromStdString(dir + name);
        QVERIFY2(QFile::exists(path), qPrintable(path + " is missing"));
    }
    InitAll(*m_objs, dir);
    // Has to come before the first ApplyShape, which gives the two sheets different shapes.
    QVERIFY(SameButColor(m_objs->FCircleLower, m_objs->FCircleObj));
    QVERIFY(SameButColor(m_objs->FSquareLower, m_objs->FSquareObj));

    // Every envelope stays within its amplitude, the rims and ends are nodes.
    for (TWaveKind kind : {wkString, wkCircle, wkSquare}) {
        TWaveObject &obj = m_objs->Upper(kind);
        QVERIFY(obj.Count > 0);
        ApplyShape(*m_objs, kind, true, false, 0);
        // Counts the corners that the edge test really looked at. Without the check at the end, a
        // mesh that never reaches its edge would pass with nothing tested.
        int edgeCorners = 0;
        for (int i = 0; i < obj.Count; ++i) {
            for (int k = 0; k < obj.Model[i].VertexCount; ++k) {
                // The string is not tilted and swings along y. A membrane has to be turned back
                // into its own plane first, where the deflection is z.
                const TGMPVector v = kind == wkString ? obj.Model[i].Vertices[k] : Flat(obj, i, k);
                const double deflection = kind == wkString ? v.Y : v.Z;
                QVERIFY(std::fabs(deflection) <= obj.Amplitude + 1e-4);
                bool onEdge = false;
                switch (kind) {
                case wkString:
                    onEdge = v.X == 0 || v.X == 100;
                    break;
                case wkCircle:
                    QVERIFY(v.W <= 1.0f + 1e-5f);
                    // The rim is recognised by the stored radius, with a little room for rounding;
                    // the check before it makes sure that no corner lies outside the unit disc.
                    onEdge = v.W >= 1.0f - 1e-6f;
                    break;
                case wkSquare:
                    // x is compared exactly because the tilt leaves it as read. y has been turned
                    // there and back, so its two edges need a tolerance.
                    onEdge = v.X == 0 || v.X == 32 || std::fabs(v.Y) < 1e-4 ||
                             std::fabs(v.Y - 16) < 1e-4;
                    break;
                }
                if (onEdge) {
                    ++edgeCorners;
                    QVERIFY2(std::fabs(deflection) < 1e-4, qPrintable(QString::number(deflection)));
                }
            }
        }
        QVERIFY(edgeCorners > 0);
    }
}

// The class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has to be
// included below it, or the test does not link.
QTEST_APPLESS_MAIN(TestWave)
#include "tst_wave.moc"
