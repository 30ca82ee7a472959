// SPDX-License-Identifier: GPL-3.0-or-later
// The view widget on a screen with device pixel ratio 2 (QT_SCALE_FACTOR):
// the renderer draws the widget's device pixels, and the widget shows the
// frame one to one, with no rescaling.
#include <QApplication>
#include <QTest>

#include "app/gmpview.h"

class TestGmpViewScaled : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheDevicePixels_data();
    void drawsTheDevicePixels();
};

void TestGmpViewScaled::drawsTheDevicePixels_data()
{
    QTest::addColumn<bool>("fit");
    QTest::newRow("bare widget") << false;
    QTest::newRow("scene fitted") << true;
}

void TestGmpViewScaled::drawsTheDevicePixels()
{
    QFETCH(bool, fit);
    TGMPView view;
    view.SetFitScene(fit);
    view.resize(480, 406);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.devicePixelRatioF(), 2.0);
    TGMP &gmp = view.Gmp();
    QTRY_COMPARE(gmp.Width(), 960);
    QCOMPARE(gmp.Height(), 812);
    QCOMPARE(gmp.SceneScale(), 2.0);

    // A frame with single device pixels set: each shows as one pixel on
    // the screen, none smeared over its neighbours.
    gmp.SetBackColor(0);
    gmp.ClearFrame();
    gmp.FBackDIB->SetPixel(1, 812 - 1 - 3, 0x7FFF); // (1, 3) from the top
    gmp.FBackDIB->SetPixel(958, 0, 0x001F);         // (958, 811)
    gmp.Flip();
    QCOMPARE(view.LastFrame().size(), QSize(960, 812));
    QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(960, 812));
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, view.LastFrame().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(shown.pixel(1, 3), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(0, 3), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(1, 2), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(958, 811), qRgb(0, 0, 255));
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestGmpViewScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gmpview_scaled.moc"
