// SPDX-License-Identifier: GPL-3.0-or-later
// The window's modes, classic or exact, remembered across runs as the
// language is: the choice made in the menu is stored, --modes chooses for
// one run. --render and --describe never read it: they start classic
// unless told otherwise, so a command in a script draws the same anywhere.
#pragma once

#include <QString>
#include <optional>

#include "wave/exactmodes.h"

// "classic" and "exact", as --modes and the settings spell them.
QString ModesCode(TModes modes);
std::optional<TModes> ModesFromCode(const QString &code);

// The modes chosen last in the menu (settings "Kvelmar"/"Kvelmar", key
// "modes"); classic when none was chosen or the value is unknown.
TModes StoredModes();
void StoreModes(TModes modes);
