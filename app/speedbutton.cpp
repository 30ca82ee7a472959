// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/speedbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/glyphs.h"

TSpeedButton::TSpeedButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus); // speed buttons never take the keyboard focus
    resize(26, 26);
}

void TSpeedButton::SetGlyph(const QImage &strip)
{
    // The transparent colour becomes alpha once, so painting is a plain copy.
    FGlyph = GlyphWithTransparency(strip);
    update();
}

void TSpeedButton::SetGroupIndex(int index)
{
    FGroupIndex = index;
    if (FDown)
        ReleaseOthersInGroup();
}

void TSpeedButton::SetDown(bool down)
{
    if (FGroupIndex == 0)
        down = false; // a button outside any group never latches
    if (down == FDown)
        return;
    if (FDown && !FAllowAllUp)
        return; // only putting another button of the group down releases this one
    FDown = down;
    if (FDown)
        ReleaseOthersInGroup();
    update();
}

void TSpeedButton::ReleaseOthersInGroup()
{
    if (FGroupIndex == 0 || parentWidget() == nullptr)
        return;
    const auto siblings = parentWidget()->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TSpeedButton *other : siblings) {
        if (other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            other->FDown = false; // released by the group, whatever its AllowAllUp
            other->update();
        }
    }
}

TSpeedButton::TImage TSpeedButton::ShownImage() const
{
    if (!isEnabled())
        return imDisabled;
    if (FHeld)
        return imClicked;
    if (FDown)
        return imDown;
    return imUp;
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (FGlyph.isNull())
        return;
    // The images are two pixels larger than the button: centre them, and
    // shift them one pixel down and right while the button is pressed in.
    const TImage image = ShownImage();
    const int imageWidth = FGlyph.width() / GlyphCount;
    QPoint origin((width() - imageWidth) / 2, (height() - FGlyph.height()) / 2);
    if (image == imClicked || image == imDown)
        origin += QPoint(1, 1);
    p.drawImage(origin, FGlyph, QRect(image * imageWidth, 0, imageWidth, FGlyph.height()));
}

void TSpeedButton::SetHeld(bool held)
{
    if (held != FHeld) {
        FHeld = held;
        update();
    }
}

void TSpeedButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FMousePressed = true;
    SetHeld(true);
}

void TSpeedButton::mouseMoveEvent(QMouseEvent *event)
{
    if (FMousePressed)
        SetHeld(rect().contains(event->position().toPoint()));
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !FMousePressed)
        return;
    FMousePressed = false;
    SetHeld(false);
    if (!rect().contains(event->position().toPoint()))
        return; // released outside: no click
    if (FGroupIndex != 0)
        SetDown(!FDown); // ignored for a down button whose group needs one down
    emit Click();
}

void TSpeedButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            FMousePressed = false;
            FHeld = false;
        }
        update();
    }
    QWidget::changeEvent(event);
}
