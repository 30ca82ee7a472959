// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gmp/meshreader.h"
#include "gmp/texts.h"

namespace {

// The window shows these translated, in the context "TSimulation".
const char *const StartCaption = QT_TRANSLATE_NOOP("TSimulation", "Start");
const char *const PauseCaption = QT_TRANSLATE_NOOP("TSimulation", "Szünet");
const char *const NodeCountCaption = QT_TRANSLATE_NOOP("TSimulation", "Csomópontok száma:");
const char *const NodeCircleCaption = QT_TRANSLATE_NOOP("TSimulation", "Csomókörök száma:");

// Where the light comes from for the string and the circle, and for the
// square membrane; it always points at the origin.
constexpr TGMPVector RoundLight{100, -150, 50, 0};
constexpr TGMPVector SquareLight{100, 0, 50, 0};
constexpr TGMPVector LightTarget{0, 0, 0, 0};

} // namespace

TSimulation::TSimulation(TGMP &view, std::string dataDir, std::string decimalSeparator)
    : FView(view), FDataDir(std::move(dataDir)), FDecimalSeparator(std::move(decimalSeparator)),
      FObjs(std::make_unique<TWaveObjects>())
{
    // The controls as the window's layout creates them, before set-up.
    FState.StartCaption = StartCaption;
    FState.NodeCaption = NodeCountCaption;
    FState.Wavelength = std::string(WavelengthLabel) + " 0   nm";
}

TSimulation::~TSimulation() = default;

// ---------------------------------------------------------------------------
// Set-up

void TSimulation::FormCreate()
{
    FRunning = false;
    FFilledWire = false;
    LoadAtStart(&InitStringObject, wkString);
    LoadAtStart(&InitCircleObject, wkCircle);
    LoadAtStart(&InitSquareObject, wkSquare);
    FView.FCamPos.X = 0.0f;
    FView.FCamPos.Y = 5.0f;
    FView.FCamPos.Z = 3.5f;
    FCamera.SetStart(FView.FCamPos, FView.FCamRot);
    SelectObject(FObjs->FStringObj);
    UpdateWavelength();
    FHandlersLive = true;
    const TChange change(*this);
}

// A mesh file that cannot be read is reported, and set-up goes on: the
// object keeps no polygons but gets its starting parameters, so it can be
// selected and shows nothing, and the other objects are unharmed.
void TSimulation::LoadAtStart(void (*init)(TWaveObjects &, const std::string &), TWaveKind kind)
{
    try {
        init(*FObjs, FDataDir);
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

void TSimulation::DrawNow()
{
    if (OnDrawNow)
        OnDrawNow();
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
        FState.StartCaption = PauseCaption;
    } else {
        FRunning = false;
        FState.StartCaption = StartCaption;
        FState.DownButton = TSimItem::None;
    }
    UpdateStepEnabled();
}

// Stops and reloads the current object from its file. A reload that fails
// is reported; the object stays as it was and the inputs are not touched.
void TSimulation::StopAndReset()
{
    const TChange change(*this);
    FRunning = false;
    FFullField = false;
    FState.CheckedItem = TSimItem::Stop;
    FState.DownButton = TSimItem::Stop;
    FShowsDrawnPhase = false; // back at rest
    UpdateStepEnabled();
    try {
        switch (FKind) {
        case wkString:
            // Back to the wireframe display, item and button, so that
            // neither promises the filled look the frames no longer have.
            FView.RenderMode = rmWireframe;
            FState.Display = TDisplay::Wireframe;
            FFilledWire = false;
            InitStringObject(*FObjs, FDataDir);
            WriteSpin(FState.Nodes, FObjs->FStringObj.Nodes, MaxNodes,
                      &TSimulation::NodeSpinChange);
            WriteSizeInput(static_cast<float>(FObjs->FStringObj.Size));
            break;
        case wkCircle:
            InitCircleObject(*FObjs, FDataDir);
            WriteSpin(FState.Nodes, FObjs->FCircleObj.Nodes, MaxNodes,
                      &TSimulation::NodeSpinChange);
            WriteSizeInput(static_cast<float>(FObjs->FCircleObj.Size));
            break;
        case wkSquare:
            InitSquareObject(*FObjs, FDataDir);
            WriteSpin(FState.NodesV, FObjs->FSquareObj.Nodes, MaxNodeLines,
                      &TSimulation::NodeSpinVChange);
            WriteSpin(FState.NodesF, FObjs->FSquareObj.Nodes2, MaxNodeLines,
                      &TSimulation::NodeSpinFChange);
            WriteSizeInput(static_cast<float>(FObjs->FSquareObj.Size));
            break;
        }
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
    DrawNow();
}

// Stepping belongs to a paused animation: Start pressed, then pressed again.
void TSimulation::UpdateStepEnabled()
{
    FState.StepEnabled = FState.CheckedItem == TSimItem::Start && !FRunning && !FFullField;
}

long double TSimulation::ExtendedStep() const
{
    return PhaseStepOf(FState.Speed);
}

double TSimulation::PhaseStep() const
{
    return static_cast<double>(ExtendedStep());
}

void TSimulation::AdvancePhase()
{
    FDrawnPhase = FPhase;
    FShowsDrawnPhase = true;
    FPhase = NextPhase(FPhase);
}

// The phase one animated frame after `phase`: the step at the current speed
// added at extended precision (0.1L at normal speed, not the double nearest
// 0.1), the sum rounded back to a double.
double TSimulation::NextPhase(double phase) const
{
    return static_cast<double>(static_cast<long double>(phase) + ExtendedStep());
}

void TSimulation::SetSpeed(TSpeed speed)
{
    const TChange change(*this);
    FState.Speed = speed;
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
    if (!FShowsDrawnPhase)
        ShowShapeAt(FPhase);
    else
        ShowShapeAt(static_cast<double>(static_cast<long double>(FDrawnPhase) + ExtendedStep()));
}

void TSimulation::StepBack()
{
    if (!FState.StepEnabled)
        return;
    const double shown = FShowsDrawnPhase ? FDrawnPhase : FPhase;
    ShowShapeAt(static_cast<double>(static_cast<long double>(shown) - ExtendedStep()));
}

// A paused frame draws the shape as last deformed: lay the shape at the
// phase into the object, and draw it at once.
void TSimulation::ShowShapeAt(double phase)
{
    const TChange change(*this);
    FPhase = phase;
    ApplyShape(*FObjs, FKind, false, FFilledWire, FPhase);
    if (FKind == wkString)
        FView.RenderMode = rmWireframe; // the moving string is drawn as a wireframe
    AdvancePhase();
    DrawNow();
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

void TSimulation::PlaceCamera()
{
    if (FCurrent == nullptr)
        return;
    FCamera.Apply(FView, RestCentre(*FCurrent));
}

bool TSimulation::SeesBack() const
{
    return FCurrent != nullptr && !FCamera.AtStart() &&
           FCamera.SeesBackOf(RestNormal(FKind), RestCentre(*FCurrent));
}

// ---------------------------------------------------------------------------
// Object commands

void TSimulation::HurClick()
{
    SelectString(false);
}

// The same as HurClick with the wireframe display set before the light;
// nothing is drawn in between, so both end in the same state.
void TSimulation::HurGombClick()
{
    SelectString(true);
}

void TSimulation::SelectString(bool wireframeBeforeLight)
{
    const TChange change(*this);
    FState.NodeCountEnabled = true;
    FState.NodeLinesEnabled = false;
    SelectObject(FObjs->FStringObj);
    FState.Object = wkString;
    FState.NodeCaption = NodeCountCaption;
    if (wireframeBeforeLight && !FRunning)
        SelectWireframeWithoutFrame();
    FView.SetLight(RoundLight, LightTarget);
    if (!wireframeBeforeLight && !FRunning)
        SelectWireframeWithoutFrame();
}

void TSimulation::KorClick()
{
    const TChange change(*this);
    FState.NodeCountEnabled = true;
    FState.NodeLinesEnabled = false;
    SelectObject(FObjs->FCircleObj);
    FState.Object = wkCircle;
    EnableFilledModes(true);
    FState.NodeCaption = NodeCircleCaption;
    FView.SetLight(RoundLight, LightTarget);
}

void TSimulation::TeglalapClick()
{
    const TChange change(*this);
    FState.NodeCountEnabled = false;
    FState.NodeLinesEnabled = true;
    SelectObject(FObjs->FSquareObj);
    FState.Object = wkSquare;
    EnableFilledModes(true);
    FView.SetLight(SquareLight, LightTarget);
}

void TSimulation::EnableFilledModes(bool enable)
{
    FState.FilledEnabled = enable;
}

// The string cannot be shown filled while it stands still: the wireframe
// display, as the wireframe command sets it, without its immediate frame.
void TSimulation::SelectWireframeWithoutFrame()
{
    EnableFilledModes(false);
    FState.Display = TDisplay::Wireframe;
    FView.RenderMode = rmWireframe;
    FFilledWire = false;
}

// ---------------------------------------------------------------------------
// Display commands: each draws its frame at once.

void TSimulation::SetDisplay(TDisplay display, TRenderMode mode, bool filledWire)
{
    const TChange change(*this);
    FView.RenderMode = mode;
    FState.Display = display;
    FFilledWire = filledWire;
    DrawNow();
}

void TSimulation::DrotvazClick()
{
    SetDisplay(TDisplay::Wireframe, rmWireframe, false);
}

void TSimulation::KitoltottClick()
{
    SetDisplay(TDisplay::Filled, rmSolidShade, false);
}

void TSimulation::KitoltottdrotvazClick()
{
    SetDisplay(TDisplay::FilledWireframe, rmSolidShade, true);
}

// ---------------------------------------------------------------------------
// Objects, inputs and the read-out

// Makes obj current and shows its values in the inputs. The current object,
// its kind and colour are set first: writing an input runs its handler at
// once (the size input's draws a frame while nothing animates), and the
// handlers work on the current object. Then the size, then the counts.
void TSimulation::SelectObject(TWaveObject &obj)
{
    FCurrent = &obj;
    FKind = obj.Kind;
    FSavedColor = obj.Color;
    WriteSizeInput(static_cast<float>(obj.Size));
    if (obj.Nodes2 < 0) {
        WriteSpin(FState.Nodes, obj.Nodes, MaxNodes, &TSimulation::NodeSpinChange);
    } else {
        WriteSpin(FState.NodesV, obj.Nodes, MaxNodeLines, &TSimulation::NodeSpinVChange);
        WriteSpin(FState.NodesF, obj.Nodes2, MaxNodeLines, &TSimulation::NodeSpinFChange);
    }
    UpdateWavelength();
}

// The size input holds values of at most two decimals within its range;
// a value written from code is clamped to the range. Its handler runs when
// the text changes: after the user typed (never in the written form) or
// when the value differs.
void TSimulation::WriteSizeInput(float size)
{
    if (!std::isfinite(size))
        return; // the input cannot show it and keeps its text
    const float shown = std::clamp(size, MinSize, MaxSize);
    if (shown == FState.Size && !FSizeTyped)
        return;
    FState.Size = shown;
    FSizeTyped = false;
    ++FState.SizeWrites;
    if (FHandlersLive)
        SizeChanged(shown);
}

void TSimulation::WriteSpin(int &shown, int value, int maximum, void (TSimulation::*handler)(int))
{
    const int clamped = std::clamp(value, 0, maximum);
    if (clamped == shown)
        return;
    shown = clamped;
    if (FHandlersLive)
        (this->*handler)(clamped);
}

void TSimulation::WriteSize(float size)
{
    WriteSizeInput(size);
}

void TSimulation::WriteNodes(int nodes)
{
    WriteSpin(FState.Nodes, nodes, MaxNodes, &TSimulation::NodeSpinChange);
}

void TSimulation::WriteNodesV(int nodes)
{
    WriteSpin(FState.NodesV, nodes, MaxNodeLines, &TSimulation::NodeSpinVChange);
}

void TSimulation::WriteNodesF(int nodes)
{
    WriteSpin(FState.NodesF, nodes, MaxNodeLines, &TSimulation::NodeSpinFChange);
}

void TSimulation::MeretEditChange(float size)
{
    FState.Size = size;
    FSizeTyped = true;
    SizeChanged(size);
}

void TSimulation::SizeChanged(float size)
{
    const TChange change(*this);
    ApplySize(*FObjs, FKind, size);
    if (!FRunning)
        DrawNow(); // show the new depth while nothing animates
    UpdateWavelength();
}

void TSimulation::NodeSpinChange(int nodes)
{
    const TChange change(*this);
    FState.Nodes = nodes;
    switch (FKind) {
    case wkString:
        FObjs->FStringObj.Nodes = nodes;
        UpdateWavelength();
        break;
    case wkCircle:
        FObjs->FCircleObj.Nodes = nodes;
        FObjs->FCircleLower.Nodes = nodes;
        UpdateWavelength();
        break;
    case wkSquare:
        break; // the square membrane has its own two inputs
    }
}

void TSimulation::NodeSpinVChange(int nodes)
{
    const TChange change(*this);
    FState.NodesV = nodes;
    if (FKind != wkSquare)
        return;
    FObjs->FSquareObj.Nodes = nodes;
    FObjs->FSquareLower.Nodes = nodes;
    UpdateWavelength();
}

void TSimulation::NodeSpinFChange(int nodes)
{
    const TChange change(*this);
    FState.NodesF = nodes;
    if (FKind != wkSquare)
        return;
    FObjs->FSquareObj.Nodes2 = nodes;
    FObjs->FSquareLower.Nodes2 = nodes;
    UpdateWavelength();
}

void TSimulation::UpdateWavelength()
{
    FState.Wavelength = std::string(WavelengthLabel) +
                        ReadOutText(RoundForReadOut(Wavelength(*FObjs, FKind)), FDecimalSeparator) +
                        " nm";
}
