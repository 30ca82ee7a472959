// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modecell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Paints one mode's term and turns left-button gestures into requests for a change. A press
// records the place and the term, the first long enough move decides between amplitude and phase,
// and the release ends the drag or counts as a click. The gestures only emit signals: FInMix and
// FTerm change in SetTerm alone, so a request shows once the owner hands the new term back.
const QColor AbsentColor(0x40, 0x40, 0x40);
const QColor CosColor(0x30, 0x30, 0x58);     // a term of cos(m theta), or any other object's
const QColor PartnerColor(0x30, 0x48, 0x30); // a term of sin(m theta)
const QColor PositiveColor(0xff, 0xd0, 0x40);
const QColor NegativeColor(0x60, 0xc0, 0xff);
const QColor FocusColor(0xff, 0xff, 0xff);

} // namespace

TModeCell::TModeCell(const TModeIndex &index, QWidget *parent)
    : QWidget(parent), FIndex(index), FTerm{index}
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double TModeCell::HeldAmplitude(double amplitude)
{
    // Clamped before rounding: 1.3 gives 1, while 0.456 gives 45.6, then 46, then 0.46.
    return std::nearbyint(std::clamp(amplitude, -1.0, 1.0) * 100) / 100;
}

double TModeCell::WholePhase(double phaseDeg)
{
    // Rounding comes before the remainder, so 359.6 becomes 360 and then 0; -15 keeps its sign
    // through fmod and becomes 345.
    const double whole = std::fmod(std::nearbyint(phaseDeg), 360.0);
    return whole < 0 ? whole + 360 : whole + 0.0; // + 0.0: never -0
}

void TModeCell::SetTerm(const TMixTerm *term)
{
    const bool inMix = term != nullptr;
    if (inMix == FInMix && (!inMix || *term == FTerm))
        return;
    FInMix = inMix;
    // Outside the mix the cell holds a fresh term, so the comparison above can skip FTerm when
    // both states are out.
    FTerm = inMix ? *term : TMixTerm{FIndex};
    update();
}

// The amplitude's meter on the left; at the right its sign above the
// phase's dial.
void TModeCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, !FInMix ? AbsentColor : FIndex.Partner ? PartnerColor : CosColor);
    const int mid = r.height() / 2;
    if (!FInMix) {
        p.fillRect(r.width() / 2 - 1, mid - 1, 2, 2, QColor(0xa0, 0xa0, 0xa0));
    } else {
        // A meter: its track from -1 (bottom) to 1 (top), the middle marked,
        // filled from the middle to the amplitude.
        const double a = FTerm.Amplitude;
        const QRect track(3, 3, 7, r.height() - 6);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.setBrush(Qt::NoBrush);
        p.drawRect(track.adjusted(0, 0, -1, -1));
        // With a height of 34, mid is 17 and reach 13, so 0.75 gives 9.75, a bar of 10 pixels.
        const int reach = mid - 4;
        const int length = static_cast<int>(std::lrint(std::abs(a) * reach));
        const QRect bar = a >= 0 ? QRect(4, mid - length, 5, length) : QRect(4, mid + 1, 5, length);
        p.fillRect(bar, a >= 0 ? PositiveColor : NegativeColor);
        p.setPen(QColor(0xc0, 0xc0, 0xc0));
        p.drawLine(1, mid, 11, mid);
        if (a != 0) {
            p.setPen(a > 0 ? PositiveColor : NegativeColor);
            QFont font = p.font();
            font.setPixelSize(11);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRect(12, 1, r.width() - 13, mid - 2), Qt::AlignCenter,
                       a > 0 ? QStringLiteral("+") : QString(QChar(0x2212)));
        }
        // The dial: a ring and a hand at the phase, 0° to the right.
        const QPointF centre(r.width() - 8.5, r.height() - 8.5);
        const double radius = 5.5;
        const double angle = FTerm.PhaseDeg * std::numbers::pi / 180;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0xc0, 0xc0, 0xc0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius, radius);
        p.setPen(QPen(FocusColor, 1.5));
        // Screen y grows downwards, so the sine is negated: 90° points up.
        p.drawLine(centre, centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle)));
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (hasFocus()) {
        p.setPen(QPen(FocusColor, 2));
        p.setBrush(Qt::NoBrush);
        // The two-pixel pen straddles the line, so the inset keeps the frame inside the cell.
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
}

void TModeCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    FDrag = TDrag::Undecided;
    FPressedAt = event->position().toPoint();
    FDragStart = FTerm;
    if (!FInMix) // a new term: the amplitude from 0, the phase at amplitude 1
        FDragStart.Amplitude = 0;
}

void TModeCell::mouseMoveEvent(QMouseEvent *event)
{
    if (FDrag == TDrag::None)
        return;
    // Measured from the press, not from the last event, so rounding does not add up; a drag past 1
    // stays at 1 until the pointer comes back.
    const QPoint moved = event->position().toPoint() - FPressedAt;
    if (FDrag == TDrag::Undecided) {
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return;
        // Decided once per press; an exact diagonal counts as amplitude.
        FDrag = std::abs(moved.y()) >= std::abs(moved.x()) ? TDrag::Amplitude : TDrag::Phase;
        if (FDrag == TDrag::Phase && !FInMix)
            FDragStart.Amplitude = 1;
    }
    TMixTerm term = FDragStart;
    // Upward movement is negative y: from 0.5, 25 pixels up give 0.5 + 0.25 = 0.75.
    if (FDrag == TDrag::Amplitude)
        term.Amplitude = HeldAmplitude(FDragStart.Amplitude -
                                       static_cast<double>(moved.y()) / PixelsPerAmplitude);
    else
        term.PhaseDeg = WholePhase(FDragStart.PhaseDeg + moved.x() * DegreesPerPixel);
    // Moves that round to the shown term ask for nothing, but a mode outside the mix must ask even
    // when the term equals its default.
    if (!FInMix || term != FTerm)
        emit TermChanged(term);
}

void TModeCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FDrag == TDrag::None)
        return;
    // Still undecided at the release means the pointer never went far enough for a drag.
    const bool click = FDrag == TDrag::Undecided;
    FDrag = TDrag::None;
    if (!click)
        return;
    if (FInMix)
        emit TermRemoved(FIndex);
    else
        emit TermChanged(TMixTerm{FIndex});
}

void TModeCell::focusInEvent(QFocusEvent *event)
{
    update();
    emit FocusEntered();
    QWidget::focusInEvent(event);
}

void TModeCell::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
