// SPDX-License-Identifier: GPL-3.0-or-later
// Where Kvelmar finds its mesh files and help file.
#pragma once

#include <QString>

// The directory to read from, with a trailing '/':
// - requested, when the user named one (--data-dir);
// - else the program's own directory when it holds the mesh files (a build tree);
// - else ../share/kvelmar/ beside the program's directory (an installed program);
// - else the program's own directory, so an error names a real place.
// Never the current working directory.
QString FindDataDir(const QString &requested, const QString &programDir);

// True when dir holds all three mesh files.
bool HoldsMeshFiles(const QString &dir);
