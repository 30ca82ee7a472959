// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel at the right of the main window: the three rows of
// speed buttons (objects, displays, simulation), the size input, the node
// inputs with their texts and the wavelength read-out, each at its place.
#pragma once

#include <QWidget>

#include "sim/controlstate.h"

class QLabel;
class QSpinBox;
class TFSpinEdit;
class TSpeedButton;
enum class TGlyphKind;

class TControlPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TControlPanel(QWidget *parent = nullptr);

    // Sets the fixed texts again in the current language (the buttons' hints
    // are the window's to set, with their commands).
    void Retranslate();

    // Texts that follow the control state, in the current language; each
    // keeps its label sized to its room.
    void SetNodeLabel(TNodeLabel label);
    void SetWavelength(const TReadOut &readOut);
    void SetFrequencyRatio(double ratio, double timeScale = 1);

    // The circle's nodal diameters in the exact modes: the count and its
    // text take the place of the rectangle's nodal-line set, which has
    // nothing to say about the circle, right below the node count. The
    // frequency ratio's line under the wavelength shows with them in the
    // exact modes.
    void ShowDiameters(bool shown);
    void ShowFrequencyRatio(bool shown);

    TSpeedButton *HurGomb = nullptr;
    TSpeedButton *KorGomb = nullptr;
    TSpeedButton *TeglaGomb = nullptr;
    TSpeedButton *DrotvazGomb = nullptr;
    TSpeedButton *KitoltottGomb = nullptr;
    TSpeedButton *KitoltottDrotvazGomb = nullptr;
    TSpeedButton *StartGomb = nullptr;
    TSpeedButton *StopGomb = nullptr;
    TSpeedButton *MerevGomb = nullptr;
    TSpeedButton *MegutesGomb = nullptr; // the strike tool, beside the simulation's row
    QLabel *MeretText = nullptr;
    TFSpinEdit *MeretEdit = nullptr;
    QLabel *MeretUnitLabel = nullptr;
    QLabel *NodeText = nullptr;
    QSpinBox *NodeSpin = nullptr;
    QLabel *NodeLineText = nullptr;
    QLabel *VisszText = nullptr;
    QSpinBox *NodeSpinV = nullptr;
    QLabel *FuggText = nullptr;
    QSpinBox *NodeSpinF = nullptr;
    QLabel *AtmeroText = nullptr;
    QSpinBox *AtmeroSpin = nullptr;
    QLabel *LambdaCimke = nullptr;
    QLabel *FrekvenciaCimke = nullptr;

private:
    TSpeedButton *CreateSpeedButton(int left, int top, int group, bool allowAllUp,
                                    TGlyphKind glyph);
    QLabel *CreateStaticText(const QString &text, int left, int top, int room);
    QSpinBox *CreateSpinEdit(int left, int top, int maximum, int maxLength);
};

// Shared by the window's parts: the system's sans serif at a pixel height,
// and a widget's background.
QFont SansSerif(int pixelHeight);
void SetBackground(QWidget *widget, QPalette::ColorRole role, const QColor &color);
