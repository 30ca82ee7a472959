// SPDX-License-Identifier: GPL-3.0-or-later
// One cell of the mixer's grid: one mode of the current object, with its
// term in the mix if it has one. The cell draws the amplitude as a bar up
// (positive) or down (negative) from its middle line, with a "+" or "−"
// beside it, and the phase as a small dial whose hand turns counter-
// clockwise from the right (0°) as the phase grows. A mode not in the mix
// shows a faint dot.
//
// The mouse: a click adds the mode at amplitude 1 (phase 0) or removes it;
// a drag sets the amplitude (upwards more, 1 per 100 pixels, from 0 for a
// mode not in the mix) or the phase (rightwards more, 2° per pixel),
// whichever way the pointer first moved further. The cell only asks for
// the change (TermChanged, TermRemoved): what it shows is set from the mix
// (SetTerm). The keys are the grid's.
#pragma once

#include <QPoint>
#include <QWidget>

#include "wave/modemix.h"

class TModeCell : public QWidget
{
    Q_OBJECT

public:
    TModeCell(const TModeIndex &index, QWidget *parent = nullptr);

    const TModeIndex &Index() const { return FIndex; }
    // The mode's term; nullptr: the mode is not in the mix.
    void SetTerm(const TMixTerm *term);
    bool InMix() const { return FInMix; }
    const TMixTerm &Term() const { return FTerm; }

    // Pixels of drag per whole amplitude, and degrees per pixel.
    static constexpr int PixelsPerAmplitude = 100;
    static constexpr int DegreesPerPixel = 2;
    // An amplitude held to -1..1 and rounded to hundredths; a phase in
    // whole degrees, 0 to 359.
    static double HeldAmplitude(double amplitude);
    static double WholePhase(double phaseDeg);

signals:
    void TermChanged(const TMixTerm &term);
    void TermRemoved(const TModeIndex &index);
    void FocusEntered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class TDrag
    {
        None,      // no button held
        Undecided, // held, not yet moved past the drag distance
        Amplitude,
        Phase,
    };

    TModeIndex FIndex;
    bool FInMix = false;
    TMixTerm FTerm;
    TDrag FDrag = TDrag::None;
    QPoint FPressedAt;
    TMixTerm FDragStart; // the term as the drag found it
};
