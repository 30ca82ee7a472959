// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controlpanel.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <utility>

#include "app/fspin/fspin.h"
#include "app/glyphs.h"
#include "app/speedbutton.h"
#include "sim/simulation.h"
#include "wave/sizerule.h"

namespace {

constexpr int PanelFontPixels = 12;
constexpr int SizeTextFontPixels = 9;

// The room of each static text: from its left edge up to the next control
// on its line, or up to the panel's visible right edge.
constexpr int MeretTextRoom = 51 - 18 - 1;
constexpr int MeretUnitRoom = 154 - 110;
constexpr int NodeTextRoom = 110 - 3 - 1;
constexpr int NodeLineTextRoom = 154 - 3;
constexpr int AtmeroTextRoom = 110 - 3 - 1;
constexpr int VisszTextRoom = 74 - 4 - 2;
constexpr int FuggTextRoom = 154 - 74;
constexpr int LambdaRoom = 154 - 4;
constexpr int LambdaLineHeight = 18; // the read-out's second line lies this far below the first

const QColor Aqua(0x00, 0xFF, 0xFF); // the horizontal nodal lines
const QColor Lime(0x00, 0xFF, 0x00); // the vertical nodal lines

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

TControlPanel::TControlPanel(QWidget *parent) : QWidget(parent)
{
    setFont(SansSerif(PanelFontPixels));
    SetBackground(this, QPalette::Window, palette().color(QPalette::Button));

    // Objects, display modes and simulation: three rows of three buttons.
    HurGomb = CreateSpeedButton(33, 14, 2, false, TGlyphKind::Hur);
    KorGomb = CreateSpeedButton(60, 14, 2, false, TGlyphKind::Kor);
    TeglaGomb = CreateSpeedButton(87, 14, 2, false, TGlyphKind::Tegla);
    DrotvazGomb = CreateSpeedButton(33, 54, 3, false, TGlyphKind::Drotvaz);
    KitoltottGomb = CreateSpeedButton(60, 54, 3, false, TGlyphKind::Kitoltott);
    KitoltottDrotvazGomb = CreateSpeedButton(87, 54, 3, false, TGlyphKind::KitoltottDrotvaz);
    StartGomb = CreateSpeedButton(33, 96, 1, true, TGlyphKind::Start);
    StopGomb = CreateSpeedButton(60, 96, 1, true, TGlyphKind::Stop);
    MerevGomb = CreateSpeedButton(87, 96, 1, true, TGlyphKind::Merev);
    // A group of its own: down while the tool is on, up again on a click.
    MegutesGomb = CreateSpeedButton(114, 96, 4, true, TGlyphKind::Megutes);

    MeretText = CreateStaticText(QString(), 18, 167, MeretTextRoom);
    MeretText->setFont(SansSerif(SizeTextFontPixels));

    MeretEdit = new TFSpinEdit(this);
    MeretEdit->setGeometry(51, 162, 53, 22);
    // Limits what the user types (three characters, as "0.5"); values set
    // from code, such as "0.99" after a step, are never cut.
    MeretEdit->SetMaxLength(3);
    MeretEdit->SetMaxValue(MaxSize);
    MeretEdit->SetMinValue(MinSize);
    MeretEdit->SetIncrement(SizeIncrement);
    MeretEdit->SetPrecision(SizeDecimals);
    MeretEdit->SetValue(1.0f);

    MeretUnitLabel = CreateStaticText(QStringLiteral("nm"), 110, 167, MeretUnitRoom);
    NodeText = CreateStaticText(QStringLiteral("Csomópontok száma:"), 3, 201, NodeTextRoom);
    NodeSpin = CreateSpinEdit(110, 198, TSimulation::MaxNodes, 2);

    NodeLineText = CreateStaticText(QString(), 3, 234, NodeLineTextRoom);
    VisszText = CreateStaticText(QString(), 4, 251, VisszTextRoom);
    SetBackground(VisszText, QPalette::Window, Aqua);
    NodeSpinV = CreateSpinEdit(24, 272, TSimulation::MaxNodeLines, 1);
    SetBackground(NodeSpinV, QPalette::Base, Aqua);
    FuggText = CreateStaticText(QString(), 74, 251, FuggTextRoom);
    SetBackground(FuggText, QPalette::Window, Lime);
    NodeSpinF = CreateSpinEdit(88, 272, TSimulation::MaxNodeLines, 1);
    SetBackground(NodeSpinF, QPalette::Base, Lime);

    // The nodal diameters: in the nodal-line text's row, text and count
    // placed as the node count's above them.
    AtmeroText = CreateStaticText(QString(), 3, 234, AtmeroTextRoom);
    AtmeroSpin = CreateSpinEdit(110, 231, TSimulation::MaxDiameters, 1);

    LambdaCimke = CreateStaticText(QStringLiteral("Hullámhossz: 0   nm"), 4, 310, LambdaRoom);
    FrekvenciaCimke = CreateStaticText(QString(), 4, 310 + LambdaLineHeight, LambdaRoom);

    setTabOrder(MeretEdit, NodeSpin);
    setTabOrder(NodeSpin, AtmeroSpin);
    setTabOrder(AtmeroSpin, NodeSpinV);
    setTabOrder(NodeSpinV, NodeSpinF);
    ShowDiameters(false);
    ShowFrequencyRatio(false);
    Retranslate();
}

// The texts of the current language. The buttons' hints come with their
// commands, from the window's menu table; the node text and the read-out
// follow the control state. The window writes those.
void TControlPanel::Retranslate()
{
    const std::pair<QLabel *, QString> texts[] = {
        {MeretText, tr("Méret:")},
        {NodeLineText, tr("Csomóvonalak száma:")},
        {VisszText, tr("Visszintesen:")},
        {FuggText, tr("Függőlegesen:")},
        {AtmeroText, tr("Csomóátmérők száma:")},
    };
    for (const auto &[label, text] : texts)
        label->setText(text);
    SizeToText(MeretText, MeretTextRoom);
    SizeToText(AtmeroText, AtmeroTextRoom);
    SizeToText(NodeLineText, NodeLineTextRoom);
    SizeToText(VisszText, VisszTextRoom);
    SizeToText(FuggText, FuggTextRoom);
}

void TControlPanel::SetNodeLabel(TNodeLabel label)
{
    NodeText->setText(label == TNodeLabel::NodalCircles ? tr("Csomókörök száma:")
                                                        : tr("Csomópontok száma:"));
    SizeToText(NodeText, NodeTextRoom);
}

// "Hullámhossz:" and the number right after it, then " nm"; the number
// with the locale's decimal separator.
void TControlPanel::SetWavelength(const TReadOut &readOut)
{
    const std::string number = ReadOutText(readOut, QLocale().decimalPoint().toStdString());
    LambdaCimke->setText(tr("Hullámhossz:") + QString::fromStdString(number) +
                         QStringLiteral(" nm"));
    SizeToText(LambdaCimke, LambdaRoom);
}

// "f / f₁ = " and the ratio with three decimals, the separator the
// wavelength's; while the time rule slows the picture, "  × " and how much
// (two decimals).
void TControlPanel::SetFrequencyRatio(double ratio, double timeScale)
{
    const std::string separator = QLocale().decimalPoint().toStdString();
    QString text = tr("f / f₁ = ") + QString::fromStdString(RatioText(ratio, separator));
    if (timeScale < 1)
        text +=
            QStringLiteral("  × ") + QString::fromStdString(TimeScaleText(timeScale, separator));
    FrekvenciaCimke->setText(text);
    SizeToText(FrekvenciaCimke, LambdaRoom);
}

void TControlPanel::ShowDiameters(bool shown)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{NodeLineText, VisszText, FuggText, NodeSpinV, NodeSpinF})
        w->setVisible(!shown);
    AtmeroText->setVisible(shown);
    AtmeroSpin->setVisible(shown);
    AtmeroText->setEnabled(shown);
    AtmeroSpin->setEnabled(shown);
}

void TControlPanel::ShowFrequencyRatio(bool shown)
{
    FrekvenciaCimke->setVisible(shown);
}

TSpeedButton *TControlPanel::CreateSpeedButton(int left, int top, int group, bool allowAllUp,
                                               TGlyphKind glyph)
{
    auto *button = new TSpeedButton(this);
    button->setGeometry(left, top, 26, 26);
    button->SetGroupIndex(group);
    button->SetAllowAllUp(allowAllUp);
    button->SetGlyph(MakeGlyphStrip(glyph));
    return button;
}

QLabel *TControlPanel::CreateStaticText(const QString &text, int left, int top, int room)
{
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    SizeToText(label, room);
    return label;
}

QSpinBox *TControlPanel::CreateSpinEdit(int left, int top, int maximum, int maxLength)
{
    auto *spin = new QSpinBox(this);
    spin->setGeometry(left, top, 39, 22);
    spin->setRange(0, maximum);
    spin->setValue(0);
    spin->findChild<QLineEdit *>()->setMaxLength(maxLength);
    return spin;
}
