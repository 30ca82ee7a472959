// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewnavigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// The view becomes the QObject parent as well as the watched widget, so Qt deletes the navigator
// together with it.
TViewNavigator::TViewNavigator(QWidget *view) : QObject(view), FView(view)
{
    view->setFocusPolicy(Qt::ClickFocus);
    view->installEventFilter(this);
}

bool TViewNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FView)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            FDragging = true;
            FLast = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The button state is checked as well as the flag: if the release never reached this
        // filter, a later move without the left button held turns nothing.
        if (FDragging && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint now = mouse->position().toPoint();
            Drag(now - FLast);
            // Each move is measured from the previous one, so the whole-pixel steps add up to the
            // full drag without rounding drift.
            FLast = now;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            FDragging = false;
        break;
    // Qt sends this in place of the second press, so FDragging stays false and moving before the
    // release does not turn the view.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && OnReset)
            OnReset();
        break;
    case QEvent::Wheel:
        Wheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    case QEvent::KeyPress:
        // A handled key stops here; any other goes on to the view.
        return Key(static_cast<QKeyEvent *>(event)->key());
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (OnFocus)
            OnFocus(event->type() == QEvent::FocusIn);
        break;
    default:
        break;
    }
    // The view's own mouse signals still see every event.
    return QObject::eventFilter(watched, event);
}

void TViewNavigator::Drag(QPoint delta)
{
    if (delta.isNull() || !OnTurn)
        return;
    // Ten pixels right and four down give yaw -5 and pitch +2 degrees.
    OnTurn(-DegreesPerPixel * delta.x(), DegreesPerPixel * delta.y());
}

// The arrows turn as a drag in their direction does.
bool TViewNavigator::Key(int key)
{
    switch (key) {
    case Qt::Key_Left:
        if (OnTurn)
            OnTurn(DegreesPerKey, 0);
        return true;
    case Qt::Key_Right:
        if (OnTurn)
            OnTurn(-DegreesPerKey, 0);
        return true;
    case Qt::Key_Up:
        if (OnTurn)
            OnTurn(0, -DegreesPerKey);
        return true;
    case Qt::Key_Down:
        if (OnTurn)
            OnTurn(0, DegreesPerKey);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many keyboards
        if (OnZoom)
            OnZoom(1);
        return true;
    case Qt::Key_Minus:
        if (OnZoom)
            OnZoom(-1);
        return true;
    default:
        return false;
    }
}

// Forward (away from the user) comes nearer. A high-resolution wheel sends
// parts of a notch; they add up to whole ones.
void TViewNavigator::Wheel(int angleDelta)
{
    FWheelRemainder += angleDelta;
    // Division truncates toward zero, so both directions behave alike: three deltas of 50 give 0,
    // 0, then 1 notch with 30 kept, and -150 gives -1 with -30 kept. Turning back first uses up
    // the kept part.
    const int notches = FWheelRemainder / WheelNotch;
    FWheelRemainder -= notches * WheelNotch;
    if (notches != 0 && OnZoom)
        OnZoom(notches);
}
