// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's door into the core (embind). The page's core.js
// is the only caller; the contract, in the page's terms, is written there.
//
// Kvelmar here is what every front end of the core is: a view, the
// simulation loaded from the mesh files the module carries, the frame
// composer, and the commands run as the window runs them (a command that
// wants its frame at once gets it before the control state is read). The
// control state goes out as plain numbers; the page words them. The
// scene's options in the address are read by the core's reader, the one
// the command line uses. Nothing here holds a rule of its own but the size
// input's, which the window's spin edit holds for the window.
#include <emscripten/bind.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/realtext.h"
#include "sim/framecomposer.h"
#include "sim/mixtext.h"
#include "sim/orbitcamera.h"
#include "sim/picking.h"
#include "sim/sceneoptions.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"
#include "wave/readout.h"
#include "wave/sizerule.h"
#include "web/gifexport.h"

namespace {

// Where the module's file system holds the meshes (web/CMakeLists.txt
// packs them there).
constexpr const char *MeshDir = "/meshes/";

// TControlState as plain numbers: each enum as its value.
struct TWebState
{
    int CheckedItem;
    int DownButton;
    int StartLabel;
    int Object;
    int Display;
    bool FilledEnabled;
    bool NodeCountEnabled;
    bool NodeLinesEnabled;
    int NodeLabel;
    float Size;
    unsigned SizeWrites;
    int Nodes;
    int NodesV;
    int NodesF;
    double Wavelength;
    int Speed;
    bool StepEnabled;
    bool Running; // the animation runs (TSimulation::Running)
    // The full wave field is shown (TSimulation::FullField), for the
    // page's description of the view.
    bool FullField;
    // The exact modes: the menu item, the nodal diameters' input, the
    // read-out's second line and the time rule's slowing of it.
    int Modes;
    bool DiametersShown;
    int Diameters;
    double FrequencyRatio;
    double TimeStepScale;
    // The mix shown (its terms: TKvelmar::MixTerms, read again when
    // MixWrites grows).
    bool MixShown;
    int MixTerms;
    unsigned MixWrites;
};

// One term of the current object's mix (TMixTerm), with its mode's
// frequency ratio. The mode: the string's Nodes; the circle's Diameters
// (m), Nodes (N) and Partner (its sin(m theta) mode); the rectangle's
// Nodes (N) and Nodes2 (M).
struct TWebMixTerm
{
    int Nodes;
    int Nodes2;
    int Diameters;
    bool Partner;
    double Amplitude;
    double PhaseDeg;
    double FrequencyRatio;
};

struct TWebMeshFault
{
    int Code; // TMeshErrorCode
    std::string Path;
    int Line;
    int Value;
    int Limit;
    std::string SystemError; // the C library's words for Unreadable
};

// What came of the scene in the address: Problem 0 and the frames asked
// for (0: none), or the fault (TOptionProblem) with the options' names.
struct TWebSceneSetUp
{
    int Problem;
    std::string Option;
    std::string Other;
    int Frames;
};

struct TWebOptionInfo
{
    std::string Name;
    int Form; // TOptionForm
    double Min;
    double Max;
    double SecondMin;
    double SecondMax;
    std::string Example;
    int Objects; // bits 1 << TWaveKind
};

// Where the camera is: what the page writes into a link to the scene.
// A point of the object at rest in its own terms (TBlowPoint); hit false:
// the pixel shows no point of the object.
struct TWebPoint
{
    bool Hit;
    double X;
    double Y;
};

// The blow shown, as the address writes it: name "strike" or "pluck" (""
// when no blow is shown), point its value, damping damping='s ("" when 0).
struct TWebBlowText
{
    std::string Name;
    std::string Point;
    std::string Damping;
};

struct TWebViewTurn
{
    double Yaw;
    double Pitch;
    double Zoom;
};

// Why saving the animation failed, as facts: the step (TSaveStep) and
// whether the memory ran out (the one failure of the C library a page can
// meet, its file system being in memory).
struct TWebSaveFailure
{
    int Step;
    bool OutOfMemory;
};

struct TWebLimits
{
    float MinSize;
    float MaxSize;
    float SizeIncrement;
    int SizeDecimals;
    int MaxNodes;
    int MaxNodeLines;
    int ZoomStepsPerDoubling; // wheel notches to twice as near: a pinch zooms in them
    int MaxDiameters;
};

// The address's options: the scene's, but the picture's size, which the
// page takes from the browser.
bool IsAddressOption(const TSceneOptionInfo &info)
{
    return info.Option != TSceneOption::Scale && info.Option != TSceneOption::ViewSize;
}

class TKvelmar
{
public:
    // The view as at start (480 x 406 at ratio 1), the simulation loaded.
    TKvelmar() : FSim(MeshDir), FComposer(FSim, FView)
    {
        SetUpStartView();
        FSim.Load();
    }
    // The same, with only the string's mesh and the mesh of the object
    // `shown` (0 string, 1 circle, 2 rectangle) read: the rest come with
    // LoadRemainingMeshes(), or when their object is selected.
    explicit TKvelmar(int shown) : FSim(MeshDir), FComposer(FSim, FView)
    {
        SetUpStartView();
        FSim.LoadFirst(IsKnownKind(TWaveKind(shown)) ? TWaveKind(shown) : wkString);
    }

    // The meshes left out, and the tables that make the first blow or mix
    // as quick as later ones.
    void LoadRemainingMeshes()
    {
        FSim.LoadRemaining();
        FSim.PrepareMixTables();
    }

    std::vector<TWebMeshFault> TakeErrors()
    {
        std::vector<TWebMeshFault> faults;
        for (const TMeshFault &f : FSim.TakeErrors())
            faults.push_back({int(f.Code), f.Path, f.Line, f.Value, f.Limit,
                              f.SystemError != 0 ? std::strerror(f.SystemError) : ""});
        return faults;
    }

    // --- Commands, as the window runs them --------------------------------

    void StartPause()
    {
        Run([this] { FSim.StartPause(); });
    }
    void Stop()
    {
        Run([this] { FSim.Stop(); });
    }
    void ShowFullField()
    {
        Run([this] { FSim.ShowFullField(); });
    }
    void SelectObject(int kind)
    {
        Run([&] { FSim.SelectObject(TWaveKind(kind)); });
    }
    void SetDisplay(int display)
    {
        Run([&] { FSim.SetDisplay(TDisplay(display)); });
    }
    void SetSize(float size)
    {
        Run([&] { FSim.SetSize(size); });
    }
    void SetNodes(int input, int count)
    {
        Run([&] { FSim.SetNodes(TNodeInput(input), count); });
    }
    void SetModes(int modes)
    {
        Run([&] { FSim.SetModes(TModes(modes)); });
    }
    void SetSpeed(int speed)
    {
        Run([&] { FSim.SetSpeed(TSpeed(speed)); });
    }
    void StepForward()
    {
        Run([this] { FSim.StepForward(); });
    }
    void StepBack()
    {
        Run([this] { FSim.StepBack(); });
    }
    void TurnView(double yaw, double pitch)
    {
        Run([&] { FSim.TurnView(yaw, pitch); });
    }
    void ZoomView(int steps)
    {
        Run([&] { FSim.ZoomView(steps); });
    }
    void ResetView()
    {
        Run([this] { FSim.ResetView(); });
    }

    TWebState State() const
    {
        const TControlState &s = FSim.State();
        return {int(s.CheckedItem), int(s.DownButton),
                int(s.StartLabel),  int(s.Object),
                int(s.Display),     s.FilledEnabled,
                s.NodeCountEnabled, s.NodeLinesEnabled,
                int(s.NodeLabel),   s.Size,
                s.SizeWrites,       s.Nodes,
                s.NodesV,           s.NodesF,
                s.Wavelength,       int(s.Speed),
                s.StepEnabled,      FSim.Running(),
                FSim.FullField(),   int(s.Modes),
                s.DiametersShown,   s.Diameters,
                s.FrequencyRatio,   s.TimeStepScale,
                s.MixShown,         s.MixTerms,
                s.MixWrites};
    }

    // --- The mix of modes (the current object's) ------------------------------

    // Adds or replaces the term of that mode; false, changing nothing, for
    // a mode or value the object cannot take.
    bool SetMixTerm(int nodes, int nodes2, int diameters, bool partner, double amplitude,
                    double phaseDeg)
    {
        bool done = false;
        Run([&] {
            done = FSim.SetMixTerm({{nodes, nodes2, diameters, partner}, amplitude, phaseDeg});
        });
        return done;
    }
    bool RemoveMixTerm(int nodes, int nodes2, int diameters, bool partner)
    {
        bool done = false;
        Run([&] { done = FSim.RemoveMixTerm({nodes, nodes2, diameters, partner}); });
        return done;
    }
    void ClearMix()
    {
        Run([this] { FSim.ClearMix(); });
    }
    void ShowSingleMode()
    {
        Run([this] { FSim.ShowSingleMode(); });
    }
    // The terms, in the modes' order.
    std::vector<TWebMixTerm> MixTerms() const
    {
        std::vector<TWebMixTerm> terms;
        const TModeMix &mix = FSim.Mix();
        for (const TMixTerm &t : mix)
            terms.push_back({t.Index.Nodes, t.Index.Nodes2, t.Index.Diameters, t.Index.Partner,
                             t.Amplitude, t.PhaseDeg, ModeRatio(mix.Kind(), t.Index)});
        return terms;
    }
    // The mix as the address's mix= writes it (sim/mixtext: it reads back
    // to the same terms, bit for bit); empty when no mix is shown.
    std::string MixText() const
    {
        return FSim.State().MixShown ? ::MixText(FSim.Mix()) : std::string();
    }
    // --- Strikes and plucks --------------------------------------------------

    // The point of the current object under a pixel of the frame (device
    // pixels, rows from the top).
    TWebPoint PickPoint(double column, double row) const
    {
        const std::optional<TBlowPoint> point = PickCurrentPoint(FSim, FView, column, row);
        return point ? TWebPoint{true, point->X, point->Y} : TWebPoint{false, 0, 0};
    }
    // kind 0 a strike, 1 a pluck (the string only), at (x, y) in the
    // object's own terms; false, nothing changed, for a blow the object
    // cannot take or a damping out of range.
    bool Blow(int kind, double x, double y, double damping)
    {
        bool done = false;
        Run([&] { done = FSim.Blow({TBlowKind(kind), {x, y}}, damping); });
        return done;
    }
    bool SetDamping(double damping)
    {
        bool done = false;
        Run([&] { done = FSim.SetDamping(damping); });
        return done;
    }
    double Damping() const { return FSim.Mix().Damping(); }
    TWebBlowText BlowText() const
    {
        TWebBlowText text;
        if (const TBlowSpec *blow = FSim.BlowShown()) {
            text.Name = BlowOptionName(blow->Kind);
            text.Point = BlowPointText(FSim.Mix().Kind(), blow->Point);
        }
        if (FSim.State().MixShown && FSim.Mix().Damping() != 0)
            text.Damping = DampingText(FSim.Mix().Damping());
        return text;
    }

    // The time rule's "x 0.35" number with the page's decimal separator.
    std::string TimeScaleText(const std::string &separator) const
    {
        return ::TimeScaleText(FSim.State().TimeStepScale, separator);
    }

    // The read-out's number with the page's decimal separator.
    std::string WavelengthText(const std::string &separator) const
    {
        return ReadOutText(FSim.State().WavelengthReadOut, separator);
    }

    // The frequency ratio's number (three decimals), for "f / f₁ = ".
    std::string FrequencyRatioText(const std::string &separator) const
    {
        return RatioText(FSim.State().FrequencyRatio, separator);
    }

    // --- The scene in the address -------------------------------------------

    // An option of the address, by name; false for a name that is none
    // (the page names those and ignores them). The last text given counts.
    bool GiveOption(const std::string &name, const std::string &text)
    {
        const TSceneOptionInfo *info = FindSceneOption(name);
        if (info == nullptr || !IsAddressOption(*info))
            return false;
        FAddress.Set(info->Option, text);
        return true;
    }

    // Reads the options given and sets the scene up as --render does, on
    // the simulation as loaded; a fault leaves the start scene. No frame is
    // drawn here: the frame loop's passes draw them, the first pass the
    // first frame, as --render's loop does.
    TWebSceneSetUp SetUpScene()
    {
        TSceneOptions options;
        const TOptionFault fault = ReadSceneOptions(FAddress, options);
        FAddress = {};
        if (fault)
            return {int(fault.Problem), SceneOptionInfo(fault.Option).Name,
                    fault.Problem == TOptionProblem::Conflict ? SceneOptionInfo(fault.Other).Name
                                                              : "",
                    0};
        ApplyRequest(FSim, options.Scene);
        FPitch = options.Scene.PitchHz;
        return {0, "", "", options.Frames};
    }

    // --- Frames -------------------------------------------------------------

    // The view's size in CSS pixels at the device pixel ratio: the frames
    // get the device pixels, and the scene the window view's scale there.
    void SetViewSize(int width, int height, double ratio)
    {
        const TViewGeometry geometry = ViewGeometry(width, height, ratio);
        FView.SetSceneScale(geometry.SceneScale);
        FView.Resize(geometry.Width, geometry.Height);
    }

    bool FrameChanged() const { return FComposer.FrameChanged(); }
    void RenderFrame() { FComposer.RenderFrame(); }
    int FrameWidth() const { return FView.Width(); }
    int FrameHeight() const { return FView.Height(); }
    // Grows with every frame presented, so the page knows when to show one.
    unsigned FramesPresented() const { return FPresented; }
    // The last frame presented: 5-5-5 words, top row first, FrameWidth() a
    // row; a view into the module's memory, valid until the next call.
    emscripten::val Frame() const
    {
        return emscripten::val(emscripten::typed_memory_view(FFrame.size(), FFrame.data()));
    }

    // The camera's yaw, pitch and zoom, as --turn and --zoom take them.
    TWebViewTurn ViewTurn() const
    {
        const TOrbitCamera &camera = FSim.Camera();
        return {camera.Yaw(), camera.Pitch(), camera.Zoom()};
    }

    // The address's pitch= as a link writes it: the sound's pitch in Hz,
    // empty at the default, which a link leaves out. The page has no
    // control of its own for it yet: the address's value is kept.
    std::string PitchParameter() const
    {
        return FPitch == TSoundSynth::DefaultPitch ? std::string() : ShortestRealText(FPitch);
    }

    // --- One period saved as a GIF, a slice of frames at a time ---------------
    // The export takes a snapshot of the scene at Begin; the simulation goes
    // on meanwhile, and the page draws its frames between the slices.

    bool BeginGif() { return FGif.Begin(FSim, FView); }
    // Adds up to `count` frames; false when one failed (the export is then
    // cancelled and GifFailure says why).
    bool AddGifFrames(int count)
    {
        for (int i = 0; i < count && FGif.FramesDone() < FGif.FrameCount(); ++i)
            if (!FGif.AddNextFrame())
                return false;
        return true;
    }
    bool FinishGif() { return FGif.Finish(); }
    void CancelGif() { FGif.Cancel(); }
    void ReleaseGif() { FGif.Release(); }
    int GifFrameCount() const { return FGif.FrameCount(); }
    int GifFramesDone() const { return FGif.FramesDone(); }
    // The finished file's bytes: a view into the module's memory, valid
    // until the next call into the module.
    emscripten::val GifBytes() const
    {
        return emscripten::val(emscripten::typed_memory_view(FGif.Size(), FGif.Data()));
    }
    TWebSaveFailure GifFailure() const
    {
        return {int(FGif.Failure().Step), FGif.Failure().Errno == ENOMEM};
    }

private:
    // The view as at start: 480 x 406 at ratio 1, its frames kept.
    void SetUpStartView()
    {
        FView.Present = [this](const TDIB16bit &frame) { Keep(frame); };
        SetUpView(FView, ViewGeometry(TGMP::SceneWidth, TGMP::SceneHeight, 1));
    }

    template <typename Command> void Run(const Command &command)
    {
        command();
        if (FSim.FrameWanted())
            FComposer.RenderFrame();
    }

    // The buffer is sized when the view's size changes, never per frame.
    void Keep(const TDIB16bit &frame)
    {
        const std::size_t words = std::size_t(frame.GetWidth()) * frame.GetHeight();
        if (FFrame.size() != words)
            FFrame.resize(words);
        frame.Blit(FFrame.data(), frame.GetWidth() * 2);
        ++FPresented;
    }

    TGMP FView;
    TSimulation FSim;
    TFrameComposer FComposer;
    TSceneOptionTexts FAddress;
    double FPitch = TSoundSynth::DefaultPitch;
    std::vector<std::uint16_t> FFrame;
    unsigned FPresented = 0;
    TGifExport FGif;
};

// --- The scene's options, for the page's words ---------------------------

// Whether the address takes the option (it ignores the others).
bool IsSceneOption(const std::string &name)
{
    const TSceneOptionInfo *info = FindSceneOption(name);
    return info != nullptr && IsAddressOption(*info);
}

std::vector<std::string> SceneOptionNames()
{
    std::vector<std::string> names;
    for (const TSceneOptionInfo &info : SceneOptions())
        if (IsAddressOption(info))
            names.push_back(info.Name);
    return names;
}

TWebOptionInfo OptionInfo(const std::string &name)
{
    const TSceneOptionInfo *info = FindSceneOption(name);
    if (info == nullptr)
        return {};
    return {info->Name,      int(info->Form),       info->Range.Min,
            info->Range.Max, info->SecondRange.Min, info->SecondRange.Max,
            info->Example,   info->Objects};
}

std::vector<std::string> OptionChoices(const std::string &name)
{
    const TSceneOptionInfo *info = FindSceneOption(name);
    if (info == nullptr)
        return {};
    return {info->Choices.begin(), info->Choices.end()};
}

// --- The size input's rules: the window's spin edit, set up from the size
// rule (two decimals, 0.02 to 1, steps of 0.01 in single precision) -------

TWebLimits Limits()
{
    return {MinSize,
            MaxSize,
            SizeIncrement,
            SizeDecimals,
            TSimulation::MaxNodes,
            TSimulation::MaxNodeLines,
            TOrbitCamera::ZoomStepsPerDoubling,
            TSimulation::MaxDiameters};
}

std::string WithSeparator(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The value the input holds for its text (written with the locale's
// separator): the lowest size where the text is no number a single holds.
float SizeFromText(const std::string &text, const std::string &separator)
{
    constexpr double SingleOverflow = 0x1.ffffffp+127;
    const std::optional<double> value = ReadReal(WithSeparator(text, separator, "."));
    if (!value || std::fabs(*value) >= SingleOverflow)
        return MinSize;
    return static_cast<float>(*value);
}

float SizeChecked(float value)
{
    return value < MinSize ? MinSize : value > MaxSize ? MaxSize : value;
}

// The text the input shows once the value is written: held to the range,
// two decimals; empty for a value that cannot be written.
std::string SizeText(float value, const std::string &separator)
{
    return WithSeparator(FixedText(SizeChecked(value), SizeDecimals), ".", separator);
}

// One step up (direction 1) or down (-1), in single precision, as the
// arrows step it; the text written from it holds it to the range.
float SizeStep(float value, int direction)
{
    return direction > 0 ? value + SizeIncrement : value - SizeIncrement;
}

} // namespace

EMSCRIPTEN_BINDINGS(kvelmar)
{
    using namespace emscripten;
    value_object<TWebState>("ControlState")
        .field("checkedItem", &TWebState::CheckedItem)
        .field("downButton", &TWebState::DownButton)
        .field("startLabel", &TWebState::StartLabel)
        .field("object", &TWebState::Object)
        .field("display", &TWebState::Display)
        .field("filledEnabled", &TWebState::FilledEnabled)
        .field("nodeCountEnabled", &TWebState::NodeCountEnabled)
        .field("nodeLinesEnabled", &TWebState::NodeLinesEnabled)
        .field("nodeLabel", &TWebState::NodeLabel)
        .field("size", &TWebState::Size)
        .field("sizeWrites", &TWebState::SizeWrites)
        .field("nodes", &TWebState::Nodes)
        .field("nodesV", &TWebState::NodesV)
        .field("nodesF", &TWebState::NodesF)
        .field("wavelength", &TWebState::Wavelength)
        .field("speed", &TWebState::Speed)
        .field("stepEnabled", &TWebState::StepEnabled)
        .field("running", &TWebState::Running)
        .field("fullField", &TWebState::FullField)
        .field("modes", &TWebState::Modes)
        .field("diametersShown", &TWebState::DiametersShown)
        .field("diameters", &TWebState::Diameters)
        .field("frequencyRatio", &TWebState::FrequencyRatio)
        .field("timeStepScale", &TWebState::TimeStepScale)
        .field("mixShown", &TWebState::MixShown)
        .field("mixTerms", &TWebState::MixTerms)
        .field("mixWrites", &TWebState::MixWrites);
    value_object<TWebMixTerm>("MixTerm")
        .field("nodes", &TWebMixTerm::Nodes)
        .field("nodes2", &TWebMixTerm::Nodes2)
        .field("diameters", &TWebMixTerm::Diameters)
        .field("partner", &TWebMixTerm::Partner)
        .field("amplitude", &TWebMixTerm::Amplitude)
        .field("phaseDeg", &TWebMixTerm::PhaseDeg)
        .field("frequencyRatio", &TWebMixTerm::FrequencyRatio);
    value_object<TWebMeshFault>("MeshFault")
        .field("code", &TWebMeshFault::Code)
        .field("path", &TWebMeshFault::Path)
        .field("line", &TWebMeshFault::Line)
        .field("value", &TWebMeshFault::Value)
        .field("limit", &TWebMeshFault::Limit)
        .field("systemError", &TWebMeshFault::SystemError);
    value_object<TWebSceneSetUp>("SceneSetUp")
        .field("problem", &TWebSceneSetUp::Problem)
        .field("option", &TWebSceneSetUp::Option)
        .field("other", &TWebSceneSetUp::Other)
        .field("frames", &TWebSceneSetUp::Frames);
    value_object<TWebOptionInfo>("OptionInfo")
        .field("name", &TWebOptionInfo::Name)
        .field("form", &TWebOptionInfo::Form)
        .field("min", &TWebOptionInfo::Min)
        .field("max", &TWebOptionInfo::Max)
        .field("secondMin", &TWebOptionInfo::SecondMin)
        .field("secondMax", &TWebOptionInfo::SecondMax)
        .field("example", &TWebOptionInfo::Example)
        .field("objects", &TWebOptionInfo::Objects);
    value_object<TWebPoint>("Point")
        .field("hit", &TWebPoint::Hit)
        .field("x", &TWebPoint::X)
        .field("y", &TWebPoint::Y);
    value_object<TWebBlowText>("BlowText")
        .field("name", &TWebBlowText::Name)
        .field("point", &TWebBlowText::Point)
        .field("damping", &TWebBlowText::Damping);
    value_object<TWebViewTurn>("ViewTurn")
        .field("yaw", &TWebViewTurn::Yaw)
        .field("pitch", &TWebViewTurn::Pitch)
        .field("zoom", &TWebViewTurn::Zoom);
    value_object<TWebSaveFailure>("SaveFailure")
        .field("step", &TWebSaveFailure::Step)
        .field("outOfMemory", &TWebSaveFailure::OutOfMemory);
    value_object<TWebLimits>("Limits")
        .field("minSize", &TWebLimits::MinSize)
        .field("maxSize", &TWebLimits::MaxSize)
        .field("sizeIncrement", &TWebLimits::SizeIncrement)
        .field("sizeDecimals", &TWebLimits::SizeDecimals)
        .field("maxNodes", &TWebLimits::MaxNodes)
        .field("maxNodeLines", &TWebLimits::MaxNodeLines)
        .field("zoomStepsPerDoubling", &TWebLimits::ZoomStepsPerDoubling)
        .field("maxDiameters", &TWebLimits::MaxDiameters);
    register_vector<TWebMeshFault>("MeshFaults");
    register_vector<TWebMixTerm>("MixTerms");
    register_vector<std::string>("Strings");

    class_<TKvelmar>("Kvelmar")
        .constructor<>()
        .constructor<int>()
        .function("loadRemainingMeshes", &TKvelmar::LoadRemainingMeshes)
        .function("takeErrors", &TKvelmar::TakeErrors)
        .function("startPause", &TKvelmar::StartPause)
        .function("stop", &TKvelmar::Stop)
        .function("showFullField", &TKvelmar::ShowFullField)
        .function("selectObject", &TKvelmar::SelectObject)
        .function("setDisplay", &TKvelmar::SetDisplay)
        .function("setSize", &TKvelmar::SetSize)
        .function("setNodes", &TKvelmar::SetNodes)
        .function("setModes", &TKvelmar::SetModes)
        .function("setSpeed", &TKvelmar::SetSpeed)
        .function("stepForward", &TKvelmar::StepForward)
        .function("stepBack", &TKvelmar::StepBack)
        .function("turnView", &TKvelmar::TurnView)
        .function("zoomView", &TKvelmar::ZoomView)
        .function("resetView", &TKvelmar::ResetView)
        .function("controlState", &TKvelmar::State)
        .function("wavelengthText", &TKvelmar::WavelengthText)
        .function("frequencyRatioText", &TKvelmar::FrequencyRatioText)
        .function("timeScaleText", &TKvelmar::TimeScaleText)
        .function("setMixTerm", &TKvelmar::SetMixTerm)
        .function("removeMixTerm", &TKvelmar::RemoveMixTerm)
        .function("clearMix", &TKvelmar::ClearMix)
        .function("showSingleMode", &TKvelmar::ShowSingleMode)
        .function("mixTerms", &TKvelmar::MixTerms)
        .function("mixText", &TKvelmar::MixText)
        .function("pickPoint", &TKvelmar::PickPoint)
        .function("blow", &TKvelmar::Blow)
        .function("setDamping", &TKvelmar::SetDamping)
        .function("damping", &TKvelmar::Damping)
        .function("blowText", &TKvelmar::BlowText)
        .function("giveOption", &TKvelmar::GiveOption)
        .function("setUpScene", &TKvelmar::SetUpScene)
        .function("setViewSize", &TKvelmar::SetViewSize)
        .function("frameChanged", &TKvelmar::FrameChanged)
        .function("renderFrame", &TKvelmar::RenderFrame)
        .function("frameWidth", &TKvelmar::FrameWidth)
        .function("frameHeight", &TKvelmar::FrameHeight)
        .function("framesPresented", &TKvelmar::FramesPresented)
        .function("frame", &TKvelmar::Frame)
        .function("viewTurn", &TKvelmar::ViewTurn)
        .function("pitchParameter", &TKvelmar::PitchParameter)
        .function("beginGif", &TKvelmar::BeginGif)
        .function("addGifFrames", &TKvelmar::AddGifFrames)
        .function("finishGif", &TKvelmar::FinishGif)
        .function("cancelGif", &TKvelmar::CancelGif)
        .function("releaseGif", &TKvelmar::ReleaseGif)
        .function("gifFrameCount", &TKvelmar::GifFrameCount)
        .function("gifFramesDone", &TKvelmar::GifFramesDone)
        .function("gifBytes", &TKvelmar::GifBytes)
        .function("gifFailure", &TKvelmar::GifFailure);

    function("isSceneOption", &IsSceneOption);
    function("sceneOptionNames", &SceneOptionNames);
    function("optionInfo", &OptionInfo);
    function("optionChoices", &OptionChoices);
    function("limits", &Limits);
    function("sizeFromText", &SizeFromText);
    function("sizeChecked", &SizeChecked);
    function("sizeText", &SizeText);
    function("sizeStep", &SizeStep);
}
