// Floating-point spin edit: a line edit holding one single-precision number,
// with a pair of up and down arrow buttons at its right edge.
//
// The value is not stored: Value() parses the text every time and
// SetValue() writes it. textChanged() (QLineEdit's) fires whenever the text
// changes, typed or set through SetValue(); it is the control's change event.
#pragma once

#include <QLineEdit>
#include <functional>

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

    float Value() const;          // the text in the locale's format; MinValue when it does not parse
    void SetValue(float value);   // clamps to the range, formats with Precision decimals

    // Every refused key or read-only step calls this; tests replace it to
    // count beeps. The default is QApplication::beep().
    static void SetBeepHandler(std::function<void()> handler);

public slots:
    void UpClick();
    void DownClick();
};
