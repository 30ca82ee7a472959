// SPDX-License-Identifier: GPL-3.0-or-later
// The view widget: frames presented by Flip reach the widget's image and the
// screen, a repaint shows the last frame again, the renderer follows the
// widget's size, and the foreground picture and mouse signals pass through.
#include <QMouseEvent>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

#include "app/gmpview.h"
#include "gmp/colors.h"

namespace {

constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;

// One square of side 2 facing the camera, 10 units in front of it.
std::unique_ptr<TGMPObject> MakeSquare(TColor color)
{
    auto obj = std::make_unique<TGMPObject>();
    TGMPPolygon &p = obj->Model[0];
    p.VertexCount = 4;
    p.Vertices[0] = {-1, -1, 0, 0};
    p.Vertices[1] = {1, -1, 0, 0};
    p.Vertices[2] = {1, 1, 0, 0};
    p.Vertices[3] = {-1, 1, 0, 0};
    obj->Count = 1;
    obj->Position = {0, 0, -10, 0};
    SetObjectColor(*obj, color);
    return obj;
}

std::vector<std::uint8_t> BackBufferBytes(const TGMP &gmp)
{
    const TDIB16bit &dib = *gmp.FBackDIB;
    const std::uint8_t *bits = dib.Bits();
    return std::vector<std::uint8_t>(bits, bits + dib.GetStride() * dib.GetHeight());
}

QImage Rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGmpView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frameIsTopDown555();
    void drawnObjectReachesTheScreen();
    void repaintShowsLastFrame();
    void followsTheWidgetSize();
    void frameImageKeptAtSameSize();
    void foregroundBitmap();
    void mouseSignals();

private:
    std::unique_ptr<TGMPView> FView;
};

void TestGmpView::init()
{
    FView = std::make_unique<TGMPView>();
    FView->show();
    QVERIFY(QTest::qWaitForWindowExposed(FView.get()));
}

void TestGmpView::cleanup()
{
    FView.reset();
}

// The image uses the back buffer's own 5-5-5 words, top line first.
void TestGmpView::frameIsTopDown555()
{
    TGMP &gmp = FView->Gmp();
    gmp.BeforeFlip = [](TCanvas16 &canvas) {
        canvas.SetPenColor(Green);
        canvas.MoveTo(0, 0); // top line of the view
        canvas.LineTo(3, 0);
    };
    gmp.SetBackColor(0x0000FF); // repaints: red background, then BeforeFlip
    const QImage &frame = FView->LastFrame();
    QCOMPARE(frame.format(), QImage::Format_RGB555);
    QCOMPARE(frame.size(), QSize(200, 200));
    QCOMPARE(frame.pixelColor(0, 0), QColor(0, 255, 0));
    QCOMPARE(frame.pixelColor(2, 0), QColor(0, 255, 0));
    QCOMPARE(frame.pixelColor(3, 0), QColor(255, 0, 0));
    QCOMPARE(frame.pixelColor(0, 199), QColor(255, 0, 0));
    // Word for word the back buffer: its top row is the image's first line.
    const TDIB16bit &back = *gmp.FBackDIB;
    QCOMPARE(std::memcmp(frame.constScanLine(0), back.Row(199), 200 * 2), 0);
    QCOMPARE(std::memcmp(frame.constScanLine(199), back.Row(0), 200 * 2), 0);
}

// A frame of the frame protocol: ClearFrame, DrawObject, Flip.
void TestGmpView::drawnObjectReachesTheScreen()
{
    TGMP &gmp = FView->Gmp();
    auto square = MakeSquare(Green);
    gmp.RenderMode = rmSolid;
    gmp.ClearFrame();
    gmp.DrawObject(*square);
    gmp.Flip();

    const QImage &frame = FView->LastFrame();
    QCOMPARE(frame.pixelColor(100, 100), QColor(0, 255, 0)); // centre of the square
    QCOMPARE(frame.pixelColor(5, 5), QColor(0, 0, 0));       // background
    QCOMPARE(frame.pixelColor(195, 195), QColor(0, 0, 0));

    const QImage shown = Rgb32(FView->grab().toImage());
    QCOMPARE(shown.size(), QSize(200, 200));
    QCOMPARE(shown, Rgb32(frame));
}

// An expose shows the last presented frame again, never a blank one, and
// leaves the back buffer alone.
void TestGmpView::repaintShowsLastFrame()
{
    TGMP &gmp = FView->Gmp();
    auto square = MakeSquare(Blue);
    gmp.RenderMode = rmSolid;
    gmp.ClearFrame();
    gmp.DrawObject(*square);
    gmp.Flip();
    const QImage presented = Rgb32(FView->LastFrame());

    // The next frame is being drawn when the expose arrives.
    gmp.SetBackColor(0x0000FF);
    gmp.ClearFrame();
    gmp.FBackDIB->SetPixel(0, 0, 0x1234);
    const QImage flippedBackground = Rgb32(FView->LastFrame()); // SetBackColor flipped
    const auto before = BackBufferBytes(gmp);

    FView->repaint();
    QCOMPARE(BackBufferBytes(gmp), before);
    const QImage shown = Rgb32(FView->grab().toImage());
    QCOMPARE(shown, flippedBackground);
    QVERIFY(shown != presented);

    FView->hide();
    FView->show();
    QVERIFY(QTest::qWaitForWindowExposed(FView.get()));
    QCOMPARE(Rgb32(FView->grab().toImage()), flippedBackground);
    QCOMPARE(BackBufferBytes(gmp), before);
}

// The renderer takes the widget's size; the height stops at MaxHeight rows.
void TestGmpView::followsTheWidgetSize()
{
    TGMP &gmp = FView->Gmp();
    gmp.SetBackColor(0xFFFFFF);
    FView->resize(640, TGMP::MaxHeight + 100);
    QTRY_COMPARE(FView->size(), QSize(640, TGMP::MaxHeight));
    QCOMPARE(gmp.Width(), 640);
    QCOMPARE(gmp.Height(), TGMP::MaxHeight);
    FView->resize(640, 480);
    QTRY_COMPARE(gmp.Height(), 480);
    QCOMPARE(gmp.FCenterX, 320);
    QCOMPARE(gmp.FCenterY, 240);
    // The resize painted the background and presented it at the new size.
    QCOMPARE(FView->LastFrame().size(), QSize(640, 480));
    QCOMPARE(FView->LastFrame().pixelColor(639, 479), QColor(255, 255, 255));

    FView->resize(481, 405);
    QTRY_COMPARE(gmp.Width(), 481);
    QCOMPARE(gmp.FCenterX, 240);
    QCOMPARE(gmp.FCenterY, 202);
    QCOMPARE(Rgb32(FView->grab().toImage()), Rgb32(FView->LastFrame()));
}

// Presenting at an unchanged size reuses the image: nothing per frame.
void TestGmpView::frameImageKeptAtSameSize()
{
    TGMP &gmp = FView->Gmp();
    gmp.Flip();
    const uchar *pixels = FView->LastFrame().constBits();
    for (int i = 0; i < 3; ++i) {
        gmp.ClearFrame();
        gmp.Flip();
    }
    QCOMPARE(FView->LastFrame().constBits(), pixels);
}

void TestGmpView::foregroundBitmap()
{
    QVERIFY(FView->ForegroundBitmap().isNull());

    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0x80));
    picture.setPixel(1, 0, qRgb(0, 0, 0)); // black: transparent in the overlay
    FView->SetForegroundBitmap(picture);
    const TPicture &stored = FView->Gmp().ForegroundBitmap();
    QCOMPARE(stored.Width, 2);
    QCOMPARE(stored.Height, 1);
    QCOMPARE(stored.Pixels.size(), std::size_t(2));
    QCOMPARE(stored.Pixels[1], TColor(0));
    const QImage back = FView->ForegroundBitmap();
    QCOMPARE(back.size(), QSize(2, 1));
    QCOMPARE(back.pixel(1, 0), qRgb(0, 0, 0));

    // Shown once enabled: the left half is the picture's colour, the right
    // half the background.
    FView->SetForegroundBitmap(QImage());
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(255, 255, 0));
    opaque.setPixel(1, 0, qRgb(0, 0, 0));
    FView->SetForegroundBitmap(opaque);
    QCOMPARE(FView->Gmp().ForegroundBitmap().Pixels[0], TColor(0x00FFFF)); // 0x00BBGGRR
    FView->Gmp().SetBackColor(0xFF0000);                                   // blue
    FView->Gmp().SetEnableForegroundBitmap(true);
    QCOMPARE(FView->LastFrame().pixelColor(10, 100), QColor(255, 255, 0));
    QCOMPARE(FView->LastFrame().pixelColor(190, 100), QColor(0, 0, 255));

    FView->SetForegroundBitmap(QImage());
    QVERIFY(FView->Gmp().ForegroundBitmap().Empty());
    QVERIFY(FView->ForegroundBitmap().isNull());
}

// The three mouse signals carry the widget's events; moves are reported
// with no button held.
void TestGmpView::mouseSignals()
{
    QList<QPoint> moves, downs, ups;
    connect(FView.get(), &TGMPView::MouseMove, this,
            [&moves](QMouseEvent *e) { moves << e->position().toPoint(); });
    connect(FView.get(), &TGMPView::MouseDown, this,
            [&downs](QMouseEvent *e) { downs << e->position().toPoint(); });
    connect(FView.get(), &TGMPView::MouseUp, this,
            [&ups](QMouseEvent *e) { ups << e->position().toPoint(); });
    QTest::mouseMove(FView.get(), QPoint(20, 30));
    QTest::mousePress(FView.get(), Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseRelease(FView.get(), Qt::LeftButton, {}, QPoint(25, 35));
    QVERIFY(moves.contains(QPoint(20, 30)));
    QCOMPARE(downs, QList<QPoint>{QPoint(20, 30)});
    QCOMPARE(ups, QList<QPoint>{QPoint(25, 35)});
}

QTEST_MAIN(TestGmpView)
#include "tst_gmpview.moc"
