// SPDX-License-Identifier: GPL-3.0-or-later
// The view component: defaults, resizing, painting, the overlay and Flip.
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "gmp/gmp.h"

namespace {

// Counts presented frames and keeps the last one, top-down.
struct TPresentRecorder
{
    int Frames = 0;
    std::vector<std::uint16_t> Pixels;
    int Width = 0;

    // The hook holds a pointer to this recorder and replaces any Present set before, so the view
    // must not present another frame once the recorder is gone. Attaching late keeps the frames of
    // earlier setters out of the count. The row pitch passed to Blit is in bytes, hence width
    // times 2 for 16-bit pixels.
    void Attach(TGMP &gmp)
    {
        gmp.Present = [this](const TDIB16bit &frame) {
            ++Frames;
            Width = frame.GetWidth();
            Pixels.resize(static_cast<std::size_t>(frame.GetWidth()) * frame.GetHeight());
            frame.Blit(Pixels.data(), frame.GetWidth() * 2);
        };
    }
    // Row 0 is the top line here, unlike GetPixel on a surface, where row 0 is the bottom. With a
    // width of 4, At(3, 2) reads index 2 * 4 + 3 = 11, the last pixel of a 4 x 3 frame. Nothing
    // checks the range, and a frame must have been presented first.
    std::uint16_t At(int x, int top) const { return Pixels[top * Width + x]; }
};

// Stops at the first pixel that differs. A surface without pixels would count as filled.
bool Filled(const TDIB16bit &dib, std::uint16_t value)
{
    for (int row = 0; row < dib.GetHeight(); ++row)
        for (int x = 0; x < dib.GetWidth(); ++x)
            if (dib.GetPixel(x, row) != value)
                return false;
    return true;
}

// The pixels run line by line from the top, as 0x00BBGGRR colors. The caller must pass width *
// height of them, since the count is not checked here.
TPicture MakePicture(int width, int height, std::vector<TColor> pixels)
{
    TPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels = std::move(pixels);
    return picture;
}

} // namespace

// Each test builds its own views, so none relies on what another left behind. The slots ending in
// _data feed rows to the slot of the same name without the ending. The tests read the view's
// fields directly, because much of what they check never shows in a presented frame.
class TestGmpView : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void resize_data();
    void resize();
    void surfacesOfA4KView();
    void resizeShowsOnlyTheBackground();
    void clearFrame_data();
    void clearFrame();
    void settersRepaintEvenForTheSameValue();
    void overlayMerge();
    void foregroundStretchIsTopDownAndNotCleared();
    void flipOrder();
    void copiedSettingsDrawTheSameFrame();
};

void TestGmpView::defaults()
{
    TGMP gmp;
    QCOMPARE(gmp.Width(), 200);
    QCOMPARE(gmp.Height(), 200);
    QCOMPARE(gmp.FCenterX, 100);
    QCOMPARE(gmp.FCenterY, 100);
    QCOMPARE(gmp.FFocal, 700);
    QCOMPARE(gmp.LightStrength, 0.75f);
    QCOMPARE(gmp.FAmbient, 4);
    QCOMPARE(gmp.RenderMode, rmWireframe);
    QCOMPARE(gmp.BackColor(), TColor(0));
    QVERIFY(!gmp.EnableForegroundBitmap());
    QVERIFY(gmp.ForegroundBitmap().Empty());
    QCOMPARE(gmp.FCamPos.X, 0.0f);
    QCOMPARE(gmp.FBackDIB->GetWidth(), 200);
    QCOMPARE(gmp.FOverlayDIB->GetHeight(), 200);
    // The canvas must point at the view's own back buffer, or whatever is drawn through it would
    // miss the frame.
    QCOMPARE(gmp.FBackCanvas.Surface(), gmp.FBackDIB.get());
    // The shade table is built: level 15 leaves a value, 31 gives white.
    QCOMPARE(gmp.FShadeTable[7][15], 7);
    QCOMPARE(gmp.ApplyShade16(0x1234, 31), std::uint16_t(0x7FFF));
    for (const auto &row : gmp.FTexture)
        for (std::uint16_t texel : row)
            QCOMPARE(texel, std::uint16_t(0));
}

// The expected center is half the buffer size, rounded down: 481 gives 240, 405 gives 202 and 1
// gives 0. Height stops at 7680, so 7681 yields the same buffer as 7680. Zero and negative sizes
// become 1, which keeps a collapsed view drawable.
void TestGmpView::resize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bufWidth");
    QTest::addColumn<int>("bufHeight");
    QTest::addColumn<int>("centerX");
    QTest::addColumn<int>("centerY");
    QTest::newRow("640 x 600 not capped") << 640 << 600 << 640 << 600 << 320 << 300;
    QTest::newRow("scale 2: 960 x 812") << 960 << 812 << 960 << 812 << 480 << 406;
    QTest::newRow("4K") << 3840 << 2160 << 3840 << 2160 << 1920 << 1080;
    QTest::newRow("tallest 7680") << 100 << 7680 << 100 << 7680 << 50 << 3840;
    QTest::newRow("7681 capped") << 100 << 7681 << 100 << 7680 << 50 << 3840;
    QTest::newRow("main window 480 x 406") << 480 << 406 << 480 << 406 << 240 << 203;
    QTest::newRow("odd width 481") << 481 << 300 << 481 << 300 << 240 << 150;
    QTest::newRow("odd height 405") << 300 << 405 << 300 << 405 << 150 << 202;
    QTest::newRow("width is not capped") << 1000 << 480 << 1000 << 480 << 500 << 240;
    QTest::newRow("collapsed keeps one pixel") << 0 << -5 << 1 << 1 << 0 << 0;
}

void TestGmpView::resize()
{
    // The names and types fetched must match the columns added in resize_data.
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bufWidth);
    QFETCH(int, bufHeight);
    QFETCH(int, centerX);
    QFETCH(int, centerY);
    TGMP gmp;
    gmp.Resize(width, height);
    QCOMPARE(gmp.Width(), bufWidth);
    QCOMPARE(gmp.Height(), bufHeight);
    QCOMPARE(gmp.FCenterX, centerX);
    QCOMPARE(gmp.FCenterY, centerY);
    // Both surfaces must change size together, because Flip merges the overlay into the frame
    // pixel by pixel.
    for (const TDIB16bit *dib : {gmp.FBackDIB.get(), gmp.FOverlayDIB.get()}) {
        QCOMPARE(dib->GetWidth(), bufWidth);
        QCOMPARE(dib->GetHeight(), bufHeight);
    }
    // The canvas must follow the back buffer through a resize, not stay on a surface of the old
    // size.
    QCOMPARE(gmp.FBackCanvas.Surface(), gmp.FBackDIB.get());
    // The span tables take the surface's height, every row empty.
    QCOMPARE(int(gmp.FSpanMin.size()), bufHeight);
    QCOMPARE(int(gmp.FSpanMax.size()), bufHeight);
    QCOMPARE(int(gmp.FSpanTex.size()), bufHeight);
    QVERIFY(std::all_of(gmp.FSpanMin.begin(), gmp.FSpanMin.end(),
                        [](std::int32_t x) { return x == TGMP::EmptySpan; }));
}

// A 4K view: both surfaces together stay within about 35 MB, and the span
// tables add little.
void TestGmpView::surfacesOfA4KView()
{
    TGMP gmp;
    gmp.Resize(3840, 2160);
    const std::size_t surfaces =
        std::size_t(gmp.FBackDIB->GetStride()) * gmp.FBackDIB->GetHeight() +
        std::size_t(gmp.FOverlayDIB->GetStride()) * gmp.FOverlayDIB->GetHeight();
    // One surface takes 3840 * 2 * 2160 = 16588800 bytes, so the two take 33177600, just under the
    // limit below.
    QCOMPARE(surfaces, std::size_t(2 * 3840 * 2 * 2160));
    QVERIFY(surfaces <= 35'000'000);
    // Capacity is counted rather than size, so memory reserved but unused shows up too. At 2160
    // rows the tables need at least 2160 * (4 + 4 + 16) = 51840 bytes, so the limit leaves room
    // for a little less than double.
    const std::size_t spans =
        gmp.FSpanMin.capacity() * 4 + gmp.FSpanMax.capacity() * 4 + gmp.FSpanTex.capacity() * 16;
    QVERIFY(spans <= 100'000);
}

void TestGmpView::resizeShowsOnlyTheBackground()
{
    TGMP gmp;
    TPresentRecorder shown;
    shown.Attach(gmp);
    gmp.SetBackColor(0x00FF00);
    // Marks on both surfaces, which must not survive the resize.
    gmp.FBackDIB->SetPixel(3, 3, 0x1234);
    gmp.FOverlayDIB->SetPixel(4, 4, 0x1234);
    gmp.SetEnableForegroundBitmap(true);
    // Taken after the setters, which present frames of their own, so the difference is the work of
    // Resize alone.
    const int before = shown.Frames;
    gmp.Resize(50, 40);
    QCOMPARE(shown.Frames, before + 1);
    // Green 255 becomes 31 in the middle five bits: 31 * 32 = 0x03E0.
    QVERIFY(Filled(*gmp.FBackDIB, 0x03E0));
    QVERIFY(Filled(*gmp.FOverlayDIB, 0)); // the new overlay starts empty
    QCOMPARE(shown.At(0, 0), std::uint16_t(0x03E0));
}

void TestGmpView::clearFrame_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<int>("pixel");
    QTest::newRow("black") << TColor(0) << 0;
    QTest::newRow("white") << TColor(0xFFFFFF) << 0x7FFF;
    // The low byte is red, which lands in the top five color bits as 31 * 1024 = 0x7C00. The 0xFF
    // above blue must not reach the pixel.
    QTest::newRow("top byte ignored") << TColor(0xFF0000FF) << 0x7C00;
}

void TestGmpView::clearFrame()
{
    QFETCH(TColor, color);
    QFETCH(int, pixel);
    TGMP gmp;
    gmp.Resize(7, 5);
    gmp.SetBackColor(color);
    // SetBackColor has already repainted the surface, so it is overwritten with another value.
    // Without this the check would pass even if ClearFrame did nothing.
    gmp.FBackDIB->Clear(0x1111);
    gmp.ClearFrame();
    QVERIFY(Filled(*gmp.FBackDIB, static_cast<std::uint16_t>(pixel)));
}

void TestGmpView::settersRepaintEvenForTheSameValue()
{
    TGMP gmp;
    TPresentRecorder shown;
    shown.Attach(gmp);
    gmp.SetBackColor(0);
    QCOMPARE(shown.Frames, 1);
    gmp.SetEnableForegroundBitmap(false);
    QCOMPARE(shown.Frames, 2);
    gmp.SetForegroundBitmap(MakePicture(1, 1, {0xFFFFFF}));
    QCOMPARE(shown.Frames, 2); // assigning the picture does not repaint
    // The stretch into the overlay waits for the next Paint, so the surface is still empty here.
    QCOMPARE(gmp.FOverlayDIB->GetPixel(0, 0), std::uint16_t(0));
    gmp.Paint();
    // Paint stretches the picture even though the overlay is switched off; the switch decides
    // whether Flip merges it.
    QCOMPARE(gmp.FOverlayDIB->GetPixel(0, 0), std::uint16_t(0x7FFF));
}

void TestGmpView::overlayMerge()
{
    TGMP gmp;
    // The view has the same size as the picture, so the stretch is one to one and each picture
    // pixel can be followed into the frame.
    gmp.Resize(3, 2);
    gmp.SetBackColor(0x0000FF); // 0x7C00
    // Top row: black (transparent), green; bottom row: blue, white, black.
    gmp.SetForegroundBitmap(MakePicture(3, 2, {0, 0x00FF00, 0x00FF00, 0xFF0000, 0xFFFFFF, 0}));
    TPresentRecorder shown;
    shown.Attach(gmp);
    gmp.SetEnableForegroundBitmap(true);
    // Overlay pixels of value 0 let the background through, here the first and the last. The
    // others replace it.
    const std::vector<std::uint16_t> expected{0x7C00, 0x03E0, 0x03E0, 0x001F, 0x7FFF, 0x7C00};
    QCOMPARE(shown.Pixels, expected);

    // Disabled: Flip shows the back buffer alone.
    gmp.SetEnableForegroundBitmap(false);
    QCOMPARE(shown.Pixels, std::vector<std::uint16_t>(6, 0x7C00));
}

void TestGmpView::foregroundStretchIsTopDownAndNotCleared()
{
    TGMP gmp;
    gmp.Resize(4, 4);
    gmp.FOverlayDIB->Clear(0x0101);
    // A 2 x 1 picture stretched over 4 x 4: left half red, right half blue.
    gmp.SetForegroundBitmap(MakePicture(2, 1, {0x0000FF, 0xFF0000}));
    gmp.Paint();
    for (int row = 0; row < 4; ++row) {
        // Columns 1 and 2 lie on either side of the seam: two source pixels over four columns give
        // two columns each.
        QCOMPARE(gmp.FOverlayDIB->GetPixel(1, row), std::uint16_t(0x7C00));
        QCOMPARE(gmp.FOverlayDIB->GetPixel(2, row), std::uint16_t(0x001F));
    }
    // A 1 x 2 picture: its top line lands on the top rows of the surface.
    gmp.SetForegroundBitmap(MakePicture(1, 2, {0x0000FF, 0xFF0000}));
    gmp.Paint();
    // Surface rows count from the bottom, so row 3 is the top line of a height of 4.
    QCOMPARE(gmp.FOverlayDIB->GetPixel(0, 3), std::uint16_t(0x7C00));
    QCOMPARE(gmp.FOverlayDIB->GetPixel(0, 0), std::uint16_t(0x001F));

    // An empty picture draws nothing: the overlay keeps what it had.
    gmp.FOverlayDIB->Clear(0x0101);
    gmp.SetForegroundBitmap(TPicture{});
    gmp.Paint();
    QVERIFY(Filled(*gmp.FOverlayDIB, 0x0101));
}

// Overlay first, then BeforeFlip draws over it, then the frame is presented.
void TestGmpView::flipOrder()
{
    TGMP gmp;
    gmp.Resize(4, 3);
    // One blue pixel, stretched over the whole overlay by the repaint in the next setter.
    gmp.SetForegroundBitmap(MakePicture(1, 1, {0xFF0000}));
    gmp.SetEnableForegroundBitmap(true);
    gmp.BeforeFlip = [](TCanvas16 &canvas) {
        canvas.SetPenColor(0xFFFFFF);
        canvas.MoveTo(0, 0);
        canvas.LineTo(2, 0); // top line, columns 0 and 1
    };
    TPresentRecorder shown;
    shown.Attach(gmp);
    gmp.ClearFrame();
    gmp.Flip();
    QCOMPARE(shown.At(0, 0), std::uint16_t(0x7FFF));
    QCOMPARE(shown.At(1, 0), std::uint16_t(0x7FFF));
    // LineTo leaves out its end point, so column 2 keeps the overlay's blue. White in columns 0
    // and 1 shows that the hook ran after the merge; the other way round, blue would cover it.
    QCOMPARE(shown.At(2, 0), std::uint16_t(0x001F));
    QCOMPARE(shown.At(3, 2), std::uint16_t(0x001F));
}

// A second view that takes over the first one's settings draws the same
// frame of the same object: size, camera position and turn, light, shading,
// background, render mode, foreground and overlay all go across, the
// hooks do not.
void TestGmpView::copiedSettingsDrawTheSameFrame()
{
    // Four quads tilted different ways, so the light shades them apart.
    auto obj = std::make_unique<TGMPObject>();
    const float corners[4][4][3] = {
        {{-2, -1, -9}, {0, -1, -8}, {0, 1, -8}, {-2, 1, -9}},
        {{0, -1, -8}, {2, -1, -9}, {2, 1, -9}, {0, 1, -8}},
        {{-2, 1, -9}, {2, 1, -9}, {2, 2, -11}, {-2, 2, -11}},
        {{-1, -2, -10}, {1, -2, -10}, {1, -1, -8}, {-1, -1, -8}},
    };
    for (int p = 0; p < 4; ++p) {
        obj->Model[p].VertexCount = 4;
        for (int v = 0; v < 4; ++v)
            obj->Model[p].Vertices[v] = {corners[p][v][0], corners[p][v][1], corners[p][v][2], 1};
    }
    obj->Count = 4;
    TGMP::SetObjectColor(*obj, 0x2080C0);

    TGMP source;
    // The settings from here on differ from a new view's defaults, for example focal length 300
    // against 700 and ambient 7 against 4, so one that fails to go across can change the frame.
    source.Resize(64, 40);
    source.SetBackColor(0x303010);
    source.LightStrength = 0.5f;
    source.RenderMode = rmSolidShade;
    source.FCamPos = {0.3f, -0.2f, 1.5f, 0};
    source.FCamRot = {0.05f, -0.1f, 0.02f, 0};
    source.SetLight({-40, 80, 120, 0}, {0, 0, -9, 0});
    source.FAmbient = 7;
    source.FFocal = 300;
    // The two black pixels leave the top right and bottom left quarters transparent, so the object
    // can show through there.
    source.SetForegroundBitmap(MakePicture(2, 2, {0x0000FF, 0, 0, 0x00FF00}));
    source.SetEnableForegroundBitmap(true);
    // Column 5, row 5 from the bottom lies in a transparent quarter. Stretching the picture again
    // would put 0 there, so the copy must take over the overlay's own pixels.
    source.FOverlayDIB->SetPixel(5, 5, 0x7FFF); // drawn after the stretch: kept as it is

    auto draw = [&obj](TGMP &view) {
        TPresentRecorder shown;
        shown.Attach(view);
        // Drawing works on a fresh copy, so a change DrawObject makes to the object cannot carry
        // over into the next view's frame.
        auto copy = std::make_unique<TGMPObject>(*obj);
        view.ClearFrame();
        view.DrawObject(*copy);
        // Flip is called without Paint, which would stretch the picture over the hand-set overlay
        // pixel.
        view.Flip();
        return shown.Pixels;
    };

    TGMP copy;
    int copyFrames = 0;
    copy.Present = [&copyFrames](const TDIB16bit &) { ++copyFrames; };
    copy.CopySettingsFrom(source);
    QCOMPARE(copyFrames, 1); // repainted once, by its own hook
    QCOMPARE(copy.Width(), 64);
    QCOMPARE(copy.Height(), 40);
    const std::vector<std::uint16_t> expected = draw(source);
    QCOMPARE(draw(copy), expected);
    // Same size but default settings. The frames have equal length, so a difference must come from
    // the pixels. This rules out a match above that would hold whatever the settings were.
    TGMP plain;
    plain.Resize(64, 40);
    QVERIFY(draw(plain) != expected);
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_APPLESS_MAIN(TestGmpView)
#include "tst_gmp_view.moc"
