// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the speed buttons and the program icon, drawn by our own
// code so that the program needs no image files.
#pragma once

#include <QImage>

// Which button a glyph strip is for.
enum class TGlyphKind
{
    Start,            // play sign, pause sign while held or down
    Stop,             // filled square
    Merev,            // diagonal cross (full wave field)
    Hur,              // green zigzag (string)
    Kor,              // red flat ellipse (circular membrane)
    Tegla,            // blue parallelogram (square membrane)
    Drotvaz,          // line grid (wireframe)
    KitoltottDrotvaz, // filled grid with black lines (filled wireframe)
    Kitoltott,        // filled rectangle (filled)
    Megutes,          // a mallet over a short line (the strike tool)
};

// Size of one image of a strip; a strip holds four side by side:
// up, disabled, clicked (held by the mouse), down (latched).
constexpr int GlyphSize = 28;
constexpr int GlyphCount = 4;

// The four-image strip of a button, GlyphCount * GlyphSize wide. The last
// column and row of every image carry the strip's transparent colour (the
// colour of its bottom-left pixel).
QImage MakeGlyphStrip(TGlyphKind kind);

// The strip as a button shows it: ARGB, with every pixel of the strip's
// transparent colour made fully transparent.
QImage GlyphWithTransparency(const QImage &strip);

// The 32 x 32 program icon: wavy horizontal streaks in blues.
QImage MakeProgramIcon();

// The icon at size x size pixels (size > 0), for the icon theme's sizes:
// smaller sizes show part of the 32 x 32 picture at its own scale, larger
// ones draw the whole picture afresh, enlarged. MakeProgramIcon(32) equals
// MakeProgramIcon().
QImage MakeProgramIcon(int size);
