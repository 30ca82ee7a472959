// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the three mesh files Kvelmar reads at start-up, in the 3DG1 text
// format with CR LF line ends:
//
//   Hur.kep    the string: a thin band of quadrilaterals along x, 0..100
//   Kör.kep    the circular membrane: a disc of radius 1 around the origin
//   Tegla.kep  the rectangular membrane: x 0..32, y 0..16
//
// Usage: kvelmar_meshgen <output folder> [--coarse]
//   --coarse  the same three shapes, as large and turned the same way, in a
//             few dozen faces each: for tests that set scenes up by the
//             thousand and need the objects, not their fineness (the scene
//             options' fuzzer). Kvelmar itself reads the fine ones.
//
// Fineness. The wave model lays at most these shapes on the meshes:
//   string     11 half-waves over 100          -> 9.09 units per half-wave
//   circle     cos(21·π·w/2), 10.5 half-waves over the radius 1
//   rectangle  6 half-waves over x 0..32 and 6 over y 0..16
// The fine meshes keep at least 8 vertices per half-wave of those shapes, and
// stay within the 8001 polygons an object can hold.
//
// Which side is lit. The renderer lights the side to which
// (v1 - v0) × (v2 - v0) points, with the light direction pointing from the
// origin towards the light:
//   string     light (100, -150, 50), never tilted: the faces point to +z
//              (towards the camera). Vertices 0 and 1 lie on the upper edge
//              (larger y), 2 and 3 on the lower one; vertex 0 is at the
//              larger x, so the corners run right-top, left-top,
//              left-bottom, right-bottom: counter-clockwise seen from +z.
//   membranes  both are tilted by -60° about x before they are drawn; a
//              normal (0, 0, nz) then becomes (0, 0.866·nz, 0.5·nz).
//     circle     light (100, -150, 50): N·L = nz·(-129.9 + 25) needs nz < 0,
//                so the disc's faces run clockwise seen from +z.
//     rectangle  light (100, 0, 50): N·L = nz·25 needs nz > 0, so the
//                rectangle's faces run counter-clockwise seen from +z.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct TVertex
{
    double X, Y, Z;
};

struct TFace
{
    int Corners[4];
    int Count; // 3 or 4
};

struct TMesh
{
    std::vector<TVertex> Vertices;
    std::vector<TFace> Faces;

    int AddVertex(double x, double y)
    {
        Vertices.push_back({x, y, 0.0});
        return static_cast<int>(Vertices.size()) - 1;
    }
    void AddQuad(int a, int b, int c, int d) { Faces.push_back({{a, b, c, d}, 4}); }
    void AddTriangle(int a, int b, int c) { Faces.push_back({{a, b, c, 0}, 3}); }
};

// How finely each object is cut.
struct TFineness
{
    int StringSegments; // quadrilaterals along the string
    int CircleRings;    // rings of the disc
    int CircleSectors;  // sectors of the disc
    int RectCellsX;     // cells of the rectangle along x
    int RectCellsY;     // and along y
};

// The string 200 quadrilaterals of width 0.5 along x. The circle a polar
// grid of 100 rings and 80 sectors, a fan of triangles around the centre
// and quadrilaterals outside it: 8000 faces; the radial step 0.01 gives 9.5
// vertices per half-wave of the finest shape. The rectangle square cells
// of 1/3 unit, 96 × 48 = 4608 quadrilaterals; 8 cells per half-wave across
// y and 16 along x at the finest shape.
constexpr TFineness Fine = {200, 100, 80, 96, 48};
constexpr TFineness Coarse = {8, 3, 8, 6, 3};

constexpr double StringLength = 100.0;
constexpr double StringHalfWidth = 0.25; // a thin band: the string at rest

TMesh MakeString(const TFineness &fineness)
{
    const int segments = fineness.StringSegments;
    TMesh mesh;
    std::vector<int> upper, lower;
    for (int i = 0; i <= segments; ++i)
        upper.push_back(mesh.AddVertex(StringLength * i / segments, StringHalfWidth));
    for (int i = 0; i <= segments; ++i)
        lower.push_back(mesh.AddVertex(StringLength * i / segments, -StringHalfWidth));
    // Vertex 2 under vertex 1 and vertex 3 under vertex 0, as the full-field
    // shape needs; the normal points to +z.
    for (int i = 0; i < segments; ++i)
        mesh.AddQuad(upper[i + 1], upper[i], lower[i], lower[i + 1]);
    return mesh;
}

TMesh MakeCircle(const TFineness &fineness)
{
    const int rings = fineness.CircleRings;
    const int sectors = fineness.CircleSectors;
    TMesh mesh;
    const int centre = mesh.AddVertex(0.0, 0.0);
    // ring[r][j]: vertex of ring r (1..rings) at sector j.
    std::vector<std::vector<int>> ring(rings + 1);
    for (int r = 1; r <= rings; ++r) {
        const double radius = static_cast<double>(r) / rings;
        for (int j = 0; j < sectors; ++j) {
            const double angle = 2.0 * std::numbers::pi * j / sectors;
            ring[r].push_back(mesh.AddVertex(radius * std::cos(angle), radius * std::sin(angle)));
        }
    }
    // Clockwise seen from +z (the normal points to -z): see the top of the file.
    for (int j = 0; j < sectors; ++j) {
        const int next = (j + 1) % sectors;
        mesh.AddTriangle(centre, ring[1][next], ring[1][j]);
        for (int r = 1; r < rings; ++r)
            mesh.AddQuad(ring[r][j], ring[r][next], ring[r + 1][next], ring[r + 1][j]);
    }
    return mesh;
}

constexpr double RectWidth = 32.0;
constexpr double RectHeight = 16.0;

TMesh MakeRectangle(const TFineness &fineness)
{
    const int cellsX = fineness.RectCellsX;
    const int cellsY = fineness.RectCellsY;
    TMesh mesh;
    auto index = [cellsX](int i, int j) { return j * (cellsX + 1) + i; };
    for (int j = 0; j <= cellsY; ++j)
        for (int i = 0; i <= cellsX; ++i)
            mesh.AddVertex(RectWidth * i / cellsX, RectHeight * j / cellsY);
    // Counter-clockwise seen from +z (the normal points to +z).
    for (int j = 0; j < cellsY; ++j)
        for (int i = 0; i < cellsX; ++i)
            mesh.AddQuad(index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1));
    return mesh;
}

// A coordinate with six decimals, "." as the point whatever the locale, and
// without trailing zeros ("0.5", "100", "-0.309017").
std::string FormatCoordinate(double value)
{
    if (std::fabs(value) < 5e-7)
        return "0"; // no "-0" from a tiny negative sine
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

bool WriteMesh(const std::string &path, const TMesh &mesh)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const char *eol = "\r\n";
    out << "3DG1" << eol << mesh.Vertices.size() << eol;
    for (const TVertex &v : mesh.Vertices)
        out << FormatCoordinate(v.X) << ' ' << FormatCoordinate(v.Y) << ' ' << FormatCoordinate(v.Z)
            << eol;
    for (const TFace &f : mesh.Faces)
        out << f.Count << ' ' << f.Corners[0] << ' ' << f.Corners[1] << ' ' << f.Corners[2] << ' '
            << f.Corners[3] << eol;
    out.close();
    if (!out) {
        std::cerr << "kvelmar_meshgen: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const bool coarse = argc == 3 && std::string(argv[2]) == "--coarse";
    if (argc != 2 && !coarse) {
        std::cerr << "usage: kvelmar_meshgen <output folder> [--coarse]\n";
        return 2;
    }
    const TFineness &fineness = coarse ? Coarse : Fine;
    const std::string folder = std::string(argv[1]) + '/';
    const bool ok =
        WriteMesh(folder + "Hur.kep", MakeString(fineness)) &&
        WriteMesh(folder + "K\xC3\xB6r.kep", MakeCircle(fineness)) && // "Kör.kep", UTF-8
        WriteMesh(folder + "Tegla.kep", MakeRectangle(fineness));
    return ok ? 0 : 1;
}
