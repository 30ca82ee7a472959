// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gmpview.h"

#include "sim/viewgeometry.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <cstring>
#include <vector>

namespace {

// QImage::Format_RGB555 keeps each pixel as a native 16-bit word with red in
// bits 10..14, green in 5..9 and blue in 0..4: on a little-endian machine
// exactly the layout of the back buffer, so frames are copied, not converted.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the frame copy assumes little-endian 5-5-5 words");

QColor ToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor ToTColor(QRgb rgb)
{
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

// Every 5-5-5 word as Qt itself converts it to 32 bits, worked out once by
// Qt's own conversion, so the picture on screen is the same as before.
const std::vector<QRgb> &Rgb555ToRgb32()
{
    static const std::vector<QRgb> table = [] {
        QImage all(0x8000, 1, QImage::Format_RGB555);
        auto *words = reinterpret_cast<std::uint16_t *>(all.bits());
        for (int word = 0; word < 0x8000; ++word)
            words[word] = static_cast<std::uint16_t>(word);
        const QImage converted = all.convertToFormat(QImage::Format_RGB32);
        const auto *line = reinterpret_cast<const QRgb *>(converted.constScanLine(0));
        return std::vector<QRgb>(line, line + 0x8000);
    }();
    return table;
}

} // namespace

TGMPView::TGMPView(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers every pixel itself, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves are reported with or without a button held.
    setMouseTracking(true);
    // The renderer's span tables stop at MaxHeight rows.
    setMaximumHeight(TGMP::MaxHeight);
    FGmp.Present = [this](const TDIB16bit &frame) { ShowFrame(frame); };
    resize(FGmp.Width(), FGmp.Height());
}

TGMP &TGMPView::Gmp()
{
    return FGmp;
}

const TGMP &TGMPView::Gmp() const
{
    return FGmp;
}

const QImage &TGMPView::LastFrame() const
{
    return FFrame;
}

void TGMPView::SetFitScene(bool fit)
{
    FFitScene = fit;
    ResizeRenderer(size());
}

void TGMPView::ResizeRenderer(QSize size)
{
    const double ratio = devicePixelRatioF();
    TViewGeometry geometry = ViewGeometry(size.width(), size.height(), ratio);
    if (!FFitScene)
        geometry.SceneScale = ratio;
    FGmp.SetSceneScale(geometry.SceneScale);
    FGmp.Resize(geometry.Width, geometry.Height);
}

// Takes the picture as top-down TColor pixels; alpha is dropped.
void TGMPView::SetForegroundBitmap(const QImage &picture)
{
    TPicture converted;
    if (!picture.isNull()) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        converted.Width = rgb.width();
        converted.Height = rgb.height();
        converted.Pixels.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                converted.Pixels.push_back(ToTColor(line[x]));
        }
    }
    FGmp.SetForegroundBitmap(converted);
}

QImage TGMPView::ForegroundBitmap() const
{
    const TPicture &picture = FGmp.ForegroundBitmap();
    if (picture.Empty())
        return QImage();
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < picture.Width; ++x) {
            const TColor color = picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x];
            line[x] = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        }
    }
    return image;
}

// Flip hands over the finished back buffer: keep a copy and ask for a
// repaint. The image is made anew only when the size changed.
void TGMPView::ShowFrame(const TDIB16bit &frame)
{
    if (FFrame.width() != frame.GetWidth() || FFrame.height() != frame.GetHeight())
        FFrame = QImage(frame.GetWidth(), frame.GetHeight(), QImage::Format_RGB555);
    if (!FFrame.isNull())
        frame.Blit(reinterpret_cast<std::uint16_t *>(FFrame.bits()),
                   static_cast<int>(FFrame.bytesPerLine()));
    const QRect changed = ConvertForScreen();
    if (!changed.isEmpty()) {
        // The rectangle is in device pixels; update wants logical ones.
        const qreal ratio = FShown.devicePixelRatio();
        update(QRectF(changed.x() / ratio, changed.y() / ratio, changed.width() / ratio,
                      changed.height() / ratio)
                   .toAlignedRect());
    }
}

// Brings the screen copy up to the frame and returns the rectangle of the
// pixels that changed: only that part is converted, painted and sent to the
// screen (a string swinging over a still background is a small part of the
// view). Rows equal to the last frame's are skipped whole.
QRect TGMPView::ConvertForScreen()
{
    const int width = FFrame.width();
    const int height = FFrame.height();
    const bool fresh = FShown.size() != FFrame.size();
    if (fresh) {
        FShown = QImage(FFrame.size(), QImage::Format_RGB32);
        FPrevious = QImage(FFrame.size(), QImage::Format_RGB555);
    }
    // Shown one device pixel per pixel: the painter draws it at its size
    // divided by the ratio, which is the widget's size.
    const qreal ratio = devicePixelRatioF();
    if (FShown.devicePixelRatio() != ratio)
        FShown.setDevicePixelRatio(ratio);
    const std::vector<QRgb> &table = Rgb555ToRgb32();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint16_t);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const std::uint16_t *>(FFrame.constScanLine(y));
        auto *before = reinterpret_cast<std::uint16_t *>(FPrevious.scanLine(y));
        if (!fresh && std::memcmp(in, before, rowBytes) == 0)
            continue;
        int first = 0, last = width - 1;
        if (!fresh) {
            while (in[first] == before[first])
                ++first;
            while (in[last] == before[last])
                --last;
        }
        auto *out = reinterpret_cast<QRgb *>(FShown.scanLine(y));
        for (int x = first; x <= last; ++x)
            out[x] = table[in[x] & 0x7FFF];
        std::memcpy(before + first, in + first,
                    std::size_t(last - first + 1) * sizeof(std::uint16_t));
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Shows the last presented frame; whatever of the widget it does not cover
// (before the first frame) gets the background colour. Never touches the
// back buffer.
void TGMPView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!FShown.isNull())
        painter.drawImage(QPointF(0, 0), FShown);
    const QRect shown(QPoint(0, 0), FShown.deviceIndependentSize().toSize());
    const QRegion uncovered = QRegion(rect()) - QRegion(shown);
    for (const QRect &r : uncovered)
        painter.fillRect(r, ToQColor(FGmp.BackColor()));
    if (FOverlay != nullptr)
        FOverlay->PaintOverlay(painter);
}

void TGMPView::SetOverlay(const TViewOverlay *overlay)
{
    FOverlay = overlay;
    update();
}

// The renderer follows the widget's size; its Resize repaints and presents.
void TGMPView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeRenderer(size());
}

// Moved to a screen with another pixel ratio: the same widget now has other
// device pixels.
void TGMPView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ScreenChangeInternal &&
        FShown.devicePixelRatio() != devicePixelRatioF())
        ResizeRenderer(size());
}

void TGMPView::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(event);
}

void TGMPView::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event);
}

void TGMPView::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(event);
}
