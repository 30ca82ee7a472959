// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mixerwindow.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/modegrid.h"
#include "sim/simulation.h"
#include "wave/soundsynth.h"

// A tool window for mixing modes: a grid of terms, a damping box, a pitch box and two buttons.
// What the user does leaves as signals; the window does not change the simulation itself. The
// state comes back through Follow, which compares the simulation with the kind, mix and flag shown
// last and updates the controls only on a difference. Values set from the program are shown with
// the box's signals blocked, so they are not taken for the user's requests. Captions are set in
// Retranslate, at construction and again on each language change.
TMixerWindow::TMixerWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    FGrid = new TModeGrid(this);
    FGrid->setObjectName(QStringLiteral("ModeGrid"));
    FCellLine = new QLabel(this);
    FCellLine->setObjectName(QStringLiteral("CellLine"));
    FClear = new QPushButton(this);
    FClear->setObjectName(QStringLiteral("Torles"));
    FSingle = new QPushButton(this);
    FSingle->setObjectName(QStringLiteral("EgyetlenModus"));

    FDampingLabel = new QLabel(this);
    FDamping = new QDoubleSpinBox(this);
    FDamping->setObjectName(QStringLiteral("Csillapitas"));
    FDamping->setRange(0, TModeMix::MaxDamping);
    FDamping->setSingleStep(0.01);
    FDamping->setDecimals(2);
    FDampingLabel->setBuddy(FDamping);
    FPitchLabel = new QLabel(this);
    FPitch = new QSpinBox(this);
    FPitch->setObjectName(QStringLiteral("Hangmagassag"));
    FPitch->setRange(static_cast<int>(TSoundSynth::MinPitch),
                     static_cast<int>(TSoundSynth::MaxPitch));
    FPitch->setValue(static_cast<int>(TSoundSynth::DefaultPitch));
    FPitch->setSuffix(QStringLiteral(" Hz"));
    FPitchLabel->setBuddy(FPitch);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FClear);
    buttons->addWidget(FSingle);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FGrid);
    layout->addWidget(FCellLine);
    layout->addLayout(buttons);
    auto *damping = new QHBoxLayout;
    damping->addWidget(FDampingLabel);
    damping->addWidget(FDamping);
    damping->addSpacing(12);
    damping->addWidget(FPitchLabel);
    damping->addWidget(FPitch);
    damping->addStretch();
    layout->addLayout(damping);
    layout->setSizeConstraint(QLayout::SetFixedSize); // as the grid of the object shown

    connect(FGrid, &TModeGrid::TermChanged, this, &TMixerWindow::TermChanged);
    connect(FGrid, &TModeGrid::TermRemoved, this, &TMixerWindow::TermRemoved);
    connect(FGrid, &TModeGrid::CurrentNameChanged, FCellLine, &QLabel::setText);
    connect(FClear, &QPushButton::clicked, this, &TMixerWindow::ClearWanted);
    connect(FSingle, &QPushButton::clicked, this, &TMixerWindow::SingleModeWanted);
    connect(FDamping, &QDoubleSpinBox::valueChanged, this, &TMixerWindow::DampingChanged);
    connect(FPitch, &QSpinBox::valueChanged, this,
            [this](int hz) { emit PitchChanged(static_cast<double>(hz)); });
    Retranslate();
}

void TMixerWindow::Follow(const TSimulation &sim)
{
    const bool shown = sim.State().MixShown;
    // Nothing is touched while the kind, the mix and the shown flag are the same as last time, so
    // repeated calls cost little.
    if (sim.Kind() == FGrid->Kind() && shown == FMixShown && sim.Mix() == FShownMix)
        return;
    // The grid must have the new object's kind before ShowMix fills it with that object's terms.
    if (sim.Kind() != FGrid->Kind())
        FGrid->SetKind(sim.Kind());
    FShownMix = sim.Mix();
    FMixShown = shown;
    FGrid->ShowMix(FShownMix);
    FClear->setEnabled(shown && !FShownMix.Empty());
    FSingle->setEnabled(shown);
    // While no mix is shown, the box keeps its value. It rounds to two decimals, so a damping of
    // 0.123 appears as 0.12; with its signals blocked, that rounded value is not sent back through
    // DampingChanged.
    if (shown && FDamping->value() != FShownMix.Damping()) {
        const QSignalBlocker quiet(FDamping); // shown, not asked for
        FDamping->setValue(FShownMix.Damping());
    }
}

double TMixerWindow::Damping() const
{
    return FDamping->value();
}

void TMixerWindow::SetPitch(double hz)
{
    // Sets the box without emitting PitchChanged. The pitch is rounded to whole hertz, 219.6 to
    // 220, and the box limits it to its range.
    const QSignalBlocker quiet(FPitch);
    FPitch->setValue(static_cast<int>(std::lrint(hz)));
}

void TMixerWindow::Retranslate()
{
    setWindowTitle(tr("Módusok keverése"));
    FClear->setText(tr("Törlés"));
    FSingle->setText(tr("Egyetlen módus"));
    FDampingLabel->setText(tr("Csillapítás:"));
    FPitchLabel->setText(tr("Hangmagasság:"));
    FGrid->Retranslate();
}

void TMixerWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

// Esc closes the tool window, as it does a dialog.
void TMixerWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Esc closes; with Shift or another modifier the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

// First shown beside the main window, their tops level: on its right, or
// on its left when the screen has no room there, or else at the screen's
// right edge; later where the user left it.
void TMixerWindow::showEvent(QShowEvent *event)
{
    // FPlaced lets this run once, so a position the user chose survives hiding and showing again.
    // Without a parent there is nothing to stand beside, and no position is set.
    if (!FPlaced && parentWidget() != nullptr) {
        FPlaced = true;
        const QRect main = parentWidget()->window()->frameGeometry();
        const QRect screen = parentWidget()->screen()->availableGeometry();
        const int width = frameGeometry().width();
        // QRect::right() is the last column inside, hence the + 1. With the main window on columns
        // 100 to 899 and the screen on 0 to 1279, a width of 300 fits at 900. A width of 400 would
        // end at 1300, past 1280; on the left it would start at -300, so it goes to 880 and
        // overlaps the main window.
        int left = main.right() + 1;
        if (left + width > screen.right() + 1)
            left = main.left() - width >= screen.left() ? main.left() - width
                                                        : screen.right() + 1 - width;
        move(left, main.top());
    }
    // The keys go to the grid's current cell until the user moves on.
    if (focusWidget() == nullptr)
        FGrid->SetCurrentCell(FGrid->CurrentCell());
    QWidget::showEvent(event);
}
