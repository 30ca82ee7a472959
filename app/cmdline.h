// SPDX-License-Identifier: GPL-3.0-or-later
// Kvelmar's command line: the frame rate and data directory for the window,
// the headless --render mode that writes a picture or an animated GIF of a
// mode, --describe, which prints the facts of the same scene as JSON, and
// --sound, which writes its sound as a WAV file.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "sim/sceneoptions.h"

struct TCommandLine
{
    int Fps = 60;    // frame-loop passes per second; 0 = as fast as possible
    QString DataDir; // empty: look beside the program, then in ../share/kvelmar
    // The language of the window for this run ("hu" or "en"); empty: the
    // one chosen last in the menu, Hungarian at first.
    QString Language;
    // The modes for this run, as --modes gives them; none: the window's
    // last choice in the menu, and the classic modes for --render and
    // --describe (whose scene holds them).
    std::optional<TModes> Modes;
    // The window's start with --mix: its object (--object, the string
    // unless given) and the mix it shows (empty: none; with --damping alone
    // the object's first mode, damped).
    TWaveKind StartObject = wkString;
    TModeMix StartMix;
    // Or the blow (--strike, --pluck) it starts with, set going at once,
    // at StartDamping (--damping, which also damps the mix).
    bool StartHasBlow = false;
    TBlowSpec StartBlow;
    double StartDamping = 0;

    QString RenderFile; // non-empty: draw without a window and write this file
    // Non-empty: write the scene's sound to this WAV file, draw nothing.
    QString SoundFile;
    double SoundSeconds = 2; // the sound's length
    bool Describe = false;   // print the scene's facts as JSON, draw nothing
    TSceneRequest Scene;     // what to draw or describe
    // Frames to draw. Without --frames: 1, but one period of a running mode
    // when the file is an animation (OnePeriod).
    int Frames = 1;
    // The file is one period of a running mode, as "Animáció mentése"
    // saves it (TSceneSnapshot): asked for by leaving --frames out.
    bool OnePeriod = false;

    bool Rendering() const { return !RenderFile.isEmpty(); }
    bool Sounding() const { return !SoundFile.isEmpty(); }
    // A scene without a window: --render, --describe or --sound.
    bool Headless() const { return Rendering() || Describe || Sounding(); }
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

// The highest frame rate; the scene's options and their ranges, --frames'
// too, are the core's (sim/sceneoptions.h).
inline constexpr int MaxFps = 1000;
// The range of --seconds.
inline constexpr double MinSoundSeconds = 0.1;
inline constexpr double MaxSoundSeconds = 30;
