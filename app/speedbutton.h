// SPDX-License-Identifier: GPL-3.0-or-later
// A flat push button that shows one of four pictures and can latch down.
//
// Buttons with the same non-zero group index under the same parent form a
// group: putting one down releases the others. A click on an up button puts
// it down before Click is emitted; a click on a down button releases it
// only when the group allows all buttons to be up. A button of a group that
// does not allow all up cannot be released directly, only by putting
// another button of its group down.
#pragma once

#include <QImage>
#include <QWidget>

class TSpeedButton : public QWidget
{
    Q_OBJECT
public:
    // The four pictures of the glyph strip.
    enum TImage
    {
        imUp = 0,
        imDisabled = 1,
        imClicked = 2,
        imDown = 3
    };

    explicit TSpeedButton(QWidget *parent = nullptr);

    // Four images side by side: up, disabled, clicked, down. The colour of
    // the strip's bottom-left pixel is drawn transparent.
    void SetGlyph(const QImage &strip);
    QImage Glyph() const { return FGlyph; }

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allow) { FAllowAllUp = allow; }

    bool Down() const { return FDown; }
    void SetDown(bool down);

    // The hint is shown as the button's tooltip; empty shows none.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }

    // Which of the four images the button shows now.
    TImage ShownImage() const;

    QSize sizeHint() const override { return QSize(26, 26); }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ReleaseOthersInGroup();
    void SetHeld(bool held);

    QImage FGlyph;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FMousePressed = false; // left button went down on us and is still held
    bool FHeld = false;         // ... and the pointer is over the button
};
