// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/foform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <cstring>
#include <functional>
#include <utility>

#include "app/controlpanel.h"
#include "app/errorbox.h"
#include "app/frameloop.h"
#include "app/fspin/fspin.h"
#include "app/glyphs.h"
#include "app/gmpview.h"
#include "app/helpwindow.h"
#include "app/language.h"
#include "app/meshmessage.h"
#include "app/modesetting.h"
#include "app/presentation.h"
#include "app/shortcutpriority.h"
#include "app/speedbutton.h"
#include "app/viewexporter.h"
#include "app/viewnavigator.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"

namespace {

// The client area below the menu bar and the places of its three parts.
constexpr int ClientWidth = 634;
constexpr int ClientHeight = 440;
const QRect ViewRect(0, 0, 480, 406);
const QRect PanelRect(480, 0, 155, 406); // one column past the client area, never seen
const QRect StatusBarRect(0, 406, 634, 34);

constexpr int WindowFontPixels = 11;
const QColor WindowColor(0x80, 0x80, 0x80); // clGray

// The help file of each language, beside the program.
QString HelpFileFor(TLanguage language)
{
    return language == TLanguage::English ? QStringLiteral("kvelmar-en.hlp")
                                          : QStringLiteral("kvelmar.hlp");
}

std::string LocalPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// ---------------------------------------------------------------------------
// Building the window

TFoForm::TFoForm(const QString &dataDir, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      FDataDir(dataDir)
{
    setWindowTitle(QStringLiteral("Kvelmar"));
    setWindowIcon(QIcon(QPixmap::fromImage(MakeProgramIcon())));

    FClient = new QWidget(this);
    FClient->setFixedSize(ClientWidth, ClientHeight);
    FClient->setFont(SansSerif(WindowFontPixels));
    SetBackground(FClient, QPalette::Window, WindowColor);
    setCentralWidget(FClient);

    GMP = new TGMPView(FClient);
    GMP->setGeometry(ViewRect);
    TGMP &gmp = GMP->Gmp();
    // Qt holds back the resize of a widget that is not shown yet; the view's
    // surfaces take the layout's size now, so frames drawn before the window
    // shows (tests) have it too.
    // The scene is fitted into the view, so a full-screen view shows it whole.
    GMP->SetFitScene(true);
    GMP->ResizeRenderer(ViewRect.size());
    SetStartView(gmp);

    CreateMenus();
    Panel1 = new TControlPanel(FClient);
    Panel1->setGeometry(PanelRect);

    StatusBar1 = new QStatusBar(FClient);
    StatusBar1->setGeometry(StatusBarRect);
    StatusBar1->setSizeGripEnabled(false);
    SetBackground(StatusBar1, QPalette::Window, StatusBar1->palette().color(QPalette::Button));

    FPresentation = new TPresentation(this, FClient, GMP, Panel1, StatusBar1);
    connect(TeljesKepernyo, &QAction::toggled, FPresentation, &TPresentation::SetFullScreen);
    connect(TeljesKepernyoVege, &QAction::triggered, FPresentation, &TPresentation::Leave);
    connect(FPresentation, &TPresentation::FullScreenChanged, this, &TFoForm::FullScreenChanged);

    // The window takes the size of its menu bar and client area, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FSim = std::make_unique<TSimulation>(LocalPath(dataDir));
    FComposer = std::make_unique<TFrameComposer>(*FSim, gmp);
    FExporter = std::make_unique<TViewExporter>(this, *FSim, *GMP);
    FLoop = new TFrameLoop(this);
    connect(FLoop, &TFrameLoop::Pass, this, &TFoForm::FramePass);

    NameControls();
    // FormCreate: the simulation's set-up, then the help file's name.
    FSim->Load();
    ReportMeshErrors();
    FExeDir = FDataDir;
    FHelpFile = FExeDir + HelpFileFor(CurrentLanguage());
    RetranslateUi();
    ApplyControlState(FSim->State(), true);
    ConnectHandlers();
    ConnectNavigator();

    // The keyboard focus always rests in one of the inputs: the menu keys
    // must win there.
    auto *priority = new TMenuShortcutPriority(this);
    for (QWidget *input :
         {static_cast<QWidget *>(Panel1->MeretEdit), static_cast<QWidget *>(Panel1->NodeSpin),
          static_cast<QWidget *>(Panel1->NodeSpinV), static_cast<QWidget *>(Panel1->NodeSpinF),
          static_cast<QWidget *>(Panel1->AtmeroSpin)})
        priority->Watch(input);
}

TFoForm::~TFoForm() = default;

bool TFoForm::FullScreen() const
{
    return FPresentation->FullScreen();
}

// The menu item shows the state, and Esc belongs to the window only while
// it is full screen: otherwise the key stays with whatever has the focus.
void TFoForm::FullScreenChanged(bool on)
{
    const QSignalBlocker quiet(TeljesKepernyo);
    TeljesKepernyo->setChecked(on);
    if (on)
        addAction(TeljesKepernyoVege);
    else
        removeAction(TeljesKepernyoVege);
}

// Every control and menu item carries its name, so scripts and tests can
// find it with findChild and drive it as a user would.
void TFoForm::NameControls()
{
    const TControlPanel &p = *Panel1;
    const std::pair<QObject *, const char *> names[] = {
        {this, "FoForm"},
        {GMP, "GMP"},
        {FileMenu, "FileMenu"},
        {KepMentese, "KepMentese"},
        {AnimacioMentese, "AnimacioMentese"},
        {Kilepes, "Kilepes"},
        {Szimulacio, "Szimulacio"},
        {Start, "Start"},
        {Stop, "Stop"},
        {Merev, "Merev"},
        {LeptetesElore, "LeptetesElore"},
        {LeptetesVissza, "LeptetesVissza"},
        {Sebesseg, "Sebesseg"},
        {NegyedSebesseg, "NegyedSebesseg"},
        {FelSebesseg, "FelSebesseg"},
        {NormalSebesseg, "NormalSebesseg"},
        {DuplaSebesseg, "DuplaSebesseg"},
        {PontosModusok, "PontosModusok"},
        {Nezet, "Nezet"},
        {Objektum, "Objektum"},
        {Hur, "Hur"},
        {Kor, "Kor"},
        {Teglalap, "Teglalap"},
        {Megjelenit, "Megjelenit"},
        {Drotvaz, "Drotvaz"},
        {Kitoltott, "Kitoltott"},
        {Kitoltottdrotvaz, "Kitoltottdrotvaz"},
        {Alapnezet, "Alapnezet"},
        {TeljesKepernyo, "TeljesKepernyo"},
        {TeljesKepernyoVege, "TeljesKepernyoVege"},
        {Sugo, "Sugo"},
        {Tartalom, "Tartalom"},
        {Nyelv, "Nyelv"},
        {Magyar, "Magyar"},
        {English, "English"},
        {Panel1, "Panel1"},
        {p.StartGomb, "StartGomb"},
        {p.StopGomb, "StopGomb"},
        {p.MerevGomb, "MerevGomb"},
        {p.HurGomb, "HurGomb"},
        {p.KorGomb, "KorGomb"},
        {p.TeglaGomb, "TeglaGomb"},
        {p.DrotvazGomb, "DrotvazGomb"},
        {p.KitoltottDrotvazGomb, "KitoltottDrotvazGomb"},
        {p.KitoltottGomb, "KitoltottGomb"},
        {p.MeretText, "MeretText"},
        {p.MeretEdit, "MeretEdit"},
        {p.MeretUnitLabel, "MeretUnitLabel"},
        {p.NodeText, "NodeText"},
        {p.NodeSpin, "NodeSpin"},
        {p.NodeLineText, "NodeLineText"},
        {p.VisszText, "VisszText"},
        {p.NodeSpinV, "NodeSpinV"},
        {p.FuggText, "FuggText"},
        {p.NodeSpinF, "NodeSpinF"},
        {p.AtmeroText, "AtmeroText"},
        {p.AtmeroSpin, "AtmeroSpin"},
        {p.LambdaCimke, "LambdaCimke"},
        {p.FrekvenciaCimke, "FrekvenciaCimke"},
        {StatusBar1, "StatusBar1"},
    };
    for (const auto &[object, name] : names) {
        object->setObjectName(QLatin1String(name));
    }
}

// The captions are set by RetranslateUi, in the current language.
void TFoForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setNativeMenuBar(false);

    auto addItem = [this](QMenu *menu, const QString &caption, QActionGroup *group,
                          const QKeySequence &shortcut) {
        QAction *item = menu->addAction(caption);
        if (group != nullptr) {
            item->setCheckable(true);
            item->setActionGroup(group);
        }
        item->setShortcut(shortcut);
        addAction(item); // the shortcut works whenever the window is active
        return item;
    };
    auto radioGroup = [this]() {
        auto *group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        return group;
    };

    FileMenu = bar->addMenu(QString());
    KepMentese = addItem(FileMenu, QString(), nullptr, QKeySequence(Qt::CTRL | Qt::Key_S));
    AnimacioMentese = addItem(FileMenu, QString(), nullptr, QKeySequence());
    FileMenu->addSeparator();
    Kilepes = addItem(FileMenu, QString(), nullptr, QKeySequence(Qt::ALT | Qt::Key_X));

    Szimulacio = bar->addMenu(QString());
    SimulationGroup = radioGroup();
    Start = addItem(Szimulacio, QString(), SimulationGroup, QKeySequence());
    Stop = addItem(Szimulacio, QString(), SimulationGroup, QKeySequence());
    Merev = addItem(Szimulacio, QString(), SimulationGroup, QKeySequence());
    // Stepping and the speed: function keys, which no input uses and which
    // sit in the same place on every keyboard layout; back on the left.
    Szimulacio->addSeparator();
    LeptetesElore = addItem(Szimulacio, QString(), nullptr, QKeySequence(Qt::Key_F6));
    LeptetesVissza = addItem(Szimulacio, QString(), nullptr, QKeySequence(Qt::Key_F5));
    Szimulacio->addSeparator();
    Sebesseg = Szimulacio->addMenu(QString());
    SpeedGroup = radioGroup();
    NegyedSebesseg = addItem(Sebesseg, QString(), SpeedGroup, QKeySequence());
    FelSebesseg = addItem(Sebesseg, QString(), SpeedGroup, QKeySequence());
    NormalSebesseg = addItem(Sebesseg, QString(), SpeedGroup, QKeySequence());
    DuplaSebesseg = addItem(Sebesseg, QString(), SpeedGroup, QKeySequence());
    // The exact modes: on or off, for every object.
    Szimulacio->addSeparator();
    PontosModusok = addItem(Szimulacio, QString(), nullptr, QKeySequence());
    PontosModusok->setCheckable(true);

    Nezet = bar->addMenu(QString());
    Objektum = Nezet->addMenu(QString());
    ObjectGroup = radioGroup();
    Hur = addItem(Objektum, QString(), ObjectGroup, QKeySequence(Qt::CTRL | Qt::Key_H));
    Kor = addItem(Objektum, QString(), ObjectGroup, QKeySequence(Qt::CTRL | Qt::Key_K));
    Teglalap = addItem(Objektum, QString(), ObjectGroup, QKeySequence(Qt::CTRL | Qt::Key_T));

    Megjelenit = Nezet->addMenu(QString());
    DisplayGroup = radioGroup();
    Drotvaz = addItem(Megjelenit, QString(), DisplayGroup, QKeySequence(Qt::CTRL | Qt::Key_D));
    Kitoltott = addItem(Megjelenit, QString(), DisplayGroup, QKeySequence(Qt::CTRL | Qt::Key_F));
    Kitoltottdrotvaz =
        addItem(Megjelenit, QString(), DisplayGroup, QKeySequence(Qt::CTRL | Qt::Key_V));
    // Ctrl+0: "back to the start size" in many programs.
    Nezet->addSeparator();
    Alapnezet = addItem(Nezet, QString(), nullptr, QKeySequence(Qt::CTRL | Qt::Key_0));
    // F11 both ways, as in most programs; Esc also leaves, but only takes
    // the key while the window is full screen (SetFullScreenKeys).
    TeljesKepernyo = addItem(Nezet, QString(), nullptr, QKeySequence(Qt::Key_F11));
    TeljesKepernyo->setCheckable(true);
    TeljesKepernyoVege = new QAction(this);
    TeljesKepernyoVege->setShortcut(QKeySequence(Qt::Key_Escape));

    // The languages' names are their own, whichever language is in force.
    Nezet->addSeparator();
    Nyelv = Nezet->addMenu(QString());
    LanguageGroup = radioGroup();
    Magyar = addItem(Nyelv, QStringLiteral("Magyar"), LanguageGroup, QKeySequence());
    English = addItem(Nyelv, QStringLiteral("English"), LanguageGroup, QKeySequence());

    Sugo = bar->addMenu(QString());
    Tartalom = addItem(Sugo, QString(), nullptr, QKeySequence());
}

// Every text of the window in the current language: the menus, the panel,
// the texts the control state names, the status bar's hint and the help.
void TFoForm::RetranslateUi()
{
    const std::pair<QMenu *, QString> menus[] = {
        {FileMenu, tr("&File")},    {Szimulacio, tr("S&zimuláció")},
        {Sebesseg, tr("Sebesség")}, {Nezet, tr("&Nézet")},
        {Objektum, tr("Objektum")}, {Megjelenit, tr("Megjelenítés")},
        {Nyelv, tr("Nyelv")},       {Sugo, tr("&Súgó")},
    };
    for (const auto &[menu, title] : menus)
        menu->setTitle(title);
    const std::pair<QAction *, QString> items[] = {
        {KepMentese, tr("Kép mentése…")},
        {AnimacioMentese, tr("Animáció mentése…")},
        {Kilepes, tr("Kilépés")},
        {Stop, tr("Stop")},
        {Merev, tr("Teljes hullámtér")},
        {LeptetesElore, tr("Léptetés előre")},
        {LeptetesVissza, tr("Léptetés vissza")},
        {NegyedSebesseg, tr("Negyed sebesség")},
        {FelSebesseg, tr("Fél sebesség")},
        {NormalSebesseg, tr("Normál sebesség")},
        {DuplaSebesseg, tr("Dupla sebesség")},
        {PontosModusok, tr("Pontos módusok")},
        {Hur, tr("Húr")},
        {Kor, tr("Kör")},
        {Teglalap, tr("Téglalap")},
        {Drotvaz, tr("Drótváz")},
        {Kitoltott, tr("Kitöltött")},
        {Kitoltottdrotvaz, tr("Kitöltött drótváz")},
        {Alapnezet, tr("Alapnézet")},
        {TeljesKepernyo, tr("Teljes képernyő")},
        {TeljesKepernyoVege, tr("Teljes képernyő vége")},
        {Tartalom, tr("Tartalom")},
    };
    for (const auto &[item, caption] : items)
        item->setText(caption);
    (CurrentLanguage() == TLanguage::English ? English : Magyar)->setChecked(true);
    Panel1->Retranslate();
    ApplyStateTexts(FSim->State());
    FHelpFile = FExeDir + HelpFileFor(CurrentLanguage());
    if (FHelpWindow != nullptr && FHelpWindow->isVisible())
        FHelpWindow->OpenFile(FHelpFile);
}

void TFoForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && FSim != nullptr)
        RetranslateUi();
    QMainWindow::changeEvent(event);
}

// A language chosen in the menu takes effect at once and is remembered.
void TFoForm::ChooseLanguage(TLanguage language)
{
    StoreLanguage(language);
    InstallLanguage(language);
}

// The modes chosen in the menu, remembered as the language is.
void TFoForm::ChooseModes(bool exact)
{
    const TModes modes = exact ? TModes::Exact : TModes::Classic;
    StoreModes(modes);
    Run([this, modes] { FSim->SetModes(modes); });
}

void TFoForm::StartInModes(TModes modes)
{
    Run([this, modes] { FSim->SetModes(modes); });
}

void TFoForm::StartWithMix(TWaveKind object, const TModeMix &mix)
{
    Run([this, object, &mix] {
        FSim->SelectObject(object);
        FSim->SetMix(mix);
    });
}

// What the status bar says: while the view has the keyboard focus, which
// keys turn and zoom it; else nothing.
void TFoForm::ShowStatus()
{
    if (FViewFocused)
        StatusBar1->showMessage(NavigatorHint());
    else
        StatusBar1->clearMessage();
}

QString TFoForm::NavigatorHint()
{
    return tr("Forgatás: húzás vagy nyilak – nagyítás: görgő, + és − – alapnézet: dupla kattintás "
              "vagy Ctrl+0");
}

// Each menu item and speed button runs one command; the inputs pass their
// values. The inputs' handlers run whenever a value changes, except while
// the window itself writes the state into them.
void TFoForm::ConnectHandlers()
{
    TSimulation *sim = FSim.get();
    const TControlPanel &p = *Panel1;
    struct TControlCommand
    {
        QAction *Item;
        TSpeedButton *Button; // none for some items
        std::function<void()> Command;
    };
    const TControlCommand commands[] = {
        {Start, p.StartGomb, [sim] { sim->StartPause(); }},
        {Stop, p.StopGomb, [sim] { sim->Stop(); }},
        {Merev, p.MerevGomb, [sim] { sim->ShowFullField(); }},
        {Hur, p.HurGomb, [sim] { sim->SelectObject(wkString); }},
        {Kor, p.KorGomb, [sim] { sim->SelectObject(wkCircle); }},
        {Teglalap, p.TeglaGomb, [sim] { sim->SelectObject(wkSquare); }},
        {Drotvaz, p.DrotvazGomb, [sim] { sim->SetDisplay(TDisplay::Wireframe); }},
        {Kitoltott, p.KitoltottGomb, [sim] { sim->SetDisplay(TDisplay::Filled); }},
        {Kitoltottdrotvaz, p.KitoltottDrotvazGomb,
         [sim] { sim->SetDisplay(TDisplay::FilledWireframe); }},
        {LeptetesElore, nullptr, [sim] { sim->StepForward(); }},
        {LeptetesVissza, nullptr, [sim] { sim->StepBack(); }},
        {Alapnezet, nullptr, [sim] { sim->ResetView(); }},
        {NegyedSebesseg, nullptr, [sim] { sim->SetSpeed(TSpeed::Quarter); }},
        {FelSebesseg, nullptr, [sim] { sim->SetSpeed(TSpeed::Half); }},
        {NormalSebesseg, nullptr, [sim] { sim->SetSpeed(TSpeed::Normal); }},
        {DuplaSebesseg, nullptr, [sim] { sim->SetSpeed(TSpeed::Double); }},
    };
    for (const TControlCommand &c : commands) {
        connect(c.Item, &QAction::triggered, this, [this, command = c.Command] { Run(command); });
        if (c.Button != nullptr)
            connect(c.Button, &TSpeedButton::Click, this,
                    [this, command = c.Command] { Run(command); });
    }
    connect(KepMentese, &QAction::triggered, this, [this] { FExporter->SavePicture(); });
    connect(AnimacioMentese, &QAction::triggered, this, [this] { FExporter->SaveAnimation(); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(Tartalom, &QAction::triggered, this, &TFoForm::TartalomClick);
    connect(Magyar, &QAction::triggered, this, [this] { ChooseLanguage(TLanguage::Hungarian); });
    connect(English, &QAction::triggered, this, [this] { ChooseLanguage(TLanguage::English); });
    connect(PontosModusok, &QAction::triggered, this, &TFoForm::ChooseModes);

    connect(p.MeretEdit, &QLineEdit::textChanged, this,
            [this, sim] { Run([&] { sim->SetSize(Panel1->MeretEdit->Value()); }); });
    const std::pair<QSpinBox *, TNodeInput> counts[] = {
        {p.NodeSpin, TNodeInput::Nodes},
        {p.NodeSpinV, TNodeInput::NodesV},
        {p.NodeSpinF, TNodeInput::NodesF},
        {p.AtmeroSpin, TNodeInput::Diameters},
    };
    for (const auto &[spin, input] : counts)
        connect(spin, &QSpinBox::valueChanged, this,
                [this, sim, input](int value) { Run([&] { sim->SetNodes(input, value); }); });
}

// The mouse and the keys on the view turn and zoom it; while the view has
// the keyboard focus, the status bar says which keys do what.
void TFoForm::ConnectNavigator()
{
    TSimulation *sim = FSim.get();
    FNavigator = new TViewNavigator(GMP);
    FNavigator->OnTurn = [this, sim](double yaw, double pitch) {
        Run([&] { sim->TurnView(yaw, pitch); });
    };
    FNavigator->OnZoom = [this, sim](int steps) { Run([&] { sim->ZoomView(steps); }); };
    FNavigator->OnReset = [this, sim] { Run([&] { sim->ResetView(); }); };
    FNavigator->OnFocus = [this](bool focused) {
        FViewFocused = focused;
        ShowStatus();
    };
}

// A command that must show its result at once asks for a frame: drawn
// here, before the controls show the state.
template <typename Command> void TFoForm::Run(const Command &command)
{
    if (FApplying)
        return; // a widget written from the state is no user's command
    command();
    if (FSim->FrameWanted())
        RenderFrame();
    ApplyControlState(FSim->State());
    ReportMeshErrors();
}

// Shows the control state: check marks, buttons, enabling, captions, hints,
// the inputs and the read-out. Only what changed is written; the size
// input's text only when the simulation wrote it.
void TFoForm::ApplyControlState(const TControlState &state, bool force)
{
    FApplying = true;
    TControlPanel &p = *Panel1;

    QAction *simItems[] = {nullptr, Start, Stop, Merev};
    TSpeedButton *simButtons[] = {nullptr, p.StartGomb, p.StopGomb, p.MerevGomb};
    if (QAction *item = simItems[int(state.CheckedItem)])
        item->setChecked(true);
    if (TSpeedButton *button = simButtons[int(state.DownButton)])
        button->SetDown(true);
    else
        for (TSpeedButton *b : {p.StartGomb, p.StopGomb, p.MerevGomb})
            b->SetDown(false);
    if (force || state.StartLabel != FShown.StartLabel)
        ApplyStartCaption(state);

    LeptetesElore->setEnabled(state.StepEnabled);
    LeptetesVissza->setEnabled(state.StepEnabled);
    QAction *speedItems[] = {NegyedSebesseg, FelSebesseg, NormalSebesseg, DuplaSebesseg};
    speedItems[int(state.Speed)]->setChecked(true);

    QAction *objectItems[] = {Hur, Kor, Teglalap};
    TSpeedButton *objectButtons[] = {p.HurGomb, p.KorGomb, p.TeglaGomb};
    objectItems[state.Object]->setChecked(true);
    objectButtons[state.Object]->SetDown(true);

    Kitoltott->setEnabled(state.FilledEnabled);
    Kitoltottdrotvaz->setEnabled(state.FilledEnabled);
    p.KitoltottGomb->setEnabled(state.FilledEnabled);
    p.KitoltottDrotvazGomb->setEnabled(state.FilledEnabled);
    QAction *displayItems[] = {Drotvaz, Kitoltott, Kitoltottdrotvaz};
    TSpeedButton *displayButtons[] = {p.DrotvazGomb, p.KitoltottGomb, p.KitoltottDrotvazGomb};
    displayItems[int(state.Display)]->setChecked(true);
    displayButtons[int(state.Display)]->SetDown(true);

    p.NodeText->setEnabled(state.NodeCountEnabled);
    p.NodeSpin->setEnabled(state.NodeCountEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{p.NodeLineText, p.VisszText, p.FuggText,
                                                       p.NodeSpinV, p.NodeSpinF})
        w->setEnabled(state.NodeLinesEnabled);
    if (force || state.NodeLabel != FShown.NodeLabel)
        p.SetNodeLabel(state.NodeLabel);
    PontosModusok->setChecked(state.Modes == TModes::Exact);
    if (force || state.DiametersShown != FShown.DiametersShown)
        p.ShowDiameters(state.DiametersShown);

    if (force || state.SizeWrites != FShown.SizeWrites)
        p.MeretEdit->SetValue(state.Size);
    p.NodeSpin->setValue(state.Nodes);
    p.NodeSpinV->setValue(state.NodesV);
    p.NodeSpinF->setValue(state.NodesF);
    p.AtmeroSpin->setValue(state.Diameters);
    if (force || state.WavelengthReadOut != FShown.WavelengthReadOut)
        p.SetWavelength(state.WavelengthReadOut);
    const bool exact = state.Modes == TModes::Exact;
    if (force || exact != (FShown.Modes == TModes::Exact))
        p.ShowFrequencyRatio(exact);
    // The ratio compared bit for bit: a NaN shown stays shown.
    if (force || std::memcmp(&state.FrequencyRatio, &FShown.FrequencyRatio, sizeof(double)) != 0 ||
        state.TimeStepScale != FShown.TimeStepScale)
        p.SetFrequencyRatio(state.FrequencyRatio, state.TimeStepScale);

    FShown = state;
    FApplying = false;
}

void TFoForm::ApplyStartCaption(const TControlState &state)
{
    const QString startCaption =
        state.StartLabel == TStartLabel::Pause ? tr("Szünet") : tr("Start");
    Start->setText(startCaption);
    Panel1->StartGomb->SetHint(startCaption);
}

// The texts of the control state, again in the current language.
void TFoForm::ApplyStateTexts(const TControlState &state)
{
    ApplyStartCaption(state);
    Panel1->SetNodeLabel(state.NodeLabel);
    Panel1->SetWavelength(state.WavelengthReadOut);
    Panel1->SetFrequencyRatio(state.FrequencyRatio, state.TimeStepScale);
    ShowStatus();
}

// Each mesh file that could not be loaded, in the error box; the window
// goes on.
void TFoForm::ReportMeshErrors()
{
    for (const TMeshFault &fault : FSim->TakeErrors())
        ShowErrorBox(this, MeshErrorText(fault), QFile::decodeName(fault.Path.c_str()));
}

// ---------------------------------------------------------------------------
// Activation, closing and the frame loop

bool TFoForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TFoForm::showEvent(QShowEvent *event)
{
    if (!FCentred) {
        FCentred = true; // centred on the screen when first shown
        const QRect screenRect = screen()->geometry();
        move(screenRect.x() + (screenRect.width() - width()) / 2,
             screenRect.y() + (screenRect.height() - height()) / 2);
        // Where the window manager does not activate a new window (no window
        // manager, focus-stealing prevention), the view would stay black
        // until the user clicks it: run the first activation's work anyway
        // once the window is up. Whichever comes first does it, once.
        QTimer::singleShot(0, this, &TFoForm::FormActivate);
    }
    QMainWindow::showEvent(event);
}

// The first activation centres the window vertically once more, now that
// its frame is known, and starts the frame loop. Later activations (the
// focus coming back from the help window or another program) do nothing.
void TFoForm::FormActivate()
{
    if (FLoopStarted)
        return;
    FLoopStarted = true;
    const int top = (screen()->geometry().height() - frameGeometry().height()) / 2;
    move(x(), top);
    if (!FClosing)
        FLoop->Start();
}

void TFoForm::closeEvent(QCloseEvent *event)
{
    FormClose(); // closing is never refused
    QMainWindow::closeEvent(event);
}

void TFoForm::FormClose()
{
    FClosing = true;
    FLoop->Stop();
    if (FHelpWindow != nullptr)
        FHelpWindow->close();
}

// One pass: Qt has dispatched the pending events before the timer fired.
// A frame that would equal the one on screen is not drawn again; the loop
// keeps its pace, so the next change shows at the next pass.
void TFoForm::FramePass()
{
    if (FComposer->FrameChanged())
        RenderFrame();
}

void TFoForm::RenderFrame()
{
    FComposer->RenderFrame();
}

void TFoForm::SetFrameRate(int fps)
{
    FLoop->SetFrameRate(fps);
}

int TFoForm::FrameRate() const
{
    return FLoop->FrameRate();
}

bool TFoForm::FrameLoopRunning() const
{
    return FLoop->Running();
}

void TFoForm::TartalomClick()
{
    if (FHelpWindow == nullptr)
        FHelpWindow = new THelpWindow(this);
    FHelpWindow->OpenFile(FHelpFile);
    FHelpWindow->show();
    FHelpWindow->raise();
    FHelpWindow->activateWindow();
}
