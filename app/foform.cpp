#include "app/foform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <cmath>
#include <utility>

#include "app/errorbox.h"
#include "app/glyphs.h"
#include "app/gmpview.h"
#include "app/helpwindow.h"
#include "app/shortcutpriority.h"
#include "app/speedbutton.h"
#include "fspin/fspin.h"
#include "gmp/meshreader.h"

namespace {

// The client area below the menu bar and the places of its three parts.
constexpr int ClientWidth = 634;
constexpr int ClientHeight = 440;
const QRect ViewRect(0, 0, 480, 406);
const QRect PanelRect(480, 0, 155, 406); // one column past the client area, never seen
const QRect StatusBarRect(0, 406, 634, 34);

// Font heights in pixels: the window, the panel and the "Méret:" text.
constexpr int WindowFontPixels = 11;
constexpr int PanelFontPixels = 12;
constexpr int SizeTextFontPixels = 9;

// The room of each static text: from its left edge up to the next control
// on its line, or up to the panel's visible right edge.
constexpr int MeretTextRoom = 51 - 18 - 1;
constexpr int MeretUnitRoom = 154 - 110;
constexpr int NodeTextRoom = 110 - 3 - 1;
constexpr int NodeLineTextRoom = 154 - 3;
constexpr int VisszTextRoom = 74 - 4 - 2;
constexpr int FuggTextRoom = 154 - 74;
constexpr int LambdaRoom = 154 - 4;

const QColor WindowColor(0x80, 0x80, 0x80); // clGray
const QColor Aqua(0x00, 0xFF, 0xFF);        // the horizontal nodal lines
const QColor Lime(0x00, 0xFF, 0x00);        // the vertical nodal lines

const QString StartCaption = QStringLiteral("Start");
const QString PauseCaption = QStringLiteral("Szünet");
const QString NodeCountCaption = QStringLiteral("Csomópontok száma:");
const QString NodeCircleCaption = QStringLiteral("Csomókörök száma:");
const QString HelpFileName = QStringLiteral("kvelmar.hlp");

// Where the light comes from for the string and the circle, and for the
// square membrane; it always points at the origin.
constexpr TGMPVector RoundLight{100, -150, 50, 0};
constexpr TGMPVector SquareLight{100, 0, 50, 0};
constexpr TGMPVector LightTarget{0, 0, 0, 0};

QFont SansSerif(int pixelHeight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

void SetBackground(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Sizes a static text to its text, as its caption asks. Where the system's
// sans serif runs wider than the room the layout leaves (up to the next
// control or the panel's edge), the font is condensed until it fits, so no
// text is cut or covered.
void SizeToText(QLabel *label, int room)
{
    QFont font = label->font();
    font.setStretch(QFont::Unstretched);
    label->setFont(font);
    label->adjustSize();
    for (int stretch = 100 * room / std::max(1, label->width());
         label->width() > room && stretch >= 50; stretch -= 2) {
        font.setStretch(stretch);
        label->setFont(font);
        label->adjustSize();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Building the window

TFoForm::TFoForm(const QString &dataDir, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      FObjs(std::make_unique<TWaveObjects>()), FDataDir(dataDir)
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
    // shows (headless pictures, tests) have it too.
    gmp.Resize(ViewRect.width(), ViewRect.height());
    gmp.LightStrength = 0.75f;
    gmp.SetBackColor(0); // clBlack
    gmp.RenderMode = rmWireframe;

    CreateMenus();
    CreatePanel();

    StatusBar1 = new QStatusBar(FClient);
    StatusBar1->setGeometry(StatusBarRect);
    StatusBar1->setSizeGripEnabled(false);
    SetBackground(StatusBar1, QPalette::Window, StatusBar1->palette().color(QPalette::Button));

    // The window takes the size of its menu bar and client area, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FFrameTimer.setSingleShot(true);
    FFrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FFrameTimer, &QTimer::timeout, this, &TFoForm::FramePass);

    NameControls();
    FormCreate();
    ConnectHandlers(); // the inputs' handlers too: they run whenever a value changes
}

// Every control and menu item carries its name, so scripts (--render) and
// tests can find it with findChild and drive it as a user would.
void TFoForm::NameControls()
{
    const std::pair<QObject *, const char *> names[] = {
        {this, "FoForm"},
        {GMP, "GMP"},
        {FileMenu, "FileMenu"},
        {Kilepes, "Kilepes"},
        {Szimulacio, "Szimulacio"},
        {Start, "Start"},
        {Stop, "Stop"},
        {Merev, "Merev"},
        {Nezet, "Nezet"},
        {Objektum, "Objektum"},
        {Hur, "Hur"},
        {Kor, "Kor"},
        {Teglalap, "Teglalap"},
        {Megjelenit, "Megjelenit"},
        {Drotvaz, "Drotvaz"},
        {Kitoltott, "Kitoltott"},
        {Kitoltottdrotvaz, "Kitoltottdrotvaz"},
        {Sugo, "Sugo"},
        {Tartalom, "Tartalom"},
        {Panel1, "Panel1"},
        {StartGomb, "StartGomb"},
        {StopGomb, "StopGomb"},
        {MerevGomb, "MerevGomb"},
        {HurGomb, "HurGomb"},
        {KorGomb, "KorGomb"},
        {TeglaGomb, "TeglaGomb"},
        {DrotvazGomb, "DrotvazGomb"},
        {KitoltottDrotvazGomb, "KitoltottDrotvazGomb"},
        {KitoltottGomb, "KitoltottGomb"},
        {MeretText, "MeretText"},
        {MeretEdit, "MeretEdit"},
        {MeretUnitLabel, "MeretUnitLabel"},
        {NodeText, "NodeText"},
        {NodeSpin, "NodeSpin"},
        {NodeLineText, "NodeLineText"},
        {VisszText, "VisszText"},
        {NodeSpinV, "NodeSpinV"},
        {FuggText, "FuggText"},
        {NodeSpinF, "NodeSpinF"},
        {LambdaCimke, "LambdaCimke"},
        {StatusBar1, "StatusBar1"},
    };
    for (const auto &[object, name] : names) {
        object->setObjectName(QLatin1String(name));
    }
}

TFoForm::~TFoForm() = default;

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

    FileMenu = bar->addMenu(QStringLiteral("&File"));
    Kilepes =
        addItem(FileMenu, QStringLiteral("Kilépés"), nullptr, QKeySequence(Qt::ALT | Qt::Key_X));

    Szimulacio = bar->addMenu(QStringLiteral("S&zimuláció"));
    SimulationGroup = radioGroup();
    Start = addItem(Szimulacio, StartCaption, SimulationGroup, QKeySequence());
    Stop = addItem(Szimulacio, QStringLiteral("Stop"), SimulationGroup, QKeySequence());
    Merev =
        addItem(Szimulacio, QStringLiteral("Teljes hullámtér"), SimulationGroup, QKeySequence());

    Nezet = bar->addMenu(QStringLiteral("&Nézet"));
    Objektum = Nezet->addMenu(QStringLiteral("Objektum"));
    ObjectGroup = radioGroup();
    Hur = addItem(Objektum, QStringLiteral("Húr"), ObjectGroup, QKeySequence(Qt::CTRL | Qt::Key_H));
    Kor = addItem(Objektum, QStringLiteral("Kör"), ObjectGroup, QKeySequence(Qt::CTRL | Qt::Key_K));
    Teglalap = addItem(Objektum, QStringLiteral("Téglalap"), ObjectGroup,
                       QKeySequence(Qt::CTRL | Qt::Key_T));
    Hur->setChecked(true);

    Megjelenit = Nezet->addMenu(QStringLiteral("Megjelenítés"));
    DisplayGroup = radioGroup();
    Drotvaz = addItem(Megjelenit, QStringLiteral("Drótváz"), DisplayGroup,
                      QKeySequence(Qt::CTRL | Qt::Key_D));
    Kitoltott = addItem(Megjelenit, QStringLiteral("Kitöltött"), DisplayGroup,
                        QKeySequence(Qt::CTRL | Qt::Key_F));
    Kitoltottdrotvaz = addItem(Megjelenit, QStringLiteral("Kitöltött drótváz"), DisplayGroup,
                               QKeySequence(Qt::CTRL | Qt::Key_V));
    Drotvaz->setChecked(true);
    Kitoltott->setEnabled(false);
    Kitoltottdrotvaz->setEnabled(false);

    Sugo = bar->addMenu(QStringLiteral("&Súgó"));
    Tartalom = addItem(Sugo, QStringLiteral("Tartalom"), nullptr, QKeySequence());
}

TSpeedButton *TFoForm::CreateSpeedButton(int left, int top, int group, bool allowAllUp,
                                         TGlyphKind glyph, const QString &hint)
{
    auto *button = new TSpeedButton(Panel1);
    button->setGeometry(left, top, 26, 26);
    button->SetGroupIndex(group);
    button->SetAllowAllUp(allowAllUp);
    button->SetGlyph(MakeGlyphStrip(glyph));
    button->SetHint(hint);
    return button;
}

QLabel *TFoForm::CreateStaticText(const QString &text, int left, int top, int room)
{
    auto *label = new QLabel(text, Panel1);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    SizeToText(label, room);
    return label;
}

QSpinBox *TFoForm::CreateSpinEdit(int left, int top, int maximum, int maxLength)
{
    auto *spin = new QSpinBox(Panel1);
    spin->setGeometry(left, top, 39, 22);
    spin->setRange(0, maximum);
    spin->setValue(0);
    spin->findChild<QLineEdit *>()->setMaxLength(maxLength);
    return spin;
}

void TFoForm::CreatePanel()
{
    Panel1 = new QWidget(FClient);
    Panel1->setGeometry(PanelRect);
    Panel1->setFont(SansSerif(PanelFontPixels));
    SetBackground(Panel1, QPalette::Window, Panel1->palette().color(QPalette::Button));

    // Objects, display modes and simulation: three rows of three buttons.
    HurGomb =
        CreateSpeedButton(33, 14, 2, false, TGlyphKind::Hur, QStringLiteral("Húr kiválasztása"));
    KorGomb = CreateSpeedButton(60, 14, 2, false, TGlyphKind::Kor,
                                QStringLiteral("Körmembrán kiválasztása"));
    TeglaGomb = CreateSpeedButton(87, 14, 2, false, TGlyphKind::Tegla,
                                  QStringLiteral("Négyzet alakú membrán kiválasztása"));
    DrotvazGomb = CreateSpeedButton(33, 54, 3, false, TGlyphKind::Drotvaz,
                                    QStringLiteral("Drótvázas megjelenítés"));
    KitoltottGomb = CreateSpeedButton(60, 54, 3, false, TGlyphKind::Kitoltott, QString());
    KitoltottDrotvazGomb = CreateSpeedButton(87, 54, 3, false, TGlyphKind::KitoltottDrotvaz,
                                             QStringLiteral("Kitöltött megjelenítés"));
    StartGomb = CreateSpeedButton(33, 96, 1, true, TGlyphKind::Start, StartCaption);
    StopGomb = CreateSpeedButton(60, 96, 1, true, TGlyphKind::Stop, QStringLiteral("Stop"));
    MerevGomb =
        CreateSpeedButton(87, 96, 1, true, TGlyphKind::Merev, QStringLiteral("Teljes Hullámtér"));
    HurGomb->SetDown(true);
    DrotvazGomb->SetDown(true);
    KitoltottGomb->setEnabled(false);
    KitoltottDrotvazGomb->setEnabled(false);

    MeretText = CreateStaticText(QStringLiteral("Méret:"), 18, 167, MeretTextRoom);
    MeretText->setFont(SansSerif(SizeTextFontPixels));
    SizeToText(MeretText, MeretTextRoom);

    MeretEdit = new TFSpinEdit(Panel1);
    MeretEdit->setGeometry(51, 162, 53, 22);
    // Limits what the user types (three characters, as "0.5"); values set
    // from code, such as "0.99" after a step, are never cut.
    MeretEdit->SetMaxLength(3);
    MeretEdit->SetMaxValue(1.0f);
    MeretEdit->SetMinValue(0.02f);
    MeretEdit->SetIncrement(0.01f);
    MeretEdit->SetValue(1.0f);

    MeretUnitLabel = CreateStaticText(QStringLiteral("nm"), 110, 167, MeretUnitRoom);
    NodeText = CreateStaticText(NodeCountCaption, 3, 201, NodeTextRoom);
    NodeSpin = CreateSpinEdit(110, 198, 10, 2);

    NodeLineText =
        CreateStaticText(QStringLiteral("Csomóvonalak száma:"), 3, 234, NodeLineTextRoom);
    VisszText = CreateStaticText(QStringLiteral("Visszintesen:"), 4, 251, VisszTextRoom);
    SetBackground(VisszText, QPalette::Window, Aqua);
    NodeSpinV = CreateSpinEdit(24, 272, 5, 1);
    SetBackground(NodeSpinV, QPalette::Base, Aqua);
    FuggText = CreateStaticText(QStringLiteral("Függőlegesen:"), 74, 251, FuggTextRoom);
    SetBackground(FuggText, QPalette::Window, Lime);
    NodeSpinF = CreateSpinEdit(88, 272, 5, 1);
    SetBackground(NodeSpinF, QPalette::Base, Lime);
    EnableNodeLines(false);

    LambdaCimke = CreateStaticText(QStringLiteral("Hullámhossz: 0   nm"), 4, 310, LambdaRoom);

    setTabOrder(MeretEdit, NodeSpin);
    setTabOrder(NodeSpin, NodeSpinV);
    setTabOrder(NodeSpinV, NodeSpinF);

    // The keyboard focus always rests in one of the inputs: the menu keys
    // must win there.
    auto *priority = new TMenuShortcutPriority(this);
    for (QWidget *input : {static_cast<QWidget *>(MeretEdit), static_cast<QWidget *>(NodeSpin),
                           static_cast<QWidget *>(NodeSpinV), static_cast<QWidget *>(NodeSpinF)})
        priority->Watch(input);
}

void TFoForm::ConnectHandlers()
{
    connect(Kilepes, &QAction::triggered, this, &TFoForm::KilepesClick);
    connect(Start, &QAction::triggered, this, &TFoForm::StartClick);
    connect(Stop, &QAction::triggered, this, &TFoForm::StopClick);
    connect(Merev, &QAction::triggered, this, &TFoForm::MerevClick);
    connect(Hur, &QAction::triggered, this, &TFoForm::HurClick);
    connect(Kor, &QAction::triggered, this, &TFoForm::KorClick);
    connect(Teglalap, &QAction::triggered, this, &TFoForm::TeglalapClick);
    connect(Drotvaz, &QAction::triggered, this, &TFoForm::DrotvazClick);
    connect(Kitoltott, &QAction::triggered, this, &TFoForm::KitoltottClick);
    connect(Kitoltottdrotvaz, &QAction::triggered, this, &TFoForm::KitoltottdrotvazClick);
    connect(Tartalom, &QAction::triggered, this, &TFoForm::TartalomClick);

    connect(StartGomb, &TSpeedButton::Click, this, &TFoForm::StartGombClick);
    connect(StopGomb, &TSpeedButton::Click, this, &TFoForm::StopGombClick);
    connect(MerevGomb, &TSpeedButton::Click, this, &TFoForm::MerevGombClick);
    connect(HurGomb, &TSpeedButton::Click, this, &TFoForm::HurGombClick);
    connect(KorGomb, &TSpeedButton::Click, this, &TFoForm::KorGombClick);
    connect(TeglaGomb, &TSpeedButton::Click, this, &TFoForm::TeglaGombClick);
    connect(DrotvazGomb, &TSpeedButton::Click, this, &TFoForm::DrotvazGombClick);
    connect(KitoltottGomb, &TSpeedButton::Click, this, &TFoForm::KitoltottGombClick);
    connect(KitoltottDrotvazGomb, &TSpeedButton::Click, this, &TFoForm::KitoltottdrotvazClick);

    connect(MeretEdit, &QLineEdit::textChanged, this, &TFoForm::MeretEditChange);
    connect(NodeSpin, &QSpinBox::valueChanged, this, &TFoForm::NodeSpinChange);
    connect(NodeSpinV, &QSpinBox::valueChanged, this, &TFoForm::NodeSpinVChange);
    connect(NodeSpinF, &QSpinBox::valueChanged, this, &TFoForm::NodeSpinFChange);
}

// ---------------------------------------------------------------------------
// Start-up, activation and closing

void TFoForm::FormCreate()
{
    FRunning = false;
    FFilledWire = false;
    LoadAtStart(&InitStringObject, wkString);
    LoadAtStart(&InitCircleObject, wkCircle);
    LoadAtStart(&InitSquareObject, wkSquare);
    TGMP &gmp = GMP->Gmp();
    gmp.FCamPos.X = 0.0f;
    gmp.FCamPos.Y = 5.0f;
    gmp.FCamPos.Z = 3.5f;
    SelectObject(FObjs->FStringObj);
    UpdateWavelength();
    FExeDir = FDataDir;
    FHelpFile = FExeDir + HelpFileName;
}

// A mesh file that cannot be read is reported, and start-up goes on: the
// object keeps no polygons but gets its starting parameters, so it can be
// selected and shows nothing, and the other objects and steps are unharmed.
void TFoForm::LoadAtStart(void (*init)(TWaveObjects &, const std::string &), TWaveKind kind)
{
    try {
        init(*FObjs, QFile::encodeName(FDataDir).toStdString());
    } catch (const MeshError &error) {
        ReportMeshError(error);
        SetStartParameters(*FObjs, kind);
    }
}

void TFoForm::ReportMeshError(const std::exception &error)
{
    QString path;
    if (const auto *meshError = dynamic_cast<const MeshError *>(&error))
        path = QFile::decodeName(meshError->Path().c_str());
    ShowErrorBox(this, QString::fromUtf8(error.what()), path);
}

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
        StartFrameLoop();
}

void TFoForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFoForm::FormCloseQuery(bool &canClose)
{
    canClose = true; // closing is never refused
}

void TFoForm::FormClose()
{
    FClosing = true;
    if (FHelpWindow != nullptr)
        FHelpWindow->close();
}

// ---------------------------------------------------------------------------
// The frame loop

void TFoForm::StartFrameLoop()
{
    FClock.start();
    FNextDueMs = 0;
    FFrameTimer.start(0);
}

// One pass: Qt has dispatched the pending events before the timer fired;
// draw one frame, then wait for the next pass unless the window closed.
void TFoForm::FramePass()
{
    RenderFrame();
    if (FClosing)
        return;
    ScheduleNextPass();
}

void TFoForm::ScheduleNextPass()
{
    if (FFrameRate <= 0) {
        FFrameTimer.start(0);
        return;
    }
    const double period = 1000.0 / FFrameRate;
    const double now = FClock.nsecsElapsed() / 1e6;
    FNextDueMs += period;
    if (FNextDueMs < now)
        FNextDueMs = now; // fell behind (a modal box, a slow frame): no burst to catch up
    FFrameTimer.start(static_cast<int>(std::ceil(FNextDueMs - now)));
}

void TFoForm::SetFrameRate(int fps)
{
    FFrameRate = std::max(0, fps);
    if (FFrameTimer.isActive()) {
        FNextDueMs = FClock.nsecsElapsed() / 1e6;
        FFrameTimer.start(0);
    }
}

void TFoForm::RenderFrame()
{
    if (FCurrent == nullptr)
        return; // nothing to draw before an object is current
    TGMP &gmp = GMP->Gmp();
    gmp.ClearFrame();
    if (FFullField) {
        ApplyShape(*FObjs, FKind, true, FFilledWire, Phase, gmp.RenderMode);
        if (TWaveObject *lower = FObjs->LowerOf(FKind))
            gmp.DrawObject(*lower); // the lower sheet lies under the upper one
        DrawCurrentObject();
    } else if (FRunning) {
        ApplyShape(*FObjs, FKind, false, FFilledWire, Phase, gmp.RenderMode);
        DrawCurrentObject();
        AdvancePhase();
    } else {
        DrawCurrentObject(); // paused or stopped: the shape as last deformed or loaded
    }
    gmp.Flip();
}

// One animated frame's step of the time phase: a tenth of a radian, added
// at extended precision (0.1L, not the double nearest 0.1) with the sum
// rounded back to a double.
void TFoForm::AdvancePhase()
{
    Phase = static_cast<double>(static_cast<long double>(Phase) + 0.1L);
}

// The current object, and in the filled-wireframe display of a membrane the
// same object once more as a black wireframe over it.
void TFoForm::DrawCurrentObject()
{
    TGMP &gmp = GMP->Gmp();
    gmp.DrawObject(*FCurrent);
    if (FFilledWire && FKind != wkString) {
        TGMP::SetObjectColor(*FCurrent, 0);
        gmp.RenderMode = rmWireframe;
        gmp.DrawObject(*FCurrent);
        gmp.RenderMode = rmSolidShade;
        TGMP::SetObjectColor(*FCurrent, FSavedColor);
    }
}

// ---------------------------------------------------------------------------
// Commands

void TFoForm::StartPause()
{
    FFullField = false;
    Start->setChecked(true);
    StartGomb->SetDown(true);
    if (!FRunning) {
        FRunning = true;
        Start->setText(PauseCaption);
        StartGomb->SetHint(PauseCaption);
    } else {
        FRunning = false;
        Start->setText(StartCaption);
        StartGomb->SetDown(false);
        StartGomb->SetHint(StartCaption);
    }
}

// Stops and reloads the current object from its file. A reload that fails
// is reported; the object stays as it was and the inputs are not touched.
void TFoForm::StopAndReset()
{
    FRunning = false;
    FFullField = false;
    Stop->setChecked(true);
    StopGomb->SetDown(true);
    const std::string dir = QFile::encodeName(FDataDir).toStdString();
    try {
        switch (FKind) {
        case wkString:
            // Back to the wireframe display, the menu item with the button,
            // so that neither promises the filled look the frames no longer have.
            GMP->Gmp().RenderMode = rmWireframe;
            DrotvazGomb->SetDown(true);
            Drotvaz->setChecked(true);
            FFilledWire = false;
            InitStringObject(*FObjs, dir);
            NodeSpin->setValue(FObjs->FStringObj.Nodes);
            MeretEdit->SetValue(static_cast<float>(FObjs->FStringObj.Size));
            break;
        case wkCircle:
            InitCircleObject(*FObjs, dir);
            NodeSpin->setValue(FObjs->FCircleObj.Nodes);
            MeretEdit->SetValue(static_cast<float>(FObjs->FCircleObj.Size));
            break;
        case wkSquare:
            InitSquareObject(*FObjs, dir);
            NodeSpinV->setValue(FObjs->FSquareObj.Nodes);
            NodeSpinF->setValue(FObjs->FSquareObj.Nodes2);
            MeretEdit->SetValue(static_cast<float>(FObjs->FSquareObj.Size));
            break;
        }
    } catch (const MeshError &error) {
        ReportMeshError(error);
    }
}

void TFoForm::ShowFullField()
{
    FRunning = false;
    Merev->setChecked(true);
    MerevGomb->SetDown(true);
    FFullField = true;
    RenderFrame();
}

void TFoForm::EnableNodeCount(bool enable)
{
    NodeText->setEnabled(enable);
    NodeSpin->setEnabled(enable);
}

void TFoForm::EnableNodeLines(bool enable)
{
    NodeLineText->setEnabled(enable);
    VisszText->setEnabled(enable);
    FuggText->setEnabled(enable);
    NodeSpinV->setEnabled(enable);
    NodeSpinF->setEnabled(enable);
}

void TFoForm::EnableFilledModes(bool enable)
{
    KitoltottGomb->setEnabled(enable);
    Kitoltott->setEnabled(enable);
    Kitoltottdrotvaz->setEnabled(enable);
    KitoltottDrotvazGomb->setEnabled(enable);
}

// The string cannot be shown filled while it stands still: the wireframe
// display, as the wireframe command sets it, without its immediate frame.
void TFoForm::SelectWireframeWithoutFrame()
{
    EnableFilledModes(false);
    Drotvaz->setChecked(true);
    DrotvazGomb->SetDown(true);
    GMP->Gmp().RenderMode = rmWireframe;
    FFilledWire = false;
}

void TFoForm::StartClick()
{
    StartPause();
}
void TFoForm::StartGombClick()
{
    StartPause();
}
void TFoForm::StopClick()
{
    StopAndReset();
}
void TFoForm::StopGombClick()
{
    StopAndReset();
}
void TFoForm::MerevClick()
{
    ShowFullField();
}
void TFoForm::MerevGombClick()
{
    ShowFullField();
}

void TFoForm::HurClick()
{
    EnableNodeCount(true);
    EnableNodeLines(false);
    SelectObject(FObjs->FStringObj);
    Hur->setChecked(true);
    HurGomb->SetDown(true);
    NodeText->setText(NodeCountCaption);
    SizeToText(NodeText, NodeTextRoom);
    GMP->Gmp().SetLight(RoundLight, LightTarget);
    if (!FRunning)
        SelectWireframeWithoutFrame();
}

// The same as HurClick with the wireframe display set before the light;
// nothing is drawn in between, so both end in the same state.
void TFoForm::HurGombClick()
{
    EnableNodeCount(true);
    EnableNodeLines(false);
    SelectObject(FObjs->FStringObj);
    Hur->setChecked(true);
    HurGomb->SetDown(true);
    NodeText->setText(NodeCountCaption);
    SizeToText(NodeText, NodeTextRoom);
    if (!FRunning)
        SelectWireframeWithoutFrame();
    GMP->Gmp().SetLight(RoundLight, LightTarget);
}

void TFoForm::KorClick()
{
    EnableNodeCount(true);
    EnableNodeLines(false);
    SelectObject(FObjs->FCircleObj);
    Kor->setChecked(true);
    KorGomb->SetDown(true);
    EnableFilledModes(true);
    NodeText->setText(NodeCircleCaption);
    SizeToText(NodeText, NodeTextRoom);
    GMP->Gmp().SetLight(RoundLight, LightTarget);
}

void TFoForm::KorGombClick()
{
    KorClick();
}

void TFoForm::TeglalapClick()
{
    EnableNodeCount(false);
    EnableNodeLines(true);
    SelectObject(FObjs->FSquareObj);
    Teglalap->setChecked(true);
    TeglaGomb->SetDown(true);
    EnableFilledModes(true);
    GMP->Gmp().SetLight(SquareLight, LightTarget);
}

void TFoForm::TeglaGombClick()
{
    TeglalapClick();
}

void TFoForm::DrotvazClick()
{
    GMP->Gmp().RenderMode = rmWireframe;
    Drotvaz->setChecked(true);
    FFilledWire = false;
    RenderFrame();
    DrotvazGomb->SetDown(true);
}

void TFoForm::DrotvazGombClick()
{
    DrotvazClick();
}

void TFoForm::KitoltottClick()
{
    GMP->Gmp().RenderMode = rmSolidShade;
    Kitoltott->setChecked(true);
    FFilledWire = false;
    RenderFrame();
    KitoltottGomb->SetDown(true);
}

void TFoForm::KitoltottGombClick()
{
    KitoltottClick();
}

void TFoForm::KitoltottdrotvazClick()
{
    GMP->Gmp().RenderMode = rmSolidShade;
    KitoltottDrotvazGomb->SetDown(true);
    Kitoltottdrotvaz->setChecked(true);
    FFilledWire = true;
    RenderFrame();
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

void TFoForm::KilepesClick()
{
    close();
}

// ---------------------------------------------------------------------------
// Objects, inputs and the read-out

// Makes obj current and shows its values in the inputs. The current object,
// its kind and colour are set first: writing an input runs its handler at
// once, and the handlers work on the current object.
void TFoForm::SelectObject(TWaveObject &obj)
{
    FCurrent = &obj;
    FKind = obj.Kind;
    FSavedColor = obj.Color;
    MeretEdit->SetValue(static_cast<float>(obj.Size));
    if (obj.Nodes2 < 0) {
        NodeSpin->setValue(obj.Nodes);
    } else {
        NodeSpinV->setValue(obj.Nodes);
        NodeSpinF->setValue(obj.Nodes2);
    }
    UpdateWavelength();
}

void TFoForm::MeretEditChange()
{
    ApplySize(*FObjs, FKind, MeretEdit->Value());
    if (!FRunning)
        RenderFrame(); // show the new depth while nothing animates
    UpdateWavelength();
}

void TFoForm::NodeSpinChange()
{
    switch (FKind) {
    case wkString:
        FObjs->FStringObj.Nodes = NodeSpin->value();
        UpdateWavelength();
        break;
    case wkCircle:
        FObjs->FCircleObj.Nodes = NodeSpin->value();
        FObjs->FCircleLower.Nodes = NodeSpin->value();
        UpdateWavelength();
        break;
    case wkSquare:
        break; // the square membrane has its own two inputs
    }
}

void TFoForm::NodeSpinVChange()
{
    if (FKind != wkSquare)
        return;
    FObjs->FSquareObj.Nodes = NodeSpinV->value();
    FObjs->FSquareLower.Nodes = NodeSpinV->value();
    UpdateWavelength();
}

void TFoForm::NodeSpinFChange()
{
    if (FKind != wkSquare)
        return;
    FObjs->FSquareObj.Nodes2 = NodeSpinF->value();
    FObjs->FSquareLower.Nodes2 = NodeSpinF->value();
    UpdateWavelength();
}

void TFoForm::UpdateWavelength()
{
    const std::string separator = QLocale().decimalPoint().toStdString();
    const double lambda = Wavelength(*FObjs, FKind);
    LambdaCimke->setText(QString::fromStdString(WavelengthCaption(lambda, separator)));
    SizeToText(LambdaCimke, LambdaRoom);
}
