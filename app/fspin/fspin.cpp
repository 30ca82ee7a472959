// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fspin/fspin.h"

#include "app/fspin/fspinbutton.h"
#include "wave/readout.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int BorderHeight = 1;    // the thin border of the edit, in pixels
constexpr int ButtonHeight = 17;   // before the first resize gives the full height
constexpr int TextToButtonGap = 2; // free pixels between the text and the arrows

// Doubles from this magnitude up round to infinity when narrowed to a single:
// the largest single plus half of its last step.
constexpr double SingleOverflow = 0x1.ffffffp+127;

std::function<void()> &BeepHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The user's locale for reading numbers, without group separators: "1,000"
// in a locale whose separator is "." is not a thousand.
QLocale NumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// The value with `precision` decimals, 7 significant digits, in the
// locale's decimal separator (the core's FixedText, written with ".").
// Empty for a value that cannot be written as a number (infinity, NaN).
QString FormatValue(float value, int precision)
{
    const std::string digits = FixedText(value, precision);
    QString text = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

// The characters a key types. Backspace and Enter are characters (8 and
// 13) whatever the platform puts in the event's text; keys held with Ctrl,
// Alt or Meta are commands and keys without text (arrows, Home, Delete)
// type nothing.
QString TypedCharacters(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    return event->text();
}

qsizetype CountPrintable(const QString &text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 32; });
}

// Focus that returns with the window or after a popup menu is no entry
// into the control: the user did not move to it.
bool IsEntry(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A menu entry named `name`, with its key shown after a tab. The key is
// only shown: the edit itself handles it.
QAction *AddCommand(QMenu *menu, const char *name, const QString &text,
                    QKeySequence::StandardKey key, bool enabled)
{
    QString label = text;
    const QKeySequence sequence(key);
    if (!sequence.isEmpty())
        label += QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
    QAction *action = menu->addAction(label);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    return action;
}

} // namespace

TFSpinEdit::TFSpinEdit(QWidget *parent) : QLineEdit(parent), FButton(new TFSpinButton(this))
{
    FButton->resize(TFSpinButton::DefaultWidth, ButtonHeight);
    connect(FButton, &TFSpinButton::UpClick, this, &TFSpinEdit::UpClick);
    connect(FButton, &TFSpinButton::DownClick, this, &TFSpinEdit::DownClick);
    // The text stops short of the arrows so it never runs under them.
    setTextMargins(0, 0, TFSpinButton::DefaultWidth + TextToButtonGap, 0);
    // Not yet formatted: the first SetValue() writes the first formatted text.
    setText(QStringLiteral("0"));
    PlaceButton();
}

float TFSpinEdit::MinValue() const
{
    return FMinValue;
}
void TFSpinEdit::SetMinValue(float value)
{
    FMinValue = value;
}
float TFSpinEdit::MaxValue() const
{
    return FMaxValue;
}
void TFSpinEdit::SetMaxValue(float value)
{
    FMaxValue = value;
}
float TFSpinEdit::Increment() const
{
    return FIncrement;
}
void TFSpinEdit::SetIncrement(float value)
{
    FIncrement = value;
}
int TFSpinEdit::Precision() const
{
    return FPrecision;
}
void TFSpinEdit::SetPrecision(int value)
{
    FPrecision = std::clamp(value, 0, 255);
}
bool TFSpinEdit::EditorEnabled() const
{
    return FEditorEnabled;
}
void TFSpinEdit::SetEditorEnabled(bool enabled)
{
    FEditorEnabled = enabled;
}
int TFSpinEdit::MaxLength() const
{
    return FMaxLength;
}
void TFSpinEdit::SetMaxLength(int length)
{
    FMaxLength = std::max(length, 0);
}

void TFSpinEdit::SetBeepHandler(std::function<void()> handler)
{
    BeepHandler() = std::move(handler);
}

void TFSpinEdit::Beep()
{
    if (BeepHandler())
        BeepHandler()();
    else
        QApplication::beep();
}

float TFSpinEdit::Value() const
{
    bool ok = false;
    const double parsed = NumberLocale().toDouble(text(), &ok);
    // Empty text, a lone sign, a wrong separator, "nan", "inf" or a number
    // too large for a single: all read as the lower limit.
    if (!ok || !std::isfinite(parsed) || std::fabs(parsed) >= SingleOverflow)
        return FMinValue;
    return static_cast<float>(parsed);
}

float TFSpinEdit::CheckValue(float value) const
{
    if (FMaxValue == FMinValue)
        return value;
    if (value < FMinValue)
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

void TFSpinEdit::SetValue(float value)
{
    const QString formatted = FormatValue(CheckValue(value), FPrecision);
    // A value that cannot be written leaves the text as it was, and the
    // same text is not written again (no change signal, selection kept).
    if (formatted.isEmpty() || formatted == text())
        return;
    setText(formatted);
}

void TFSpinEdit::UpClick()
{
    if (isReadOnly()) {
        Beep();
        return;
    }
    const float next = Value() + Increment(); // rounded to single before clamping
    SetValue(next);
}

void TFSpinEdit::DownClick()
{
    if (isReadOnly()) {
        Beep();
        return;
    }
    const float next = Value() - Increment();
    SetValue(next);
}

bool TFSpinEdit::IsValidChar(QChar key) const
{
    const char16_t code = key.unicode();
    const bool isSign = code == u'+' || code == u'-';
    const bool isDigit = code >= u'0' && code <= u'9';
    const bool isSeparator = QString(key) == QLocale().decimalPoint();
    const bool isControl = code < 32 && code != 13;
    if (!(isSign || isDigit || isSeparator || isControl))
        return false;
    // With the editor disabled the value changes only by stepping.
    if (!FEditorEnabled && (code >= 32 || code == 8))
        return false;
    return true;
}

bool TFSpinEdit::CanEdit() const
{
    return FEditorEnabled && !isReadOnly();
}

bool TFSpinEdit::FitsMaxLength(qsizetype insertedLength) const
{
    if (FMaxLength == 0 || insertedLength == 0)
        return true;
    const qsizetype kept = text().size() - selectedText().size();
    return kept + insertedLength <= FMaxLength;
}

void TFSpinEdit::PasteLimited(bool fromSelection)
{
    const auto mode = fromSelection ? QClipboard::Selection : QClipboard::Clipboard;
    QString pasted = QGuiApplication::clipboard()->text(mode);
    if (FMaxLength > 0) {
        const qsizetype room = FMaxLength - (text().size() - selectedText().size());
        pasted.truncate(std::max<qsizetype>(room, 0));
    }
    if (!pasted.isEmpty())
        insert(pasted);
}

void TFSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Pasting and cutting go only where the user may edit; elsewhere the
    // keys do nothing at all.
    if (event->matches(QKeySequence::Paste)) {
        if (CanEdit())
            PasteLimited(false);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut) && !CanEdit()) {
        event->accept();
        return;
    }

    // The arrow keys step and are then handled as usual.
    if (event->key() == Qt::Key_Up)
        UpClick();
    else if (event->key() == Qt::Key_Down)
        DownClick();

    const QString typed = TypedCharacters(event);
    const bool allValid =
        std::all_of(typed.begin(), typed.end(), [this](QChar key) { return IsValidChar(key); });
    if (!allValid) {
        Beep();
        event->accept();
        return;
    }
    if (!FitsMaxLength(CountPrintable(typed))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TFSpinEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text composed by an input method is typed text too: it passes the
    // same check as keys. A refused commit is dropped, the preedit kept.
    const QString commit = event->commitString();
    const bool allValid =
        std::all_of(commit.begin(), commit.end(), [this](QChar key) { return IsValidChar(key); });
    if (commit.isEmpty() || (allValid && FitsMaxLength(CountPrintable(commit)))) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!allValid)
        Beep();
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}

void TFSpinEdit::focusInEvent(QFocusEvent *event)
{
    // Entering by keyboard or from code selects the whole text, ready to be
    // typed over; a left click places the cursor where the user clicked.
    const bool byLeftClick = event->reason() == Qt::MouseFocusReason &&
                             (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (IsEntry(event->reason()) && !byLeftClick)
        selectAll();
    QLineEdit::focusInEvent(event);
}

void TFSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!IsEntry(event->reason()))
        return;
    // Only a value outside the range is rewritten: text inside the range
    // stays as typed, and text that does not parse reads as MinValue, which
    // the range leaves alone.
    const float value = Value();
    if (CheckValue(value) != value)
        SetValue(value);
}

int TFSpinEdit::MinHeight() const
{
    const int controlHeight = QFontMetrics(font()).height();
    const int applicationHeight = QFontMetrics(QApplication::font()).height();
    const int smaller = std::min(controlHeight, applicationHeight);
    return controlHeight + smaller / 4 + 4 * BorderHeight + 2;
}

QSize TFSpinEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    size.setHeight(std::max(size.height(), MinHeight()));
    return size;
}

QSize TFSpinEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    size.setHeight(std::max(size.height(), MinHeight()));
    return size;
}

void TFSpinEdit::PlaceButton()
{
    // Inside the frame, full height, flush with the right edge.
    const int frame =
        hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    FButton->setGeometry(width() - frame - FButton->width(), frame, FButton->width(),
                         height() - 2 * frame);
}

void TFSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // A control made lower than its text needs grows back (this resize
    // comes back here); a maximum height set by the owner still wins.
    if (height() < MinHeight())
        resize(width(), MinHeight());
    PlaceButton();
}

void TFSpinEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        if (height() < MinHeight())
            resize(width(), MinHeight());
        PlaceButton();
    }
}

void TFSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu *TFSpinEdit::CreateContextMenu()
{
    // The line edit's usual commands, but cut and paste follow the same
    // rules as their keys, and paste keeps to MaxLength.
    auto *menu = new QMenu(this);
    const bool editable = !isReadOnly();
    const bool hasSelection = hasSelectedText();
    if (editable) {
        connect(AddCommand(menu, "edit-undo", QLineEdit::tr("&Undo"), QKeySequence::Undo,
                           isUndoAvailable()),
                &QAction::triggered, this, &QLineEdit::undo);
        connect(AddCommand(menu, "edit-redo", QLineEdit::tr("&Redo"), QKeySequence::Redo,
                           isRedoAvailable()),
                &QAction::triggered, this, &QLineEdit::redo);
        menu->addSeparator();
        connect(AddCommand(menu, "edit-cut", QLineEdit::tr("Cu&t"), QKeySequence::Cut,
                           CanEdit() && hasSelection),
                &QAction::triggered, this, &QLineEdit::cut);
    }
    connect(AddCommand(menu, "edit-copy", QLineEdit::tr("&Copy"), QKeySequence::Copy,
                       hasSelection && echoMode() == QLineEdit::Normal),
            &QAction::triggered, this, &QLineEdit::copy);
    if (editable) {
        const bool clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
        connect(AddCommand(menu, "edit-paste", QLineEdit::tr("&Paste"), QKeySequence::Paste,
                           CanEdit() && clipboardHasText),
                &QAction::triggered, this, [this] { PasteLimited(false); });
        connect(AddCommand(menu, "edit-delete", QLineEdit::tr("Delete"), QKeySequence::UnknownKey,
                           hasSelection),
                &QAction::triggered, this, &QLineEdit::del);
    }
    menu->addSeparator();
    connect(AddCommand(menu, "select-all", QLineEdit::tr("Select All"), QKeySequence::SelectAll,
                       !text().isEmpty() && selectedText() != text()),
            &QAction::triggered, this, &QLineEdit::selectAll);
    return menu;
}

void TFSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection: the same rules as any paste.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (CanEdit()) {
            deselect();
            PasteLimited(true);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TFSpinEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!CanEdit()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void TFSpinEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!CanEdit()) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void TFSpinEdit::dropEvent(QDropEvent *event)
{
    // A drop is a paste at the drop point: refused where pasting is, and cut
    // to MaxLength. QLineEdit places and selects the text; it only gets the
    // part that fits.
    if (!CanEdit() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QString dropped = event->mimeData()->text();
    const QString fitting = dropped.left(RoomForDrop(event));
    if (fitting.isEmpty()) {
        event->ignore();
        return;
    }
    if (fitting.size() == dropped.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData cut;
    cut.setText(fitting);
    QDropEvent cutDrop(event->position(), event->possibleActions(), &cut, event->buttons(),
                       event->modifiers());
    cutDrop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cutDrop);
    event->setDropAction(cutDrop.dropAction());
    event->setAccepted(cutDrop.isAccepted());
}

qsizetype TFSpinEdit::RoomForDrop(const QDropEvent *event) const
{
    if (FMaxLength == 0)
        return event->mimeData()->text().size();
    // A drop inserts beside the selection, never over it, so all the text
    // there is stays.
    return std::max<qsizetype>(FMaxLength - text().size(), 0);
}
