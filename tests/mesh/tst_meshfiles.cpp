// SPDX-License-Identifier: GPL-3.0-or-later
// The three mesh files the build generates: they load, have the extents the
// wave model counts on, are fine enough for the highest node counts, and show
// their lit side under the light the program uses for each object.
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "gmp/meshreader.h"

namespace {

struct TBox
{
    float MinX = INFINITY, MaxX = -INFINITY;
    float MinY = INFINITY, MaxY = -INFINITY;
    float MinZ = INFINITY, MaxZ = -INFINITY;
    float MaxRadius = 0; // distance from the z axis
};

TBox Extents(const TGMPObject &obj)
{
    TBox box;
    for (int i = 0; i < obj.Count; ++i)
        for (int j = 0; j < obj.Model[i].VertexCount; ++j) {
            const TGMPVector &v = obj.Model[i].Vertices[j];
            box.MinX = std::min(box.MinX, v.X);
            box.MaxX = std::max(box.MaxX, v.X);
            box.MinY = std::min(box.MinY, v.Y);
            box.MaxY = std::max(box.MaxY, v.Y);
            box.MinZ = std::min(box.MinZ, v.Z);
            box.MaxZ = std::max(box.MaxZ, v.Z);
            box.MaxRadius = std::max(box.MaxRadius, std::hypot(v.X, v.Y));
        }
    return box;
}

// The largest spread of `coordinate` over the corners of one polygon: the
// mesh step that the shapes see along that coordinate.
template <typename Coordinate> float LargestStep(const TGMPObject &obj, Coordinate coordinate)
{
    float step = 0;
    for (int i = 0; i < obj.Count; ++i) {
        const TGMPPolygon &p = obj.Model[i];
        float low = INFINITY, high = -INFINITY;
        for (int j = 0; j < p.VertexCount; ++j) {
            low = std::min(low, coordinate(p.Vertices[j]));
            high = std::max(high, coordinate(p.Vertices[j]));
        }
        step = std::max(step, high - low);
    }
    return step;
}

// Index of the first polygon whose lit side, after turning the mesh by
// `tilt` about x, faces away from a light at `light` (target the origin);
// -1 when every polygon is lit.
int FirstUnlitPolygon(const TGMPObject &obj, float tilt, const TGMPVector &light)
{
    const float c = std::cos(tilt), s = std::sin(tilt);
    for (int i = 0; i < obj.Count; ++i) {
        TGMPVector v[3];
        for (int j = 0; j < 3; ++j) {
            const TGMPVector &m = obj.Model[i].Vertices[j];
            v[j] = {m.X, m.Y * c - m.Z * s, m.Y * s + m.Z * c, 0};
        }
        const double ax = v[1].X - v[0].X, ay = v[1].Y - v[0].Y, az = v[1].Z - v[0].Z;
        const double bx = v[2].X - v[0].X, by = v[2].Y - v[0].Y, bz = v[2].Z - v[0].Z;
        const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        if (nx * light.X + ny * light.Y + nz * light.Z <= 0)
            return i;
    }
    return -1;
}

constexpr float MembraneTilt = -1.0471976f;
constexpr TGMPVector StringLight{100, -150, 50, 0};
constexpr TGMPVector CircleLight{100, -150, 50, 0};
constexpr TGMPVector SquareLight{100, 0, 50, 0};
constexpr float Tolerance = 1e-4f;

} // namespace

class TestMeshFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TGMPObject> Load(const char *name)
    {
        auto obj = std::make_unique<TGMPObject>();
        const std::string path = std::string(qgetenv("KVELMAR_MESH_DIR").constData()) + "/" + name;
        const int result = LoadObject(*obj, path);
        if (result != 1)
            qWarning("%s: LoadObject returned %d", path.c_str(), result);
        return result == 1 ? std::move(obj) : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY2(qEnvironmentVariableIsSet("KVELMAR_MESH_DIR"), "no mesh dir"); }

    // A band of quadrilaterals along x from 0 to 100: vertices 0 and 1 on the
    // upper edge, 2 under 1 and 3 under 0, faces towards +z.
    void stringMesh()
    {
        const auto obj = Load("Hur.kep");
        QVERIFY(obj);
        QVERIFY(obj->Count > 0 && obj->Count <= GMPMaxPolygons);
        const TBox box = Extents(*obj);
        QCOMPARE(box.MinX, 0.0f);
        QCOMPARE(box.MaxX, 100.0f);
        QCOMPARE(box.MinZ, 0.0f);
        QCOMPARE(box.MaxZ, 0.0f);
        for (int i = 0; i < obj->Count; ++i) {
            const TGMPPolygon &p = obj->Model[i];
            QCOMPARE(p.VertexCount, 4);
            QCOMPARE(p.Vertices[2].X, p.Vertices[1].X);
            QCOMPARE(p.Vertices[3].X, p.Vertices[0].X);
            QVERIFY(p.Vertices[0].X != p.Vertices[1].X);
            QCOMPARE(p.Vertices[0].Y, p.Vertices[1].Y);
            QCOMPARE(p.Vertices[2].Y, p.Vertices[3].Y);
            QVERIFY(p.Vertices[0].Y > p.Vertices[2].Y);
        }
        // 11 half-waves at 10 interior nodes, 8 vertices each.
        QVERIFY(LargestStep(*obj, [](const TGMPVector &v) { return v.X; }) <=
                100.0f / 11 / 8 + Tolerance);
        QCOMPARE(FirstUnlitPolygon(*obj, 0.0f, StringLight), -1);
    }

    // A disc of radius 1 around the origin in the x-y plane, about 8000
    // polygons, lit after the tilt.
    void circleMesh()
    {
        const auto obj = Load("K\xC3\xB6r.kep");
        QVERIFY(obj);
        QVERIFY2(obj->Count >= 7000 && obj->Count <= GMPMaxPolygons,
                 qPrintable(QString::number(obj->Count)));
        const TBox box = Extents(*obj);
        QVERIFY(box.MaxRadius <= 1.0f + Tolerance);
        QVERIFY(box.MaxRadius >= 1.0f - Tolerance);
        QVERIFY(std::fabs(box.MinX + 1.0f) < Tolerance && std::fabs(box.MaxX - 1.0f) < Tolerance);
        QVERIFY(std::fabs(box.MinY + 1.0f) < Tolerance && std::fabs(box.MaxY - 1.0f) < Tolerance);
        QCOMPARE(box.MinZ, 0.0f);
        QCOMPARE(box.MaxZ, 0.0f);
        // cos(21·π·w/2) at 10 nodal circles: half-waves of 2/21 in w.
        QVERIFY(LargestStep(*obj, [](const TGMPVector &v) { return std::hypot(v.X, v.Y); }) <=
                2.0f / 21 / 8 + Tolerance);
        QCOMPARE(FirstUnlitPolygon(*obj, MembraneTilt, CircleLight), -1);
    }

    // The rectangle x 0..32, y 0..16, lit after the tilt.
    void rectangleMesh()
    {
        const auto obj = Load("Tegla.kep");
        QVERIFY(obj);
        QVERIFY(obj->Count > 0 && obj->Count <= GMPMaxPolygons);
        const TBox box = Extents(*obj);
        QCOMPARE(box.MinX, 0.0f);
        QCOMPARE(box.MaxX, 32.0f);
        QCOMPARE(box.MinY, 0.0f);
        QCOMPARE(box.MaxY, 16.0f);
        QCOMPARE(box.MinZ, 0.0f);
        QCOMPARE(box.MaxZ, 0.0f);
        // 6 half-waves each way at 5 and 5 nodal lines.
        QVERIFY(LargestStep(*obj, [](const TGMPVector &v) { return v.X; }) <=
                32.0f / 6 / 8 + Tolerance);
        QVERIFY(LargestStep(*obj, [](const TGMPVector &v) { return v.Y; }) <=
                16.0f / 6 / 8 + Tolerance);
        QCOMPARE(FirstUnlitPolygon(*obj, MembraneTilt, SquareLight), -1);
    }
};

QTEST_APPLESS_MAIN(TestMeshFiles)
#include "tst_meshfiles.moc"
