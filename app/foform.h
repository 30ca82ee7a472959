// SPDX-License-Identifier: GPL-3.0-or-later
// The main window of Kvelmar: the 3D view on the left, the control panel on
// the right, the menus and the empty status bar. It is glue: each menu item
// and speed button runs one command of the simulation, each input passes
// its value to it, and the control state that the simulation gives back is
// applied to the widgets. The frame loop draws the frames.
#pragma once

#include <QMainWindow>
#include <memory>

#include "app/language.h"
#include "sim/controlstate.h"
#include "wave/modemix.h"

class QAction;
class QActionGroup;
class QMenu;
class QStatusBar;
class TControlPanel;
class TFrameComposer;
class TFrameLoop;
class TGMPView;
class THelpWindow;
class TPresentation;
class TSimulation;
class TSpeedButton;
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

    // Passes of the frame loop per second; 0 draws as fast as possible.
    void SetFrameRate(int fps);
    int FrameRate() const;
    bool FrameLoopRunning() const;
    TFrameLoop &FrameLoop() { return *FLoop; }

    const TSimulation &Simulation() const { return *FSim; }
    bool Closing() const { return FClosing; }
    TGMPView *View() const { return GMP; }
    TViewExporter &Exporter() { return *FExporter; }
    bool FullScreen() const; // Nézet › Teljes képernyő

    static constexpr int DefaultFrameRate = 60;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Building the window
    void CreateMenus();
    void ConnectHandlers();
    void ConnectNavigator();
    void NameControls();
    void RetranslateUi();
    void ChooseLanguage(TLanguage language);
    void ChooseModes(bool exact);
    static QString NavigatorHint();

    // The form's own events
    void FormActivate();
    void FormClose();

    // Runs a command of the simulation and shows the state it leaves.
    template <typename Command> void Run(const Command &command);
    void ApplyControlState(const TControlState &state, bool force = false);
    void ApplyStartCaption(const TControlState &state);
    void ApplyStateTexts(const TControlState &state);
    void ShowStatus();
    void ReportMeshErrors();
    void FramePass();
    void TartalomClick();
    void FullScreenChanged(bool on);

    // Controls
    TGMPView *GMP = nullptr;
    QWidget *FClient = nullptr; // the client area below the menu bar
    TControlPanel *Panel1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *FileMenu = nullptr;
    QAction *KepMentese = nullptr;
    QAction *AnimacioMentese = nullptr;
    QAction *Kilepes = nullptr;
    QMenu *Szimulacio = nullptr;
    QAction *Start = nullptr;
    QAction *Stop = nullptr;
    QAction *Merev = nullptr;
    QAction *LeptetesElore = nullptr;
    QAction *LeptetesVissza = nullptr;
    QMenu *Sebesseg = nullptr;
    QAction *NegyedSebesseg = nullptr;
    QAction *FelSebesseg = nullptr;
    QAction *NormalSebesseg = nullptr;
    QAction *DuplaSebesseg = nullptr;
    QAction *PontosModusok = nullptr; // the exact modes, checkable
    QMenu *Nezet = nullptr;
    QMenu *Objektum = nullptr;
    QAction *Hur = nullptr;
    QAction *Kor = nullptr;
    QAction *Teglalap = nullptr;
    QMenu *Megjelenit = nullptr;
    QAction *Drotvaz = nullptr;
    QAction *Kitoltott = nullptr;
    QAction *Kitoltottdrotvaz = nullptr;
    QAction *Alapnezet = nullptr;
    QMenu *Nyelv = nullptr;
    QAction *Magyar = nullptr;
    QAction *English = nullptr;
    QAction *TeljesKepernyo = nullptr;     // F11: full screen on and off
    QAction *TeljesKepernyoVege = nullptr; // Esc: off; the window's only while full screen
    QMenu *Sugo = nullptr;
    QAction *Tartalom = nullptr;
    QActionGroup *SimulationGroup = nullptr;
    QActionGroup *ObjectGroup = nullptr;
    QActionGroup *DisplayGroup = nullptr;
    QActionGroup *SpeedGroup = nullptr;
    QActionGroup *LanguageGroup = nullptr;
    TViewNavigator *FNavigator = nullptr;   // the mouse and keys on the view
    THelpWindow *FHelpWindow = nullptr;     // created when first asked for
    TPresentation *FPresentation = nullptr; // full screen

    std::unique_ptr<TSimulation> FSim;
    std::unique_ptr<TFrameComposer> FComposer;
    std::unique_ptr<TViewExporter> FExporter; // File: saving the view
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
