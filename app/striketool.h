// SPDX-License-Identifier: GPL-3.0-or-later
// The strike tool (Szimuláció › "Megütés"): while it is on, the mouse and
// the keys on the view give blows instead of turning the view.
// - A click on the object strikes it at the point clicked (picked back to
//   the object at rest through the frame's camera); a click off the object
//   does nothing.
// - On the string, a drag pulls it aside from where the drag started: the
//   pulled string is drawn over the view as a triangle as high as the drag,
//   and the release plucks it at that point.
// - The arrows move a marker over the object in its own terms, MarkerStep
//   at a time, never off it; Enter strikes at the marker.
// - Esc asks to leave the tool.
// The marker and the pulled string are drawn over the frame (TViewOverlay):
// the frame itself stays the simulation's. The wheel still zooms.
#pragma once

#include <QObject>
#include <QPen>
#include <QPoint>
#include <optional>

#include "app/gmpview.h"
#include "wave/blow.h"

class TSimulation;

class TStrikeTool : public QObject, public TViewOverlay
{
    Q_OBJECT

public:
    static constexpr double MarkerStep = 0.05;
    // A press on the string moved farther than this (logical pixels) is a
    // pull, not a click.
    static constexpr int PullPixels = 4;

    TStrikeTool(TGMPView *view, const TSimulation &sim);

    bool On() const { return FOn; }
    // On: the view takes the keys and shows the marker. Off: as before.
    void SetOn(bool on);

    // Where Enter strikes, on the current object.
    TBlowPoint Marker() const;

    void PaintOverlay(QPainter &painter) const override;

signals:
    void Strike(const TBlowPoint &point);
    void Pluck(double x);
    void LeaveWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool MouseEvent(QEvent *event);
    bool Key(int key);
    void MoveMarker(int dx, int dy);
    std::optional<TBlowPoint> PickAt(QPointF position) const;
    std::optional<QPointF> PixelOf(const TBlowPoint &point) const;
    void FollowObject();

    TGMPView *FView;
    const TSimulation &FSim;
    bool FOn = false;
    // The marker in steps of MarkerStep, for the object it was placed on.
    TWaveKind FMarkerKind = wkString;
    int FMarkerX = 0;
    int FMarkerY = 0;
    // A press on the view: where, and the point of the object under it.
    bool FPressed = false;
    QPointF FPressAt;
    std::optional<TBlowPoint> FPressPoint;
    bool FPulling = false; // the press became a pull of the string
    QPointF FPullAt;       // where the pointer is
    QPen FMarkerPen;
    QPen FMarkerEdge;
    QPen FStringPen;
};
