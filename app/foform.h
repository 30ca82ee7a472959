// SPDX-License-Identifier: GPL-3.0-or-later
// The main window of Kvelmar: the 3D view on the left, the control panel on
// the right, the menus and the empty status bar. It is glue: each menu item
// and speed button runs one command of the simulation, each input passes
// its value to it, and the control state that the simulation gives back is
// applied to the widgets. The frame loop draws the frames.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <memory>
#include <span>
#include <vector>

#include "app/language.h"
#include "sim/controlstate.h"
#include "wave/blow.h"
#include "wave/modemix.h"

class QAction;
class QStatusBar;
class TControlPanel;
class TFrameComposer;
class TFrameLoop;
class TGMPView;
class THelpWindow;
class TMixerWindow;
class TPresentation;
class TSimulation;
class TSoundFeed;
class TSoundPlayer;
class TSpeedButton;
class TStrikeTool;
class TViewExporter;
class TViewNavigator;

class TFoForm : public QMainWindow
{
    Q_OBJECT

public:
    // dataDir: the folder of the mesh files and of the help file, with its
    // trailing '/'. Builds the window and runs FormCreate; mesh files that
    // fail to load are reported in the error box.
    explicit TFoForm(const QString &dataDir, QWidget *parent = nullptr);
    ~TFoForm() override;

    // Draws one frame of the current object into the view.
    void RenderFrame();

    // The modes the window starts in (--modes, or the menu's last choice);
    // not remembered. The menu item remembers what the user chooses.
    void StartInModes(TModes modes);
    // The object and the mix of modes the window starts with (--mix).
    void StartWithMix(TWaveKind object, const TModeMix &mix);
    // The start with a blow (--strike, --pluck): the object set going at once.
    void StartWithBlow(TWaveKind object, const TBlowSpec &blow, double damping);

    // Passes of the frame loop per second; 0 draws as fast as possible.
    void SetFrameRate(int fps);
    int FrameRate() const;
    bool FrameLoopRunning() const;
    TFrameLoop &FrameLoop() { return *FLoop; }

    const TSimulation &Simulation() const { return *FSim; }
    bool Closing() const { return FClosing; }
    TGMPView *View() const { return GMP; }
    TViewExporter &Exporter() { return *FExporter; }
    // The mixer (Szimuláció › Módusok keverése…); nullptr until first opened.
    TMixerWindow *Mixer() const { return FMixer; }
    // The strike tool (Szimuláció › Megütés): on while its item is checked.
    TStrikeTool *StrikeTool() const { return FStrike; }
    bool FullScreen() const; // Nézet › Teljes képernyő
    // The sound of what the view shows (Szimuláció › Hang), at Pitch() Hz.
    bool SoundOn() const { return FSoundOn; }
    double Pitch() const { return FPitch; }
    void SetPitch(double hz);
    TSoundPlayer &SoundPlayer() { return *FPlayer; }

    static constexpr int DefaultFrameRate = 60;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The menus as a table (MenuRows): one row per menu, separator and item,
    // in the order they are shown. An item runs a command of the simulation
    // (through Run, as every control does) or a slot of the window; its
    // speed button, if it has one, runs the same command and shows the same
    // state. A toggle's slot turns its setting over; its check mark shows
    // the setting.
    enum class TRowKind
    {
        Menu,
        Separator,
        Item,
        Toggle,
        Radio, // one of the checkable items of its menu, one of which is checked
    };
    struct TMenuRow
    {
        TRowKind Kind = TRowKind::Item;
        const char *Name = nullptr; // the object name scripts and tests find it by
        const char *In = nullptr;   // the menu it is in; none: the menu bar
        // Translated with tr() (marked QT_TR_NOOP); none: worded from the
        // control state (ApplyStartCaption).
        const char *Text = nullptr;
        bool OwnName = false;  // the text is the same in every language
        QKeySequence Key = {}; // works whenever the window is active
        void (*Simulate)(TSimulation &) = nullptr;
        void (TFoForm::*Slot)() = nullptr;
        bool (*Enabled)(const TControlState &) = nullptr; // none: always enabled
        bool (*Checked)(const TControlState &) = nullptr; // none: the window checks it
        TSpeedButton *TControlPanel::*Button = nullptr;
        bool (*Down)(const TControlState &) = nullptr; // the button's; none: as Checked
        const char *Hint = nullptr; // the button's, in the panel's context; none: no hint
    };
    static std::span<const TMenuRow> MenuRows();
    // A menu or an item built from its row.
    struct TMenuEntry
    {
        const TMenuRow *Row;
        QAction *Action; // a menu's: its menuAction
    };

    // Building the window
    void CreateMenus();
    void ConnectHandlers();
    void ConnectNavigator();
    void NameControls();
    void RetranslateUi();
    QAction *Item(const char *name) const;
    void ChooseLanguage(TLanguage language);
    static QString NavigatorHint();

    // The form's own events
    void FormActivate();
    void FormClose();

    // The menu items' slots
    void KepMenteseClick();
    void AnimacioMenteseClick();
    void KilepesClick();
    void PontosModusokClick();
    void ModusokKevereseClick();
    void MegutesClick();
    void HangClick();
    void TeljesKepernyoClick();
    void MagyarClick();
    void EnglishClick();
    void TartalomClick();

    // Runs a command of the simulation and shows the state it leaves.
    template <typename Command> void Run(const Command &command);
    void ApplyControlState(const TControlState &state, bool force = false);
    void ApplyStartCaption(const TControlState &state);
    void ApplyStateTexts(const TControlState &state);
    void ShowStatus();
    void SetStrikeTool(bool on);
    void BlowAndRun(const TBlowSpec &blow, double damping);
    double BlowDamping() const;
    void ReportMeshErrors();
    void FramePass();
    void FullScreenChanged(bool on);
    void SetSound(bool on);
    void FollowSound();
    void SoundUnavailable();

    // Controls
    TGMPView *GMP = nullptr;
    QWidget *FClient = nullptr; // the client area below the menu bar
    TControlPanel *Panel1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::vector<TMenuEntry> FMenus;         // in the rows' order
    QAction *TeljesKepernyoVege = nullptr;  // Esc: the window's only while full screen
    TViewNavigator *FNavigator = nullptr;   // the mouse and keys on the view
    THelpWindow *FHelpWindow = nullptr;     // created when first asked for
    TMixerWindow *FMixer = nullptr;         // created when first asked for
    TStrikeTool *FStrike = nullptr;         // the blows given on the view
    TPresentation *FPresentation = nullptr; // full screen

    std::unique_ptr<TSimulation> FSim;
    std::unique_ptr<TFrameComposer> FComposer;
    std::unique_ptr<TViewExporter> FExporter; // File: saving the view
    std::unique_ptr<TSoundFeed> FSoundFeed;   // the tones of the scene shown
    TSoundPlayer *FPlayer = nullptr;
    double FPitch = 0;
    bool FSoundOn = false;
    bool FStruck = false;        // a blow since the sound last followed
    bool FSoundReported = false; // the missing device told once
    TFrameLoop *FLoop = nullptr;
    TControlState FShown;   // the control state the widgets show
    bool FApplying = false; // widgets being written: their signals are not commands
    bool FClosing = false;
    bool FViewFocused = false; // the view has the keys: the status bar names them
    bool FLoopStarted = false;
    bool FCentred = false;
    QString FDataDir; // given at construction
    QString FExeDir;  // set by FormCreate
    QString FHelpFile;
};
