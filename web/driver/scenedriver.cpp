// SPDX-License-Identifier: GPL-3.0-or-later
// Draws frames of a few scenes with the core, as `kvelmar --render` would
// draw them, and prints a checksum of every frame and the milliseconds a
// frame took. Built natively and as a WebAssembly module for node from the
// same source (web/CMakeLists.txt), so that the two can be compared frame
// for frame and timed side by side (tools/web-bench.sh).
//
// Usage: kvelmar_scenes MESH_DIR [--frames K] [--scene NAME]... [--numbers]
//                        [--soups]
//   MESH_DIR     the folder of Hur.kep, Kör.kep and Tegla.kep
//   --frames K   frames per scene (default 300)
//   --scene      only the named scene(s); `--scene list` names them all
//   --numbers    also a checksum of reals read from and written as text
//   --soups      also soups of awkward polygons in every render mode, drawn
//                by the view directly (cut by the surface's edges, at the
//                near plane, huge, degenerate, non-finite), with the
//                View stage folded into each frame's checksum
//
// Output lines:
//   frame SCENE K CHECKSUM      one per frame (FNV-1a over the 5-5-5 pixels)
//   time SCENE MS               milliseconds per frame, frames 2..K
//   numbers CHECKSUM            with --numbers
//   frame soup-MODE-WxH K CHECKSUM, time soup-MODE-WxH MS   with --soups
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "gmp/realtext.h"
#include "sim/framecomposer.h"
#include "sim/scenerequest.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"
#include "web/driver/driverstart.h"

namespace {

// A scene as --render's options describe it: a scene request, named; and
// whether it shows a mix of every mode of its object at amplitude 0.1 (the
// circle's 121 terms).
struct TScene
{
    const char *Name;
    TSceneRequest Request;
    bool MixOfAll = false;
};

const TScene Scenes[] = {
    // The benchmark's scene: the 8000-quad circle, two nodal circles,
    // filled, running.
    {"circle-filled-running",
     {.Object = wkCircle, .Display = TDisplay::Filled, .State = TRunState::Running, .Nodes = 2}},
    {"string-running", {.Object = wkString, .State = TRunState::Running, .Nodes = 3, .Size = 0.5f}},
    {"square-fullfield-filledwire",
     {.Object = wkSquare,
      .Display = TDisplay::FilledWireframe,
      .State = TRunState::FullField,
      .NodesV = 2,
      .NodesF = 1}},
    {"circle-turned-filledwire",
     {.Object = wkCircle,
      .Display = TDisplay::FilledWireframe,
      .State = TRunState::Running,
      .Nodes = 4,
      .Size = 0.75f,
      .Yaw = 30,
      .Pitch = 20,
      .Zoom = 1.5}},
    {"square-running-scale2",
     {.Object = wkSquare,
      .Display = TDisplay::Filled,
      .State = TRunState::Running,
      .NodesV = 3,
      .NodesF = 2,
      .Yaw = -40,
      .Pitch = -15,
      .Zoom = 0.75,
      .Scale = 2}},
    // The mix benchmark's scene: every mode of the circle, filled, running.
    {"circle-mix-all",
     {.Object = wkCircle, .Display = TDisplay::Filled, .State = TRunState::Running},
     true},
};

TModeMix MixOfAll(TWaveKind kind)
{
    TModeMix mix(kind);
    for (int order = 0; order < ModeCount(kind); ++order)
        mix.Set({ModeAt(kind, order), 0.1, 0});
    return mix;
}

std::uint64_t Fnv1a(const void *data, std::size_t size, std::uint64_t hash = 0xCBF29CE484222325ull)
{
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Draws the scene's frames; prints each frame's checksum and the time.
// Returns false when a mesh file could not be read.
bool RunScene(const TScene &scene, const std::string &meshDir, int frames)
{
    TSceneRequest request = scene.Request;
    if (scene.MixOfAll)
        request.Mix = MixOfAll(request.Object);
    TDriverScene driven(meshDir, request);
    TGMP &view = driven.View;
    // The finished frame, top row first, as the window and --render take it.
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(view.Width()) * view.Height());
    view.Present = [&frame, &view](const TDIB16bit &finished) {
        finished.Blit(frame.data(), view.Width() * 2);
    };
    // The only place the driver speaks to the simulation: what a user would
    // do in the window, in the order --render does it.
    if (!driven.Load("kvelmar_scenes"))
        return false;

    using Clock = std::chrono::steady_clock;
    Clock::duration drawing{};
    for (int k = 1; k <= frames; ++k) {
        const Clock::time_point start = Clock::now();
        driven.Composer.RenderFrame();
        if (k > 1) // the first frame also fills the caches of the mode
            drawing += Clock::now() - start;
        std::printf("frame %s %d %016" PRIx64 "\n", scene.Name, k,
                    Fnv1a(frame.data(), frame.size() * sizeof frame[0]));
    }
    const double ms = std::chrono::duration<double, std::milli>(drawing).count();
    std::printf("time %s %.3f\n", scene.Name, frames > 1 ? ms / (frames - 1) : 0.0);
    return true;
}

// The double with the given bits (the module's library has no bit_cast).
double DoubleOfBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The error as a number of our own: the C libraries number errno
// differently (ERANGE is 34 in glibc, 68 in emscripten's).
int ErrorKind(std::errc error)
{
    if (error == std::errc{})
        return 0;
    return error == std::errc::result_out_of_range ? 1 : 2;
}

// Reals read from text and written back, folded into one checksum: the
// module (the C library's strtod and printf in the "C" locale) must give
// what the native build's std::from_chars and std::to_chars give.
std::uint64_t NumbersChecksum()
{
    std::mt19937_64 random(42); // the same numbers on every platform
    std::uint64_t hash = 0xCBF29CE484222325ull;
    char text[900];
    for (int i = 0; i < 200000; ++i) {
        const double value = DoubleOfBits(random());
        const int precision = i % 50 == 0 ? 766 : static_cast<int>(random() % 20);
        const std::chars_format format =
            i % 2 ? std::chars_format::scientific : std::chars_format::general;
        const std::to_chars_result written =
            RealToChars(text, text + sizeof text, value, format, precision);
        hash = Fnv1a(text, static_cast<std::size_t>(written.ptr - text), hash);
        float single = 0;
        double wide = 0;
        const std::from_chars_result a = RealFromChars(text, written.ptr, single);
        const std::from_chars_result b = RealFromChars(text, written.ptr, wide);
        const int results[4] = {ErrorKind(a.ec), static_cast<int>(a.ptr - text), ErrorKind(b.ec),
                                static_cast<int>(b.ptr - text)};
        hash = Fnv1a(results, sizeof results, hash);
        // NaNs count as one (their payload is the library's business).
        if (!std::isnan(single))
            hash = Fnv1a(&single, sizeof single, hash);
        if (!std::isnan(wide))
            hash = Fnv1a(&wide, sizeof wide, hash);
    }
    return hash;
}

// --- Soups of awkward polygons ------------------------------------------------

// Random numbers from the standard's Mersenne twister, whose sequence the
// standard fixes, made into doubles by plain arithmetic: the same numbers
// on every platform (the library's distributions may differ).
class TSoupRandom
{
public:
    explicit TSoupRandom(std::uint64_t seed) : FEngine(seed) {}
    double Uniform(double low, double high)
    {
        return low + (high - low) * static_cast<double>(FEngine() >> 11) * 0x1p-53;
    }
    int Below(int n) { return static_cast<int>(FEngine() % static_cast<std::uint64_t>(n)); }
    float Coordinate(double low, double high) { return static_cast<float>(Uniform(low, high)); }

private:
    std::mt19937_64 FEngine;
};

// One polygon of a kind chosen at random: most are ordinary, the rest are
// cut by the surface's edges, reach through the near plane, are huge or
// degenerate, have a non-finite corner or a damaged vertex count.
TGMPPolygon SoupPolygon(TSoupRandom &random)
{
    TGMPPolygon p{};
    p.VertexCount = random.Below(5) == 0 ? 3 : 4;
    const float cx = random.Coordinate(-40, 40);
    const float cy = random.Coordinate(-35, 35);
    const float cz = random.Coordinate(-70, -2);
    const float size = random.Coordinate(0.2, 6);
    for (TGMPVector &v : p.Vertices)
        v = {cx + random.Coordinate(-size, size), cy + random.Coordinate(-size, size),
             cz + random.Coordinate(-size / 4, size / 4), 0};
    const float huge = std::numeric_limits<float>::max();
    switch (random.Below(16)) {
    case 10: // at the near plane
        for (TGMPVector &v : p.Vertices)
            v.Z = random.Coordinate(-1.3, -0.7);
        break;
    case 11: // far beyond the surface's edges
        for (TGMPVector &v : p.Vertices) {
            v.X = random.Coordinate(-1e7, 1e7);
            v.Y = random.Coordinate(-1e7, 1e7);
            v.Z = random.Coordinate(-10, -1.5);
        }
        break;
    case 12: // near the float's limit
        for (TGMPVector &v : p.Vertices) {
            v.X = random.Coordinate(-1.0, 1.0) * huge;
            v.Y = random.Coordinate(-1.0, 1.0) * huge;
            v.Z = -random.Coordinate(0.5, 1.0) * huge;
        }
        break;
    case 13: // degenerate: a point or a line
        for (int k = 1; k < 4; ++k)
            p.Vertices[k] =
                random.Below(2)
                    ? p.Vertices[0]
                    : TGMPVector{p.Vertices[0].X + k, p.Vertices[0].Y + 2 * k, p.Vertices[0].Z, 0};
        break;
    case 14: { // a corner not finite
        const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
        TGMPVector &v = p.Vertices[random.Below(4)];
        (random.Below(3) == 0 ? v.X : random.Below(2) ? v.Y : v.Z) = specials[random.Below(3)];
        break;
    }
    case 15: // a damaged vertex count
        p.VertexCount = random.Below(8) - 2;
        break;
    default:
        break;
    }
    return p;
}

// Draws a soup in one render mode, a few frames with the camera and the
// light moved between them, and prints each frame's checksum: the pixels,
// then every field of the View stage (any NaN counted as one).
void RunSoup(TRenderMode mode, int width, int height, int frames)
{
    auto view = std::make_unique<TGMP>();
    view->Resize(width, height);
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(width) * height);
    view->Present = [&frame, width](const TDIB16bit &finished) {
        finished.Blit(frame.data(), width * 2);
    };
    auto soup = std::make_unique<TGMPObject>();
    TSoupRandom random(1000 + static_cast<std::uint64_t>(mode) * 7 + width);
    soup->Count = 3000;
    for (int i = 0; i < soup->Count; ++i)
        soup->Model[i] = SoupPolygon(random);
    TGMP::SetObjectColor(*soup, 0x2080F0);
    const std::string name = "soup-" + std::to_string(static_cast<int>(mode)) + "-" +
                             std::to_string(width) + "x" + std::to_string(height);
    using Clock = std::chrono::steady_clock;
    Clock::duration drawing{};
    for (int k = 1; k <= frames; ++k) {
        view->RenderMode = mode;
        view->FCamPos = {random.Coordinate(-2, 2), random.Coordinate(-2, 2),
                         random.Coordinate(-1, 3), 0};
        view->FCamRot = {random.Coordinate(-0.3, 0.3), random.Coordinate(-0.3, 0.3),
                         k % 2 ? 0.0f : random.Coordinate(-0.3, 0.3), 0};
        view->SetLight({random.Coordinate(-200, 200), random.Coordinate(-200, 200),
                        random.Coordinate(-200, 200), 0},
                       {0, 0, 0, 0});
        soup->Position = {random.Coordinate(-1, 1), random.Coordinate(-1, 1),
                          random.Coordinate(-1, 1), 0};
        const Clock::time_point start = Clock::now();
        view->ClearFrame();
        view->DrawObject(*soup);
        view->Flip();
        drawing += Clock::now() - start;
        std::uint64_t hash = Fnv1a(frame.data(), frame.size() * sizeof frame[0]);
        for (int i = 0; i < soup->Count; ++i) {
            const TGMPPolygon &p = soup->View[i];
            for (const TGMPVector &v : p.Vertices)
                for (float c : {v.X, v.Y, v.Z}) {
                    const float value = std::isnan(c) ? std::numeric_limits<float>::quiet_NaN() : c;
                    hash = Fnv1a(&value, sizeof value, hash);
                }
            const float depth =
                std::isnan(p.Depth) ? std::numeric_limits<float>::quiet_NaN() : p.Depth;
            const std::uint32_t fields[5] = {p.Visible, p.ShadeColor, p.ShadeColor16, p.ShadeLevel,
                                             static_cast<std::uint32_t>(p.VertexCount)};
            hash = Fnv1a(&depth, sizeof depth, hash);
            hash = Fnv1a(fields, sizeof fields, hash);
        }
        std::printf("frame %s %d %016" PRIx64 "\n", name.c_str(), k, hash);
    }
    std::printf("time %s %.3f\n", name.c_str(),
                std::chrono::duration<double, std::milli>(drawing).count() / frames);
}

void RunSoups()
{
    for (TRenderMode mode : {rmWireframe, rmSolid, rmSolidShade, rmSolidTexture, rmShadedTexture})
        RunSoup(mode, TGMP::SceneWidth, TGMP::SceneHeight, 4);
    // Narrow and tall, and wider than a million columns (where the flat
    // fill clamps its walkers).
    RunSoup(rmSolidShade, 37, 1500, 3);
    RunSoup(rmSolidShade, 1'000'001, 3, 2);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: kvelmar_scenes MESH_DIR [--frames K] [--scene NAME]... [--numbers] "
                 "[--soups]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const std::string meshDir = std::string(argv[1]) + "/";
    int frames = 300;
    bool numbers = false;
    bool soups = false;
    std::vector<std::string> wanted;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (ReadSceneOption(argc, argv, i, wanted))
            continue;
        else if (option == "--numbers")
            numbers = true;
        else if (option == "--soups")
            soups = true;
        else
            return Usage();
    }
    if (frames < 1)
        return Usage();
    for (const std::string &name : wanted) {
        if (name == "list") {
            for (const TScene &scene : Scenes)
                std::printf("%s\n", scene.Name);
            return 0;
        }
    }
    if (numbers)
        std::printf("numbers %016" PRIx64 "\n", NumbersChecksum());
    if (soups)
        RunSoups();
    return RunScenes(Scenes, wanted, "kvelmar_scenes",
                     [&](const TScene &scene) { return RunScene(scene, meshDir, frames); });
}
