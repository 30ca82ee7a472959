// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the 3DG1 reader. Besides the sanitizers' checks it
// holds the reader to its promises on every input:
//   - the result is 1 or -2, or a MeshError is thrown;
//   - on -2 or an error the object is byte for byte as before;
//   - on 1, Count lies in 0..GMPMaxPolygons, every face is a triangle or a
//     quadrilateral with finite corners, and nothing but corner X, Y, Z,
//     VertexCount and Count changed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gmp/meshreader.h"

namespace {

// A byte pattern in every position, so that any stray write shows.
std::unique_ptr<TGMPObject> MakeMarkedObject()
{
    auto obj = std::make_unique<TGMPObject>();
    auto *bytes = reinterpret_cast<unsigned char *>(obj.get());
    for (std::size_t i = 0; i < sizeof(TGMPObject); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    obj->Count = 5;
    return obj;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Same(const void *a, const void *b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// Polygon k as loaded must equal the marked one except for what the reader
// may write: VertexCount and X, Y, Z of the corners in use.
void CheckLoadedPolygon(const TGMPPolygon &got, const TGMPPolygon &before)
{
    Check(got.VertexCount == 3 || got.VertexCount == 4);
    TGMPPolygon allowed = before;
    allowed.VertexCount = got.VertexCount;
    for (int j = 0; j < got.VertexCount; ++j) {
        const TGMPVector &v = got.Vertices[j];
        Check(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z));
        allowed.Vertices[j].X = v.X;
        allowed.Vertices[j].Y = v.Y;
        allowed.Vertices[j].Z = v.Z;
    }
    Check(Same(&got, &allowed, sizeof(TGMPPolygon)));
}

const char *Outcome = "none";

} // namespace

// For the replay of the seeds: whether the last input loaded.
extern "C" const char *KvelmarFuzzOutcome()
{
    return Outcome;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::unique_ptr<TGMPObject> before = MakeMarkedObject();
    static const std::unique_ptr<TGMPObject> obj = MakeMarkedObject();

    Outcome = "refused";
    int result = 0;
    try {
        result = LoadObjectFromBytes(
            *obj, std::string_view(reinterpret_cast<const char *>(data), size), "fuzz");
    } catch (const MeshError &) {
        Check(Same(obj.get(), before.get(), sizeof(TGMPObject)));
        return 0;
    }
    if (result == -2) {
        Check(Same(obj.get(), before.get(), sizeof(TGMPObject)));
        return 0;
    }
    Check(result == 1);
    Outcome = "loaded";
    const int count = obj->Count;
    Check(count >= 0 && count <= GMPMaxPolygons);
    for (int k = 0; k < count; ++k)
        CheckLoadedPolygon(obj->Model[k], before->Model[k]);
    // Polygons from Count on, World, View and the fields after them.
    const auto *rest = reinterpret_cast<const unsigned char *>(&obj->Model[count]);
    const auto *restBefore = reinterpret_cast<const unsigned char *>(&before->Model[count]);
    const auto *countField = reinterpret_cast<const unsigned char *>(&obj->Count);
    const std::size_t countOffset = countField - reinterpret_cast<const unsigned char *>(obj.get());
    Check(Same(rest, restBefore, countField - rest));
    Check(Same(countField + sizeof obj->Count,
               reinterpret_cast<const unsigned char *>(before.get()) + countOffset +
                   sizeof obj->Count,
               sizeof(TGMPObject) - countOffset - sizeof obj->Count));

    // Back to the marked state for the next input.
    std::memcpy(obj->Model, before->Model, sizeof(TGMPPolygon) * count);
    obj->Count = before->Count;
    return 0;
}
