// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/glyphs.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

// The four images of a strip, in order.
enum TGlyphImage
{
    giUp = 0,
    giDisabled = 1,
    giClicked = 2,
    giDown = 3
};

const QColor FrameOuter(0x00, 0xFF, 0xFF);   // cyan
const QColor FrameInner(0x00, 0x00, 0x00);   // black
const QColor BevelLight(0xFF, 0xFF, 0xFF);   // white, top and left
const QColor BevelShadow(0x00, 0x80, 0x80);  // teal, bottom and right
const QColor FaceUp(0xFF, 0xFF, 0x80);       // light yellow
const QColor FaceDisabled(0x80, 0x80, 0x80); // mid grey
const QColor FacePressed(0xFF, 0xA0, 0x00);  // orange, clicked and down
const QColor Transparent(0x00, 0x60, 0x40);  // dark green
const QColor StartTransparent(0x20, 0x60, 0x00);
const QColor DisabledPicture(0xC8, 0xC8, 0xC8); // light grey
const QColor DarkBlue(0x00, 0x35, 0xA0);
const QColor LightBlue(0x00, 0xC0, 0xFF);

// The face is the 21 x 21 square inside the frame; pictures are drawn in
// image coordinates, centred on the face's centre pixel (13, 13).
constexpr int FaceLeft = 3;
constexpr int FaceSize = 21;

QColor FaceColor(int image)
{
    if (image == giUp)
        return FaceUp;
    if (image == giDisabled)
        return FaceDisabled;
    return FacePressed;
}

// Cyan line, black line, one-pixel bevel and the face, over the 27 x 27
// square left of the transparent last column and above the last row.
void DrawFrame(QPainter &p, int image)
{
    p.setPen(FrameOuter);
    p.drawRect(0, 0, 26, 26);
    p.setPen(FrameInner);
    p.drawRect(1, 1, 24, 24);
    p.setPen(BevelLight);
    p.drawLine(2, 2, 24, 2);
    p.drawLine(2, 2, 2, 24);
    p.setPen(BevelShadow);
    p.drawLine(3, 24, 24, 24);
    p.drawLine(24, 3, 24, 24);
    p.fillRect(FaceLeft, FaceLeft, FaceSize, FaceSize, FaceColor(image));
}

void FillPolygon(QPainter &p, const QPolygon &shape, const QColor &color)
{
    p.setPen(color);
    p.setBrush(color);
    p.drawPolygon(shape);
    p.setBrush(Qt::NoBrush);
}

void DrawPlay(QPainter &p)
{
    FillPolygon(p, QPolygon({QPoint(7, 6), QPoint(7, 20), QPoint(20, 13)}), Qt::black);
}

void DrawPause(QPainter &p)
{
    p.fillRect(7, 6, 4, 15, Qt::black);
    p.fillRect(16, 6, 4, 15, Qt::black);
}

void DrawStop(QPainter &p)
{
    p.fillRect(7, 7, 13, 13, Qt::black);
}

void DrawCross(QPainter &p)
{
    // Two strokes about four pixels thick across a 17 x 17 square.
    FillPolygon(p, QPolygon({QPoint(5, 7), QPoint(7, 5), QPoint(21, 19), QPoint(19, 21)}),
                Qt::black);
    FillPolygon(p, QPolygon({QPoint(19, 5), QPoint(21, 7), QPoint(7, 21), QPoint(5, 19)}),
                Qt::black);
}

void DrawZigzag(QPainter &p, bool disabled)
{
    const QPolygon line({QPoint(4, 19), QPoint(10, 7), QPoint(16, 19), QPoint(22, 7)});
    const QColor edge = disabled ? DisabledPicture : QColor(0x20, 0xC0, 0x00);
    const QColor body = disabled ? DisabledPicture : QColor(0x00, 0xFF, 0x40);
    p.setPen(QPen(edge, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(line);
    p.setPen(QPen(body, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(line);
}

void DrawDisc(QPainter &p, bool disabled)
{
    const QColor color = disabled ? DisabledPicture : QColor(0xFF, 0x20, 0x00);
    p.setPen(color);
    p.setBrush(color);
    p.drawEllipse(3, 9, 20, 8); // 21 x 9 pixels with the outline
    p.setBrush(Qt::NoBrush);
}

void DrawSlantedSquare(QPainter &p, bool disabled)
{
    const QColor color = disabled ? DisabledPicture : QColor(0x40, 0x80, 0xFF);
    FillPolygon(p, QPolygon({QPoint(3, 20), QPoint(9, 6), QPoint(23, 6), QPoint(17, 20)}), color);
}

// A grid of 4 x 3 cells over the 17 x 13 rectangle from (5, 7).
void DrawGrid(QPainter &p, const QColor &lines)
{
    p.setPen(lines);
    for (int x = 5; x <= 21; x += 4)
        p.drawLine(x, 7, x, 19);
    for (int y = 7; y <= 19; y += 4)
        p.drawLine(5, y, 21, y);
}

void DrawFilledRect(QPainter &p, const QColor &color)
{
    p.fillRect(5, 7, 17, 13, color);
}

// A mallet, its head down on a line: the strike tool.
void DrawMallet(QPainter &p, bool disabled)
{
    const QColor handle = disabled ? DisabledPicture : QColor(0x80, 0x40, 0x00);
    const QColor head = disabled ? DisabledPicture : QColor(0xC0, 0x00, 0x00);
    p.setPen(QPen(handle, 2));
    p.drawLine(19, 5, 11, 15);
    p.setPen(head);
    p.setBrush(head);
    p.drawEllipse(6, 13, 7, 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(disabled ? DisabledPicture : QColor(Qt::black));
    p.drawLine(4, 21, 22, 21);
}

void DrawPicture(QPainter &p, TGlyphKind kind, int image)
{
    const bool disabled = image == giDisabled;
    switch (kind) {
    case TGlyphKind::Start:
        if (image == giClicked || image == giDown)
            DrawPause(p);
        else
            DrawPlay(p);
        break;
    case TGlyphKind::Stop:
        DrawStop(p);
        break;
    case TGlyphKind::Merev:
        DrawCross(p);
        break;
    case TGlyphKind::Hur:
        DrawZigzag(p, disabled);
        break;
    case TGlyphKind::Kor:
        DrawDisc(p, disabled);
        break;
    case TGlyphKind::Tegla:
        DrawSlantedSquare(p, disabled);
        break;
    case TGlyphKind::Drotvaz:
        DrawGrid(p, disabled ? DisabledPicture : DarkBlue);
        break;
    case TGlyphKind::KitoltottDrotvaz:
        DrawFilledRect(p, disabled ? LightBlue : DarkBlue);
        DrawGrid(p, disabled ? DisabledPicture : QColor(Qt::black));
        break;
    case TGlyphKind::Kitoltott:
        DrawFilledRect(p, disabled ? DisabledPicture : DarkBlue);
        break;
    case TGlyphKind::Megutes:
        DrawMallet(p, disabled);
        break;
    }
}

} // namespace

QImage MakeGlyphStrip(TGlyphKind kind)
{
    QImage strip(GlyphCount * GlyphSize, GlyphSize, QImage::Format_RGB32);
    strip.fill(kind == TGlyphKind::Start ? StartTransparent : Transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int image = 0; image < GlyphCount; ++image) {
        p.save();
        p.translate(image * GlyphSize, 0);
        DrawFrame(p, image);
        DrawPicture(p, kind, image);
        p.restore();
    }
    return strip;
}

QImage GlyphWithTransparency(const QImage &strip)
{
    QImage glyph = strip.convertToFormat(QImage::Format_ARGB32);
    if (glyph.isNull())
        return glyph;
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return glyph;
}

namespace {

// The icon is designed on a 32 x 32 grid: streaks of five blues, three units
// high, bent by a sine of 16 units' period so that they run as waves.
constexpr int IconGrid = 32;

QRgb IconShadeAt(double x, double y)
{
    static const QRgb Shades[] = {qRgb(0x08, 0x20, 0x78), qRgb(0x18, 0x48, 0xC0),
                                  qRgb(0x40, 0x80, 0xF0), qRgb(0xA0, 0xC8, 0xFF),
                                  qRgb(0xE8, 0xF0, 0xFF)};
    constexpr int ShadeCount = sizeof(Shades) / sizeof(Shades[0]);
    const double pi = std::acos(-1.0);
    const double bent = y + 2.5 * std::sin(2.0 * pi * x / 16.0);
    const int band = static_cast<int>(std::floor(bent / 3.0));
    const int shade = ((band % ShadeCount) + ShadeCount) % ShadeCount;
    return Shades[shade];
}

// The mean colour of samples x samples points spread evenly over the output
// pixel (x, y), starting at its top-left corner; one sample takes the corner.
QRgb IconPixel(int x, int y, double unitsPerPixel, int samples)
{
    int red = 0, green = 0, blue = 0;
    for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
            const QRgb c = IconShadeAt((x + double(i) / samples) * unitsPerPixel,
                                       (y + double(j) / samples) * unitsPerPixel);
            red += qRed(c);
            green += qGreen(c);
            blue += qBlue(c);
        }
    }
    const int n = samples * samples;
    return qRgb((red + n / 2) / n, (green + n / 2) / n, (blue + n / 2) / n);
}

} // namespace

QImage MakeProgramIcon()
{
    return MakeProgramIcon(IconGrid);
}

QImage MakeProgramIcon(int size)
{
    // Up to its design size the icon shows the top-left size x size units of
    // the design, one sample a pixel, so that the streaks stay crisp and
    // three pixels high instead of blurring into each other when shrunk.
    // Larger icons enlarge the whole design and average 4 x 4 samples a
    // pixel, so the streak edges stay smooth.
    const bool enlarged = size > IconGrid;
    const int samples = enlarged ? 4 : 1;
    const double unitsPerPixel = enlarged ? double(IconGrid) / size : 1.0;
    QImage icon(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            icon.setPixel(x, y, IconPixel(x, y, unitsPerPixel, samples));
    }
    return icon;
}
