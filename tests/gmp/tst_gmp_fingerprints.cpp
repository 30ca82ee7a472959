// SPDX-License-Identifier: GPL-3.0-or-later
// Fingerprints of whole scenes: the meshes the program draws, at its own
// size, and soups of awkward polygons (cut by the surface's edges, behind the
// near plane, huge, degenerate, NaN and infinite corners, odd vertex counts),
// in every render mode and under several lights and view sizes.
//
// Each case draws two frames and folds into one 64-bit FNV-1a value every
// byte of both frames and every field of the World and View stages the
// pipeline left behind. The expected values were taken from the renderer
// as it stood before its inner loops were reworked for speed (with corners
// near the float limit held finite and NaN shades unlit); any change to
// a single pixel, depth key, shade or polygon order changes the value. The
// golden frames show what a handful of polygons look like; these cases make
// sure that thousands of them still come out the same.
//
// Run with KVELMAR_PRINT_FINGERPRINTS=1 to print the values of all cases
// (after a deliberate change of the pictures). Such a run compares nothing
// and reports every case as skipped (failed where CI is set).
#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "gmp/gmp.h"

namespace {

// --- Shapes made of plain arithmetic ------------------------------------------
// The scenes are built without the maths library, whose sines may differ in
// the last bit from one version to the next: the values below are the same
// wherever IEEE arithmetic is.

// About sin(2 pi t): Bhaskara's rational approximation on each half turn.
double Wave(double t)
{
    const double r = t - std::floor(t); // 0..1: one turn
    const double x = r < 0.5 ? 2 * r : 2 * r - 1;
    const double half = 16 * x * (1 - x) / (5 - 4 * x * (1 - x));
    return r < 0.5 ? half : -half;
}

// The membranes' tilt, -60 degrees about x, with its cosine and sine
// rounded to float.
void Tilt(TGMPObject &obj)
{
    const double c = 0.5f;
    const double s = -0.8660254f;
    for (int i = 0; i < obj.Count; ++i)
        for (TGMPVector &v : obj.Model[i].Vertices) {
            const double y = v.Y;
            const double z = v.Z;
            v.Y = static_cast<float>(y * c - z * s);
            v.Z = static_cast<float>(y * s + z * c);
        }
}

// --- Fingerprint --------------------------------------------------------------

class TFingerprint
{
public:
    void Bytes(const void *data, std::size_t size)
    {
        const auto *bytes = static_cast<const std::uint8_t *>(data);
        for (std::size_t i = 0; i < size; ++i) {
            FValue ^= bytes[i];
            FValue *= 0x100000001B3ull;
        }
    }
    template <typename T> void Value(T value) { Bytes(&value, sizeof value); }
    // Every NaN counts as the same NaN: which of two NaN operands an
    // operation passes on is the processor's business, not the picture's.
    void Float(float value)
    {
        Value(std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value);
    }
    void Vector(const TGMPVector &v)
    {
        Float(v.X);
        Float(v.Y);
        Float(v.Z);
        Float(v.W);
    }
    void Polygon(const TGMPPolygon &p)
    {
        for (const TGMPVector &v : p.Vertices)
            Vector(v);
        Value(p.VertexCount);
        Value(p.Visible);
        Float(p.Depth);
        Value(p.ShadeColor);
        Value(p.ShadeColor16);
        Value(p.ShadeLevel);
    }
    void Frame(const TDIB16bit &dib)
    {
        Value(dib.GetWidth());
        Value(dib.GetHeight());
        Bytes(dib.Bits(), static_cast<std::size_t>(dib.GetStride()) * dib.GetHeight());
    }
    void Stages(const TGMPObject &obj)
    {
        for (int i = 0; i < obj.Count; ++i) {
            Polygon(obj.World[i]);
            Polygon(obj.View[i]);
        }
    }
    std::uint64_t Result() const { return FValue; }

private:
    std::uint64_t FValue = 0xCBF29CE484222325ull;
};

// --- Random numbers that are the same on every platform ------------------------

class TRandom
{
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) {}
    std::uint64_t Next() // splitmix64
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi), from 24 random bits: exact on every platform.
    float Uniform(float lo, float hi)
    {
        const float unit = static_cast<float>(Next() >> 40) / 16777216.0f;
        return lo + (hi - lo) * unit;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t FState;
};

// --- The program's objects -------------------------------------------------------

struct TSceneObject
{
    std::unique_ptr<TGMPObject> Object = std::make_unique<TGMPObject>();
    TColor Color = 0;
};

// The circular membrane: a fan of triangles round the centre and rings of
// quadrilaterals, clockwise seen from +z, 8000 faces; deflected by a mode
// with two nodal circles, tilted and placed like the program's.
void BuildCircle(TGMPObject &obj, float amplitude)
{
    constexpr int rings = 100;
    constexpr int sectors = 80;
    auto point = [&](int ring, int sector) {
        const float w = static_cast<float>(ring) / rings;
        const double turn = static_cast<double>(sector) / sectors;
        const double shape = Wave((1 - 5 * static_cast<double>(w)) / 4);
        return TGMPVector{static_cast<float>(w * Wave(turn + 0.25)),
                          static_cast<float>(w * Wave(turn)), static_cast<float>(amplitude * shape),
                          w};
    };
    int n = 0;
    for (int j = 0; j < sectors; ++j) {
        const int next = (j + 1) % sectors;
        TGMPPolygon &fan = obj.Model[n++];
        fan.Vertices[0] = point(0, 0);
        fan.Vertices[1] = point(1, next);
        fan.Vertices[2] = point(1, j);
        fan.VertexCount = 3;
        for (int r = 1; r < rings; ++r) {
            TGMPPolygon &p = obj.Model[n++];
            p.Vertices[0] = point(r, j);
            p.Vertices[1] = point(r, next);
            p.Vertices[2] = point(r + 1, next);
            p.Vertices[3] = point(r + 1, j);
            p.VertexCount = 4;
        }
    }
    obj.Count = n;
    Tilt(obj);
    obj.Position = {0, 5, 0, 0};
}

// The rectangular membrane: 96 x 48 cells over 32 x 16, two half-waves
// each way, tilted and placed like the program's.
void BuildRectangle(TGMPObject &obj, float amplitude)
{
    constexpr int cellsX = 96;
    constexpr int cellsY = 48;
    auto point = [&](int i, int j) {
        const float x = 32.0f * i / cellsX;
        const float y = 16.0f * j / cellsY;
        const double shape = Wave(x / 32.0) * Wave(y / 16.0);
        return TGMPVector{x, y, static_cast<float>(amplitude * shape), 0};
    };
    int n = 0;
    for (int j = 0; j < cellsY; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            TGMPPolygon &p = obj.Model[n++];
            p.Vertices[0] = point(i, j);
            p.Vertices[1] = point(i + 1, j);
            p.Vertices[2] = point(i + 1, j + 1);
            p.Vertices[3] = point(i, j + 1);
            p.VertexCount = 4;
        }
    }
    obj.Count = n;
    Tilt(obj);
    obj.Position = {-16, 0, -45, 0};
}

// The string: a thin band of 200 quadrilaterals along x, 0..100, swinging
// in y with three half-waves.
void BuildString(TGMPObject &obj, float amplitude)
{
    constexpr int segments = 200;
    auto point = [&](int i, float edge) {
        const float x = 100.0f * i / segments;
        const double swing = amplitude * Wave(1.5 * x / 100);
        return TGMPVector{x, static_cast<float>(edge + swing), 0, 0};
    };
    for (int i = 0; i < segments; ++i) {
        TGMPPolygon &p = obj.Model[i];
        p.Vertices[0] = point(i + 1, 0.25f);
        p.Vertices[1] = point(i, 0.25f);
        p.Vertices[2] = point(i, -0.25f);
        p.Vertices[3] = point(i + 1, -0.25f);
        p.VertexCount = 4;
    }
    obj.Count = segments;
    obj.Position = {-50, 0, -150, 0};
}

// --- Soups of awkward polygons -------------------------------------------------

// One corner of a soup polygon: mostly ordinary, sometimes extreme.
TGMPVector AwkwardCorner(TRandom &random, TGMPVector centre, float size, bool awkward)
{
    TGMPVector v{centre.X + random.Uniform(-size, size), centre.Y + random.Uniform(-size, size),
                 centre.Z + random.Uniform(-size, size) * 0.5f, random.Uniform(0, 1)};
    if (!awkward)
        return v;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    switch (random.Below(12)) {
    case 0:
        v.X = nan;
        break;
    case 1:
        v.Y = nan;
        break;
    case 2:
        v.Z = nan;
        break;
    case 3:
        v.X = random.Below(2) ? inf : -inf;
        break;
    case 4:
        v.X = random.Uniform(-1e6f, 1e6f);
        break;
    case 5:
        v.Y = random.Uniform(-3e4f, 3e4f);
        break;
    case 6:
        v.X = random.Below(2) ? 3e38f : -1e30f;
        break;
    case 7:
        v.Z = -1.0f;
        break; // on the near plane: visible
    case 8:
        v.Z = random.Uniform(-1.0f, -0.9f);
        break; // just behind it
    case 9:
        v.Z = -1.0f;
        v.X = 2000;
        v.Y = -900;
        break; // close and far off centre
    case 10:
        v.Z = -1e-3f;
        break;
    default:
        v.W = nan;
        break;
    }
    return v;
}

// Polygons scattered over the view (camera at the origin), mostly small,
// some large, a few degenerate or with awkward corners or vertex counts.
// Model coordinates are relative to the camera; the object sits at
// `position` and the test camera at the same place.
void BuildSoup(TGMPObject &obj, std::uint64_t seed, int count, int awkwardPercent)
{
    TRandom random(seed);
    for (int i = 0; i < count; ++i) {
        TGMPPolygon &p = obj.Model[i];
        const float z = random.Uniform(-40.0f, -1.2f);
        const TGMPVector centre{random.Uniform(-0.45f, 0.45f) * -z,
                                random.Uniform(-0.4f, 0.4f) * -z, z, 0};
        const int kind = random.Below(100);
        float size = random.Uniform(0.002f, 0.05f) * -z;
        if (kind < 8)
            size *= 8; // a large one
        p.VertexCount = random.Below(10) < 3 ? 3 : 4;
        for (TGMPVector &v : p.Vertices)
            v = AwkwardCorner(random, centre, size, random.Below(100) < awkwardPercent);
        if (kind == 90) { // all corners in one point
            for (TGMPVector &v : p.Vertices)
                v = p.Vertices[0];
        } else if (kind == 91) { // on one line
            for (int k = 1; k < 4; ++k)
                p.Vertices[k] = {p.Vertices[0].X + k * 0.01f, p.Vertices[0].Y + k * 0.02f,
                                 p.Vertices[0].Z, 0};
        } else if (kind == 92) { // flat on one screen row
            for (TGMPVector &v : p.Vertices)
                v.Y = p.Vertices[0].Y, v.Z = p.Vertices[0].Z;
        } else if (kind == 93) { // a count no mesh file gives
            const int odd[] = {0, 1, 2, 5, -3, 7};
            p.VertexCount = odd[random.Below(6)];
        }
        p.ShadeColor = static_cast<TColor>(random.Next() & 0xFFFFFF);
        p.ShadeColor16 = static_cast<std::uint16_t>(random.Next() & 0x7FFF);
    }
    obj.Count = count;
}

// A few polygons whose corners project millions of pixels away, or right at
// the rounding limits, among ordinary ones.
void BuildExtremes(TGMPObject &obj)
{
    const TGMPVector corners[][4] = {
        {{-3e38f, -3e38f, -1, 0},
         {3e38f, -3e38f, -1, 0},
         {3e38f, 3e38f, -1, 0},
         {-3e38f, 3e38f, -1, 0}},
        {{-1e30f, 2, -700, 0}, {4, 3, -700, 0}, {4, 1e30f, -700, 0}, {0, 0, -700, 0}},
        {{-1e30f, -2, -700, 0},
         {-999999, -2, -700, 0},
         {-999999, 2, -700, 0},
         {-1e30f, 2, -700, 0}},
        {{0.5f, 0.5f, -700, 0}, {1.5f, -60.5f, -700, 0}, {-40.5f, 2.5f, -700, 0}, {0, 0, -700, 0}},
        {{-2000, -1500, -1, 0}, {2000, -1500, -1, 0}, {0.1f, 0.2f, -3, 0}, {0, 0, -1, 0}},
        {{5, 1e6f, -2, 0}, {6, -1e6f, -2, 0}, {-7, 3, -2, 0}, {0, 0, -2, 0}},
        {{-100, -80, -300, 0}, {100, -80, -300, 0}, {100, 80, -300, 0}, {-100, 80, -300, 0}},
        {{-0.3f, -0.2f, -1, 0}, {0.35f, -0.25f, -1, 0}, {0.1f, 0.3f, -1, 0}, {0, 0, -1, 0}},
    };
    int n = 0;
    for (const auto &quad : corners) {
        TGMPPolygon &p = obj.Model[n++];
        for (int k = 0; k < 4; ++k)
            p.Vertices[k] = quad[k];
        p.VertexCount = n % 3 == 1 ? 3 : 4;
    }
    obj.Count = n;
}

// --- Cases ------------------------------------------------------------------------

enum TSceneKind
{
    skCircle,
    skRectangle,
    skString,
    skSoup,
    skExtremes
};

struct TCase
{
    TSceneKind Scene;
    int Width;
    int Height;
    int Mode;    // a TRenderMode, or FilledWire
    int Variant; // lighting and camera, see ApplyVariant
};

constexpr int FilledWire = 100; // rmSolidShade, then a black wireframe over it

// 0: the program's settings; 1: dim (negative ambient, strong light; not
// for rmShadedTexture, where a negative shade level would index outside the
// shade table);
// 2: bright (every polygon at the top shade); 3: a turned camera and a
// coloured background; 4: a light from behind and a weak, negative strength.
void ApplyVariant(TGMP &gmp, int variant)
{
    switch (variant) {
    case 1:
        gmp.FAmbient = -7;
        gmp.LightStrength = 1.9f;
        break;
    case 2:
        gmp.FAmbient = 40;
        break;
    case 3:
        gmp.FCamRot = {0.2f, -0.3f, 0.1f, 0};
        gmp.SetBackColor(0x123456);
        break;
    case 4:
        gmp.SetLight({-30, 20, -100, 0}, {0, 0, 0, 0});
        gmp.LightStrength = -0.4f;
        break;
    default:
        break;
    }
}

// A texture with a different texel almost everywhere, so that a texture
// coordinate off by one shows.
void FillTexture(TGMP &gmp)
{
    TRandom random(77);
    for (auto &row : gmp.FTexture)
        for (std::uint16_t &texel : row)
            texel = static_cast<std::uint16_t>(random.Next() & 0x7FFF);
}

// Draws the case's two frames and returns their fingerprint.
std::uint64_t Fingerprint(const TCase &c)
{
    auto gmp = std::make_unique<TGMP>();
    gmp->Resize(c.Width, c.Height);
    FillTexture(*gmp);
    TSceneObject lower;
    TSceneObject upper;
    TFingerprint print;
    for (int frame = 0; frame < 2; ++frame) {
        const float swing = frame == 0 ? 1.0f : -0.37f;
        bool hasLower = false;
        switch (c.Scene) {
        case skCircle:
            gmp->FCamPos = {0, 5, 3.5f, 0};
            gmp->SetLight({100, -150, 50, 0}, {0, 0, 0, 0});
            BuildCircle(*upper.Object, 0.2f * swing);
            BuildCircle(*lower.Object, -0.2f * swing);
            upper.Color = 0x0000FF;
            lower.Color = 0x0000A4;
            hasLower = true;
            break;
        case skRectangle:
            gmp->FCamPos = {0, 5, 3.5f, 0};
            gmp->SetLight({100, 0, 50, 0}, {0, 0, 0, 0});
            BuildRectangle(*upper.Object, 3.6f * swing);
            BuildRectangle(*lower.Object, -3.6f * swing);
            upper.Color = 0xFF0000;
            lower.Color = 0xA40000;
            hasLower = true;
            break;
        case skString:
            gmp->FCamPos = {0, 5, 3.5f, 0};
            gmp->SetLight({100, -150, 50, 0}, {0, 0, 0, 0});
            BuildString(*upper.Object, 10 * swing);
            upper.Color = 0x00FF00;
            break;
        case skSoup:
            gmp->FCamPos = {0, 0, 0, 0};
            BuildSoup(*upper.Object, 1000 + frame, 3000, 1);
            upper.Object->Position = {0.01f * frame, 0, 0, 0};
            upper.Color = 0x3070C0;
            break;
        case skExtremes:
            gmp->FCamPos = {0, 0, 0, 0};
            BuildExtremes(*upper.Object);
            upper.Object->Position = {0, 0.25f * frame, 0, 0};
            upper.Color = 0xE0E0E0;
            break;
        }
        ApplyVariant(*gmp, c.Variant);

        gmp->RenderMode = static_cast<TRenderMode>(c.Mode == FilledWire ? rmSolidShade : c.Mode);
        gmp->ClearFrame();
        for (TSceneObject *object : {&lower, &upper}) {
            if (object == &lower && !hasLower)
                continue;
            TGMP::SetObjectColor(*object->Object, object->Color);
            gmp->DrawObject(*object->Object);
        }
        if (c.Mode == FilledWire) {
            gmp->RenderMode = rmWireframe;
            TGMP::SetObjectColor(*upper.Object, 0);
            gmp->DrawObject(*upper.Object);
        }
        gmp->Flip();
        print.Frame(*gmp->FBackDIB);
        print.Stages(*upper.Object);
        if (hasLower)
            print.Stages(*lower.Object);
        print.Vector(gmp->FLightView);
    }
    return print.Result();
}

const char *SceneName(TSceneKind scene)
{
    switch (scene) {
    case skCircle:
        return "circle";
    case skRectangle:
        return "rectangle";
    case skString:
        return "string";
    case skSoup:
        return "soup";
    case skExtremes:
        return "extremes";
    }
    return "?";
}

const char *ModeName(int mode)
{
    switch (mode) {
    case rmWireframe:
        return "wireframe";
    case rmSolid:
        return "solid";
    case rmSolidShade:
        return "solidshade";
    case rmSolidTexture:
        return "solidtexture";
    case rmShadedTexture:
        return "shadedtexture";
    case FilledWire:
        return "filledwire";
    }
    return "mode5";
}

struct TExpected
{
    TCase Case;
    std::uint64_t Value;
};

// clang-format off
const TExpected Expected[] = {
    {{skCircle, 480, 406, 0, 0}, 0x5D6019F3D995BD18ull},
    {{skCircle, 480, 406, 1, 0}, 0x9637D584ADA5D00Cull},
    {{skCircle, 480, 406, 2, 0}, 0x96F2D1687D5F3984ull},
    {{skCircle, 480, 406, 3, 0}, 0x6092463EBE1D89A1ull},
    {{skCircle, 480, 406, 4, 0}, 0x88D7651925141D3Dull},
    {{skCircle, 480, 406, 100, 0}, 0xC24F4E6E4046BABAull},
    {{skRectangle, 480, 406, 0, 0}, 0x4E2E2AED5EABE1C8ull},
    {{skRectangle, 480, 406, 1, 0}, 0xBA7C9C30C324EA50ull},
    {{skRectangle, 480, 406, 2, 0}, 0x9193A2A0B33685D3ull},
    {{skRectangle, 480, 406, 3, 0}, 0x533E4497229DF2D8ull},
    {{skRectangle, 480, 406, 4, 0}, 0x0B3E02EF5F87F544ull},
    {{skRectangle, 480, 406, 100, 0}, 0x5A91F7BE4BF4C1D8ull},
    {{skString, 480, 406, 0, 0}, 0x8D5149950E283B08ull},
    {{skString, 480, 406, 1, 0}, 0xADEC5A0891EFD958ull},
    {{skString, 480, 406, 2, 0}, 0x75E7016587FB583Aull},
    {{skString, 480, 406, 3, 0}, 0x31DF8A3AE5BA8C6Full},
    {{skString, 480, 406, 4, 0}, 0x777196EBA41F87C3ull},
    {{skString, 480, 406, 100, 0}, 0x639B521F79275F89ull},
    {{skCircle, 480, 406, 2, 1}, 0xF6A49289A63F5748ull},
    {{skCircle, 480, 406, 2, 2}, 0x6D4E1D4DF6C35CDFull},
    {{skCircle, 480, 406, 2, 3}, 0xCE56778EEB35D3CFull},
    {{skCircle, 480, 406, 2, 4}, 0xBA6C45D1ABBC5658ull},
    {{skRectangle, 480, 406, 2, 1}, 0xAC8D2EB8F19F6EEDull},
    {{skRectangle, 480, 406, 2, 3}, 0x5EA68AF69ED1FEFDull},
    {{skSoup, 480, 406, 0, 0}, 0x92E969C36196BF25ull},
    {{skSoup, 480, 406, 1, 0}, 0xC317B172B5C68ED0ull},
    {{skSoup, 480, 406, 2, 0}, 0x05338E8672D37546ull},
    {{skSoup, 480, 406, 3, 0}, 0x781E526398C8A092ull},
    {{skSoup, 480, 406, 4, 0}, 0xC096219221EEA23Full},
    {{skSoup, 480, 406, 100, 0}, 0xE12CE38B98021D04ull},
    {{skSoup, 480, 406, 5, 0}, 0xB5B4ADF3596E50A5ull},
    {{skSoup, 481, 405, 0, 0}, 0xD3EE6D18896E7789ull},
    {{skSoup, 481, 405, 1, 0}, 0x1C9C952A8C030010ull},
    {{skSoup, 481, 405, 2, 0}, 0xE2AFB71CC12BC3D1ull},
    {{skSoup, 481, 405, 3, 0}, 0xDF73340A3CEFA9A1ull},
    {{skSoup, 481, 405, 4, 0}, 0x805E7D7D1E146123ull},
    {{skSoup, 97, 61, 0, 0}, 0xCC3BAEE42C131010ull},
    {{skSoup, 97, 61, 2, 0}, 0x3FCA7E1A62CF79CBull},
    {{skSoup, 97, 61, 4, 0}, 0xEA50A94A60378A87ull},
    {{skSoup, 1, 1, 0, 0}, 0x574897ECD52202E8ull},
    {{skSoup, 1, 1, 2, 0}, 0x83F10BDC4D37512Eull},
    {{skSoup, 1, 1, 3, 0}, 0x17B8003D1BE39A5Full},
    {{skSoup, 1500, 480, 0, 0}, 0x0C9B0151B4445CC8ull},
    {{skSoup, 1500, 480, 2, 0}, 0x05277085324C786Full},
    {{skSoup, 1500, 480, 4, 0}, 0x7B4E53CD63529B0Cull},
    {{skSoup, 480, 406, 2, 1}, 0x642AECABB0AC32D9ull},
    {{skSoup, 480, 406, 3, 1}, 0xC217BE0BA15BBEDEull},
    {{skSoup, 480, 406, 2, 2}, 0x03F5A08BA1BF29EDull},
    {{skSoup, 480, 406, 4, 2}, 0x3022280AE6FE1DCFull},
    {{skSoup, 480, 406, 2, 3}, 0xAF23155A9DAF03FBull},
    {{skSoup, 480, 406, 4, 3}, 0xA31ED5437E9BBF30ull},
    {{skSoup, 480, 406, 2, 4}, 0x4DE261331DF8E280ull},
    {{skSoup, 480, 406, 4, 4}, 0x93C7E7834059FEC7ull},
    {{skExtremes, 480, 406, 0, 0}, 0xB5A713113364B2B3ull},
    {{skExtremes, 480, 406, 1, 0}, 0x5CC0D836CCB910C5ull},
    {{skExtremes, 480, 406, 2, 0}, 0x10822BEB4B4F56E5ull},
    {{skExtremes, 480, 406, 3, 0}, 0x68B49230AB6A861Cull},
    {{skExtremes, 480, 406, 4, 0}, 0x26A2E82D4AEE2ED2ull},
    {{skExtremes, 33, 17, 0, 0}, 0xC10B96126A6B6A73ull},
    {{skExtremes, 33, 17, 1, 0}, 0x2B7C9CF8B0FEF3BDull},
    {{skExtremes, 33, 17, 2, 0}, 0x1ABFE1CDC138B165ull},
    {{skExtremes, 33, 17, 3, 0}, 0x0EDEE1B0161E032Full},
    {{skExtremes, 33, 17, 4, 0}, 0x48C83B7ECB92C97Eull},
    {{skExtremes, 480, 406, 2, 1}, 0xFE407B6B97414647ull},
    {{skExtremes, 480, 406, 3, 1}, 0x5A08233698378594ull},
    {{skExtremes, 480, 406, 2, 3}, 0xE0C15DE4170018B4ull},
    {{skExtremes, 480, 406, 4, 3}, 0xEDCA6B06D649E25Eull},
};
// clang-format on

} // namespace

class TestGmpFingerprints : public QObject
{
    Q_OBJECT

private slots:
    void scene_data();
    void scene();
};

void TestGmpFingerprints::scene_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(std::size(Expected)); ++i) {
        const TCase &c = Expected[i].Case;
        QTest::addRow("%s %dx%d %s variant %d", SceneName(c.Scene), c.Width, c.Height,
                      ModeName(c.Mode), c.Variant)
            << i;
    }
}

void TestGmpFingerprints::scene()
{
    QFETCH(int, index);
    const TExpected &expected = Expected[index];
    const std::uint64_t actual = Fingerprint(expected.Case);
    if (qEnvironmentVariableIntValue("KVELMAR_PRINT_FINGERPRINTS") == 1) {
        // Printing compares nothing, so it never counts as a pass: a skip
        // on a developer's machine, a failure on CI.
        if (!qEnvironmentVariableIsEmpty("CI"))
            QFAIL("KVELMAR_PRINT_FINGERPRINTS=1 on CI: the values would be printed, not compared");
        const TCase &c = expected.Case;
        std::printf("{{%s, %d, %d, %d, %d}, 0x%016llXull},\n",
                    c.Scene == skCircle      ? "skCircle"
                    : c.Scene == skRectangle ? "skRectangle"
                    : c.Scene == skString    ? "skString"
                    : c.Scene == skSoup      ? "skSoup"
                                             : "skExtremes",
                    c.Width, c.Height, c.Mode, c.Variant, static_cast<unsigned long long>(actual));
        QSKIP("fingerprint printed, not compared");
    }
    QCOMPARE(QString::number(actual, 16), QString::number(expected.Value, 16));
}

QTEST_APPLESS_MAIN(TestGmpFingerprints)
#include "tst_gmp_fingerprints.moc"
