// SPDX-License-Identifier: GPL-3.0-or-later
// Headless rendering: set up the main window as at start, do what a user
// would (object, size, counts, display, state), draw some frames and write
// the view's last frame as a picture, or all of them as an animated GIF.
#pragma once

#include <QString>

#include "app/cmdline.h"

// Returns the process exit status: 0 when the picture was written, 1 when a
// mesh file failed to load or the picture could not be written (the reason
// goes to standard error, and no file is left behind).
int RenderToFile(const TCommandLine &options, const QString &dataDir);
