// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation behind the main window, with no user interface: the five
// wave objects, the state (current object, running, full field, filled
// wireframe, the time phase, the display), the commands of the menus and
// speed buttons, and the inputs' change handlers. After each of them,
// State() says what every control must show.
//
// The inputs are modelled here, not read from widgets: a command that
// writes an input runs that input's change handler at once, and only when
// the value changes, as an input's change signal would; the order of these
// writes matters and is kept in one place (SelectObject).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "sim/controlstate.h"
#include "sim/orbitcamera.h"
#include "wave/wave.h"

class TSimulation
{
public:
    // view: the 3D view the simulation sets up (camera, light, render
    // mode); dataDir: the folder of the mesh files, with its trailing '/';
    // decimalSeparator: the locale's, UTF-8, for the wavelength read-out.
    TSimulation(TGMP &view, std::string dataDir, std::string decimalSeparator);
    ~TSimulation();

    // Called where a command draws a frame at once (the display and
    // full-field commands, the size input while nothing animates).
    std::function<void()> OnDrawNow;

    // Loads the three objects, sets the camera and makes the string current.
    // The inputs' handlers run only from here on.
    void FormCreate();

    // Commands
    void StartPause();
    void StopAndReset();
    void ShowFullField();
    void HurClick();
    void HurGombClick();
    void KorClick();
    void TeglalapClick();
    void DrotvazClick();
    void KitoltottClick();
    void KitoltottdrotvazClick();

    // The inputs' change handlers, with the value the input now holds.
    void MeretEditChange(float size);
    void NodeSpinChange(int nodes);
    void NodeSpinVChange(int nodes);
    void NodeSpinFChange(int nodes);

    // An input written from outside as a program writes it: clamped to the
    // input's range, and its handler runs only when the value changes.
    // size is the value the size input holds once written.
    void WriteSize(float size);
    void WriteNodes(int nodes);
    void WriteNodesV(int nodes);
    void WriteNodesF(int nodes);

    // The speed: how far the phase grows per animated frame. The phase is
    // kept, so the picture does not jump.
    void SetSpeed(TSpeed speed);
    // One frame forward or back while the animation is paused: the shape at
    // the phase one step after (before) the frame shown, drawn at once, as
    // a running animation draws that frame. Nothing while not paused.
    void StepForward();
    void StepBack();

    // The view: the camera turned about the middle of the object (degrees:
    // yaw round to the right, pitch up), zoomed in or out by wheel notches,
    // set outright, or back to the start view. Shared by the three objects.
    void TurnView(double yaw, double pitch);
    void ZoomView(int steps);
    void SetView(double yaw, double pitch, double zoom);
    void ResetView();
    // Lays the view's turn into the 3D view's camera for the current
    // object: called before each frame. The light stays with the objects.
    void PlaceCamera();
    // Whether the camera has gone round to the back of the current object:
    // a full field then draws the upper sheet first, the lower over it.
    bool SeesBack() const;

    // One animated frame's step of the time phase.
    void AdvancePhase();
    // The phase one animated frame after `phase`, as AdvancePhase steps it.
    double NextPhase(double phase) const;
    // The step at the current speed, in radians (0.1 at normal speed).
    double PhaseStep() const;

    // The mesh files that could not be loaded since the last call, in order;
    // the simulation went on without them. A front end asks after set-up
    // and after each command (only Stop reloads).
    std::vector<TMeshFault> TakeErrors();

    const TControlState &State() const { return FState; }
    bool Running() const { return FRunning; }
    bool FullField() const { return FFullField; }
    bool FilledWire() const { return FFilledWire; }
    TWaveKind Kind() const { return FKind; }
    TWaveObject *Current() const { return FCurrent; }
    TWaveObjects &Objects() { return *FObjs; }
    const TWaveObjects &Objects() const { return *FObjs; }
    TColor SavedColor() const { return FSavedColor; }
    double Phase() const { return FPhase; }
    TSpeed Speed() const { return FState.Speed; }
    const TOrbitCamera &Camera() const { return FCamera; }
    TGMP &View() { return FView; }
    // Grows with every change of what a frame shows: commands, inputs,
    // reloads. The frame composer compares it with the frame it drew.
    std::uint64_t Version() const { return FVersion; }

    // The inputs' ranges.
    static constexpr float MinSize = 0.02f;
    static constexpr float MaxSize = 1.0f;
    static constexpr int MaxNodes = 10;
    static constexpr int MaxNodeLines = 5;

private:
    void LoadAtStart(void (*init)(TWaveObjects &, const std::string &), TWaveKind kind);
    void Report(const MeshError &error);
    void DrawNow();
    // Marks what a frame shows as changed when a command or input handler
    // ends: a frame drawn in its middle (the size input's) does not yet
    // show all of it, such as the light an object command sets last.
    struct TChange
    {
        explicit TChange(TSimulation &sim) : Sim(sim) {}
        ~TChange() { ++Sim.FVersion; }
        TSimulation &Sim;
    };

    void SelectObject(TWaveObject &obj);
    void SelectString(bool wireframeBeforeLight);
    void UpdateWavelength();
    void EnableFilledModes(bool enable);
    void SelectWireframeWithoutFrame();
    void SetDisplay(TDisplay display, TRenderMode mode, bool filledWire);
    void UpdateStepEnabled();
    void ShowShapeAt(double phase);
    long double ExtendedStep() const;

    // Input writes: each runs its handler when the value changes.
    void WriteSizeInput(float size);
    void SizeChanged(float size);
    void WriteSpin(int &shown, int value, int maximum, void (TSimulation::*handler)(int));

    TGMP &FView;
    std::string FDataDir;
    std::string FDecimalSeparator;
    std::unique_ptr<TWaveObjects> FObjs; // the five wave objects, zero-filled

    bool FRunning = false;
    bool FFilledWire = false;
    bool FFullField = false;
    TWaveObject *FCurrent = nullptr;
    TWaveKind FKind = wkString;
    TColor FSavedColor = 0;
    double FPhase = 0;             // radians; + the speed's step per animated frame, never reset
    double FDrawnPhase = 0;        // the phase of the last shape the animation or a step drew
    bool FShowsDrawnPhase = false; // the frames show that shape: not since Stop or full field
    TOrbitCamera FCamera;
    bool FHandlersLive = false; // the inputs' handlers run after set-up
    bool FSizeTyped = false;    // the size input holds typed text, not the written form
    std::uint64_t FVersion = 0;
    TControlState FState;
    std::vector<TMeshFault> FErrors;
};
