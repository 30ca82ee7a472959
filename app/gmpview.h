// SPDX-License-Identifier: GPL-3.0-or-later
// Qt widget that shows the frames of the software 3D view. It owns the TGMP
// renderer, keeps it sized to the widget, and on every Flip copies the
// presented frame into an image of its own that paintEvent draws, so a
// repaint (an expose) always shows the last presented frame.
//
// The renderer's surfaces have the widget's size in device pixels, and the
// frame is shown at that size with no rescaling, so the view is sharp at
// any device pixel ratio.
#pragma once

#include <QImage>
#include <QWidget>

#include "gmp/gmp.h"

class QMouseEvent;
class QPainter;
class QPaintEvent;
class QResizeEvent;

// What a front end draws over the frame shown (a marker, a pointer's
// line): painted after the frame at every repaint, never into the frame.
class TViewOverlay
{
public:
    virtual ~TViewOverlay() = default;
    virtual void PaintOverlay(QPainter &painter) const = 0;
};

class TGMPView : public QWidget
{
    Q_OBJECT
public:
    explicit TGMPView(QWidget *parent = nullptr);

    TGMP &Gmp();
    const TGMP &Gmp() const;

    // The last frame Flip presented, top-down, the size of the view in
    // device pixels.
    const QImage &LastFrame() const;

    // Fitting on: the 480 x 406 scene is fitted into the widget (the smaller
    // of the two ratios) and centred, as the main window wants in full
    // screen. Off (a bare widget): the scene is drawn at the device pixel
    // ratio, whatever the widget's size. Resizes the renderer.
    void SetFitScene(bool fit);
    // Sizes the renderer for a widget of `size` (logical pixels) at the
    // widget's device pixel ratio: for a widget not shown yet, whose resize
    // Qt holds back.
    void ResizeRenderer(QSize size);

    // The foreground picture stretched into the overlay at the next Paint.
    void SetForegroundBitmap(const QImage &picture);
    QImage ForegroundBitmap() const;

    // Drawn over the frame (logical pixels) at each repaint; nullptr: none.
    // Whoever changes what it draws asks the view for a repaint (update).
    void SetOverlay(const TViewOverlay *overlay);

signals:
    void MouseMove(QMouseEvent *event);
    void MouseDown(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowFrame(const TDIB16bit &frame);

    TGMP FGmp;
    QRect ConvertForScreen();
    bool FFitScene = false;

    QImage FFrame; // 5-5-5 like the back buffer; reallocated only when the size changes
    // The same frame in the screen's own 32-bit format, so painting is a
    // plain copy instead of a conversion by the paint engine each time.
    QImage FShown;
    QImage FPrevious; // the frame FShown was made from, 5-5-5
    const TViewOverlay *FOverlay = nullptr;
};
