// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer: a tool window beside the main window (Szimuláció › "Módusok
// keverése…") that shows the current object's modes as a grid (TModeGrid)
// and the mix's terms in it, with a line naming the cell that has the focus
// and two buttons: "Törlés" empties the mix, "Egyetlen módus" goes back to
// the node inputs' mode. It follows the simulation: the main window calls
// Follow after every command, so the grid shows the object shown and its
// mix however it came to be (the mixer, --mix, a node input, Stop). What
// the user does in it is asked of the main window by signals, which runs
// each as a command of the simulation. Below the buttons, "Csillapítás:"
// sets the mix's damping (0 to 0.2), and the strike tool's blows take it;
// beside it "Hangmagasság:" sets the pitch of the window's sound, the
// fundamental's frequency (20 to 4000 Hz).
#pragma once

#include <QWidget>

#include "wave/modemix.h"

class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QPushButton;
class TModeGrid;
class TSimulation;

class TMixerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TMixerWindow(QWidget *parent = nullptr);

    // Shows the simulation's current object and its mix (nothing if neither
    // changed since the last call).
    void Follow(const TSimulation &sim);

    TModeGrid *Grid() const { return FGrid; }
    // The damping the mixer shows: the mix's while one is shown, else the
    // last one chosen; the strike tool's blows take it.
    double Damping() const;
    // Shows the pitch in Hz (rounded to a whole number), asking for nothing.
    void SetPitch(double hz);

signals:
    void TermChanged(const TMixTerm &term);
    void TermRemoved(const TModeIndex &index);
    void ClearWanted();
    void SingleModeWanted();
    void DampingChanged(double damping);
    void PitchChanged(double hz);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Retranslate();

    TModeGrid *FGrid = nullptr;
    QLabel *FCellLine = nullptr; // the name of the cell with the focus
    QPushButton *FClear = nullptr;
    QPushButton *FSingle = nullptr;
    QLabel *FDampingLabel = nullptr;
    QDoubleSpinBox *FDamping = nullptr; // 0..TModeMix::MaxDamping
    QLabel *FPitchLabel = nullptr;
    QSpinBox *FPitch = nullptr; // Hz, TSoundSynth::MinPitch..MaxPitch
    TModeMix FShownMix;
    bool FMixShown = false;
    bool FPlaced = false;
};
