// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/striketool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "sim/picking.h"
#include "sim/simulation.h"

namespace {

// The marker's start on each object: the string's middle, the disc's
// centre, the rectangle's middle; in steps of MarkerStep.
QPoint MarkerStart(TWaveKind kind)
{
    switch (kind) {
    case wkCircle:
        return {0, 0};
    case wkSquare:
        return {10, 10};
    default:
        return {10, 0};
    }
}

// Steps as a point; n / 20 is the double nearest to n * 0.05, as the
// point's text reads back.
TBlowPoint StepsPoint(int x, int y)
{
    constexpr double steps = 1 / TStrikeTool::MarkerStep;
    return {x / steps, y / steps};
}

constexpr double MarkerRadius = 5;

} // namespace

TStrikeTool::TStrikeTool(TGMPView *view, const TSimulation &sim)
    : QObject(view), FView(view), FSim(sim), FMarkerPen(QColor(0xFF, 0xFF, 0x00), 2),
      FMarkerEdge(Qt::black, 4), FStringPen(QColor(0xFF, 0xFF, 0x00), 1, Qt::DashLine)
{
    const QPoint start = MarkerStart(FMarkerKind);
    FMarkerX = start.x();
    FMarkerY = start.y();
    view->installEventFilter(this);
}

void TStrikeTool::SetOn(bool on)
{
    if (on == FOn)
        return;
    FOn = on;
    FPressed = false;
    FPulling = false;
    FView->SetOverlay(on ? this : nullptr);
    if (on)
        FView->setFocus(Qt::OtherFocusReason);
}

// The marker goes back to its start when another object is shown.
void TStrikeTool::FollowObject()
{
    if (FSim.Kind() == FMarkerKind)
        return;
    FMarkerKind = FSim.Kind();
    const QPoint start = MarkerStart(FMarkerKind);
    FMarkerX = start.x();
    FMarkerY = start.y();
}

TBlowPoint TStrikeTool::Marker() const
{
    if (FSim.Kind() != FMarkerKind) {
        const QPoint start = MarkerStart(FSim.Kind());
        return StepsPoint(start.x(), start.y());
    }
    return StepsPoint(FMarkerX, FMarkerY);
}

// A step only onto a point inside the object: the marker never leaves it.
void TStrikeTool::MoveMarker(int dx, int dy)
{
    FollowObject();
    if (FMarkerKind == wkString)
        dy = 0;
    if (IsInsideObject(FMarkerKind, StepsPoint(FMarkerX + dx, FMarkerY + dy))) {
        FMarkerX += dx;
        FMarkerY += dy;
        FView->update();
    }
}

// The view's pixels are device pixels; the mouse's are logical.
std::optional<TBlowPoint> TStrikeTool::PickAt(QPointF position) const
{
    const double ratio = FView->devicePixelRatioF();
    return PickCurrentPoint(FSim, FView->Gmp(), position.x() * ratio, position.y() * ratio);
}

std::optional<QPointF> TStrikeTool::PixelOf(const TBlowPoint &point) const
{
    const std::optional<TViewPixel> pixel = ProjectCurrentPoint(FSim, FView->Gmp(), point);
    if (!pixel)
        return std::nullopt;
    const double ratio = FView->devicePixelRatioF();
    return QPointF(pixel->Column / ratio, pixel->Row / ratio);
}

bool TStrikeTool::eventFilter(QObject *watched, QEvent *event)
{
    if (!FOn || watched != FView)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return MouseEvent(event);
    case QEvent::ShortcutOverride: {
        // The tool's keys are the view's while it is on, before any shortcut.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                event->accept();
                return true;
            default:
                break;
            }
        }
        break;
    }
    case QEvent::KeyPress:
        return Key(static_cast<QKeyEvent *>(event)->key());
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The left button's press, pull and release; every mouse button event is
// the tool's while it is on, so the view is never turned.
bool TStrikeTool::MouseEvent(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = mouse->position();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            FPressed = true;
            FPulling = false;
            FPressAt = at;
            FPressPoint = PickAt(at);
        }
        return true;
    case QEvent::MouseMove:
        if (!FPressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        if (FPressPoint && FSim.Kind() == wkString &&
            (FPulling || (at - FPressAt).manhattanLength() > PullPixels)) {
            FPulling = true;
            FPullAt = at;
            FView->update();
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && FPressed) {
            FPressed = false;
            const std::optional<TBlowPoint> point = FPressPoint;
            const bool pulled = FPulling;
            FPulling = false;
            if (pulled)
                FView->update();
            if (point && pulled)
                emit Pluck(point->X);
            else if (point)
                emit Strike(*point);
        }
        return true;
    default:
        return true; // a double-click does not bring back the start view
    }
}

bool TStrikeTool::Key(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        emit LeaveWanted();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Strike(Marker());
        return true;
    case Qt::Key_Left:
        MoveMarker(-1, 0);
        return true;
    case Qt::Key_Right:
        MoveMarker(1, 0);
        return true;
    case Qt::Key_Up:
        MoveMarker(0, 1);
        return true;
    case Qt::Key_Down:
        MoveMarker(0, -1);
        return true;
    default:
        return false;
    }
}

// The marker: a yellow ring edged in black at its point. A pull: the
// string's rest line from end to end drawn as pulled, its corner as far
// from the pull's start as the pointer has gone up or down.
void TStrikeTool::PaintOverlay(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (const std::optional<QPointF> marker = PixelOf(Marker())) {
        painter.setPen(FMarkerEdge);
        painter.drawEllipse(*marker, MarkerRadius, MarkerRadius);
        painter.setPen(FMarkerPen);
        painter.drawEllipse(*marker, MarkerRadius, MarkerRadius);
    }
    if (FPulling) {
        const std::optional<QPointF> left = PixelOf({0, 0});
        const std::optional<QPointF> right = PixelOf({1, 0});
        if (left && right) {
            const QPointF corner(FPressAt.x(), FPullAt.y());
            const QPointF line[] = {*left, corner, *right};
            painter.setPen(FMarkerPen);
            painter.drawPolyline(line, 3);
            painter.setPen(FStringPen);
            painter.drawLine(FPressAt, corner);
        }
    }
}
