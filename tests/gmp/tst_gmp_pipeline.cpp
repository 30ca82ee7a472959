// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry pipeline: visibility, flat lighting, depth order, rotations
// and the vector helpers.
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "gmp/gmp.h"

namespace {

TGMPVector Vec(float x, float y, float z, float w = 0)
{
    return {x, y, z, w};
}

TGMPPolygon Quad(TGMPVector a, TGMPVector b, TGMPVector c, TGMPVector d)
{
    TGMPPolygon p{};
    p.Vertices[0] = a;
    p.Vertices[1] = b;
    p.Vertices[2] = c;
    p.Vertices[3] = d;
    p.VertexCount = 4;
    return p;
}

TGMPPolygon Triangle(TGMPVector a, TGMPVector b, TGMPVector c, TGMPVector unused = {})
{
    TGMPPolygon p = Quad(a, b, c, unused);
    p.VertexCount = 3;
    return p;
}

// A quad in the plane z = depth, its normal along +z (towards the camera).
TGMPPolygon FacingQuad(float depth)
{
    return Quad(Vec(0, 0, depth), Vec(1, 0, depth), Vec(1, 1, depth), Vec(0, 1, depth));
}

// Polygons laid straight into the View stage, as ToView would leave them.
std::unique_ptr<TGMPObject> ViewObject(std::initializer_list<TGMPPolygon> polygons)
{
    auto obj = std::make_unique<TGMPObject>();
    for (const TGMPPolygon &p : polygons)
        obj->View[obj->Count++] = p;
    return obj;
}

// The order the exchange passes leave: Count passes of neighbour swaps on a
// strictly greater key. Kept here as the reference for the sort.
void ExchangeSort(TGMPPolygon *polys, int count)
{
    for (int pass = 0; pass < count; ++pass)
        for (int j = 0; j + 1 < count; ++j)
            if (polys[j].Depth > polys[j + 1].Depth)
                std::swap(polys[j], polys[j + 1]);
}

} // namespace

Q_DECLARE_METATYPE(TGMPVector)
Q_DECLARE_METATYPE(TRenderMode)

class TestGmpPipeline : public QObject
{
    Q_OBJECT

private slots:
    void nearPlaneVisibility_data();
    void nearPlaneVisibility();
    void invisiblePolygonKeepsItsFields();
    void lighting_data();
    void lighting();
    void textureModesKeepColours();
    void lightingMatchesTheFormula_data();
    void lightingMatchesTheFormula();
    void degenerateAndUnlitPolygonsGetAmbient();
    void defaultLightAndFullPipeline();
    void sortKeysAndTies();
    void sortMatchesExchangePasses();
    void sortOfAnyKeysIsStableAndAscending();
    void worldAndViewSumsAsInLongDouble();
    void sortWithNaNKeysKeepsTheMergeOrder();
    void rotations_data();
    void rotations();
    void rotateObjectTouchesOnlyUsedCorners();
    void turnsNearFloatLimitStayFinite();
    void vectorHelpers();
    void emptyObjectChangesNothing();
};

void TestGmpPipeline::nearPlaneVisibility_data()
{
    QTest::addColumn<float>("z3");
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<float>("z0");
    QTest::addColumn<bool>("visible");
    QTest::newRow("quad all at -1") << -1.0f << 4 << -1.0f << true;
    QTest::newRow("quad corner 0 at -0.99") << -5.0f << 4 << -0.99f << false;
    QTest::newRow("quad corner 3 at -0.99") << -0.99f << 4 << -5.0f << false;
    QTest::newRow("quad corner behind camera") << 3.0f << 4 << -5.0f << false;
    QTest::newRow("triangle ignores corner 3") << 0.5f << 3 << -1.0f << true;
    QTest::newRow("triangle corner 0 at -0.99") << -5.0f << 3 << -0.99f << false;
    QTest::newRow("NaN corner is not in front") << -5.0f << 4 << std::nanf("") << false;
}

void TestGmpPipeline::nearPlaneVisibility()
{
    QFETCH(float, z3);
    QFETCH(int, vertexCount);
    QFETCH(float, z0);
    QFETCH(bool, visible);
    TGMPPolygon p = Quad(Vec(0, 0, z0), Vec(1, 0, -1), Vec(1, 1, -1), Vec(0, 1, z3));
    p.VertexCount = vertexCount;
    p.Visible = visible ? 0 : 1; // the opposite, so the test sees it written
    auto obj = ViewObject({p});
    TGMP gmp;
    gmp.LightObject(*obj);
    QCOMPARE(obj->View[0].Visible, std::uint8_t(visible ? 1 : 0));
}

void TestGmpPipeline::invisiblePolygonKeepsItsFields()
{
    TGMPPolygon p = FacingQuad(-0.5f);
    p.ShadeLevel = 17;
    p.ShadeColor = 0x123456;
    p.ShadeColor16 = 0x1234;
    auto obj = ViewObject({p});
    TGMP gmp;
    gmp.LightObject(*obj);
    TGMPPolygon expected = p;
    expected.Visible = 0;
    QVERIFY(std::memcmp(&obj->View[0], &expected, sizeof expected) == 0);
}

void TestGmpPipeline::lighting_data()
{
    QTest::addColumn<bool>("facingLight");
    QTest::addColumn<TColor>("color");
    QTest::addColumn<int>("shadeLevel");
    QTest::addColumn<TColor>("shadeColor");
    // Facing the light: s = 31 × 1 × 0.75 + 4 = 27.25; away: s = 4.
    QTest::newRow("black, facing") << true << TColor(0) << 27 << TColor(0xE0E0E0);
    QTest::newRow("black, away") << false << TColor(0) << 4 << TColor(0x212121);
    QTest::newRow("red stays 255, facing") << true << TColor(0x0000FF) << 27 << TColor(0xE0E0FF);
    QTest::newRow("white stays white, away") << false << TColor(0xFFFFFF) << 4 << TColor(0xFFFFFF);
    // 100 + Round(155 × 0.032258 × 27.25) = 100 + Round(136.25...) = 236
    QTest::newRow("grey 100, facing") << true << TColor(0x646464) << 27 << TColor(0xECECEC);
}

void TestGmpPipeline::lighting()
{
    QFETCH(bool, facingLight);
    QFETCH(TColor, color);
    QFETCH(int, shadeLevel);
    QFETCH(TColor, shadeColor);
    TGMP gmp;
    gmp.FLightView = Vec(0, 0, 1);
    TGMPPolygon p = FacingQuad(-5);
    if (!facingLight)
        std::swap(p.Vertices[1], p.Vertices[3]); // reversed order: normal along -z
    auto obj = ViewObject({p});
    TGMP::SetObjectColor(*obj, color);
    gmp.LightObject(*obj);
    const TGMPPolygon &lit = obj->View[0];
    QCOMPARE(lit.Visible, std::uint8_t(1));
    QCOMPARE(int(lit.ShadeLevel), shadeLevel);
    QCOMPARE(lit.ShadeColor, shadeColor);
    QCOMPARE(lit.ShadeColor16, ColorTo16(shadeColor));
}

void TestGmpPipeline::textureModesKeepColours()
{
    for (TRenderMode mode : {rmSolidTexture, rmShadedTexture}) {
        TGMP gmp;
        gmp.RenderMode = mode;
        gmp.FLightView = Vec(0, 0, 1);
        TGMPPolygon p = FacingQuad(-5);
        p.ShadeColor = 0xABCDEF;
        p.ShadeColor16 = 0x1357;
        auto obj = ViewObject({p});
        gmp.LightObject(*obj);
        QCOMPARE(int(obj->View[0].ShadeLevel), 27);
        QCOMPARE(obj->View[0].ShadeColor, TColor(0xABCDEF));
        QCOMPARE(obj->View[0].ShadeColor16, std::uint16_t(0x1357));
    }
}

void TestGmpPipeline::lightingMatchesTheFormula_data()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::addColumn<float>("strength");
    QTest::addColumn<int>("ambient");
    QTest::addColumn<TRenderMode>("mode");
    QTest::newRow("the program's") << 0.75f << 4 << rmSolidShade;
    QTest::newRow("texture") << 0.75f << 4 << rmShadedTexture;
    QTest::newRow("no light") << 0.0f << 4 << rmSolidShade;
    QTest::newRow("minus zero") << -0.0f << 0 << rmSolidShade;
    QTest::newRow("negative strength") << -0.4f << 4 << rmSolidShade;
    QTest::newRow("strong, dark ambient") << 2.5f << -7 << rmSolidShade;
    QTest::newRow("bright ambient") << 0.75f << 40 << rmSolid;
    QTest::newRow("infinite strength") << inf << 4 << rmSolidShade;
    QTest::newRow("NaN strength") << nan << 4 << rmSolidShade;
    QTest::newRow("largest strength") << 3.4028235e38f << 4 << rmWireframe;
}

// Every visible polygon's shade, colours and level against the formula
// written out in long double, step by step, for normals of every length
// and direction (zero, tiny, huge, infinite, NaN) and lights of every
// strength. The pipeline takes shortcuts for polygons facing away from the
// light; this is where they would show.
void TestGmpPipeline::lightingMatchesTheFormula()
{
    QFETCH(float, strength);
    QFETCH(int, ambient);
    QFETCH(TRenderMode, mode);
    std::mt19937 random(23);
    const float inf = std::numeric_limits<float>::infinity();
    const float scales[] = {0.0f, 1e-30f, 1e-3f, 1.0f, 1e3f, 1e18f, 1e30f, 3e38f, inf};
    auto coordinate = [&]() {
        const float scale = scales[random() % std::size(scales)];
        const float value = std::uniform_real_distribution<float>(-1, 1)(random) * scale;
        return random() % 50 == 0 ? std::numeric_limits<float>::quiet_NaN() : value;
    };
    TGMP gmp;
    gmp.RenderMode = mode;
    gmp.LightStrength = strength;
    gmp.FAmbient = ambient;
    gmp.FLightView = random() % 2 ? Vec(0.6f, -0.8f, 0.0f) : Vec(0.36f, -0.48f, 0.8f);
    auto obj = std::make_unique<TGMPObject>();
    obj->Count = GMPMaxPolygons;
    TGMP::SetObjectColor(*obj, 0x3080F0);
    for (int i = 0; i < obj->Count; ++i) {
        TGMPPolygon &p = obj->View[i];
        p = FacingQuad(-2);
        for (int k = 1; k < 3; ++k) // corner 0 at (0, 0, -2), corners 1 and 2 anywhere
            p.Vertices[k] = Vec(coordinate(), coordinate(), -2 - std::fabs(coordinate()));
        if (i % 7 == 0)
            p.Vertices[2] = p.Vertices[1]; // no area
        p.ShadeColor = 0x123456;
        p.ShadeColor16 = 0x4321;
    }
    auto expected = std::make_unique<TGMPObject>(*obj);
    gmp.LightObject(*obj);

    const bool textured = mode == rmSolidTexture || mode == rmShadedTexture;
    for (int i = 0; i < obj->Count; ++i) {
        TGMPPolygon &e = expected->View[i];
        if (!(e.Vertices[1].Z <= -1 && e.Vertices[2].Z <= -1 && e.Vertices[3].Z <= -1)) {
            e.Visible = 0;
        } else {
            e.Visible = 1;
            using Real = long double;
            const TGMPVector &a = e.Vertices[0];
            const TGMPVector &b = e.Vertices[1];
            const TGMPVector &c = e.Vertices[2];
            const float e1[3] = {float(Real(b.X) - a.X), float(Real(b.Y) - a.Y),
                                 float(Real(b.Z) - a.Z)};
            const float e2[3] = {float(Real(c.X) - a.X), float(Real(c.Y) - a.Y),
                                 float(Real(c.Z) - a.Z)};
            const float n[3] = {float(Real(e1[1]) * e2[2] - Real(e1[2]) * e2[1]),
                                float(-(Real(e1[0]) * e2[2] - Real(e1[2]) * e2[0])),
                                float(Real(e1[0]) * e2[1] - Real(e1[1]) * e2[0])};
            float length =
                float(std::sqrt(Real(n[0]) * n[0] + Real(n[1]) * n[1] + Real(n[2]) * n[2]));
            if (length == 0)
                length = 1e-7f;
            const TGMPVector &l = gmp.FLightView;
            const float dot = float(Real(n[0]) * l.X + Real(n[1]) * l.Y + Real(n[2]) * l.Z);
            float s = float(Real(31) / length * dot * strength);
            if (!(s >= 0)) // NaN (an overflowing normal, a NaN light) counts as unlit
                s = 0;
            s = float(ambient + Real(s));
            if (s > 31)
                s = 31;
            if (!textured) {
                TColor shade = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    const long c = (obj->Color >> (8 * channel)) & 0xFF;
                    const long lifted = c + std::lrint((255 - Real(c)) * 0.032258L * s);
                    shade |= TColor(std::clamp(lifted, 0L, 255L)) << (8 * channel);
                }
                e.ShadeColor = shade;
                e.ShadeColor16 = ColorTo16(shade);
            }
            e.ShadeLevel = static_cast<std::uint8_t>(std::lrint(s));
        }
        const TGMPPolygon &a = obj->View[i];
        if (a.Visible != e.Visible || a.ShadeColor != e.ShadeColor ||
            a.ShadeColor16 != e.ShadeColor16 || a.ShadeLevel != e.ShadeLevel)
            QFAIL(qPrintable(QStringLiteral("polygon %1: %2 %3 %4 against %5 %6 %7")
                                 .arg(i)
                                 .arg(a.ShadeColor, 0, 16)
                                 .arg(a.ShadeColor16, 0, 16)
                                 .arg(a.ShadeLevel)
                                 .arg(e.ShadeColor, 0, 16)
                                 .arg(e.ShadeColor16, 0, 16)
                                 .arg(e.ShadeLevel)));
    }
}

void TestGmpPipeline::degenerateAndUnlitPolygonsGetAmbient()
{
    TGMP gmp;
    gmp.FLightView = Vec(0, 0, 1);
    // All corners on one line: normal (0, 0, 0).
    auto obj = ViewObject({Quad(Vec(0, 0, -5), Vec(1, 0, -5), Vec(2, 0, -5), Vec(3, 0, -5))});
    gmp.LightObject(*obj);
    QCOMPARE(int(obj->View[0].ShadeLevel), 4);

    // Corners so far apart that the normal overflows: the shade comes to
    // 0 × ∞, NaN, and the polygon is lit by the ambient level alone.
    auto huge = ViewObject({FacingQuad(-5)});
    for (TGMPVector &v : huge->View[0].Vertices) {
        v.X *= 1e30f;
        v.Y *= 1e30f;
    }
    huge->Color = 0x0000FF;
    gmp.LightObject(*huge);
    QCOMPARE(int(huge->View[0].Visible), 1);
    QCOMPARE(int(huge->View[0].ShadeLevel), 4);
    QCOMPARE(huge->View[0].ShadeColor, TColor(0x2121FF)); // 255 stays, 0 + round(32.9)

    // A light strength that is not a number: ambient too.
    auto facing = ViewObject({FacingQuad(-5)});
    gmp.LightStrength = std::numeric_limits<float>::quiet_NaN();
    gmp.LightObject(*facing);
    QCOMPARE(int(facing->View[0].ShadeLevel), 4);
    gmp.LightStrength = 0.75f;

    // A light placed on its target leaves the direction zero: ambient only.
    gmp.SetLight(Vec(1, 2, 3), Vec(1, 2, 3));
    QCOMPARE(gmp.FLightDir.X, 0.0f);
    QCOMPARE(gmp.FLightDir.Y, 0.0f);
    QCOMPARE(gmp.FLightDir.Z, 0.0f);
}

void TestGmpPipeline::defaultLightAndFullPipeline()
{
    TGMP gmp;
    const float length = std::sqrt(100.0f * 100 + 150 * 150 + 50 * 50);
    QCOMPARE(gmp.FLightDir.X, 100 / length);
    QCOMPARE(gmp.FLightDir.Y, -150 / length);
    QCOMPARE(gmp.FLightDir.Z, 50 / length);

    // Model -> World -> View: moved by Position, then by the camera; W is
    // never carried into World and View.
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = FacingQuad(0);
    obj->Model[0].Vertices[0].W = 9;
    obj->Model[0].ShadeColor = 0x010203;
    obj->Count = 1;
    obj->Position = Vec(0, 5, 0);
    gmp.FCamPos = Vec(0, 5, 3.5f);
    gmp.ToWorld(*obj);
    gmp.ToView(*obj);
    QCOMPARE(obj->World[0].Vertices[2].Y, 6.0f);
    QCOMPARE(obj->World[0].Vertices[0].W, 0.0f);
    QCOMPARE(obj->View[0].Vertices[2].Y, 1.0f);
    QCOMPARE(obj->View[0].Vertices[2].Z, -3.5f);
    QCOMPARE(obj->View[0].VertexCount, 4);
    QCOMPARE(obj->View[0].ShadeColor, TColor(0x010203));
    QCOMPARE(obj->Model[0].Vertices[0].W, 9.0f);
    // No camera rotation: the light in view space is the world light.
    QCOMPARE(gmp.FLightView.X, gmp.FLightDir.X);
    QCOMPARE(gmp.FLightView.Y, gmp.FLightDir.Y);
    QCOMPARE(gmp.FLightView.Z, gmp.FLightDir.Z);
}

void TestGmpPipeline::sortKeysAndTies()
{
    TGMP gmp;
    // Same mean Z = -3: the triangle's key is 0.999 of it (-2.997), so it
    // sorts after the quad (key -3), though it comes first.
    TGMPPolygon tri = Triangle(Vec(0, 0, -2), Vec(0, 0, -3), Vec(0, 0, -4));
    TGMPPolygon quad = FacingQuad(-3);
    TGMPPolygon nearA = FacingQuad(-1);
    nearA.ShadeLevel = 1;
    TGMPPolygon nearB = FacingQuad(-1);
    nearB.ShadeLevel = 2;
    TGMPPolygon odd = FacingQuad(-100);
    odd.VertexCount = 5; // keeps the key it has
    odd.Depth = -2.5f;
    auto obj = ViewObject({nearA, tri, nearB, quad, odd});
    gmp.SortByDepth(*obj);

    QCOMPARE(obj->View[0].Depth, -3.0f);
    QCOMPARE(obj->View[0].VertexCount, 4);
    QCOMPARE(obj->View[1].Depth, static_cast<float>(-9.0L * 0.333L));
    QCOMPARE(obj->View[1].VertexCount, 3);
    QCOMPARE(obj->View[2].Depth, -2.5f);
    QCOMPARE(obj->View[2].VertexCount, 5);
    QCOMPARE(obj->View[3].ShadeLevel, std::uint8_t(1)); // equal keys keep their order
    QCOMPARE(obj->View[4].ShadeLevel, std::uint8_t(2));
}

// Many equal keys, both zero signs, all polygon counts of a few sizes: the
// merge sort leaves exactly the exchange passes' order.
void TestGmpPipeline::sortMatchesExchangePasses()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> depth(-6, 0);
    TGMP gmp;
    for (int count : {0, 1, 2, 3, 7, 64, 333, 1000}) {
        auto obj = std::make_unique<TGMPObject>();
        for (int i = 0; i < count; ++i) {
            TGMPPolygon p = FacingQuad(static_cast<float>(depth(random)));
            if (i % 3 == 0)
                p = Triangle(Vec(0, 0, -1.5f), Vec(0, 0, p.Vertices[0].Z), Vec(0, 0, 0));
            if (i % 5 == 0)
                p = FacingQuad(i % 2 ? -0.0f : 0.0f);
            p.ShadeColor = static_cast<TColor>(i); // identifies the polygon
            obj->View[i] = p;
        }
        obj->Count = count;
        auto reference = std::make_unique<TGMPObject>(*obj);
        gmp.SortByDepth(*obj);
        // Give the reference the keys the sort computed, by polygon identity.
        for (int i = 0; i < count; ++i)
            reference->View[obj->View[i].ShadeColor].Depth = obj->View[i].Depth;
        ExchangeSort(reference->View, count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(obj->View[i].ShadeColor, reference->View[i].ShadeColor);
    }
}

// Keys of every kind a float can be (both zeros, subnormals, huge values,
// infinities), few enough of them to repeat often, in stages up to the full
// 8001 polygons: the order is the stable ascending one. Polygons with a
// vertex count other than 3 or 4 keep the key they have, which lets the
// test choose the keys.
void TestGmpPipeline::sortOfAnyKeysIsStableAndAscending()
{
    std::mt19937 random(11);
    const float pool[] = {0.0f,
                          -0.0f,
                          1e-45f,
                          -1e-45f,
                          1e-40f,
                          -3e-39f,
                          1.17549435e-38f,
                          -1.0f,
                          -1.0000001f,
                          -0.9999999f,
                          -2.5f,
                          -7.0f,
                          -1e3f,
                          3.0f,
                          -3e38f,
                          3.4028235e38f,
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::infinity(),
                          -12345.678f,
                          0.333f};
    TGMP gmp;
    for (int count : {0, 1, 2, 5, 100, 2048, 2049, 8001}) {
        for (const bool fewKeys : {true, false}) {
            auto obj = std::make_unique<TGMPObject>();
            for (int i = 0; i < count; ++i) {
                TGMPPolygon &p = obj->View[i];
                p = FacingQuad(-1);
                p.VertexCount = 5;
                if (fewKeys) {
                    p.Depth = pool[random() % std::size(pool)];
                } else {
                    std::uint32_t bits = random();
                    std::memcpy(&p.Depth, &bits, sizeof bits);
                    if (std::isnan(p.Depth))
                        p.Depth = 0.0f;
                }
                p.ShadeColor = static_cast<TColor>(i); // identifies the polygon
            }
            obj->Count = count;
            auto reference = std::make_unique<TGMPObject>(*obj);
            std::stable_sort(
                reference->View, reference->View + count,
                [](const TGMPPolygon &a, const TGMPPolygon &b) { return a.Depth < b.Depth; });
            gmp.SortByDepth(*obj);
            for (int i = 0; i < count; ++i)
                QCOMPARE(obj->View[i].ShadeColor, reference->View[i].ShadeColor);
            if (count > 0 && count < 1000) { // and what the exchange passes leave
                auto exchanged = std::make_unique<TGMPObject>(*reference);
                ExchangeSort(exchanged->View, count);
                QVERIFY(std::memcmp(exchanged->View, obj->View, count * sizeof(TGMPPolygon)) == 0);
            }
        }
    }
}

// ToWorld adds the position and ToView subtracts the camera position in
// float; the old way formed each sum in long double and rounded it to float.
// Both give the same bits: pairs of every magnitude, and pairs built to land
// on, just beside and between two floats' halfway points, where a second
// rounding would show, plus subnormals, overflow, infinities and NaN.
void TestGmpPipeline::worldAndViewSumsAsInLongDouble()
{
    std::mt19937 random(17);
    auto anyFloat = [&]() {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // b close to half a unit in the last place of a, so that a + b lies at
    // or next to a halfway point of floats.
    auto nearHalfUnit = [&](float a) {
        const float ulp =
            std::nextafter(std::fabs(a), std::numeric_limits<float>::infinity()) - std::fabs(a);
        const float half = ulp / 2;
        switch (random() % 5) {
        case 0:
            return half;
        case 1:
            return std::nextafter(half, 0.0f);
        case 2:
            return -std::nextafter(half, 1.0f);
        case 3:
            return half + half / (1 << (random() % 24)); // between halves
        default:
            return -half * (1.0f + std::ldexp(1.0f, -static_cast<int>(random() % 30)));
        }
    };
    const float special[] = {0.0f,
                             -0.0f,
                             1e-45f,
                             -1e-45f,
                             1.1754942e-38f,
                             3.4028235e38f,
                             -3.4028235e38f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    TGMP gmp;
    auto obj = std::make_unique<TGMPObject>();
    obj->Count = GMPMaxPolygons;
    for (int round = 0; round < 12; ++round) {
        // One position per round, so each round pairs its coordinates with
        // a different kind of position.
        const float position = round < 4 ? anyFloat() : special[random() % std::size(special)];
        obj->Position = {position, position, position, 0};
        gmp.FCamPos = {-position, position, 1.0f, 0};
        for (int i = 0; i < GMPMaxPolygons; ++i)
            for (TGMPVector &v : obj->Model[i].Vertices) {
                v.X = anyFloat();
                v.Y = round >= 4 ? anyFloat() : nearHalfUnit(position);
                v.Z = random() % 8 == 0 ? special[random() % std::size(special)]
                                        : std::ldexp(anyFloat(), -static_cast<int>(random() % 3));
            }
        gmp.ToWorld(*obj);
        gmp.ToView(*obj);
        auto same = [](float actual, long double exact) {
            const float expected = static_cast<float>(exact);
            return std::memcmp(&actual, &expected, sizeof actual) == 0 ||
                   (std::isnan(actual) && std::isnan(expected));
        };
        int wrong = 0;
        for (int i = 0; i < GMPMaxPolygons; ++i)
            for (int k = 0; k < 4; ++k) {
                const TGMPVector &m = obj->Model[i].Vertices[k];
                const TGMPVector &w = obj->World[i].Vertices[k];
                const TGMPVector &v = obj->View[i].Vertices[k];
                wrong += !same(w.X, static_cast<long double>(m.X) + position);
                wrong += !same(w.Y, static_cast<long double>(m.Y) + position);
                wrong += !same(w.Z, static_cast<long double>(m.Z) + position);
                wrong += !same(v.X, static_cast<long double>(w.X) - gmp.FCamPos.X);
                wrong += !same(v.Y, static_cast<long double>(w.Y) - gmp.FCamPos.Y);
                wrong += !same(v.Z, static_cast<long double>(w.Z) - gmp.FCamPos.Z);
            }
        QCOMPARE(wrong, 0);
    }
}

// A NaN key is neither less nor greater than any other: with one in the
// stage the order is the one the bottom-up merge sort, taking from the
// right run only on a strictly smaller key, has always given.
void TestGmpPipeline::sortWithNaNKeysKeepsTheMergeOrder()
{
    auto mergeOrder = [](std::vector<std::pair<float, int>> keys) {
        std::vector<std::pair<float, int>> merged(keys.size());
        const int count = static_cast<int>(keys.size());
        for (int width = 1; width < count; width *= 2) {
            for (int left = 0; left < count; left += 2 * width) {
                const int mid = std::min(left + width, count);
                const int right = std::min(left + 2 * width, count);
                int a = left, b = mid, out = left;
                while (a < mid && b < right)
                    merged[out++] = keys[b].first < keys[a].first ? keys[b++] : keys[a++];
                while (a < mid)
                    merged[out++] = keys[a++];
                while (b < right)
                    merged[out++] = keys[b++];
            }
            std::swap(keys, merged);
        }
        return keys;
    };
    std::mt19937 random(5);
    TGMP gmp;
    for (int count : {2, 3, 17, 1000, 8001}) {
        auto obj = std::make_unique<TGMPObject>();
        std::vector<std::pair<float, int>> keys;
        for (int i = 0; i < count; ++i) {
            TGMPPolygon &p = obj->View[i];
            p = FacingQuad(-static_cast<float>(random() % 50));
            if (i % 7 == 3 || i == 1) // the first NaN early, so even two polygons have one
                p.Vertices[random() % 4].Z = std::numeric_limits<float>::quiet_NaN();
            if (i % 5 == 0)
                p.VertexCount = 3;
            p.ShadeColor = static_cast<TColor>(i);
            keys.emplace_back(0.0f, i);
        }
        obj->Count = count;
        gmp.SortByDepth(*obj);
        for (int i = 0; i < count; ++i)
            keys[obj->View[i].ShadeColor].first = obj->View[i].Depth;
        const auto expected = mergeOrder(keys);
        for (int i = 0; i < count; ++i)
            QCOMPARE(obj->View[i].ShadeColor, TColor(expected[i].second));
    }
}

void TestGmpPipeline::rotations_data()
{
    QTest::addColumn<float>("ax");
    QTest::addColumn<float>("ay");
    QTest::addColumn<float>("az");
    QTest::addColumn<TGMPVector>("from");
    QTest::addColumn<TGMPVector>("to");
    QTest::newRow("about z") << 0.f << 0.f << 1.f << Vec(1, 0, 0) << Vec(0, 1, 0);
    QTest::newRow("about x") << 1.f << 0.f << 0.f << Vec(0, 1, 0) << Vec(0, 0, 1);
    QTest::newRow("about y") << 0.f << 1.f << 0.f << Vec(0, 0, 1) << Vec(1, 0, 0);
    // z first, then x: (1,0,0) -> (0,1,0) -> (0,0,1)
    QTest::newRow("z then x") << 1.f << 0.f << 1.f << Vec(1, 0, 0) << Vec(0, 0, 1);
    QTest::newRow("no selector") << 0.f << 0.f << 0.f << Vec(1, 2, 3) << Vec(1, 2, 3);
}

void TestGmpPipeline::rotations()
{
    QFETCH(float, ax);
    QFETCH(float, ay);
    QFETCH(float, az);
    QFETCH(TGMPVector, from);
    QFETCH(TGMPVector, to);
    const float quarter = static_cast<float>(M_PI / 2);
    TGMPVector v = from;
    v.W = 42;
    TGMP::RotateVector(v, ax, ay, az, quarter);
    QVERIFY(std::fabs(v.X - to.X) < 1e-6f);
    QVERIFY(std::fabs(v.Y - to.Y) < 1e-6f);
    QVERIFY(std::fabs(v.Z - to.Z) < 1e-6f);
    QCOMPARE(v.W, 42.0f);

    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = Quad(from, from, from, from);
    obj->Count = 1;
    TGMP::RotateObject(*obj, ax, ay, az, quarter);
    QCOMPARE(obj->Model[0].Vertices[3].X, v.X);
    QCOMPARE(obj->Model[0].Vertices[3].Y, v.Y);
    QCOMPARE(obj->Model[0].Vertices[3].Z, v.Z);

    // RotateVectors turns the first `count` vectors as RotateVector turns
    // each, and no other.
    TGMPVector several[3] = {from, Vec(0.5f, -2, 3, 7), from};
    TGMPVector second = several[1];
    TGMP::RotateVector(second, ax, ay, az, quarter);
    TGMP::RotateVectors(several, 2, ax, ay, az, quarter);
    for (const auto &[got, expected] :
         {std::pair{several[0], v}, std::pair{several[1], second}, std::pair{several[2], from}}) {
        QCOMPARE(got.X, expected.X);
        QCOMPARE(got.Y, expected.Y);
        QCOMPARE(got.Z, expected.Z);
    }
    QCOMPARE(several[1].W, 7.0f);
}

void TestGmpPipeline::rotateObjectTouchesOnlyUsedCorners()
{
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = Triangle(Vec(1, 0, 0, 5), Vec(1, 0, 0), Vec(1, 0, 0), Vec(1, 0, 0));
    obj->Model[1] = FacingQuad(0); // beyond Count
    obj->Count = 1;
    auto before = std::make_unique<TGMPObject>(*obj);
    TGMP::RotateObject(*obj, 0, 0, 1, static_cast<float>(M_PI));
    QVERIFY(std::fabs(obj->Model[0].Vertices[2].X + 1) < 1e-6f);
    QCOMPARE(obj->Model[0].Vertices[0].W, 5.0f);
    QCOMPARE(obj->Model[0].Vertices[3].X, 1.0f); // corner 3 of a triangle
    QVERIFY(std::memcmp(&obj->Model[1], &before->Model[1], sizeof(TGMPPolygon)) == 0);
    QVERIFY(std::memcmp(obj->World, before->World, sizeof obj->World) == 0);
}

// A corner close to the edge of the float range can turn to a coordinate
// beyond it. It is held at the largest float: an infinity would become NaN
// at the next turn (∞ − ∞), and the membranes turn back and forth each frame.
void TestGmpPipeline::turnsNearFloatLimitStayFinite()
{
    constexpr float Largest = std::numeric_limits<float>::max();
    const float tilt = -1.0471976f;
    auto obj = std::make_unique<TGMPObject>();
    obj->Model[0] = Triangle(Vec(1, 3e38f, 3e38f), Vec(-1, -3e38f, -3e38f), Vec(0, Largest, 1));
    obj->Count = 1;
    TGMP::RotateObject(*obj, 1, 0, 0, tilt);
    QCOMPARE(obj->Model[0].Vertices[0].Y, Largest); // 4.1e38 turned
    QCOMPARE(obj->Model[0].Vertices[1].Y, -Largest);
    for (int pass = 0; pass < 10; ++pass) {
        TGMP::RotateObject(*obj, 1, 0, 0, pass % 2 ? tilt : -tilt);
        for (int k = 0; k < 3; ++k) {
            const TGMPVector &v = obj->Model[0].Vertices[k];
            QVERIFY(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z));
        }
    }
}

void TestGmpPipeline::vectorHelpers()
{
    QCOMPARE(TGMP::VecLength(Vec(0, 0, 0)), 1e-7f);
    QCOMPARE(TGMP::VecLength(Vec(3, 4, 0, 100)), 5.0f);
    QCOMPARE(TGMP::VecDot(Vec(1, 2, 3), Vec(4, -5, 6)), 12.0f);
    TGMPVector n{0, 0, 0, 7};
    TGMP::FaceNormal(Vec(0, 0, 0), Vec(2, 0, 0), Vec(0, 3, 0), n);
    QCOMPARE(n.Z, 6.0f);
    QCOMPARE(n.X, 0.0f);
    QCOMPARE(n.W, 7.0f);
    TGMPVector r{};
    TGMP::VecCross(Vec(0, 1, 0), Vec(1, 0, 0), r);
    QCOMPARE(r.Z, -1.0f);
    TGMP::VecCross(Vec(0, 0, 1), Vec(1, 0, 0), r);
    QCOMPARE(r.Y, 1.0f);
}

void TestGmpPipeline::emptyObjectChangesNothing()
{
    TGMP gmp;
    gmp.FLightView = Vec(7, 8, 9);
    auto obj = std::make_unique<TGMPObject>();
    obj->View[0] = FacingQuad(-5);
    auto before = std::make_unique<TGMPObject>(*obj);
    gmp.ToWorld(*obj);
    gmp.ToView(*obj);
    gmp.LightObject(*obj);
    gmp.SortByDepth(*obj);
    QVERIFY(std::memcmp(obj.get(), before.get(), sizeof(TGMPObject)) == 0);
    QCOMPARE(gmp.FLightView.X, 7.0f);
    QCOMPARE(gmp.FLightView.Z, 9.0f);
}

QTEST_APPLESS_MAIN(TestGmpPipeline)
#include "tst_gmp_pipeline.moc"
