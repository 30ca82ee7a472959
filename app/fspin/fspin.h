// SPDX-License-Identifier: GPL-3.0-or-later
// Floating-point spin edit: a line edit holding one single-precision number,
// with a pair of up and down arrow buttons at its right edge.
//
// The value is not stored: Value() parses the text every time and
// SetValue() writes it. textChanged() (QLineEdit's) fires whenever the text
// changes, typed or set through SetValue(); it is the control's change event.
//
// Only signs, digits, the locale's decimal separator and control keys may be
// typed; every other character is refused with a beep. The range
// (MinValue..MaxValue, none while the two are equal) is enforced when the
// value is stepped, set from code, or when the control loses the focus.
#pragma once

#include <QLineEdit>
#include <functional>

class QMenu;
class TFSpinButton;

class TFSpinEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFSpinEdit(QWidget *parent = nullptr);

    float MinValue() const;
    void SetMinValue(float value); // stores only: no clamping, no re-formatting
    float MaxValue() const;
    void SetMaxValue(float value);
    float Increment() const;
    void SetIncrement(float value);
    int Precision() const; // decimals shown
    void SetPrecision(int value);
    bool EditorEnabled() const;
    void SetEditorEnabled(bool enabled);

    float Value() const;        // the text in the locale's format; MinValue when it does not parse
    void SetValue(float value); // clamps to the range, formats with Precision decimals

    // The most characters the user may type, paste or drop; 0 means no limit.
    // Unlike QLineEdit's own limit it never cuts text set by SetValue(), so
    // a limit of 3 still shows "1.00". The lower-case names hide QLineEdit's
    // so that a call on a TFSpinEdit cannot truncate the formatted value.
    int MaxLength() const;
    void SetMaxLength(int length);
    int maxLength() const { return MaxLength(); }
    void setMaxLength(int length) { SetMaxLength(length); }

    // V limited to MinValue..MaxValue; V itself while the two are equal.
    float CheckValue(float value) const;

    // The lowest height at which the text fits: the control font's height
    // plus a quarter of the smaller of it and the application font's height,
    // plus room for the border. The control never gets lower than this.
    int MinHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TFSpinButton *Button() const { return FButton; }

    // The context menu: the usual edit commands, with cut and paste offered
    // only while the user may edit. Actions are named "edit-undo",
    // "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete" and
    // "select-all". The caller owns the menu.
    QMenu *CreateContextMenu();

    // Every refused key or read-only step calls this; tests replace it to
    // count beeps. The default is QApplication::beep(). An empty handler
    // puts the default back.
    static void SetBeepHandler(std::function<void()> handler);

public slots:
    virtual void UpClick();
    virtual void DownClick();

protected:
    // Whether the character may be typed: signs, digits, the locale's
    // decimal separator and control characters other than Enter; with the
    // editor disabled only control characters other than Backspace and Enter.
    virtual bool IsValidChar(QChar key) const;

    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool CanEdit() const;
    bool HandleCharacters(QKeyEvent *event);
    bool FitsMaxLength(qsizetype insertedLength) const;
    void PasteLimited(bool fromSelection);
    qsizetype RoomForDrop(const QDropEvent *event) const;
    void PlaceButton();
    static void Beep();

    float FMinValue = 0.0f;
    float FMaxValue = 0.0f;
    float FIncrement = 1.0f;
    int FPrecision = 2;
    TFSpinButton *FButton;
    bool FEditorEnabled = true;
    int FMaxLength = 0;
};
