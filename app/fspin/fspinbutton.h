// SPDX-License-Identifier: GPL-3.0-or-later
// The pair of up and down arrow buttons embedded at the right edge of a
// TFSpinEdit. The up arrow fills the upper half, the down arrow the lower
// half. A press steps once at once; holding the button down repeats the step,
// first after RepeatDelay and then every RepeatInterval milliseconds.
//
// Neither the pair nor its arrows take the keyboard focus: a click on an
// arrow hands the focus to the widget the pair sits in (Qt walks up to the
// first parent that accepts click focus), so typing goes on in the edit.
#pragma once

#include <QWidget>

class QTimer;
class QToolButton;

class TFSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TFSpinButton(QWidget *parent = nullptr);

    static constexpr int DefaultWidth = 15;
    static constexpr int RepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    QToolButton *UpButton() const { return FUpButton; }
    QToolButton *DownButton() const { return FDownButton; }

    // Runs while an arrow is held; each timeout steps once more. Tests fire
    // it themselves instead of waiting for it.
    QTimer *RepeatTimer() const { return FRepeatTimer; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *CreateArrowButton(Qt::ArrowType arrow);
    void StartStepping(QToolButton *arrow);
    void StepAgain();
    void Step();

    QToolButton *FUpButton;
    QToolButton *FDownButton;
    QTimer *FRepeatTimer;
    QToolButton *FHeldArrow = nullptr;
};
