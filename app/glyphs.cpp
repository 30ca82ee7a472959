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

QImage MakeProgramIcon()
{
    // Streaks of five blues, bent by a sine so that they run as waves.
    static const QRgb Shades[] = {qRgb(0x08, 0x20, 0x78), qRgb(0x18, 0x48, 0xC0),
                                  qRgb(0x40, 0x80, 0xF0), qRgb(0xA0, 0xC8, 0xFF),
                                  qRgb(0xE8, 0xF0, 0xFF)};
    constexpr int ShadeCount = sizeof(Shades) / sizeof(Shades[0]);
    const double pi = std::acos(-1.0);
    QImage icon(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double bent = y + 2.5 * std::sin(2.0 * pi * x / 16.0);
            const int band = static_cast<int>(std::floor(bent / 3.0));
            const int shade = ((band % ShadeCount) + ShadeCount) % ShadeCount;
            icon.setPixel(x, y, Shades[shade]);
        }
    }
    return icon;
}
