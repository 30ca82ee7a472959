// SPDX-License-Identifier: GPL-3.0-or-later
// Headless rendering (--render): the core's simulation set up as at start,
// the scene request applied as a user would in the window, some frames
// drawn, and the view's last frame written as a picture, or all of them as
// an animated GIF. No widget: Qt's image writers only. --describe sets the
// same scene up and prints its facts instead, --sound writes its sound.
#pragma once

#include <QString>

#include "app/cmdline.h"

// Returns the process exit status: 0 when the picture was written, 1 when a
// mesh file failed to load or the picture could not be written (the reason
// goes to standard error, and no file is left behind).
int RenderToFile(const TCommandLine &options, const QString &dataDir);

// --sound: the scene's sound (sim/scenesound.h) at its pitch, the
// seconds asked for at 48000 Hz, scaled so its loudest sample is half of
// full scale, written as a 16-bit WAV file. Returns 0, or 1 when a mesh
// file failed to load or the file could not be written (the reason goes
// to standard error, and no file is left behind).
int WriteSoundFile(const TCommandLine &options, const QString &dataDir);

// --describe: the scene's facts (SceneFactsJson) on standard output.
// Returns 0, or 1 when a mesh file failed to load (the reason goes to
// standard error, and nothing is printed).
int PrintSceneFacts(const TCommandLine &options, const QString &dataDir);
