// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the software renderer at the main window's size, 480 x 406, and
// at the larger sizes of a high pixel ratio and of full screen.
//
// The scene is like the circular membrane after set-up: a polar grid of
// quadrilaterals of radius 1, deflected like a full wave field, tilted by
// -60 degrees about x and placed at (0, 5, 0), seen from the camera at
// (0, 5, 3.5).
//
//   BM_Frame/<mode>        clear, one 8000-quad sheet, present (Blit)
//   BM_Frame2000/<mode>    the same with 2000 quads
//   BM_FrameLarge/<mode>/<size>  the 8000-quad sheet in a larger view: size 0
//                          is 960 x 812 (the window at pixel ratio 2), size 1
//                          1920 x 1080 with the scene fitted (full screen)
//   BM_Floor               clear and present only
//   BM_SortByDepth         the merge sort of 8000 polygons
//   BM_SortExchangePasses  the reference: Count passes of neighbour exchanges
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gmp/gmp.h"

namespace {

constexpr int ViewWidth = 480;
constexpr int ViewHeight = 406;
constexpr float Tilt = -1.0471976f;
constexpr double Pi = 3.14159265358979323846;

// Deflection of a full field of a mode with two nodal circles: the upper
// envelope |0.2 cos(pi w / 2 * 5)| over the radius w.
float Deflection(float w)
{
    return static_cast<float>(std::fabs(0.2 * std::cos(Pi * w / 2 * 5)));
}

TGMPVector DiscPoint(int ring, int sector, int rings, int sectors)
{
    const float w = static_cast<float>(ring) / rings;
    const double angle = 2 * Pi * sector / sectors;
    return {static_cast<float>(w * std::cos(angle)), static_cast<float>(w * std::sin(angle)),
            Deflection(w), w};
}

std::unique_ptr<TGMPObject> Disc(int rings, int sectors)
{
    auto obj = std::make_unique<TGMPObject>();
    int n = 0;
    for (int ring = 0; ring < rings; ++ring) {
        for (int sector = 0; sector < sectors; ++sector) {
            TGMPPolygon &p = obj->Model[n++];
            p.Vertices[0] = DiscPoint(ring, sector, rings, sectors);
            p.Vertices[1] = DiscPoint(ring + 1, sector, rings, sectors);
            p.Vertices[2] = DiscPoint(ring + 1, sector + 1, rings, sectors);
            p.Vertices[3] = DiscPoint(ring, sector + 1, rings, sectors);
            p.VertexCount = 4;
        }
    }
    obj->Count = n;
    TGMP::RotateObject(*obj, 1, 0, 0, Tilt);
    obj->Position = {0, 5, 0, 0};
    TGMP::SetObjectColor(*obj, 0xFF8000);
    return obj;
}

// A view (by default at the main window's size) that presents into a
// preallocated image.
struct TBenchView
{
    std::unique_ptr<TGMP> Gmp = std::make_unique<TGMP>();
    std::vector<std::uint16_t> Image;

    explicit TBenchView(int width = ViewWidth, int height = ViewHeight)
        : Image(static_cast<std::size_t>(width) * height)
    {
        Gmp->SetSceneScale(TGMP::FitSceneScale(width, height));
        Gmp->Resize(width, height);
        Gmp->FCamPos = {0, 5, 3.5f, 0};
        Gmp->Present = [this](const TDIB16bit &frame) {
            frame.Blit(Image.data(), frame.GetWidth() * 2);
        };
    }
};

void DrawFrames(benchmark::State &state, int rings, int sectors, int width = ViewWidth,
                int height = ViewHeight)
{
    TBenchView view(width, height);
    auto obj = Disc(rings, sectors);
    view.Gmp->RenderMode = static_cast<TRenderMode>(state.range(0));
    for (auto _ : state) {
        view.Gmp->ClearFrame();
        view.Gmp->DrawObject(*obj);
        view.Gmp->Flip();
        benchmark::DoNotOptimize(view.Image.data());
    }
    state.counters["polygons"] = obj->Count;
}

void BM_Frame(benchmark::State &state)
{
    DrawFrames(state, 40, 200);
}
BENCHMARK(BM_Frame)->DenseRange(rmWireframe, rmShadedTexture)->Unit(benchmark::kMicrosecond);

void BM_Frame2000(benchmark::State &state)
{
    DrawFrames(state, 20, 100);
}
BENCHMARK(BM_Frame2000)->DenseRange(rmWireframe, rmShadedTexture)->Unit(benchmark::kMicrosecond);

void BM_FrameLarge(benchmark::State &state)
{
    const bool fullHd = state.range(1) != 0;
    DrawFrames(state, 40, 200, fullHd ? 1920 : 960, fullHd ? 1080 : 812);
}
BENCHMARK(BM_FrameLarge)
    ->ArgsProduct({benchmark::CreateDenseRange(rmWireframe, rmShadedTexture, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State &state)
{
    TBenchView view;
    for (auto _ : state) {
        view.Gmp->ClearFrame();
        view.Gmp->Flip();
        benchmark::DoNotOptimize(view.Image.data());
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

// The View stage of the 8000-quad sheet as the pipeline leaves it before
// sorting.
std::unique_ptr<TGMPObject> UnsortedView(TGMP &gmp)
{
    auto obj = Disc(40, 200);
    gmp.ToWorld(*obj);
    gmp.ToView(*obj);
    gmp.LightObject(*obj);
    return obj;
}

// Times one sort of the same unsorted View stage per iteration.
template <typename Sort> void RunSort(benchmark::State &state, Sort sort)
{
    TBenchView view;
    auto source = UnsortedView(*view.Gmp);
    auto obj = std::make_unique<TGMPObject>(*source);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source->View, source->View + source->Count, obj->View);
        state.ResumeTiming();
        sort(*view.Gmp, *obj);
        benchmark::DoNotOptimize(obj->View[0].Depth);
    }
}

void BM_SortByDepth(benchmark::State &state)
{
    RunSort(state, [](TGMP &gmp, TGMPObject &obj) { gmp.SortByDepth(obj); });
}
BENCHMARK(BM_SortByDepth)->Unit(benchmark::kMicrosecond);

// The depth order as first written: keys, then Count passes over all
// neighbours, swapping whole polygons on a strictly greater key.
void ExchangeSortByDepth(TGMPObject &obj)
{
    for (int i = 0; i < obj.Count; ++i) {
        TGMPPolygon &p = obj.View[i];
        const TGMPVector *v = p.Vertices;
        if (p.VertexCount == 3)
            p.Depth =
                static_cast<float>((static_cast<long double>(v[0].Z) + v[1].Z + v[2].Z) * 0.333L);
        else if (p.VertexCount == 4)
            p.Depth = static_cast<float>(
                (static_cast<long double>(v[0].Z) + v[1].Z + v[2].Z + v[3].Z) * 0.25L);
    }
    for (int pass = 0; pass < obj.Count; ++pass)
        for (int j = 0; j + 1 < obj.Count; ++j)
            if (obj.View[j].Depth > obj.View[j + 1].Depth)
                std::swap(obj.View[j], obj.View[j + 1]);
}

void BM_SortExchangePasses(benchmark::State &state)
{
    RunSort(state, [](TGMP &, TGMPObject &obj) { ExchangeSortByDepth(obj); });
}
BENCHMARK(BM_SortExchangePasses)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
