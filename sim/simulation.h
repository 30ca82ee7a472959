// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation, with no user interface: the five wave objects, the state
// (current object, running, full field, the display, the time phase, the
// speed, the view's turn), the commands in the program's own terms, and the
// inputs' values. After each command State() says what every control must
// show, and Scene() what the next frame shows.
//
// A front end (the window, --render, the browser edition) maps each of its
// controls to one command, applies State() to its controls, and draws
// frames: each pass of its frame loop while the frame would change, and one
// at once after a command that asks for it (FrameWanted). Plain values in
// and out; nothing calls back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gmp/meshreader.h"
#include "sim/animationperiod.h"
#include "sim/controlstate.h"
#include "sim/framescene.h"
#include "sim/orbitcamera.h"
#include "wave/wave.h"

class TSimulation
{
public:
    // dataDir: the folder of the mesh files, with its trailing '/'.
    explicit TSimulation(std::string dataDir);
    ~TSimulation();

    // Loads the three objects, sets the start camera and makes the string
    // current: the state at start. A mesh file that cannot be read is
    // reported (TakeErrors) and the simulation goes on without it.
    void Load();
    // The same state as Load(), with only the string's mesh and the mesh of
    // the object the start will show (`shown`) read: the others get their
    // starting parameters now and their meshes from LoadRemaining(), or
    // when selected, whichever comes first. So a start that shows one
    // object reads one or two meshes before its first frame.
    void LoadFirst(TWaveKind shown);
    // Reads the meshes LoadFirst left out. What a frame shows stays as it
    // is: those objects are not shown.
    void LoadRemaining();
    // Makes the mix tables of every object whose mesh is read (the distinct
    // points of its corners and every mode's factors there), so that the
    // first blow or mix costs what later ones do. Nothing shown changes; a
    // front end calls it once the first frame is up.
    void PrepareMixTables();

    // --- Commands -----------------------------------------------------------

    // Start, and pause: toggles the animation. Leaves the full field.
    void StartPause();
    // Stops and reloads the current object from its file, at rest.
    void Stop();
    // Shows the full wave field, the envelopes; stops the animation.
    void ShowFullField();
    // Makes the object current and shows its size and counts in the inputs.
    void SelectObject(TWaveKind kind);
    // The display; a filled one only while State().FilledEnabled (the still
    // string is drawn as a wireframe only).
    void SetDisplay(TDisplay display);

    // The size as the user enters it in the size input, typed or stepped:
    // it reaches the current object as it is, also outside the input's
    // range while it is being typed (the input holds it to the range when
    // the simulation next writes it). The object's depth follows it.
    void SetSize(float size);
    // A count as the user sets it: held to the input's range, it reaches
    // the object the input belongs to if that object is current. The
    // nodal diameters' input takes a count only while it is shown (the
    // circle in the exact modes).
    void SetNodes(TNodeInput input, int count);

    // The classic modes (the shapes as they always were, every mode at the
    // fundamental's rate) or the exact ones (the circle's Bessel modes with
    // nodal diameters, each mode at its own frequency). The phase and the
    // counts are kept; the circle's nodal diameters come back with the
    // exact modes.
    void SetModes(TModes modes);

    // --- The mix of modes -------------------------------------------------------
    // Each object keeps a mix of its own (TModeMix, by the object's mode
    // indices) and whether it is shown in place of the mode the node inputs
    // name. The commands below work on the current object's mix; each shows
    // the mix and switches the exact modes on (a mix is made of exact
    // modes). The fundamental's phase tau starts at 0 when a mix comes to
    // be shown (and again when its object is made current); changing terms
    // of a mix shown keeps tau, each term at r_k tau + p_k. Each returns
    // false, changing nothing, for a term or mix the object cannot take.

    // Adds the term, or replaces the one of its mode.
    bool SetMixTerm(const TMixTerm &term);
    // Removes the term of that mode (the mix stays shown, maybe empty).
    bool RemoveMixTerm(const TModeIndex &index);
    // Shows an empty mix: the object at rest, whatever the state.
    void ClearMix();
    // The whole mix (its kind must be the current object's), its damping
    // too; tau starts again at 0.
    bool SetMix(const TModeMix &mix);
    // Back to the mode the node inputs name: the mix ends and is emptied.
    // Changing a node input of the current object, Stop and the classic
    // modes end it too.
    void ShowSingleMode();

    // --- Blows -------------------------------------------------------------------
    // A strike or a pluck sets the current object going from rest: its mix
    // becomes the blow's (TBlow, rescaled over the object's mesh), shown
    // from tau = 0 at the damping given (the exact modes switched on).
    // False, changing nothing, for a blow the object cannot take
    // (IsBlowOf) or a damping out of range. Any other change of the mix's
    // terms makes it a mix like any other.
    bool Blow(const TBlowSpec &blow, double damping);
    // The blow whose mix is shown, or nullptr.
    const TBlowSpec *BlowShown() const;
    // The damping of the current object's mix, kept while it is shown and
    // given to its motion at the tau reached. False, changing nothing, for
    // a damping outside 0..TModeMix::MaxDamping or no mix shown.
    bool SetDamping(double damping);

    // The speed: how far the phase grows per animated frame. The phase is
    // kept, so the picture does not jump.
    void SetSpeed(TSpeed speed);
    // One frame forward or back while the animation is paused: the shape at
    // the phase one step after (before) the frame shown, shown at once, as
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

    // --- Frames ---------------------------------------------------------------

    // A command asked to show its result at once (a display, the full
    // field, the size while nothing animates, a step): draw a frame now.
    bool FrameWanted() const { return FFrameWanted; }
    // What the next frame shows.
    TFrameScene Scene() const;
    // The next frame's scene, taken for drawing: a running animation's
    // clock moves on one step past it, and the mode it leaves behind
    // becomes the next frame's.
    TFrameScene TakeFrame();
    // Grows with every change of what a frame shows: commands, inputs,
    // reloads, frames taken of a running animation.
    std::uint64_t Version() const { return FVersion; }

    // The phase one animated frame after `phase`, at the current speed.
    double NextPhase(double phase) const;
    // The step of the mode shown at the current speed, in radians: 0.1 at
    // normal speed in the classic modes, and the mode's frequency ratio
    // times that in the exact ones (slowed by the time rule, TimeStepFor,
    // while that passes a quarter of pi).
    double PhaseStep() const;
    // One period of the mode shown at that step, or of the mix shown, as a
    // saved animation holds it (TAnimationPeriod), and its frames.
    TAnimationPeriod Period() const;
    int FramesPerPeriod() const;

    // The mesh files that could not be loaded since the last call, in order.
    // A front end asks after Load and after each command (only Stop reloads).
    std::vector<TMeshFault> TakeErrors();

    // --- State ----------------------------------------------------------------

    const TControlState &State() const { return FState; }
    bool Running() const { return FRunning; }
    bool FullField() const { return FFullField; }
    bool FilledWire() const { return FState.Display == TDisplay::FilledWireframe; }
    TWaveKind Kind() const { return FKind; }
    TWaveObject *Current() const { return FCurrent; }
    TWaveObjects &Objects() { return *FObjs; }
    const TWaveObjects &Objects() const { return *FObjs; }
    TColor SavedColor() const { return FSavedColor; }
    double Phase() const { return FPhase; }
    TSpeed Speed() const { return FState.Speed; }
    TModes Modes() const { return FState.Modes; }
    const TOrbitCamera &Camera() const { return FCamera; }
    // The mode the next frame starts drawing in (TFrameScene::Mode).
    TRenderMode DrawMode() const { return FDrawMode; }
    // The mix: the current object's (State().MixShown says whether it is
    // shown), or any object's, and the current one's in motion (its
    // terms' ratios and phases at the frame to come).
    const TModeMix &Mix() const { return FMixes[FKind]; }
    const TModeMix &MixOf(TWaveKind kind) const;
    const TMixMotion &Motion() const { return FMotion; }
    // The tables the mix's shape pass keeps (made from the meshes).
    TMixShape &MixShape() { return FMixShape; }
    const TMixShape &MixShape() const { return FMixShape; }

    // The count inputs' ranges, from 0; the size's is the size rule's.
    static constexpr int MaxNodes = 10;
    static constexpr int MaxNodeLines = 5;
    static constexpr int MaxDiameters = ::MaxDiameters;

private:
    // Marks what a frame shows as changed when a command ends.
    struct TChange
    {
        explicit TChange(TSimulation &sim) : Sim(sim) {}
        ~TChange() { ++Sim.FVersion; }
        TSimulation &Sim;
    };

    void LoadAtStart(TWaveKind kind);
    void LoadIfPending(TWaveKind kind);
    void Report(const MeshError &error);
    void MakeCurrent(TWaveObject &obj);
    bool ShowInputs(TWaveObject &obj);
    bool ShowSize(const TWaveObject &obj);
    static bool ShowCount(int &shown, int count, int maximum);
    void ResizeCurrent(float size);
    void ShowWireframe();
    void UpdateReadOut();
    void UpdateModeStep();
    void UpdateStepEnabled();
    TModeChoice ModeChoice() const;
    void ShowShapeAt(double phase);
    void ShowMixAt(const TMixMotion &motion);
    bool MixShown() const { return FMixShown[FKind]; }
    void ShowMix(bool restart);
    void EndMix(TWaveKind kind);
    void UpdateMixState();
    bool SeesBack() const;

    std::string FDataDir;
    std::unique_ptr<TWaveObjects> FObjs; // the five wave objects, zero-filled

    bool FRunning = false;
    bool FFullField = false;
    TWaveObject *FCurrent = nullptr;
    TWaveKind FKind = wkString;
    TColor FSavedColor = 0;
    TRenderMode FDrawMode = rmWireframe; // see TFrameScene::Mode
    TGMPVector FLight;                   // where the light comes from
    double FPhase = 0; // radians; + the mode's step per animated frame, never reset
    // That step: the speed's, times the mode's frequency ratio in the exact modes.
    TExtended FModeStep = ExtendedPhaseStepOf(TSpeed::Normal);
    // Each object's mix and whether it is shown; the current object's in
    // motion (of the frame to come), and as the last frame drawn showed it.
    std::array<TModeMix, 3> FMixes{TModeMix(wkString), TModeMix(wkCircle), TModeMix(wkSquare)};
    std::array<bool, 3> FMixShown{};
    // Whether each object's mix is the one a blow set going, and the blow.
    std::array<bool, 3> FBlown{};
    std::array<TBlowSpec, 3> FBlows{};
    TMixMotion FMotion;
    TMixMotion FDrawnMotion;
    TMixShape FMixShape;
    double FDrawnPhase = 0;        // the phase of the last shape the animation or a step drew
    bool FShowsDrawnPhase = false; // the frames show that shape: not since Stop or full field
    TOrbitCamera FCamera;
    bool FSizeIsEntry = false; // the size input holds the user's entry, not a written value
    bool FFrameWanted = false;
    std::uint64_t FVersion = 0;
    TControlState FState;
    std::vector<TMeshFault> FErrors;
    std::array<bool, 3> FMeshPending{}; // by TWaveKind: LoadFirst left its mesh unread
};
