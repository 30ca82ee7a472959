// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gmp/extended.h"

namespace {

// Where the light comes from for the string and the circle, and for the
// square membrane; it always points at the origin. The string's is also
// the 3D view's own until an object is chosen.
constexpr TGMPVector RoundLight{100, -150, 50, 0};
constexpr TGMPVector SquareLight{100, 0, 50, 0};

// The camera at start: above the middle, looking along -z.
constexpr TGMPVector StartCamera{0.0f, 5.0f, 3.5f, 0.0f};

TRenderMode ModeOf(TDisplay display)
{
    return display == TDisplay::Wireframe ? rmWireframe : rmSolidShade;
}

bool IsKnownDisplay(TDisplay display)
{
    return display == TDisplay::Wireframe || display == TDisplay::Filled ||
           display == TDisplay::FilledWireframe;
}

} // namespace

TSimulation::TSimulation(std::string dataDir)
    : FDataDir(std::move(dataDir)), FObjs(std::make_unique<TWaveObjects>()), FLight(RoundLight)
{
}

TSimulation::~TSimulation() = default;

// ---------------------------------------------------------------------------
// Set-up

void TSimulation::Load()
{
    const TChange change(*this);
    FRunning = false;
    FMeshPending = {};
    LoadAtStart(wkString);
    LoadAtStart(wkCircle);
    LoadAtStart(wkSquare);
    FCamera.SetStart(StartCamera, {});
    MakeCurrent(FObjs->FStringObj);
}

void TSimulation::LoadFirst(TWaveKind shown)
{
    const TChange change(*this);
    FRunning = false;
    for (const TWaveKind kind : {wkString, wkCircle, wkSquare}) {
        FMeshPending[kind] = kind != wkString && kind != shown;
        if (FMeshPending[kind])
            SetStartParameters(*FObjs, kind); // what InitObject gives it, but the mesh
        else
            LoadAtStart(kind);
    }
    FCamera.SetStart(StartCamera, {});
    MakeCurrent(FObjs->FStringObj);
}

// No TChange: the objects loaded are not the current one, so no frame
// would show them.
void TSimulation::LoadRemaining()
{
    for (const TWaveKind kind : {wkString, wkCircle, wkSquare})
        LoadIfPending(kind);
}

void TSimulation::PrepareMixTables()
{
    for (const TWaveKind kind : {wkString, wkCircle, wkSquare})
        if (!FMeshPending[kind])
            FMixShape.Prepare(*FObjs, kind);
}

void TSimulation::LoadIfPending(TWaveKind kind)
{
    if (!FMeshPending[kind])
        return;
    FMeshPending[kind] = false;
    LoadAtStart(kind);
}

// A mesh file that cannot be read is reported, and set-up goes on: the
// object keeps no polygons but gets its starting parameters, so it can be
// selected and shows nothing, and the other objects are unharmed.
void TSimulation::LoadAtStart(TWaveKind kind)
{
    try {
        InitObject(*FObjs, kind, FDataDir);
    } catch (const MeshError &error) {
        Report(error);
        SetStartParameters(*FObjs, kind);
    }
}

void TSimulation::Report(const MeshError &error)
{
    FErrors.push_back(error.Fault());
}

std::vector<TMeshFault> TSimulation::TakeErrors()
{
    return std::exchange(FErrors, {});
}

// ---------------------------------------------------------------------------
// Simulation commands

void TSimulation::StartPause()
{
    const TChange change(*this);
    FFullField = false;
    FState.CheckedItem = TSimItem::Start;
    FState.DownButton = TSimItem::Start;
    if (!FRunning) {
        FRunning = true;
        FState.StartLabel = TStartLabel::Pause;
    } else {
        FRunning = false;
        FState.StartLabel = TStartLabel::Start;
        FState.DownButton = TSimItem::None;
    }
    UpdateStepEnabled();
}

// Stops and reloads the current object from its file. The order is kept on
// purpose. The state and, for the string, the wireframe display come
// first, so that a reload that fails leaves them set, and is reported with
// the object and the inputs as they were. The inputs are shown after the
// reload: the object is then back at its starting size and depth, so
// showing its size moves nothing. The circle's nodal diameters are one of
// its starting parameters: they go back to none with its counts.
void TSimulation::Stop()
{
    const TChange change(*this);
    FRunning = false;
    FFullField = false;
    FState.CheckedItem = TSimItem::Stop;
    FState.DownButton = TSimItem::Stop;
    FShowsDrawnPhase = false; // back at rest
    UpdateStepEnabled();
    EndMix(FKind);
    if (FKind == wkString) {
        // Back to the wireframe display, item and button, so that neither
        // promises the filled look the frames no longer have.
        FState.Display = TDisplay::Wireframe;
        FDrawMode = rmWireframe;
    }
    try {
        InitObject(*FObjs, FKind, FDataDir);
        bool changed = ShowInputs(*FCurrent);
        if (FKind == wkCircle && FState.Diameters != 0) {
            FState.Diameters = 0;
            changed = true;
        }
        if (changed)
            UpdateReadOut();
    } catch (const MeshError &error) {
        Report(error);
    }
}

void TSimulation::ShowFullField()
{
    const TChange change(*this);
    FRunning = false;
    FState.CheckedItem = TSimItem::FullField;
    FState.DownButton = TSimItem::FullField;
    FFullField = true;
    FShowsDrawnPhase = false; // the envelope
    UpdateStepEnabled();
    FFrameWanted = true;
}

// Stepping belongs to a paused animation: Start pressed, then pressed again.
void TSimulation::UpdateStepEnabled()
{
    FState.StepEnabled = FState.CheckedItem == TSimItem::Start && !FRunning && !FFullField;
}

// ---------------------------------------------------------------------------
// Objects and displays

// The current object, its kind and colour come first: showing the object's
// size in the input applies the shown value to the current object.
void TSimulation::SelectObject(TWaveKind kind)
{
    if (!IsKnownKind(kind))
        return;
    const TChange change(*this);
    LoadIfPending(kind);
    FState.NodeCountEnabled = kind != wkSquare;
    FState.NodeLinesEnabled = kind == wkSquare;
    FState.DiametersShown = kind == wkCircle && FState.Modes == TModes::Exact;
    MakeCurrent(FObjs->Upper(kind));
    FState.Object = kind;
    switch (kind) {
    case wkString:
        FState.NodeLabel = TNodeLabel::Nodes;
        // A standing string is drawn as a wireframe only; a running one
        // keeps the display it has.
        if (!FRunning)
            ShowWireframe();
        break;
    case wkCircle:
        FState.FilledEnabled = true;
        FState.NodeLabel = TNodeLabel::NodalCircles;
        break;
    case wkSquare:
        FState.FilledEnabled = true;
        break; // its count input is disabled: the text stays as it was
    }
    FLight = kind == wkSquare ? SquareLight : RoundLight;
}

// The wireframe display with the filled ones disabled, as the wireframe
// command sets it, without its frame.
void TSimulation::ShowWireframe()
{
    FState.FilledEnabled = false;
    FState.Display = TDisplay::Wireframe;
    FDrawMode = rmWireframe;
}

void TSimulation::SetDisplay(TDisplay display)
{
    if (!IsKnownDisplay(display) || (display != TDisplay::Wireframe && !FState.FilledEnabled))
        return;
    const TChange change(*this);
    FState.Display = display;
    FDrawMode = ModeOf(display);
    FFrameWanted = true;
}

// ---------------------------------------------------------------------------
// Objects, inputs and the read-out

void TSimulation::MakeCurrent(TWaveObject &obj)
{
    const bool mixWasShown = FState.MixShown;
    FCurrent = &obj;
    FKind = obj.Kind;
    FSavedColor = obj.Color;
    ShowInputs(obj);
    UpdateReadOut();
    if (MixShown())
        ShowMix(true);
    else if (mixWasShown)
        UpdateMixState();
}

// Shows the object's size and counts in the inputs (the rectangle's two
// counts, or the node count); the other inputs keep what they show.
// Returns whether an input's value changed.
bool TSimulation::ShowInputs(TWaveObject &obj)
{
    bool changed = ShowSize(obj);
    if (obj.Nodes2 < 0) {
        changed |= ShowCount(FState.Nodes, obj.Nodes, MaxNodes);
    } else {
        changed |= ShowCount(FState.NodesV, obj.Nodes, MaxNodeLines);
        changed |= ShowCount(FState.NodesF, obj.Nodes2, MaxNodeLines);
    }
    return changed;
}

// The size input shows the object's size by the size rule (within the
// range, two decimals). When that changes the input's value, or replaces
// the user's own entry, the current object takes the shown value: an object
// that kept a size typed outside the range is brought into it. When the
// input already showed that value as written, nothing moves.
bool TSimulation::ShowSize(const TWaveObject &obj)
{
    const float size = static_cast<float>(obj.Size);
    if (!std::isfinite(size))
        return false; // the input cannot show it and keeps what it shows
    const float shown = ShownSize(size);
    if (shown == FState.Size && !FSizeIsEntry)
        return false;
    FState.Size = shown;
    FSizeIsEntry = false;
    ++FState.SizeWrites;
    ResizeCurrent(shown);
    return true;
}

bool TSimulation::ShowCount(int &shown, int count, int maximum)
{
    const int value = std::clamp(count, 0, maximum);
    if (value == shown)
        return false;
    shown = value;
    return true;
}

// The size rule moves the object; while nothing animates the new depth is
// shown at once.
void TSimulation::ResizeCurrent(float size)
{
    ApplySize(*FObjs, FKind, size);
    if (!FRunning)
        FFrameWanted = true;
}

void TSimulation::SetSize(float size)
{
    if (!std::isfinite(size))
        return;
    const TChange change(*this);
    FState.Size = size;
    FSizeIsEntry = true;
    ResizeCurrent(size);
    UpdateReadOut();
}

void TSimulation::SetNodes(TNodeInput input, int count)
{
    if (input == TNodeInput::Diameters && !FState.DiametersShown)
        return; // the input is hidden: no user can set it
    const TChange change(*this);
    switch (input) {
    case TNodeInput::Nodes:
        count = std::clamp(count, 0, MaxNodes);
        FState.Nodes = count;
        if (FKind == wkString) {
            FObjs->FStringObj.Nodes = count;
        } else if (FKind == wkCircle) {
            FObjs->FCircleObj.Nodes = count;
            FObjs->FCircleLower.Nodes = count;
        } else {
            return; // the square membrane has its own two inputs
        }
        break;
    case TNodeInput::NodesV:
        count = std::clamp(count, 0, MaxNodeLines);
        FState.NodesV = count;
        if (FKind != wkSquare)
            return;
        FObjs->FSquareObj.Nodes = count;
        FObjs->FSquareLower.Nodes = count;
        break;
    case TNodeInput::NodesF:
        count = std::clamp(count, 0, MaxNodeLines);
        FState.NodesF = count;
        if (FKind != wkSquare)
            return;
        FObjs->FSquareObj.Nodes2 = count;
        FObjs->FSquareLower.Nodes2 = count;
        break;
    case TNodeInput::Diameters:
        // Shown only while the circle is current; the count is the circle's.
        FState.Diameters = std::clamp(count, 0, MaxDiameters);
        break;
    default:
        return;
    }
    // A count of the current object: its mode is shown, not its mix.
    EndMix(FKind);
    UpdateReadOut();
}

void TSimulation::SetModes(TModes modes)
{
    if (!IsKnownModes(modes))
        return;
    const TChange change(*this);
    // A mix is made of exact modes: the classic ones end every object's.
    if (modes == TModes::Classic)
        for (TWaveKind kind : {wkString, wkCircle, wkSquare})
            EndMix(kind);
    FState.Modes = modes;
    FState.DiametersShown = FKind == wkCircle && modes == TModes::Exact;
    UpdateReadOut();
}

// ---------------------------------------------------------------------------
// The mix of modes

const TModeMix &TSimulation::MixOf(TWaveKind kind) const
{
    return FMixes[IsKnownKind(kind) ? kind : FKind];
}

bool TSimulation::SetMixTerm(const TMixTerm &term)
{
    if (FCurrent == nullptr)
        return false;
    TModeMix mix = FMixes[FKind];
    if (!mix.Set(term))
        return false;
    const TChange change(*this);
    FBlown[FKind] = false;
    const bool restart = !MixShown();
    FMixes[FKind] = mix;
    ShowMix(restart);
    return true;
}

bool TSimulation::RemoveMixTerm(const TModeIndex &index)
{
    if (FCurrent == nullptr || !FMixes[FKind].Remove(index))
        return false;
    const TChange change(*this);
    FBlown[FKind] = false;
    ShowMix(false); // a mix with terms is a mix shown
    return true;
}

void TSimulation::ClearMix()
{
    if (FCurrent == nullptr)
        return;
    const TChange change(*this);
    const bool restart = !MixShown();
    FBlown[FKind] = false;
    FMixes[FKind].Clear();
    ShowMix(restart);
}

bool TSimulation::SetMix(const TModeMix &mix)
{
    if (FCurrent == nullptr || mix.Kind() != FKind)
        return false;
    const TChange change(*this);
    FBlown[FKind] = false;
    FMixes[FKind] = mix;
    ShowMix(true);
    return true;
}

bool TSimulation::Blow(const TBlowSpec &blow, double damping)
{
    if (FCurrent == nullptr || !IsBlowOf(FKind, blow))
        return false;
    const TModeMix mix = TBlow(FKind, blow).Mix(*FObjs, FMixShape, damping);
    if (mix.Empty())
        return false;
    const TChange change(*this);
    FMixes[FKind] = mix;
    FBlown[FKind] = true;
    FBlows[FKind] = blow;
    ShowMix(true);
    return true;
}

const TBlowSpec *TSimulation::BlowShown() const
{
    return MixShown() && FBlown[FKind] ? &FBlows[FKind] : nullptr;
}

bool TSimulation::SetDamping(double damping)
{
    if (FCurrent == nullptr || !MixShown())
        return false;
    TModeMix mix = FMixes[FKind];
    if (!mix.SetDamping(damping))
        return false;
    const TChange change(*this);
    FMixes[FKind] = mix;
    ShowMix(false);
    return true;
}

void TSimulation::ShowSingleMode()
{
    if (!MixShown())
        return;
    const TChange change(*this);
    EndMix(FKind);
}

// The current object's mix is shown, in the exact modes: in motion from
// tau = 0 (restart) or from the tau reached, at the time rule's step.
void TSimulation::ShowMix(bool restart)
{
    FMixShown[FKind] = true;
    if (FState.Modes != TModes::Exact) {
        FState.Modes = TModes::Exact;
        FState.DiametersShown = FKind == wkCircle;
        UpdateReadOut();
    }
    const TModeMix &mix = FMixes[FKind];
    if (restart) {
        FMotion.Start(mix, FMotion.TauStep());
        FShowsDrawnPhase = false; // the first frame shows tau = 0
    } else {
        FMotion.Change(mix);
    }
    UpdateModeStep();
    UpdateMixState();
}

// The mix of `kind` ends, emptied; its object shows the node inputs' mode.
void TSimulation::EndMix(TWaveKind kind)
{
    if (!FMixShown[kind])
        return;
    FMixShown[kind] = false;
    FBlown[kind] = false;
    FMixes[kind] = TModeMix(kind);
    if (kind == FKind) {
        FShowsDrawnPhase = false;
        UpdateModeStep();
        UpdateMixState();
    }
}

// The mix's part of the control state. Its writes grow only while a mix is
// or was shown, so scenes without one keep the state they always had.
void TSimulation::UpdateMixState()
{
    const bool shown = MixShown();
    if (!shown && !FState.MixShown)
        return;
    FState.MixShown = shown;
    FState.MixTerms = Mix().Count();
    ++FState.MixWrites;
}

// The shapes the frames lay in: the modes and the circle's diameters.
TModeChoice TSimulation::ModeChoice() const
{
    return {FState.Modes, FState.Diameters};
}

// The read-out: the current object's wavelength and its mode's frequency
// ratio, which also sets how fast the mode swings. The circle's exact mode
// is worked out here, when a count changes, never per frame.
void TSimulation::UpdateReadOut()
{
    const std::int32_t diameters = FKind == wkCircle ? FState.Diameters : 0;
    FState.Wavelength = ModeWavelength(*FObjs, FKind, FState.Modes, diameters);
    FState.WavelengthReadOut = RoundForReadOut(FState.Wavelength);
    FState.FrequencyRatio =
        FCurrent != nullptr ? FrequencyRatio(*FCurrent, FState.Modes, diameters) : 1;
    UpdateModeStep();
}

// In the classic modes every mode steps at the speed's own step, as the
// animation always has; in the exact ones at its ratio times that, slowed
// by the time rule. A mix shown moves tau by the time rule's step for its
// fastest term.
void TSimulation::UpdateModeStep()
{
    const bool exact = FState.Modes == TModes::Exact;
    FModeStep = exact ? ModePhaseStep(FState.Speed, FState.FrequencyRatio)
                      : ExtendedPhaseStepOf(FState.Speed);
    if (MixShown()) {
        const TTimeStep step = TimeStepFor(FState.Speed, Mix().FastestRatio());
        FMotion.SetStep(step.Step);
        FDrawnMotion.SetStep(step.Step);
        FState.TimeStepScale = step.Scale;
    } else {
        FState.TimeStepScale = exact ? TimeStepFor(FState.Speed, FState.FrequencyRatio).Scale : 1;
    }
}

// ---------------------------------------------------------------------------
// Speed and stepping

double TSimulation::PhaseStep() const
{
    return FModeStep.ToDouble();
}

TAnimationPeriod TSimulation::Period() const
{
    if (BlowShown() != nullptr)
        return TAnimationPeriod::OfBlow(FMotion);
    if (MixShown())
        return TAnimationPeriod::OfMix(FMotion);
    return TAnimationPeriod::Of(FState.Modes, FModeStep);
}

int TSimulation::FramesPerPeriod() const
{
    return Period().Frames();
}

// The phase one animated frame after `phase`: the mode's step added at
// extended precision (0.1L at normal speed in the classic modes, not the
// double nearest 0.1), the sum rounded back to a double.
double TSimulation::NextPhase(double phase) const
{
    return (TExtended(phase) + FModeStep).ToDouble();
}

void TSimulation::SetSpeed(TSpeed speed)
{
    if (speed != TSpeed::Quarter && speed != TSpeed::Half && speed != TSpeed::Normal &&
        speed != TSpeed::Double)
        return;
    const TChange change(*this);
    FState.Speed = speed;
    UpdateModeStep();
}

// Forward: the frame after the one shown, exactly as the running animation
// would draw it next; the phase then stands one step on, so Start goes on
// from there. Back: the frame before the one shown. When the object shows no
// animated frame (stopped or full field, then started and paused before a
// frame was drawn), the frame to come is the one at the phase.
void TSimulation::StepForward()
{
    if (!FState.StepEnabled)
        return;
    if (MixShown()) {
        TMixMotion next = FShowsDrawnPhase ? FDrawnMotion : FMotion;
        if (FShowsDrawnPhase)
            next.Advance();
        ShowMixAt(next);
        return;
    }
    if (!FShowsDrawnPhase)
        ShowShapeAt(FPhase);
    else
        ShowShapeAt(NextPhase(FDrawnPhase));
}

void TSimulation::StepBack()
{
    if (!FState.StepEnabled)
        return;
    if (MixShown()) {
        TMixMotion before = FShowsDrawnPhase ? FDrawnMotion : FMotion;
        before.Retreat();
        ShowMixAt(before);
        return;
    }
    const double shown = FShowsDrawnPhase ? FDrawnPhase : FPhase;
    ShowShapeAt((TExtended(shown) - FModeStep).ToDouble());
}

// A paused frame shows the shape as last deformed: lay the shape at the
// phase into the object, as the running animation's frame at that phase
// does (the moving string is drawn as a wireframe), and show it at once.
void TSimulation::ShowShapeAt(double phase)
{
    const TChange change(*this);
    ApplyShape(*FObjs, FKind, false, FilledWire(), phase, ModeChoice());
    if (FKind == wkString)
        FDrawMode = rmWireframe;
    FDrawnPhase = phase;
    FShowsDrawnPhase = true;
    FPhase = NextPhase(phase);
    FFrameWanted = true;
}

// The same for a mix: its shape at the motion's phases.
void TSimulation::ShowMixAt(const TMixMotion &motion)
{
    const TChange change(*this);
    FMixShape.Apply(*FObjs, motion, false, FilledWire());
    if (FKind == wkString)
        FDrawMode = rmWireframe;
    FDrawnMotion = motion;
    FShowsDrawnPhase = true;
    FMotion = motion;
    FMotion.Advance();
    FFrameWanted = true;
}

// ---------------------------------------------------------------------------
// The view's turn and zoom

void TSimulation::TurnView(double yaw, double pitch)
{
    const TChange change(*this);
    FCamera.Turn(yaw, pitch);
}

void TSimulation::ZoomView(int steps)
{
    const TChange change(*this);
    FCamera.ZoomBy(steps);
}

void TSimulation::SetView(double yaw, double pitch, double zoom)
{
    const TChange change(*this);
    FCamera.Set(yaw, pitch, zoom);
}

void TSimulation::ResetView()
{
    const TChange change(*this);
    FCamera.Reset();
}

// Whether the camera has gone round to the back of the current object: a
// full field then draws the upper sheet first, the lower over it.
bool TSimulation::SeesBack() const
{
    return FCurrent != nullptr && !FCamera.AtStart() &&
           FCamera.SeesBackOf(RestNormal(FKind), RestCentre(*FCurrent));
}

// ---------------------------------------------------------------------------
// Frames

TFrameScene TSimulation::Scene() const
{
    TFrameScene scene;
    scene.Kind = FKind;
    scene.FullField = FFullField;
    scene.Running = FRunning;
    scene.FilledWire = FilledWire();
    scene.Mode = FDrawMode;
    scene.SavedColor = FSavedColor;
    scene.Phase = FPhase;
    scene.Modes = ModeChoice();
    scene.MixShown = MixShown();
    if (scene.MixShown)
        scene.Mix = FMotion;
    scene.LowerOnTop = SeesBack();
    if (FCurrent != nullptr) {
        // The camera goes round the object's middle at rest.
        const TCameraPose pose = FCamera.Pose(RestCentre(*FCurrent));
        scene.CameraPosition = pose.Position;
        scene.CameraRotation = pose.Rotation;
    }
    scene.Light = FLight;
    return scene;
}

// The simulation's clock moves here, once per frame of a running animation,
// after the frame's scene is taken at the phase it shows.
TFrameScene TSimulation::TakeFrame()
{
    const TFrameScene scene = Scene();
    FFrameWanted = false;
    if (FRunning && !FFullField) {
        if (scene.MixShown) {
            FDrawnMotion = FMotion;
            FMotion.Advance();
        } else {
            FDrawnPhase = FPhase;
            FPhase = NextPhase(FPhase);
        }
        FShowsDrawnPhase = true;
        ++FVersion;
    }
    const TRenderMode after = ModeAfterFrame(scene);
    if (after != FDrawMode) {
        FDrawMode = after;
        ++FVersion;
    }
    return scene;
}
