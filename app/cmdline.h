// SPDX-License-Identifier: GPL-3.0-or-later
// Kvelmar's command line: the frame rate and data directory for the window,
// and the headless --render mode that writes a picture or an animated GIF of
// a mode.
#pragma once

#include <QString>
#include <QStringList>
#include <numbers>
#include <optional>

#include "sim/controlstate.h"
#include "wave/wave.h"

struct TCommandLine
{
    enum class Display
    {
        Wireframe,
        Filled,
        FilledWireframe
    };
    enum class State
    {
        Still,
        Running,
        FullField
    };

    int Fps = 60;    // frame-loop passes per second; 0 = as fast as possible
    QString DataDir; // empty: look beside the program, then in ../share/kvelmar
    // The language of the window for this run ("hu" or "en"); empty: the
    // one chosen last in the menu, Hungarian at first.
    QString Language;

    QString RenderFile; // non-empty: draw without a window and write this file
    TWaveKind Object = wkString;
    Display Show = Display::Wireframe;
    State Run = State::Still;
    std::optional<int> Nodes;
    std::optional<int> NodesV;
    std::optional<int> NodesF;
    std::optional<float> Size;
    // Frames to draw. Without --frames: 1, but one period of a running mode
    // when the file is an animation.
    int Frames = 1;
    TSpeed Speed = TSpeed::Normal;
    // The view: degrees the camera goes round to the right (yaw) and up
    // (pitch), and how much nearer it comes (zoom). The start view: 0, 0, 1.
    double Yaw = 0;
    double Pitch = 0;
    double Zoom = 1;
    // The picture's size: at device pixel ratio Scale (480 Scale x 406 Scale
    // pixels), or, when ViewWidth is not 0, a view of ViewWidth x ViewHeight
    // pixels with the scene fitted into it as in full screen.
    double Scale = 1;
    int ViewWidth = 0;
    int ViewHeight = 0;

    bool Rendering() const { return !RenderFile.isEmpty(); }
};

enum class TParseResult
{
    Run,      // go on with the options
    ShowHelp, // print Message to standard output, exit 0
    ShowVersion,
    Error, // print Message to standard error, exit 2
};

// Parses the arguments (argv[0] first). Message holds the help or version
// text, or the reason an argument was refused.
TParseResult ParseCommandLine(const QStringList &arguments, TCommandLine &options,
                              QString &message);

// The highest values the options take; larger ones are refused.
inline constexpr int MaxFps = 1000;
inline constexpr int MaxFrames = 1000000;
inline constexpr double MaxYaw = 180; // degrees either way: --turn goes once round
// --scale: the device pixel ratios a picture can be drawn at.
inline constexpr double MinScale = 1;
inline constexpr double MaxScale = 4;
// --view-size: each side of the view, in pixels.
inline constexpr int MinViewSide = 64;
inline constexpr int MaxViewSide = 7680;

// The phase a running mode advances per frame at normal speed, and the
// frames that bring it once round: ceil(2 pi / 0.1) = 63.
inline constexpr double PhaseStep = 0.1;
constexpr int FramesPerTurn(double step)
{
    int frames = 0;
    while (frames * step < 2 * std::numbers::pi) {
        ++frames;
    }
    return frames;
}
inline constexpr int PeriodFrames = FramesPerTurn(PhaseStep);
static_assert(PeriodFrames == 63);
