// SPDX-License-Identifier: GPL-3.0-or-later
// One shape pass of the standing-wave model over a membrane as large as the
// shipped ones: 8000 quads, both sheets, four whole-mesh rotations; in the
// classic and the exact modes, and the exact factors' cost when a count
// changes; a mix of all the circle's modes on the shipped mesh; and a
// strike on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "gmp/meshreader.h"
#include "wave/wave.h"

namespace {

constexpr int Rings = 40;
constexpr int Sectors = 200; // Rings * Sectors = 8000 quads

TGMPVector DiscPoint(int ring, int sector)
{
    const double radius = static_cast<double>(ring) / Rings;
    const double angle = 2 * std::numbers::pi * sector / Sectors;
    return {static_cast<float>(radius * std::cos(angle)),
            static_cast<float>(radius * std::sin(angle)), 0, 0};
}

// A unit disc of quads in rings and sectors, set up like the circle:
// parameters, radii, tilt, lower copy.
void BuildDisc(TWaveObjects &objs)
{
    TWaveObject &circle = objs.FCircleObj;
    int count = 0;
    for (int ring = 0; ring < Rings; ++ring) {
        for (int sector = 0; sector < Sectors; ++sector) {
            TGMPPolygon &polygon = circle.Model[count++];
            polygon.Vertices[0] = DiscPoint(ring, sector);
            polygon.Vertices[1] = DiscPoint(ring + 1, sector);
            polygon.Vertices[2] = DiscPoint(ring + 1, sector + 1);
            polygon.Vertices[3] = DiscPoint(ring, sector + 1);
            polygon.VertexCount = 4;
        }
    }
    circle.Count = count;
    circle.Amplitude = 0.2;
    circle.Span = 1;
    circle.Size = 1.0;
    circle.Nodes = 2;
    circle.Nodes2 = -1;
    circle.Kind = wkCircle;
    StoreRadii(circle);
    TiltMembrane(circle, MembraneTilt);
    objs.FCircleLower = circle;
}

// A pass per frame, as the frame loop runs them: the factors are cached,
// so the exact modes cost what the classic ones do once the counts stand.
void BM_CircleShape(benchmark::State &state, bool fullField, TModes modes)
{
    auto objs = std::make_unique<TWaveObjects>();
    BuildDisc(*objs);
    const TModeChoice choice{modes, modes == TModes::Exact ? 2 : 0};
    double phase = 0;
    for (auto _ : state) {
        ApplyShape(*objs, wkCircle, fullField, false, phase, choice);
        phase += 0.1;
        benchmark::DoNotOptimize(objs->FCircleObj.Model[0].Vertices[0].Z);
    }
    state.SetItemsProcessed(state.iterations() * objs->FCircleObj.Count);
}

// What a change of count costs in the exact modes: the mode's zeros and
// peak, and the Bessel factors of every corner of one sheet.
void BM_CircleBesselFactors(benchmark::State &state)
{
    auto objs = std::make_unique<TWaveObjects>();
    BuildDisc(*objs);
    KeepSheets(objs->FCircleObj, objs->FCircleLower, objs->FCircleFlat);
    TFlatSheet &flat = objs->FCircleFlat.Upper;
    const int count = objs->FCircleObj.Count;
    std::int32_t nodes = 0;
    for (auto _ : state) {
        const TCircleBesselMode mode(2, nodes);
        mode.FillFactors(flat.Corners, count, objs->FCircleObj.Span, flat.FactorA);
        nodes = (nodes + 1) % (MaxCircleNodes + 1);
        benchmark::DoNotOptimize(flat.FactorA[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK_CAPTURE(BM_CircleShape, full_field, true, TModes::Classic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CircleShape, animation, false, TModes::Classic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CircleShape, exact_full_field, true, TModes::Exact)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CircleShape, exact_animation, false, TModes::Exact)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircleBesselFactors)->Unit(benchmark::kMicrosecond);

namespace {

// The shipped circle (its mesh generated beside the program), laid out as
// the simulation loads it.
bool LoadShippedCircle(TWaveObjects &objs)
{
    try {
        InitCircleObject(objs, KVELMAR_MESH_DIR "/");
        return true;
    } catch (const MeshError &) {
        return false;
    }
}

// The circle's running shape pass with a mix of every one of its modes and
// partners, 121 terms at amplitude 0.1: the separable sums over the rings'
// radii and the points' angles. The tables are made before the timing.
void BM_MixShape(benchmark::State &state)
{
    auto objs = std::make_unique<TWaveObjects>();
    if (!LoadShippedCircle(*objs)) {
        state.SkipWithError("the shipped circle mesh is missing");
        return;
    }
    TModeMix mix(wkCircle);
    for (int order = 0; order < ModeCount(wkCircle); ++order)
        mix.Set({ModeAt(wkCircle, order), 0.1, 0});
    TMixMotion motion;
    motion.Start(mix, TExtended(0.02));
    TMixShape shape;
    shape.Apply(*objs, motion, false, false);
    for (auto _ : state) {
        shape.Apply(*objs, motion, false, false);
        motion.Advance();
        benchmark::DoNotOptimize(objs->FCircleObj.Model[0].Vertices[0].Z);
    }
    state.SetItemsProcessed(state.iterations() * objs->FCircleObj.Count);
}

} // namespace

BENCHMARK(BM_MixShape)->Name("BM_MixShape/circle_all")->Unit(benchmark::kMicrosecond);

namespace {

// What a strike on the shipped circle costs once its tables stand: the
// coefficients of all 121 terms (a Bessel value each), the rescaling over
// the mesh's envelope and the mix. The first strike, made before the
// timing, builds the norms and the envelope's tables.
void BM_Strike(benchmark::State &state)
{
    auto objs = std::make_unique<TWaveObjects>();
    if (!LoadShippedCircle(*objs)) {
        state.SkipWithError("the shipped circle mesh is missing");
        return;
    }
    TMixShape shape;
    TBlowSpec blow{TBlowKind::Strike, {-0.5, 0.4}};
    benchmark::DoNotOptimize(TBlow(wkCircle, blow).Mix(*objs, shape, 0).Count());
    double x = -0.5;
    for (auto _ : state) {
        blow.Point.X = x;
        const TModeMix mix = TBlow(wkCircle, blow).Mix(*objs, shape, 0);
        benchmark::DoNotOptimize(mix.Count());
        x = x < 0.5 ? x + 0.01 : -0.5;
    }
}

// The first strike after the mesh is loaded: the envelope's tables made
// from the mesh's corners as well (the norms stand from the first call).
void BM_FirstStrike(benchmark::State &state)
{
    auto objs = std::make_unique<TWaveObjects>();
    if (!LoadShippedCircle(*objs)) {
        state.SkipWithError("the shipped circle mesh is missing");
        return;
    }
    const TBlowSpec blow{TBlowKind::Strike, {-0.5, 0.4}};
    for (auto _ : state) {
        TMixShape shape;
        benchmark::DoNotOptimize(TBlow(wkCircle, blow).Mix(*objs, shape, 0).Count());
    }
}

// Making the circle's mix tables from its mesh, as a front end does once
// the first frame is up: what the first strike would cost without it.
void BM_MixTables(benchmark::State &state)
{
    auto objs = std::make_unique<TWaveObjects>();
    if (!LoadShippedCircle(*objs)) {
        state.SkipWithError("the shipped circle mesh is missing");
        return;
    }
    for (auto _ : state) {
        TMixShape shape;
        shape.Prepare(*objs, wkCircle);
        benchmark::DoNotOptimize(&shape);
    }
}

} // namespace

BENCHMARK(BM_MixTables)->Name("BM_MixTables/circle")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strike)->Name("BM_Strike/circle")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStrike)->Name("BM_Strike/circle_first")->Unit(benchmark::kMillisecond);
