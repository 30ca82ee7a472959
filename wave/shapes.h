// SPDX-License-Identifier: GPL-3.0-or-later
// The mode shapes: once per frame the current object's mesh is laid into
// its standing-wave mode, the momentary shape at a phase or the full wave
// field (the envelopes between which it swings). Closed formulas of the
// corners' coordinates; time enters only through the phase.
#pragma once

#include "wave/exactmodes.h"
#include "wave/modemix.h"
#include "wave/waveobjects.h"

// Lays the mode shape of `kind` into its object(s): the envelopes when
// fullField, else the momentary shape at phase (radians). The lower sheet
// is written only in the full field with filledWire clear. A kind outside
// 0..2 does nothing. In the exact modes the circle takes its Bessel mode
// with choice.Diameters nodal diameters; the string and the rectangle have
// the same shapes in both.
void ApplyShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire, double phase,
                const TModeChoice &choice = {});

// Lays the exact mode `index` of `kind` in, whatever counts the object
// holds: what a mix of that one term at its own amplitude shows. The same
// shapes, bit for bit, as ApplyShape in the exact modes with those counts
// (and, for the circle's partner, sin(m theta) in place of cos(m theta)).
void ApplyModeShape(TWaveObjects &objs, TWaveKind kind, bool fullField, bool filledWire,
                    double phase, const TModeIndex &index);

// The shapes on their own objects. The string's writes y. The membranes'
// write z into the flat sheets and tilt both sheets from them into upper
// and lower; the lower flat sheet is written only when fullField and not
// filledWire, and otherwise keeps what it last received. The circle and
// the rectangle share one routine: they differ only in their factor.
void StringShape(TWaveObject &str, TStringFactors &factors, bool fullField, double phase);
void CircleShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase, const TModeChoice &choice = {});
void SquareShape(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat, bool fullField,
                 bool filledWire, double phase);

// The membranes' frame for a pass that writes z into the flat sheets (the
// mix's): the sheets laid flat first if they are not yet, and after the
// pass the drawn sheets tilted afresh from the flat ones whose Tilted is
// false, the lower first.
void PrepareSheets(const TWaveObject &upper, const TWaveObject &lower, TMembraneSheets &flat);
void TiltSheets(TWaveObject &upper, TWaveObject &lower, TMembraneSheets &flat);

// Lays both tilted sheets of a membrane flat into `flat`, as set-up and a
// reload leave them, and forgets their factors.
void KeepSheets(const TWaveObject &upper, const TWaveObject &lower, TMembraneSheets &flat);

// Forgets the cached mode factors and tilted sheets, so the next pass
// computes everything afresh (tests compare the two ways).
void ForgetShapeCaches(TWaveObjects &objs);
