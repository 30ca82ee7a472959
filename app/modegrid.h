// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's grid: a cell (TModeCell) for each mode of the current object.
//   string     N 0..10 across, in one row
//   circle     m 0..5 across and N 0..10 down; each m >= 1 takes two cells
//              side by side, cos(m theta) on the left and its partner,
//              sin(m theta), on the right, under a "cos | sin" heading
//   rectangle  N 0..5 across and M 0..5 down, as the node inputs count them
//
// The keys, on the cell that has the focus: the arrows move between cells
// (through the cos and sin halves in turn); + and − change the amplitude
// by 0.05 (a mode not in the mix joins it at ±0.05); [ and ] turn the phase
// by 15° (a mode in the mix only); Space adds the mode at amplitude 1 or
// removes it; Delete removes it. Only the cell last visited is in the tab
// order, so Tab leaves the grid.
//
// Each cell's accessible name says its mode and term in the window's
// language: "(m 2, N 1) amplitúdó 0,50, fázis 90°", "(m 2, N 1, sin) …",
// "(N 3) …", "(N 1, M 2) …", or "… nincs a keverékben" for a mode not in
// the mix.
#pragma once

#include <QWidget>
#include <vector>

#include "wave/modemix.h"

class QLabel;
class TModeCell;

class TModeGrid : public QWidget
{
    Q_OBJECT

public:
    explicit TModeGrid(QWidget *parent = nullptr);

    // The object's modes, none of them in the mix.
    void SetKind(TWaveKind kind);
    TWaveKind Kind() const { return FKind; }
    // The mix's terms in their cells (the mix of the grid's object).
    void ShowMix(const TModeMix &mix);
    // The names again, in the current language.
    void Retranslate();

    // The cell of that mode; nullptr if the object has no such mode.
    TModeCell *Cell(const TModeIndex &index) const;
    // The cell with the focus, or the one last visited; the cell made so,
    // given the focus.
    TModeCell *CurrentCell() const { return FCurrent; }
    void SetCurrentCell(TModeCell *cell);

    // A cell's accessible name, in the current language.
    static QString CellName(TWaveKind kind, const TModeCell &cell);

    static constexpr double AmplitudeStep = 0.05;
    static constexpr double PhaseStep = 15;

signals:
    void TermChanged(const TMixTerm &term);
    void TermRemoved(const TModeIndex &index);
    // The cell with the focus changed, or its name did.
    void CurrentNameChanged(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MakeCurrent(TModeCell *cell);
    void Move(int columns, int rows);
    void Name(TModeCell *cell);

    TWaveKind FKind = wkString;
    int FColumns = 0;
    int FRows = 0;
    std::vector<TModeCell *> FCells; // row by row
    std::vector<QLabel *> FHeadings;
    TModeCell *FCurrent = nullptr;
};
