// SPDX-License-Identifier: GPL-3.0-or-later
// Turning and zooming the 3D view with the mouse and the keyboard. It
// watches the view widget and turns what the user does there into three
// requests, which the window passes to the simulation:
// - dragging with the left button turns the camera about the object, half a
//   degree per pixel; the object follows the mouse, as if held;
// - the wheel zooms, one notch an eighth of a doubling; a double-click
//   brings back the start view;
// - a click gives the view the keyboard focus; then the arrow keys turn it
//   five degrees a press, the way dragging in that direction does, and
//   + and − zoom it a notch.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

class TViewNavigator : public QObject
{
    Q_OBJECT

public:
    static constexpr double DegreesPerPixel = 0.5;
    static constexpr double DegreesPerKey = 5;
    static constexpr int WheelNotch = 120; // angle delta of one wheel notch

    explicit TViewNavigator(QWidget *view);

    // yaw: degrees the camera goes round to the right; pitch: up.
    std::function<void(double yaw, double pitch)> OnTurn;
    // Notches nearer (positive) or farther.
    std::function<void(int steps)> OnZoom;
    std::function<void()> OnReset;
    // The view took the keyboard focus (true) or lost it.
    std::function<void(bool focused)> OnFocus;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Dragging right turns the object right: the camera goes round to the
    // left. Dragging down tips its top towards the viewer: the camera goes up.
    void Drag(QPoint delta);
    bool Key(int key);
    void Wheel(int angleDelta);

    QWidget *FView;
    bool FDragging = false;
    QPoint FLast;            // where the drag was last seen
    int FWheelRemainder = 0; // a high-resolution wheel's part of a notch
};
