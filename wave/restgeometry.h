// SPDX-License-Identifier: GPL-3.0-or-later
// Where each object lies at rest, whatever its mode shape: the view turns
// about its middle and tells its face from its back by it.
#pragma once

#include "gmp/gmptypes.h"
#include "wave/waveobjects.h"

// The middle of the object at rest, in world space: the string's midpoint,
// the disc's centre, the rectangle's centre tilted as its sheet is. It
// follows the object's position, so also its depth under the size rule.
// It rests on the extents the mesh files have (Span along x; the
// rectangle Span / 2 across y), not on the mesh, so a mode shape never
// moves it.
TGMPVector RestCentre(const TWaveObject &obj);

// The direction the object's face looks at rest, in world space: +z for
// the string's band, the membranes' +z turned by their tilt. The start
// camera sees that face.
TGMPVector RestNormal(TWaveKind kind);
