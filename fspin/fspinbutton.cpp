#include "fspin/fspinbutton.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {
// The delay before a held arrow starts repeating and the pause between
// repeats, in milliseconds.
constexpr int RepeatDelay = 400;
constexpr int RepeatInterval = 100;
} // namespace

TFSpinButton::TFSpinButton(QWidget *parent)
    : QWidget(parent), FUpButton(CreateArrowButton(Qt::UpArrow)),
      FDownButton(CreateArrowButton(Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    // The edit around the pair shows an I-beam; over the arrows the normal
    // pointer says "click me".
    setCursor(Qt::ArrowCursor);
    resize(DefaultWidth, 17);

    // pressed() fires on the press and again on every auto-repeat, so one
    // click is one step and holding the button keeps stepping.
    connect(FUpButton, &QToolButton::pressed, this, &TFSpinButton::UpClick);
    connect(FDownButton, &QToolButton::pressed, this, &TFSpinButton::DownClick);
}

QToolButton *TFSpinButton::CreateArrowButton(Qt::ArrowType arrow)
{
    auto *button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(RepeatDelay);
    button->setAutoRepeatInterval(RepeatInterval);
    return button;
}

void TFSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    FUpButton->setGeometry(0, 0, width(), upHeight);
    FDownButton->setGeometry(0, upHeight, width(), height() - upHeight);
}
