// The pair of up and down arrow buttons embedded at the right edge of a
// TFSpinEdit. The up arrow fills the upper half, the down arrow the lower
// half. A press steps once at once; holding the button down repeats the step.
//
// Neither the pair nor its arrows take the keyboard focus: a click on an
// arrow hands the focus to the widget the pair sits in (Qt walks up to the
// first parent that accepts click focus), so typing goes on in the edit.
#pragma once

#include <QWidget>

class QToolButton;

class TFSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TFSpinButton(QWidget *parent = nullptr);

    static constexpr int DefaultWidth = 15;

    QToolButton *UpButton() const { return FUpButton; }
    QToolButton *DownButton() const { return FDownButton; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *CreateArrowButton(Qt::ArrowType arrow);

    QToolButton *FUpButton;
    QToolButton *FDownButton;
};
