// SPDX-License-Identifier: GPL-3.0-or-later
// The mesh reader's errors in words, in the language in force: the window's
// error box and --render's standard error both say them so.
#pragma once

#include <QString>

#include "gmp/meshreader.h"

// The sentence for the error, with its numbers; for a file that cannot be
// read, the operating system's reason after it. The file's path is not
// part of it: the caller shows it beside.
QString MeshErrorText(const TMeshFault &fault);
