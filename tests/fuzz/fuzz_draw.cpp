// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the whole drawing path: a mesh read from the input
// goes, optionally through the wave model's set-up and shapes, into the
// pipeline and the rasteriser, in any render mode, at any view size.
//
// Input: a fixed header of scene settings, then the bytes of a mesh file.
//
//   offset size  field
//    0      1    render mode: value % 6; a remainder of 5 takes the byte
//                itself, a value above 4 that names no mode
//    1      1    flags: bits 0-1 wave kind (0 none, 1 string, 2 circle,
//                3 rectangle), bit 2 full field, bit 3 filled wireframe,
//                bits 4-5 shape passes after the first (0..3), bit 6 the
//                exact modes
//    2      1    view size choice (see PickViewSize)
//    3      2    view width     } uint16, used when the choice asks
//    5      2    view height    }
//    7      4    object colour (TColor)
//   11     12    object position X, Y, Z (floats; ignored with a wave kind)
//   23     12    camera position X, Y, Z (floats)
//   35     12    camera angles X, Y, Z (floats)
//   47     12    light position X, Y, Z (floats; the target is the origin)
//   59      4    light strength (float)
//   63      4    first node count (int32)
//   67      4    second node count (int32): the rectangle's nodal lines
//                across y; the circle's nodal diameters in the exact modes
//   71      4    size in nanometres (float)
//   75      8    phase in radians (double)
//   83      -    the mesh file
//
// All numbers little-endian. A shorter input reads as if padded with zeros.
//
// Besides the sanitizers' checks it holds the path to these promises:
//   - the wave model writes no NaN and no infinity into a mesh read from a
//     file (the reader gives finite corners) when the phase is finite;
//   - the circle's exact mode never swings past its amplitude, and a mode's
//     frequency ratio is 1 or more, or NaN for counts out of range;
//   - after each DrawObject, Count and every polygon's VertexCount are in
//     range, a visible polygon has every corner in front of the near plane
//     and a shade level from the ambient one to 31, and the Model stage is
//     untouched;
//   - nothing is written outside the visible surface: ASan watches the
//     surface's own allocation, and the row padding of an odd width keeps
//     the background;
//   - drawing the same object again gives the same frame, within one frame
//     and in the next one;
//   - a render mode above 4 draws nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "wave/wave.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// --- The header -------------------------------------------------------------

constexpr std::size_t HeaderSize = 83;

// Takes the header's fields in order; bytes beyond the input read as zero.
class THeaderReader
{
public:
    THeaderReader(const std::uint8_t *data, std::size_t size)
    {
        std::memcpy(FBytes, data, std::min(size, HeaderSize));
    }

    template <class T> T Take()
    {
        T value;
        std::memcpy(&value, FBytes + FOffset, sizeof(T));
        FOffset += sizeof(T);
        return value;
    }

    TGMPVector TakeVector()
    {
        const float x = Take<float>();
        const float y = Take<float>();
        const float z = Take<float>();
        return {x, y, z, 0};
    }

private:
    std::uint8_t FBytes[HeaderSize]{};
    std::size_t FOffset = 0;
};

struct TScene
{
    TRenderMode Mode;
    int WaveKind; // 0 none, else TWaveKind + 1
    bool FullField;
    bool FilledWire;
    int ShapePasses;
    bool Exact;
    std::uint8_t SizeChoice;
    std::uint16_t Width;
    std::uint16_t Height;
    TColor Color;
    TGMPVector Position;
    TGMPVector CamPos;
    TGMPVector CamRot;
    TGMPVector LightPos;
    float LightStrength;
    std::int32_t Nodes;
    std::int32_t Nodes2;
    float Size;
    double Phase;
};

TScene ReadScene(const std::uint8_t *data, std::size_t size)
{
    THeaderReader in(data, size);
    TScene s;
    const std::uint8_t mode = in.Take<std::uint8_t>();
    s.Mode = static_cast<TRenderMode>(mode % 6 == 5 ? mode : mode % 6); // 5 or more: no mode
    const std::uint8_t flags = in.Take<std::uint8_t>();
    s.WaveKind = flags & 3;
    s.FullField = flags & 4;
    s.FilledWire = flags & 8;
    s.ShapePasses = 1 + ((flags >> 4) & 3);
    s.Exact = (flags & 0x40) != 0;
    s.SizeChoice = in.Take<std::uint8_t>();
    s.Width = in.Take<std::uint16_t>();
    s.Height = in.Take<std::uint16_t>();
    s.Color = in.Take<TColor>();
    s.Position = in.TakeVector();
    s.CamPos = in.TakeVector();
    s.CamRot = in.TakeVector();
    s.LightPos = in.TakeVector();
    s.LightStrength = in.Take<float>();
    s.Nodes = in.Take<std::int32_t>();
    s.Nodes2 = in.Take<std::int32_t>();
    s.Size = in.Take<float>();
    s.Phase = in.Take<double>();
    return s;
}

// --- View sizes -------------------------------------------------------------
// Every size the fuzzer tries is chosen here. Half the inputs draw at the
// window's own 480 x 406; the others at any width up to MaxFuzzWidth and any
// height up to what the view allows (Resize raises 0 to 1; a height above
// the limit is asked for too, so that the cap is tried), half of those with
// the scene fitted into the view as in full screen.

constexpr int WindowWidth = 480;
constexpr int WindowHeight = 406;
constexpr int MaxFuzzWidth = TGMP::MaxHeight;
constexpr int MaxFuzzHeight = TGMP::MaxHeight;

struct TViewSize
{
    int Width;
    int Height;
    double SceneScale;
};

TViewSize PickViewSize(const TScene &s)
{
    if (s.SizeChoice % 2 == 0)
        return {WindowWidth, WindowHeight, 1};
    const int width = s.Width % (MaxFuzzWidth + 1);
    const int height = s.Height % (MaxFuzzHeight + 2);
    const bool fitted = (s.SizeChoice & 2) != 0 && width > 0 && height > 0;
    return {width, height, fitted ? TGMP::FitSceneScale(width, height) : 1};
}

// --- Objects ----------------------------------------------------------------

// Five wave objects, allocated once: they are megabytes each.
TWaveObjects &Objects()
{
    static const std::unique_ptr<TWaveObjects> objs = std::make_unique<TWaveObjects>();
    return *objs;
}

// Back to all zeros, so no input sees what the one before left behind.
void Forget(TWaveObject &obj)
{
    const std::size_t used = std::clamp(obj.Count, 0, GMPMaxPolygons) * sizeof(TGMPPolygon);
    std::memset(static_cast<void *>(obj.Model), 0, used);
    std::memset(static_cast<void *>(obj.World), 0, used);
    std::memset(static_cast<void *>(obj.View), 0, used);
    obj.Count = 0;
    obj.Color = 0;
    obj.Color16 = 0;
    obj.Position = {};
    obj.Amplitude = 0;
    obj.Span = 0;
    obj.Size = 0;
    obj.Nodes = 0;
    obj.Nodes2 = 0;
    obj.Kind = wkString;
}

bool Load(TGMPObject &obj, const std::uint8_t *data, std::size_t size)
{
    if (size <= HeaderSize)
        return false;
    const std::string_view mesh(reinterpret_cast<const char *>(data) + HeaderSize,
                                size - HeaderSize);
    try {
        return LoadObjectFromBytes(obj, mesh, "fuzz") == 1;
    } catch (const MeshError &) {
        return false;
    }
}

// --- The wave model -----------------------------------------------------------

void CheckFinite(const TGMPObject &obj)
{
    for (int i = 0; i < obj.Count; ++i)
        for (const TGMPVector &v : obj.Model[i].Vertices)
            Check(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z) &&
                  std::isfinite(v.W));
}

// The upper flat sheet of a membrane after an exact pass: no corner's z
// past the amplitude (the Bessel factor peaks at 1; a thousandth of slack
// for the single-precision store).
void CheckWithinAmplitude(const TWaveObject &upper, const TFlatSheet &flat)
{
    const double bound = std::fabs(upper.Amplitude) * 1.001;
    const int count = std::clamp(upper.Count, 0, GMPMaxPolygons);
    for (int i = 0; i < count; ++i)
        for (const TGMPVector &v : flat.Corners[i])
            Check(!(std::fabs(v.Z) > bound));
}

// The facts of the mode: the ratio 1 or more (NaN only for counts out of
// range), its read-out written, the node lists within their capacity.
double CheckModeFacts(const TWaveObjects &objs, TWaveKind kind, const TModeChoice &choice)
{
    const TModeFacts facts = DescribeMode(objs, kind, choice.Modes, choice.Diameters);
    Check(std::isnan(facts.FrequencyRatio) || facts.FrequencyRatio >= 1);
    Check(!RatioText(facts.FrequencyRatio, ",").empty());
    for (const TNodeList *list :
         {&facts.NodalCircles, &facts.NodalDiametersDeg, &facts.NodalLinesX, &facts.NodalLinesY})
        Check(list->Count >= 0 && list->Count <= TNodeList::Capacity);
    return facts.FrequencyRatio;
}

// The set-up of Init*Object on the loaded mesh, then the counts and the size
// as the inputs hand them over, the wavelength read-out, and the shape
// passes of that many frames: in the exact modes the circle's Bessel mode
// with its nodal diameters, each pass one step of the mode's own rate.
void ShapeWave(TWaveObjects &objs, TWaveKind kind, const TScene &s)
{
    TWaveObject &upper = objs.Upper(kind);
    if (kind == wkCircle)
        StoreRadii(upper);
    if (kind != wkString)
        TiltMembrane(upper, MembraneTilt);
    SetStartParameters(objs, kind); // also copies the upper sheet into the lower
    TWaveObject *lower = objs.LowerOf(kind);
    CheckFinite(upper);

    upper.Nodes = s.Nodes;
    if (kind == wkSquare)
        upper.Nodes2 = s.Nodes2;
    if (lower) {
        lower->Nodes = upper.Nodes;
        lower->Nodes2 = upper.Nodes2;
    }
    ApplySize(objs, kind, s.Size);
    Check(!ReadOutText(RoundForReadOut(Wavelength(objs, kind)), ",").empty());

    const TModeChoice choice{s.Exact ? TModes::Exact : TModes::Classic,
                             kind == wkCircle ? s.Nodes2 : 0};
    const double ratio = CheckModeFacts(objs, kind, choice);
    const long double step = s.Exact && std::isfinite(ratio) ? ratio * 0.1L : 0.1L;
    const bool finite = std::isfinite(s.Phase);
    double phase = s.Phase;
    for (int pass = 0; pass < s.ShapePasses; ++pass) {
        ApplyShape(objs, kind, s.FullField, s.FilledWire, phase, choice);
        if (finite) {
            CheckFinite(upper);
            if (lower)
                CheckFinite(*lower);
        }
        if (s.Exact && kind == wkCircle)
            CheckWithinAmplitude(upper, objs.FCircleFlat.Upper);
        phase = static_cast<double>(phase + step);
    }
}

// --- Drawing ------------------------------------------------------------------

bool InFront(const TGMPVector &v)
{
    return v.Z <= -1.0f;
}

// What the pipeline promises about the stages it wrote.
void CheckStages(const TGMPObject &obj, int ambient)
{
    Check(obj.Count >= 0 && obj.Count <= GMPMaxPolygons);
    for (int i = 0; i < obj.Count; ++i) {
        const TGMPPolygon &world = obj.World[i];
        const TGMPPolygon &view = obj.View[i];
        Check(world.VertexCount == obj.Model[i].VertexCount);
        Check(view.VertexCount == 3 || view.VertexCount == 4);
        Check(view.Visible == 0 || view.Visible == 1);
        if (view.Visible) {
            for (int k = 0; k < view.VertexCount; ++k)
                Check(InFront(view.Vertices[k]));
            Check(view.ShadeLevel >= std::clamp(ambient, 0, 31) && view.ShadeLevel <= 31);
        }
    }
}

constexpr TColor Background = 0x00603010;

class TDrawing
{
public:
    TDrawing() : FView(std::make_unique<TGMP>()), FModel(new TGMPPolygon[GMPMaxPolygons])
    {
        FView->Present = [this](const TDIB16bit &frame) { Present(frame); };
        // Not black, so that the black of the texture modes shows too.
        FView->SetBackColor(Background);
    }

    TGMP &View() { return *FView; }

    void Resize(TViewSize size)
    {
        if (size.Width == FAsked.Width && size.Height == FAsked.Height &&
            size.SceneScale == FAsked.SceneScale)
            return;
        FAsked = size;
        FView->SetSceneScale(size.SceneScale);
        FView->Resize(size.Width, size.Height);
    }

    // DrawObject with the checks every drawing must pass.
    void Draw(TGMPObject &obj)
    {
        const int count = obj.Count;
        std::copy(obj.Model, obj.Model + count, FModel.get());
        FView->DrawObject(obj);
        Check(std::memcmp(obj.Model, FModel.get(), count * sizeof(TGMPPolygon)) == 0);
        if (FView->RenderMode <= rmShadedTexture)
            CheckStages(obj, FView->FAmbient);
    }

    // One frame as the window draws it: clear, the objects in order, the same
    // last object again (which must change nothing), the black wireframe
    // over it in the filled-wireframe display, then Flip.
    void Frame(const std::vector<TGMPObject *> &objects, bool filledWire)
    {
        FView->ClearFrame();
        for (TGMPObject *obj : objects)
            Draw(*obj);
        Snapshot(FFrame);
        CheckPadding();
        if (FView->RenderMode > rmShadedTexture)
            CheckBlank();

        Draw(*objects.back());
        Check(SameAsSnapshot(FFrame));

        if (filledWire) {
            TGMPObject &obj = *objects.back();
            const TRenderMode mode = FView->RenderMode;
            const TColor color = obj.Color;
            FView->RenderMode = rmWireframe;
            obj.Color = 0;
            Draw(obj);
            obj.Color = color;
            FView->RenderMode = mode;
            CheckPadding();
        }
        FView->Flip();
    }

    // The next frame of a paused scene: the objects again, nothing changed.
    void SameFrameAgain(const std::vector<TGMPObject *> &objects)
    {
        FView->ClearFrame();
        for (TGMPObject *obj : objects)
            Draw(*obj);
        Check(SameAsSnapshot(FFrame));
    }

private:
    std::size_t SurfaceBytes() const
    {
        const TDIB16bit &back = *FView->FBackDIB;
        return static_cast<std::size_t>(back.GetStride()) * back.GetHeight();
    }

    void Snapshot(std::vector<std::uint8_t> &into) const
    {
        const std::uint8_t *bits = FView->FBackDIB->Bits();
        into.assign(bits, bits + SurfaceBytes());
    }

    bool SameAsSnapshot(const std::vector<std::uint8_t> &snapshot) const
    {
        return snapshot.size() == SurfaceBytes() &&
               std::memcmp(snapshot.data(), FView->FBackDIB->Bits(), SurfaceBytes()) == 0;
    }

    // With an odd width every row ends in one pixel of padding, inside the
    // allocation but outside the picture: it must keep what ClearFrame put
    // there.
    void CheckPadding() const
    {
        const TDIB16bit &back = *FView->FBackDIB;
        if (back.GetWidth() % 2 == 0)
            return;
        const std::uint16_t background = ColorTo16(FView->BackColor());
        for (int row = 0; row < back.GetHeight(); ++row)
            Check(back.Row(row)[back.GetWidth()] == background);
    }

    void CheckBlank() const
    {
        const TDIB16bit &back = *FView->FBackDIB;
        const std::uint16_t background = ColorTo16(FView->BackColor());
        for (int row = 0; row < back.GetHeight(); ++row)
            for (int x = 0; x < back.GetWidth(); ++x)
                Check(back.GetPixel(x, row) == background);
    }

    // The platform's side of Flip: the frame lands in a window-sized buffer
    // of its own allocation, so an overrun shows.
    void Present(const TDIB16bit &frame)
    {
        if (frame.GetWidth() != FWindowSize.Width || frame.GetHeight() != FWindowSize.Height) {
            FWindowSize = {frame.GetWidth(), frame.GetHeight(), 1};
            FWindow =
                std::make_unique<std::uint16_t[]>(static_cast<std::size_t>(frame.GetWidth()) *
                                                  static_cast<std::size_t>(frame.GetHeight()));
        }
        frame.Blit(FWindow.get(), frame.GetWidth() * 2);
    }

    std::unique_ptr<TGMP> FView;
    std::unique_ptr<TGMPPolygon[]> FModel; // the Model stage before a drawing
    std::unique_ptr<std::uint16_t[]> FWindow;
    TViewSize FWindowSize{0, 0, 1};
    std::vector<std::uint8_t> FFrame;
    TViewSize FAsked{-1, -1, 1};
};

TDrawing &Drawing()
{
    static TDrawing drawing;
    return drawing;
}

void SetUpView(TGMP &view, const TScene &s)
{
    view.RenderMode = s.Mode;
    view.FCamPos = s.CamPos;
    view.FCamRot = s.CamRot;
    view.SetLight(s.LightPos, {0, 0, 0, 0});
    view.LightStrength = s.LightStrength;
}

const char *Outcome = "none";

} // namespace

// For the replay of the seeds: whether the last input's mesh loaded, and
// so was drawn.
extern "C" const char *KvelmarFuzzOutcome()
{
    return Outcome;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TScene scene = ReadScene(data, size);
    TWaveObjects &objs = Objects();
    const TWaveKind kind = scene.WaveKind == 0 ? wkString : TWaveKind(scene.WaveKind - 1);
    TWaveObject &upper = objs.Upper(kind);
    TWaveObject *lower = objs.LowerOf(kind);

    const bool loaded = Load(upper, data, size);
    Outcome = loaded ? "loaded" : "refused";
    if (loaded) {
        std::vector<TGMPObject *> objects;
        if (scene.WaveKind == 0) {
            upper.Position = scene.Position;
        } else {
            ShapeWave(objs, kind, scene);
            if (lower && scene.FullField)
                objects.push_back(lower); // the lower sheet is drawn first
        }
        objects.push_back(&upper);
        TGMP::SetObjectColor(upper, scene.Color);

        TDrawing &drawing = Drawing();
        drawing.Resize(PickViewSize(scene));
        SetUpView(drawing.View(), scene);
        drawing.Frame(objects, scene.FilledWire);
        drawing.SameFrameAgain(objects);
    }

    Forget(upper);
    if (lower)
        Forget(*lower);
    return 0;
}
