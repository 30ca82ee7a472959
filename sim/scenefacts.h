// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of the scene a simulation shows, for scripts and for spoken
// descriptions: which object, display, state and modes, the counts and the
// size, the mode's wavelength and frequency ratio, and where its nodes lie.
// Plain data, and its JSON form (kvelmar --describe); the words a person
// reads are each front end's.
#pragma once

#include <array>
#include <string>

#include "sim/scenerequest.h"
#include "sim/simulation.h"
#include "wave/exactmodes.h"
#include "wave/soundsynth.h"

// One term of the motion shown, with its frequency ratio.
struct TMixFact
{
    TMixTerm Term;
    double FrequencyRatio = 0;
};

struct TSceneFacts
{
    TWaveKind Object = wkString;
    TDisplay Display = TDisplay::Wireframe;
    TRunState State = TRunState::Still; // a paused animation is still
    TModes Modes = TModes::Classic;
    // The current object's counts: Nodes for the string and the circle,
    // NodesV and NodesF for the rectangle, and the nodal diameters of the
    // mode shown (the circle's count in the exact modes, 0 in the classic
    // ones, whose circle has none).
    int Nodes = 0;
    int NodesV = 0;
    int NodesF = 0;
    int Diameters = 0;
    float Size = 1.0f; // nanometres, a single as the size input holds it
    // The wavelength, the frequency ratio and the nodes' places, and which
    // of the lists belong to the object (of the node inputs' mode, also
    // while a mix is shown).
    TModeFacts Mode;
    // In the exact modes, the terms shown: the mix's whose amplitude is not
    // 0, or the node inputs' single mode as one term (amplitude 1, phase
    // 0), ascending by frequency ratio, then in ModeOrder. None in the
    // classic modes, where every mode swings at the fundamental's rate.
    bool HasMix = false;
    int MixCount = 0;
    std::array<TMixFact, MaxMixTerms> Mix{};
    // The damping D of the motion shown: given for a blow's motion and for
    // any damped one (none otherwise, as scenes always were described).
    bool HasDamping = false;
    double Damping = 0;
    // The time rule's tau step over the speed's (TControlState).
    double TimeStepScale = 1;
    // The pitch the scene's sound is played at, f1 in Hz: the request's
    // (the simulation holds none), set by whoever describes the request.
    double PitchHz = TSoundSynth::DefaultPitch;
};

// The facts of the scene `sim` shows now, from the current object.
TSceneFacts DescribeScene(const TSimulation &sim);

// The facts as one JSON object on one line, UTF-8, with a line end:
//   object     "string", "circle" or "square"
//   display    "wireframe", "filled" or "filled-wireframe"
//   state      "still", "running" or "full-field"
//   modes      "classic" or "exact"
//   nodes (string, circle), nodes_v and nodes_f (square), diameters
//   (circle): whole numbers
//   size, wavelength_nm, frequency_ratio: numbers
//   nodal_circles (circle, fractions of the radius), nodal_diameters_deg
//   (circle, degrees in [0, 180)), nodal_lines_x (string, square) and
//   nodal_lines_y (square, fractions of the extent): ascending lists
//   mix (exact modes): the terms shown, each {"mode": [N] | [m, N] |
//   [N, M], "partner": "cos" | "sin" (circle only), "amplitude": a,
//   "phase_deg": p, "frequency_ratio": r}
//   damping: D of a blow's motion or of a damped mix, 0 to 0.2
//   time_step_scale: a number, 1 when nothing is slowed
//   pitch_hz: the sound's fundamental in Hz, a number
// Keys that do not belong to the object are left out. Each double is
// written in the shortest form that reads back as the same double, the
// size in the shortest that reads back as the same single; a value that is
// not a finite number is written null.
std::string SceneFactsJson(const TSceneFacts &facts);

// The names the JSON and the command line give the choices.
const char *ObjectName(TWaveKind kind);
const char *DisplayName(TDisplay display);
const char *RunStateName(TRunState state);
const char *ModesName(TModes modes);
