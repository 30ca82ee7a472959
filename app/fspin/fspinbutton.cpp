// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fspin/fspinbutton.h"

#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

TFSpinButton::TFSpinButton(QWidget *parent)
    : QWidget(parent), FUpButton(CreateArrowButton(Qt::UpArrow)),
      FDownButton(CreateArrowButton(Qt::DownArrow)), FRepeatTimer(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    // The edit around the pair shows an I-beam; over the arrows the normal
    // pointer says "click me".
    setCursor(Qt::ArrowCursor);
    resize(DefaultWidth, 17);

    // The pair repeats with a timer of its own rather than the buttons'
    // auto-repeat, so that the repeat can be driven step by step.
    connect(FRepeatTimer, &QTimer::timeout, this, &TFSpinButton::StepAgain);
}

QToolButton *TFSpinButton::CreateArrowButton(Qt::ArrowType arrow)
{
    auto *button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // released() also comes when the pointer slides off a held arrow, and
    // pressed() again when it comes back: the repeat pauses meanwhile.
    connect(button, &QToolButton::pressed, this, [this, button] { StartStepping(button); });
    connect(button, &QToolButton::released, this, [this] { FRepeatTimer->stop(); });
    return button;
}

void TFSpinButton::StartStepping(QToolButton *arrow)
{
    FHeldArrow = arrow;
    Step();
    FRepeatTimer->start(RepeatDelay);
}

void TFSpinButton::StepAgain()
{
    if (FHeldArrow == nullptr || !FHeldArrow->isDown()) {
        FRepeatTimer->stop();
        return;
    }
    FRepeatTimer->setInterval(RepeatInterval);
    Step();
}

void TFSpinButton::Step()
{
    if (FHeldArrow == FUpButton)
        emit UpClick();
    else
        emit DownClick();
}

void TFSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    FUpButton->setGeometry(0, 0, width(), upHeight);
    FDownButton->setGeometry(0, upHeight, width(), height() - upHeight);
}
