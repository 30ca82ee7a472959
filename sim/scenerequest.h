// SPDX-License-Identifier: GPL-3.0-or-later
// A scene asked for in one go: what a user would set in the window, as
// plain values. --render builds one from its options, the browser edition
// from its address; applying it to a simulation does what the user would
// do, in the same order, so the frames are the window's.
#pragma once

#include <cstdint>

#include "sim/controlstate.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"
#include "wave/soundsynth.h"

// Still (as at start, or paused), running, or the full wave field.
enum class TRunState : std::uint8_t
{
    Still,
    Running,
    FullField,
};

struct TSceneRequest
{
    TWaveKind Object = wkString;
    TDisplay Display = TDisplay::Wireframe;
    TRunState State = TRunState::Still;
    int Nodes = 0;  // the string's or the circle's count
    int NodesV = 0; // the rectangle's nodal lines across x
    int NodesF = 0; // and across y
    // The classic or the exact modes, and the circle's nodal diameters
    // (only the circle's, and only in the exact modes).
    TModes Modes = TModes::Classic;
    int Diameters = 0;
    // A mix of the object's modes, shown in place of the counts' mode when
    // it has terms (and then in the exact modes, which it switches on).
    TModeMix Mix;
    // A strike or a pluck that sets the object going from rest, in place
    // of the mix (HasBlow), and the damping of the mix or the blow. A
    // damping without either damps the counts' exact mode (a one-term mix).
    bool HasBlow = false;
    TBlowSpec Blow;
    double Damping = 0;
    float Size = 1.0f; // nanometres; taken by the size rule (two decimals)
    TSpeed Speed = TSpeed::Normal;
    // The pitch the sound of the scene is played at: the fundamental's
    // frequency f1 in Hz (wave/soundsynth.h). It changes no frame.
    double PitchHz = TSoundSynth::DefaultPitch;
    // The view: degrees the camera goes round to the right (yaw) and up
    // (pitch), and how much nearer it comes (zoom). The start view: 0, 0, 1.
    double Yaw = 0;
    double Pitch = 0;
    double Zoom = 1;
    // The picture's size: the 480 x 406 view at device pixel ratio Scale,
    // or, when ViewWidth is not 0, a view of ViewWidth x ViewHeight pixels
    // with the scene fitted into it as in full screen.
    double Scale = 1;
    int ViewWidth = 0;
    int ViewHeight = 0;
};

// The values of a request that have a range, and their ranges: those of
// the window's inputs and of the view.
enum class TRequestValue : std::uint8_t
{
    Nodes,
    NodesV,
    NodesF,
    Diameters,
    Size,
    Yaw,
    Pitch,
    Zoom,
    Scale,
    ViewSide, // ViewWidth and ViewHeight alike
    Damping,
    SoundPitch, // PitchHz
};

struct TValueRange
{
    double Min;
    double Max;
};

TValueRange RangeOf(TRequestValue value);
bool InRange(TRequestValue value, double number);

// Whether the window offers the display for the object when a scene is set
// up: the string stands still then, and is drawn as a wireframe only.
bool OffersDisplay(TWaveKind kind, TDisplay display);

// Whether the window offers the nodal diameters for the object in the
// modes: the circle's, in the exact modes.
bool OffersDiameters(TWaveKind kind, TModes modes);

// Whether every value lies in its range and the display is offered, nodal
// diameters are asked for only where they are offered, a mix is one of
// the object's, and a blow is one it takes, without a mix.
bool IsValid(const TSceneRequest &request);

// Sets the scene up on a simulation that was just loaded, as a user would
// in the window, in this order: the modes, the object, the size, the
// counts that belong to it, the mix or the blow with the damping, the
// display, the speed and the view, then the state. The frames that follow are the ones the window
// would draw.
void ApplyRequest(TSimulation &sim, const TSceneRequest &request);

// The mix the request shows (without a blow): its own, at its damping, or
// with only a damping given the counts' exact mode as one term; empty when
// neither is given.
TModeMix RequestMix(const TSceneRequest &request);

// The frames of one period of the mode (or the mix) the request shows, at
// its speed, as a saved animation holds it (TAnimationPeriod; as
// TSimulation::FramesPerPeriod gives them once it is applied).
int FramesPerPeriod(const TSceneRequest &request);

// The view the request asks for.
TViewGeometry RequestGeometry(const TSceneRequest &request);
