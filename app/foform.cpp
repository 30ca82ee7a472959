// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/foform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <cstring>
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
#include "app/mixerwindow.h"
#include "app/modesetting.h"
#include "app/presentation.h"
#include "app/shortcutpriority.h"
#include "app/speedbutton.h"
#include "app/striketool.h"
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
    // Once the window is up: the tables that make the first strike or mix
    // as quick as later ones.
    QTimer::singleShot(0, this, [this] { FSim->PrepareMixTables(); });

    // The keyboard focus always rests in one of the inputs: the menu keys
    // must win there.
    auto *priority = new TMenuShortcutPriority(this);
    for (QWidget *input :
         {static_cast<QWidget *>(Panel1->MeretEdit), static_cast<QWidget *>(Panel1->NodeSpin),
          static_cast<QWidget *>(Panel1->NodeSpinV), static_cast<QWidget *>(Panel1->NodeSpinF),
          static_cast<QWidget *>(Panel1->AtmeroSpin)})
        priority->Watch(input);
}

// QWidget's destructor closes the window, and the view loses the focus
// then, when this form's own members are already gone: the navigator's
// report of it must not reach them.
TFoForm::~TFoForm()
{
    if (FNavigator)
        FNavigator->OnFocus = nullptr;
}

bool TFoForm::FullScreen() const
{
    return FPresentation->FullScreen();
}

// The menu item shows the state, and Esc belongs to the window only while
// it is full screen: otherwise the key stays with whatever has the focus.
void TFoForm::FullScreenChanged(bool on)
{
    Item("TeljesKepernyo")->setChecked(on);
    if (on)
        addAction(TeljesKepernyoVege);
    else
        removeAction(TeljesKepernyoVege);
}

// Every control carries its name (the menus and items: their rows'), so
// scripts and tests can find it with findChild and drive it as a user would.
void TFoForm::NameControls()
{
    const TControlPanel &p = *Panel1;
    const std::pair<QObject *, const char *> names[] = {
        {this, "FoForm"},
        {GMP, "GMP"},
        {Panel1, "Panel1"},
        {p.StartGomb, "StartGomb"},
        {p.StopGomb, "StopGomb"},
        {p.MerevGomb, "MerevGomb"},
        {p.MegutesGomb, "MegutesGomb"},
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

// ---------------------------------------------------------------------------
// The menus

// Every menu, separator and item of the menu bar, in the order shown. The
// texts are the window's (tr() in TFoForm); the speed buttons' hints are
// the panel's words, which the page shares. Stepping has function keys,
// which no input uses and which sit in the same place on every keyboard
// layout, back on the left; Alapnézet Ctrl+0, "back to the start size" in
// many programs; full screen F11 both ways, as in most programs (Esc also
// leaves, but takes the key only while the window is full screen:
// FullScreenChanged).
std::span<const TFoForm::TMenuRow> TFoForm::MenuRows()
{
    using enum TRowKind;
    using TState = const TControlState &;
    static const TMenuRow rows[] = {
        {.Kind = Menu, .Name = "FileMenu", .Text = QT_TR_NOOP("&File")},
        {.Name = "KepMentese",
         .In = "FileMenu",
         .Text = QT_TR_NOOP("Kép mentése…"),
         .Key = Qt::CTRL | Qt::Key_S,
         .Slot = &TFoForm::KepMenteseClick},
        {.Name = "AnimacioMentese",
         .In = "FileMenu",
         .Text = QT_TR_NOOP("Animáció mentése…"),
         .Slot = &TFoForm::AnimacioMenteseClick},
        {.Kind = Separator, .In = "FileMenu"},
        {.Name = "Kilepes",
         .In = "FileMenu",
         .Text = QT_TR_NOOP("Kilépés"),
         .Key = Qt::ALT | Qt::Key_X,
         .Slot = &TFoForm::KilepesClick},

        {.Kind = Menu, .Name = "Szimulacio", .Text = QT_TR_NOOP("S&zimuláció")},
        // Its text and its button's hint say Start or Szünet (ApplyStartCaption).
        {.Kind = Radio,
         .Name = "Start",
         .In = "Szimulacio",
         .Simulate = [](TSimulation &sim) { sim.StartPause(); },
         .Checked = [](TState s) { return s.CheckedItem == TSimItem::Start; },
         .Button = &TControlPanel::StartGomb,
         .Down = [](TState s) { return s.DownButton == TSimItem::Start; }},
        {.Kind = Radio,
         .Name = "Stop",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Stop"),
         .Simulate = [](TSimulation &sim) { sim.Stop(); },
         .Checked = [](TState s) { return s.CheckedItem == TSimItem::Stop; },
         .Button = &TControlPanel::StopGomb,
         .Down = [](TState s) { return s.DownButton == TSimItem::Stop; },
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Stop")},
        {.Kind = Radio,
         .Name = "Merev",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Teljes hullámtér"),
         .Simulate = [](TSimulation &sim) { sim.ShowFullField(); },
         .Checked = [](TState s) { return s.CheckedItem == TSimItem::FullField; },
         .Button = &TControlPanel::MerevGomb,
         .Down = [](TState s) { return s.DownButton == TSimItem::FullField; },
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Teljes Hullámtér")},
        {.Kind = Separator, .In = "Szimulacio"},
        {.Name = "LeptetesElore",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Léptetés előre"),
         .Key = Qt::Key_F6,
         .Simulate = [](TSimulation &sim) { sim.StepForward(); },
         .Enabled = [](TState s) { return s.StepEnabled; }},
        {.Name = "LeptetesVissza",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Léptetés vissza"),
         .Key = Qt::Key_F5,
         .Simulate = [](TSimulation &sim) { sim.StepBack(); },
         .Enabled = [](TState s) { return s.StepEnabled; }},
        {.Kind = Separator, .In = "Szimulacio"},
        {.Kind = Menu, .Name = "Sebesseg", .In = "Szimulacio", .Text = QT_TR_NOOP("Sebesség")},
        {.Kind = Radio,
         .Name = "NegyedSebesseg",
         .In = "Sebesseg",
         .Text = QT_TR_NOOP("Negyed sebesség"),
         .Simulate = [](TSimulation &sim) { sim.SetSpeed(TSpeed::Quarter); },
         .Checked = [](TState s) { return s.Speed == TSpeed::Quarter; }},
        {.Kind = Radio,
         .Name = "FelSebesseg",
         .In = "Sebesseg",
         .Text = QT_TR_NOOP("Fél sebesség"),
         .Simulate = [](TSimulation &sim) { sim.SetSpeed(TSpeed::Half); },
         .Checked = [](TState s) { return s.Speed == TSpeed::Half; }},
        {.Kind = Radio,
         .Name = "NormalSebesseg",
         .In = "Sebesseg",
         .Text = QT_TR_NOOP("Normál sebesség"),
         .Simulate = [](TSimulation &sim) { sim.SetSpeed(TSpeed::Normal); },
         .Checked = [](TState s) { return s.Speed == TSpeed::Normal; }},
        {.Kind = Radio,
         .Name = "DuplaSebesseg",
         .In = "Sebesseg",
         .Text = QT_TR_NOOP("Dupla sebesség"),
         .Simulate = [](TSimulation &sim) { sim.SetSpeed(TSpeed::Double); },
         .Checked = [](TState s) { return s.Speed == TSpeed::Double; }},
        {.Kind = Separator, .In = "Szimulacio"},
        // The mixer, a tool window beside this one (Ctrl+M: M for mix).
        {.Name = "ModusokKeverese",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Módusok keverése…"),
         .Key = Qt::CTRL | Qt::Key_M,
         .Slot = &TFoForm::ModusokKevereseClick},
        // The strike tool: a click on the view strikes the object (Ctrl+B: B
        // for blow); on while checked, Esc on the view leaves it.
        {.Kind = Toggle,
         .Name = "Megutes",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Megütés"),
         .Key = Qt::CTRL | Qt::Key_B,
         .Slot = &TFoForm::MegutesClick,
         .Button = &TControlPanel::MegutesGomb,
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Megütés")},
        // The exact modes: on or off, for every object.
        {.Kind = Toggle,
         .Name = "PontosModusok",
         .In = "Szimulacio",
         .Text = QT_TR_NOOP("Pontos módusok"),
         .Slot = &TFoForm::PontosModusokClick,
         .Checked = [](TState s) { return s.Modes == TModes::Exact; }},

        {.Kind = Menu, .Name = "Nezet", .Text = QT_TR_NOOP("&Nézet")},
        {.Kind = Menu, .Name = "Objektum", .In = "Nezet", .Text = QT_TR_NOOP("Objektum")},
        {.Kind = Radio,
         .Name = "Hur",
         .In = "Objektum",
         .Text = QT_TR_NOOP("Húr"),
         .Key = Qt::CTRL | Qt::Key_H,
         .Simulate = [](TSimulation &sim) { sim.SelectObject(wkString); },
         .Checked = [](TState s) { return s.Object == wkString; },
         .Button = &TControlPanel::HurGomb,
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Húr kiválasztása")},
        {.Kind = Radio,
         .Name = "Kor",
         .In = "Objektum",
         .Text = QT_TR_NOOP("Kör"),
         .Key = Qt::CTRL | Qt::Key_K,
         .Simulate = [](TSimulation &sim) { sim.SelectObject(wkCircle); },
         .Checked = [](TState s) { return s.Object == wkCircle; },
         .Button = &TControlPanel::KorGomb,
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Körmembrán kiválasztása")},
        {.Kind = Radio,
         .Name = "Teglalap",
         .In = "Objektum",
         .Text = QT_TR_NOOP("Téglalap"),
         .Key = Qt::CTRL | Qt::Key_T,
         .Simulate = [](TSimulation &sim) { sim.SelectObject(wkSquare); },
         .Checked = [](TState s) { return s.Object == wkSquare; },
         .Button = &TControlPanel::TeglaGomb,
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Négyzet alakú membrán kiválasztása")},
        {.Kind = Menu, .Name = "Megjelenit", .In = "Nezet", .Text = QT_TR_NOOP("Megjelenítés")},
        {.Kind = Radio,
         .Name = "Drotvaz",
         .In = "Megjelenit",
         .Text = QT_TR_NOOP("Drótváz"),
         .Key = Qt::CTRL | Qt::Key_D,
         .Simulate = [](TSimulation &sim) { sim.SetDisplay(TDisplay::Wireframe); },
         .Checked = [](TState s) { return s.Display == TDisplay::Wireframe; },
         .Button = &TControlPanel::DrotvazGomb,
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Drótvázas megjelenítés")},
        // The window has never shown a hint for this button.
        {.Kind = Radio,
         .Name = "Kitoltott",
         .In = "Megjelenit",
         .Text = QT_TR_NOOP("Kitöltött"),
         .Key = Qt::CTRL | Qt::Key_F,
         .Simulate = [](TSimulation &sim) { sim.SetDisplay(TDisplay::Filled); },
         .Enabled = [](TState s) { return s.FilledEnabled; },
         .Checked = [](TState s) { return s.Display == TDisplay::Filled; },
         .Button = &TControlPanel::KitoltottGomb},
        {.Kind = Radio,
         .Name = "Kitoltottdrotvaz",
         .In = "Megjelenit",
         .Text = QT_TR_NOOP("Kitöltött drótváz"),
         .Key = Qt::CTRL | Qt::Key_V,
         .Simulate = [](TSimulation &sim) { sim.SetDisplay(TDisplay::FilledWireframe); },
         .Enabled = [](TState s) { return s.FilledEnabled; },
         .Checked = [](TState s) { return s.Display == TDisplay::FilledWireframe; },
         .Button = &TControlPanel::KitoltottDrotvazGomb,
         .Hint = QT_TRANSLATE_NOOP("TControlPanel", "Kitöltött megjelenítés")},
        {.Kind = Separator, .In = "Nezet"},
        {.Name = "Alapnezet",
         .In = "Nezet",
         .Text = QT_TR_NOOP("Alapnézet"),
         .Key = Qt::CTRL | Qt::Key_0,
         .Simulate = [](TSimulation &sim) { sim.ResetView(); }},
        {.Kind = Toggle,
         .Name = "TeljesKepernyo",
         .In = "Nezet",
         .Text = QT_TR_NOOP("Teljes képernyő"),
         .Key = Qt::Key_F11,
         .Slot = &TFoForm::TeljesKepernyoClick},
        {.Kind = Separator, .In = "Nezet"},
        // The languages' names are their own, whichever language is in force.
        {.Kind = Menu, .Name = "Nyelv", .In = "Nezet", .Text = QT_TR_NOOP("Nyelv")},
        {.Kind = Radio,
         .Name = "Magyar",
         .In = "Nyelv",
         .Text = "Magyar",
         .OwnName = true,
         .Slot = &TFoForm::MagyarClick},
        {.Kind = Radio,
         .Name = "English",
         .In = "Nyelv",
         .Text = "English",
         .OwnName = true,
         .Slot = &TFoForm::EnglishClick},

        {.Kind = Menu, .Name = "Sugo", .Text = QT_TR_NOOP("&Súgó")},
        {.Name = "Tartalom",
         .In = "Sugo",
         .Text = QT_TR_NOOP("Tartalom"),
         .Slot = &TFoForm::TartalomClick},
    };
    return rows;
}

// The menu bar from the rows. Each radio item belongs to the one group of
// its menu. The texts are set by RetranslateUi, in the current language.
void TFoForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setNativeMenuBar(false);
    QHash<QByteArray, QMenu *> menus;
    QHash<QMenu *, QActionGroup *> radioGroups;
    for (const TMenuRow &row : MenuRows()) {
        QMenu *in = row.In != nullptr ? menus.value(row.In) : nullptr;
        if (row.Kind == TRowKind::Separator) {
            in->addSeparator();
            continue;
        }
        if (row.Kind == TRowKind::Menu) {
            QMenu *menu = in != nullptr ? in->addMenu(QString()) : bar->addMenu(QString());
            menu->setObjectName(QLatin1String(row.Name));
            menus.insert(row.Name, menu);
            FMenus.push_back({&row, menu->menuAction()});
            continue;
        }
        QAction *item = in->addAction(QString());
        item->setObjectName(QLatin1String(row.Name));
        item->setShortcut(row.Key);
        item->setCheckable(row.Kind != TRowKind::Item);
        if (row.Kind == TRowKind::Radio) {
            QActionGroup *&group = radioGroups[in];
            if (group == nullptr) {
                group = new QActionGroup(this);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
            }
            item->setActionGroup(group);
        }
        addAction(item); // the shortcut works whenever the window is active
        FMenus.push_back({&row, item});
    }

    TeljesKepernyoVege = new QAction(this);
    TeljesKepernyoVege->setObjectName(QStringLiteral("TeljesKepernyoVege"));
    TeljesKepernyoVege->setShortcut(QKeySequence(Qt::Key_Escape));
}

// The item built from the row of that name.
QAction *TFoForm::Item(const char *name) const
{
    for (const TMenuEntry &entry : FMenus)
        if (std::strcmp(entry.Row->Name, name) == 0)
            return entry.Action;
    return nullptr;
}

// Every text of the window in the current language: the menus, the panel,
// the texts the control state names, the status bar's hint and the help.
void TFoForm::RetranslateUi()
{
    for (const TMenuEntry &entry : FMenus) {
        const TMenuRow &row = *entry.Row;
        if (row.Text != nullptr)
            entry.Action->setText(row.OwnName ? QString::fromUtf8(row.Text) : tr(row.Text));
        if (row.Hint != nullptr)
            (Panel1->*row.Button)->SetHint(QCoreApplication::translate("TControlPanel", row.Hint));
    }
    TeljesKepernyoVege->setText(tr("Teljes képernyő vége"));
    Item(CurrentLanguage() == TLanguage::English ? "English" : "Magyar")->setChecked(true);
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

void TFoForm::StartWithBlow(TWaveKind object, const TBlowSpec &blow, double damping)
{
    Run([this, object, &blow, damping] {
        FSim->SelectObject(object);
        BlowAndRun(blow, damping);
    });
}

// A blow sets the object going: the animation runs, as after --strike.
void TFoForm::BlowAndRun(const TBlowSpec &blow, double damping)
{
    if (FSim->Blow(blow, damping) && !FSim->Running())
        FSim->StartPause();
}

// The mixer's damping; before the mixer is opened, the damping of the mix
// shown, if any.
double TFoForm::BlowDamping() const
{
    if (FMixer != nullptr)
        return FMixer->Damping();
    return FSim->State().MixShown ? FSim->Mix().Damping() : 0;
}

// What the status bar says: while the view has the keyboard focus, which
// keys turn and zoom it; else nothing.
void TFoForm::ShowStatus()
{
    if (FStrike != nullptr && FStrike->On())
        StatusBar1->showMessage(
            tr("Megütés: kattintás a testre – a húron húzás és elengedés: pengetés – nyilak és "
               "Enter – vége: Esc"));
    else if (FViewFocused)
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
    for (const TMenuEntry &entry : FMenus) {
        const TMenuRow &row = *entry.Row;
        if (row.Slot != nullptr) {
            connect(entry.Action, &QAction::triggered, this, row.Slot);
            // A toggle's button turns its item over, which runs the slot.
            if (row.Button != nullptr)
                connect(p.*row.Button, &TSpeedButton::Click, entry.Action, &QAction::trigger);
        } else if (row.Simulate != nullptr) {
            auto command = [this, simulate = row.Simulate] { Run([&] { simulate(*FSim); }); };
            connect(entry.Action, &QAction::triggered, this, command);
            if (row.Button != nullptr)
                connect(p.*row.Button, &TSpeedButton::Click, this, command);
        }
    }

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

    // Made after the navigator, so it sees the view's events first.
    FStrike = new TStrikeTool(GMP, *sim);
    connect(FStrike, &TStrikeTool::Strike, this, [this](const TBlowPoint &point) {
        Run([&] { BlowAndRun({TBlowKind::Strike, point}, BlowDamping()); });
    });
    connect(FStrike, &TStrikeTool::Pluck, this, [this](double x) {
        Run([&] { BlowAndRun({TBlowKind::Pluck, {x, 0}}, BlowDamping()); });
    });
    connect(FStrike, &TStrikeTool::LeaveWanted, this, [this] { SetStrikeTool(false); });
}

// The item's check mark, the button and the tool agree.
void TFoForm::SetStrikeTool(bool on)
{
    Item("Megutes")->setChecked(on);
    Panel1->MegutesGomb->SetDown(on);
    FStrike->SetOn(on);
    ShowStatus();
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

    for (const TMenuEntry &entry : FMenus) {
        const TMenuRow &row = *entry.Row;
        TSpeedButton *button = row.Button != nullptr ? p.*row.Button : nullptr;
        if (row.Enabled != nullptr) {
            entry.Action->setEnabled(row.Enabled(state));
            if (button != nullptr)
                button->setEnabled(row.Enabled(state));
        }
        if (row.Checked != nullptr)
            entry.Action->setChecked(row.Checked(state));
        // A button whose row the window checks is set by the window.
        if (button != nullptr && (row.Down != nullptr || row.Checked != nullptr))
            button->SetDown(row.Down != nullptr ? row.Down(state) : row.Checked(state));
    }
    if (force || state.StartLabel != FShown.StartLabel)
        ApplyStartCaption(state);

    p.NodeText->setEnabled(state.NodeCountEnabled);
    p.NodeSpin->setEnabled(state.NodeCountEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{p.NodeLineText, p.VisszText, p.FuggText,
                                                       p.NodeSpinV, p.NodeSpinF})
        w->setEnabled(state.NodeLinesEnabled);
    if (force || state.NodeLabel != FShown.NodeLabel)
        p.SetNodeLabel(state.NodeLabel);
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
    if (FMixer != nullptr)
        FMixer->Follow(*FSim);
}

void TFoForm::ApplyStartCaption(const TControlState &state)
{
    const QString startCaption =
        state.StartLabel == TStartLabel::Pause ? tr("Szünet") : tr("Start");
    Item("Start")->setText(startCaption);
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
    if (FMixer != nullptr)
        FMixer->close();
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

// ---------------------------------------------------------------------------
// The menu items' slots

void TFoForm::KepMenteseClick()
{
    FExporter->SavePicture();
}

void TFoForm::AnimacioMenteseClick()
{
    FExporter->SaveAnimation();
}

void TFoForm::KilepesClick()
{
    close();
}

// The other modes, remembered as the language is.
void TFoForm::PontosModusokClick()
{
    const TModes modes = FSim->Modes() == TModes::Exact ? TModes::Classic : TModes::Exact;
    StoreModes(modes);
    StartInModes(modes);
}

// The mixer: made when first asked for; each of its requests is a command.
void TFoForm::ModusokKevereseClick()
{
    if (FMixer == nullptr) {
        FMixer = new TMixerWindow(this);
        FMixer->setObjectName(QStringLiteral("Mixer"));
        TSimulation *sim = FSim.get();
        connect(FMixer, &TMixerWindow::TermChanged, this,
                [this, sim](const TMixTerm &term) { Run([&] { sim->SetMixTerm(term); }); });
        connect(FMixer, &TMixerWindow::TermRemoved, this,
                [this, sim](const TModeIndex &index) { Run([&] { sim->RemoveMixTerm(index); }); });
        connect(FMixer, &TMixerWindow::ClearWanted, this,
                [this, sim] { Run([&] { sim->ClearMix(); }); });
        connect(FMixer, &TMixerWindow::SingleModeWanted, this,
                [this, sim] { Run([&] { sim->ShowSingleMode(); }); });
        connect(FMixer, &TMixerWindow::DampingChanged, this,
                [this, sim](double damping) { Run([&] { sim->SetDamping(damping); }); });
        FMixer->Follow(*FSim);
    }
    FMixer->show();
    FMixer->raise();
    FMixer->activateWindow();
}

void TFoForm::MegutesClick()
{
    SetStrikeTool(Item("Megutes")->isChecked());
}

void TFoForm::TeljesKepernyoClick()
{
    FPresentation->SetFullScreen(!FPresentation->FullScreen());
}

void TFoForm::MagyarClick()
{
    ChooseLanguage(TLanguage::Hungarian);
}

void TFoForm::EnglishClick()
{
    ChooseLanguage(TLanguage::English);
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
