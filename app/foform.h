// The main window of Kvelmar: the 3D view on the left, the control panel on
// the right, the menus and the empty status bar. It owns the five wave
// objects, keeps the simulation state (running, full field, display) and
// runs the frame loop that draws the current object about 60 times a second.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "wave/wave.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSpinBox;
class QStatusBar;
class TFSpinEdit;
class TGMPView;
class THelpWindow;
class TSpeedButton;
enum class TGlyphKind;

class TFoForm : public QMainWindow
{
    Q_OBJECT
    friend class TFoFormTest; // the tests read and drive the private state

public:
    // dataDir: the folder of the mesh files and of the help file, with its
    // trailing '/'. Builds the window and runs FormCreate; mesh files that
    // fail to load are reported in the error box.
    explicit TFoForm(const QString &dataDir, QWidget *parent = nullptr);
    ~TFoForm() override;

    // Draws one frame of the current object into the view.
    void RenderFrame();

    // Passes of the frame loop per second; 0 draws as fast as possible.
    void SetFrameRate(int fps);
    int FrameRate() const { return FFrameRate; }
    bool FrameLoopRunning() const { return FFrameTimer.isActive(); }

    // The state, read-only.
    bool Running() const { return FRunning; }
    bool FullField() const { return FFullField; }
    bool FilledWire() const { return FFilledWire; }
    bool Closing() const { return FClosing; }
    TWaveKind Kind() const { return FKind; }
    const TWaveObject *Current() const { return FCurrent; }
    const TWaveObjects &Objects() const { return *FObjs; }
    double CurrentPhase() const { return Phase; }
    TGMPView *View() const { return GMP; }

    static constexpr int DefaultFrameRate = 60;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    // Menu items and speed buttons
    void KilepesClick();
    void StartClick();
    void StartGombClick();
    void StopClick();
    void StopGombClick();
    void MerevClick();
    void MerevGombClick();
    void HurClick();
    void HurGombClick();
    void KorClick();
    void KorGombClick();
    void TeglalapClick();
    void TeglaGombClick();
    void DrotvazClick();
    void DrotvazGombClick();
    void KitoltottClick();
    void KitoltottGombClick();
    void KitoltottdrotvazClick();
    void TartalomClick();

    // Inputs
    void MeretEditChange();
    void NodeSpinChange();
    void NodeSpinVChange();
    void NodeSpinFChange();

    // One pass of the frame loop
    void FramePass();

private:
    // Building the window
    void CreateMenus();
    void CreatePanel();
    void ConnectHandlers();
    void NameControls();
    TSpeedButton *CreateSpeedButton(int left, int top, int group, bool allowAllUp, TGlyphKind glyph,
                                    const QString &hint);
    QLabel *CreateStaticText(const QString &text, int left, int top, int room);
    QSpinBox *CreateSpinEdit(int left, int top, int maximum, int maxLength);

    // The form's own events
    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool &canClose);
    void FormClose();

    // Commands
    void StartPause();
    void StopAndReset();
    void ShowFullField();
    void EnableNodeCount(bool enable);
    void EnableNodeLines(bool enable);
    void EnableFilledModes(bool enable);
    void SelectWireframeWithoutFrame();

    // Objects and inputs
    void LoadAtStart(void (*init)(TWaveObjects &, const std::string &), TWaveKind kind);
    void SelectObject(TWaveObject &obj);
    void UpdateWavelength();
    void DrawCurrentObject();
    void AdvancePhase();
    void ReportMeshError(const std::exception &error);

    // Frame loop
    void StartFrameLoop();
    void ScheduleNextPass();

    // Controls
    TGMPView *GMP = nullptr;
    QWidget *FClient = nullptr; // the client area below the menu bar
    QMenu *FileMenu = nullptr;
    QAction *Kilepes = nullptr;
    QMenu *Szimulacio = nullptr;
    QAction *Start = nullptr;
    QAction *Stop = nullptr;
    QAction *Merev = nullptr;
    QMenu *Nezet = nullptr;
    QMenu *Objektum = nullptr;
    QAction *Hur = nullptr;
    QAction *Kor = nullptr;
    QAction *Teglalap = nullptr;
    QMenu *Megjelenit = nullptr;
    QAction *Drotvaz = nullptr;
    QAction *Kitoltott = nullptr;
    QAction *Kitoltottdrotvaz = nullptr;
    QMenu *Sugo = nullptr;
    QAction *Tartalom = nullptr;
    QActionGroup *SimulationGroup = nullptr;
    QActionGroup *ObjectGroup = nullptr;
    QActionGroup *DisplayGroup = nullptr;
    QWidget *Panel1 = nullptr;
    TSpeedButton *StartGomb = nullptr;
    TSpeedButton *StopGomb = nullptr;
    TSpeedButton *MerevGomb = nullptr;
    TSpeedButton *HurGomb = nullptr;
    TSpeedButton *KorGomb = nullptr;
    TSpeedButton *TeglaGomb = nullptr;
    TSpeedButton *DrotvazGomb = nullptr;
    TSpeedButton *KitoltottDrotvazGomb = nullptr;
    TSpeedButton *KitoltottGomb = nullptr;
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
    QLabel *LambdaCimke = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    THelpWindow *FHelpWindow = nullptr; // created when first asked for

    // State
    bool FRunning = false;
    bool FFilledWire = false;
    bool FFullField = false;
    bool FClosing = false;
    std::unique_ptr<TWaveObjects> FObjs; // the five wave objects, zero-filled
    TWaveObject *FCurrent = nullptr;     // FStringObj, FCircleObj or FSquareObj
    TWaveKind FKind = wkString;
    TColor FSavedColor = 0;
    QString FDataDir;  // given at construction
    QString FExeDir;   // set by FormCreate
    QString FHelpFile; // set by FormCreate
    double Phase = 0;  // radians; +0.1 per animated frame, never reset

    // Frame loop
    QTimer FFrameTimer;
    QElapsedTimer FClock;
    double FNextDueMs = 0;
    int FFrameRate = DefaultFrameRate;
    bool FLoopStarted = false;
    bool FCentred = false;
};
