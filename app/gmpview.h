// Qt widget that shows the frames of the software 3D view. It owns the TGMP
// renderer, keeps it sized to the widget, and on every Flip copies the
// presented frame into an image of its own that paintEvent draws, so a
// repaint (an expose) always shows the last presented frame.
#pragma once

#include <QImage>
#include <QWidget>

#include "gmp/gmp.h"

class TGMPView : public QWidget
{
    Q_OBJECT
public:
    explicit TGMPView(QWidget *parent = nullptr);

    TGMP &Gmp();
    const TGMP &Gmp() const;

    // The last frame Flip presented, top-down, the size of the view.
    const QImage &LastFrame() const;

    // The foreground picture stretched into the overlay at the next Paint.
    void SetForegroundBitmap(const QImage &picture);
    QImage ForegroundBitmap() const;

signals:
    void MouseMove(QMouseEvent *event);
    void MouseDown(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);
};
