// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF encoder, read back with giflib's decoder: exact colours, only the
// changed rectangle stored, timing and loop, more than 256 colours, and a
// file that appears whole or not at all.
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "common/ordinaryuser.h"
#include "export/gifwriter.h"
#include "gifdecoder.h"

namespace {

// Frames are 5-5-5 images; Qt widens them to RGB32 the way PNG files of the
// program's frames are written, which is what a decoded GIF must equal.
QImage MakeFrame(int width, int height, std::uint16_t fill = 0)
{
    // A new QImage has undefined pixels, so they are filled here. This goes row by row because
    // scan lines are padded to 4 bytes: a 21-pixel row holds 42 bytes but takes 44.
    QImage image(width, height, QImage::Format_RGB555);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<std::uint16_t *>(image.scanLine(y));
        std::fill(line, line + width, fill);
    }
    return image;
}

// Stores the raw 5-5-5 value with no range check on x and y. The non-const scanLine() detaches
// shared data first, so other copies of the image keep their pixels.
void SetPixel(QImage &image, int x, int y, std::uint16_t color)
{
    reinterpret_cast<std::uint16_t *>(image.scanLine(y))[x] = color;
}

// The view only points into the image's pixels, so the image must outlive its use. A temporary, as
// in AddFrame(View(FrameWithColors(5))), lives until the whole call has returned. The stride is in
// bytes, not pixels.
TFrame16 View(const QImage &image)
{
    return {image.width(), image.height(), image.bytesPerLine(),
            reinterpret_cast<const std::uint16_t *>(image.constBits())};
}

// QImage's comparison also looks at the format, so the source frame must become RGB32 before it
// can equal a decoded one.
QImage Expected(const QImage &frame)
{
    return frame.convertToFormat(QImage::Format_RGB32);
}

// `count` different colours spread over the frame, each used at least once.
QImage FrameWithColors(int count, int width = 64, int height = 48)
{
    QImage image = MakeFrame(width, height);
    for (int i = 0; i < width * height; ++i) {
        // 7919 is odd, so multiplying by it modulo 32768 never maps two values of c below 32768 to
        // one colour: 0, 1 and 5 give 0, 7919 and 6827. A smaller count yields a subset of a
        // larger one's colours. All colours appear only if count is at most width * height.
        const int c = i % count;
        // Spread over all three channels so neighbours differ in each.
        const auto color = static_cast<std::uint16_t>((c * 7919) % 32768);
        SetPixel(image, i % width, i / width, color);
    }
    return image;
}

// 32768 colours: every 5-5-5 value once.
QImage AllColors()
{
    QImage image = MakeFrame(256, 128);
    // 256 * 128 is exactly 32768 pixels; value 300, for instance, lands at x = 44, y = 1.
    for (int i = 0; i < 32768; ++i)
        SetPixel(image, i % 256, i / 256, static_cast<std::uint16_t>(i));
    return image;
}

// Stops at the first call that fails. The writer is local, so an early return leaves the clean-up
// to its destructor.
bool WriteGif(const QString &path, const QList<QImage> &frames)
{
    TGifWriter gif;
    if (!gif.Begin(path.toStdString()))
        return false;
    for (const QImage &frame : frames) {
        if (!gif.AddFrame(View(frame)))
            return false;
    }
    return gif.Finish();
}

// Averages the absolute differences over pixels and channels on the 0 to 255 scale: if every
// channel is off by 8, the result is 8. Both images must have the same size, and it must not be
// empty.
double MeanChannelError(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Hidden entries and folders are listed too, so a leftover temporary file shows up even if its
// name starts with a dot.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data function first, once, to supply
// its rows. A failed QVERIFY or QCOMPARE returns from the slot at once, so anything that must be
// undone has to be undone before it.
class TestGifWriter : public QObject
{
    Q_OBJECT
private slots:
    void exactColors_data();
    void exactColors();
    void changedRectangleOnly();
    void newColorsGetTheirOwnTable();
    void timingAndLoop();
    void bottomUpSurface();
    void moreThan256Colors_data();
    void moreThan256Colors();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void unwritable_data();
    void unwritable();
    void writeFailureLeavesOldFile();
    void misuse();

private:
    // Shared by the tests that only read their own file back, so each of them uses its own file
    // name. Tests that check what a folder contains create a separate one.
    QTemporaryDir FDir;
};

// GIF tables hold a power of two entries, at least 2. So 1 colour needs 2 entries, 3 need 4, and
// 129 just miss 128 and need 256.
void TestGifWriter::exactColors_data()
{
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("tableSize");
    QTest::newRow("one colour") << 1 << 2;
    QTest::newRow("three") << 3 << 4;
    QTest::newRow("129") << 129 << 256;
    QTest::newRow("256, a full table") << 256 << 256;
}

void TestGifWriter::exactColors()
{
    QFETCH(int, colors);
    QFETCH(int, tableSize);
    const QString path = FDir.filePath(QString("exact-%1.gif").arg(colors));
    const QImage frame = FrameWithColors(colors);
    QVERIFY(WriteGif(path, {frame}));

    const TDecodedGif gif = DecodeGif(path);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.Frames.size(), 1);
    QCOMPARE(gif.GlobalColors, tableSize);
    // 0 means the image carries no table of its own; a single frame must be served by the global
    // one.
    QCOMPARE(gif.LocalColors.first(), 0);
    QCOMPARE(gif.Frames.first(), Expected(frame)); // no dithering, no rounding
}

void TestGifWriter::changedRectangleOnly()
{
    QImage first = FrameWithColors(20, 80, 60);
    QImage twoPixels = first.copy();
    // These two pixels set the expected box: x from 10 to 30 is 21 wide, y from 20 to 25 is 6
    // high. The colours written differ from what was there, otherwise the box would be smaller.
    SetPixel(twoPixels, 10, 20, 0x7FFF);
    SetPixel(twoPixels, 30, 25, 0x001F);
    const QImage unchanged = twoPixels.copy();
    QImage corner = twoPixels.copy();
    // Only the last pixel differs from the previous frame, which tests the far edge of the box.
    // Measured against the first frame, the box would also take in the two earlier pixels.
    SetPixel(corner, 79, 59, 0x03E0);
    // Pixel (0, 0) has colour 0 in both this frame and the one before, but other pixels in row 0
    // and column 0 differ, so the box still covers the whole frame.
    const QImage whole = FrameWithColors(7, 80, 60);

    const QList<QImage> frames = {first, twoPixels, unchanged, corner, whole};
    const QString path = FDir.filePath("rect.gif");
    QVERIFY(WriteGif(path, frames));

    const TDecodedGif gif = DecodeGif(path);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.Rects, (QList<QRect>{QRect(0, 0, 80, 60), QRect(10, 20, 21, 6),
                                      QRect(0, 0, 1, 1), // keeps the frame's time
                                      QRect(79, 59, 1, 1), QRect(0, 0, 80, 60)}));
    // Rects matched above and the decoder adds one frame per rectangle, so the index is in range
    // here.
    for (int i = 0; i < frames.size(); ++i)
        QVERIFY2(gif.Frames[i] == Expected(frames[i]), qPrintable(QString("frame %1").arg(i)));
}

void TestGifWriter::newColorsGetTheirOwnTable()
{
    // The first frame's colours form the global table; a frame with other
    // colours brings its own, a later frame within the first's uses the global.
    const QImage grey = FrameWithColors(4);
    QImage red = grey.copy();
    // The row cycles through 0x7C00, 0x7BFF and 0x7BFE, none of which occurs in the grey frame, so
    // the global table cannot show them exactly.
    for (int x = 0; x < 64; ++x)
        SetPixel(red, x, 10, static_cast<std::uint16_t>(0x7C00 - (x % 3)));
    // Its three colours are the first three of grey's four, so no new table is needed, although
    // the red row has to be painted over.
    const QImage greyAgain = FrameWithColors(3);

    const QString path = FDir.filePath("tables.gif");
    QVERIFY(WriteGif(path, {grey, red, greyAgain}));
    const TDecodedGif gif = DecodeGif(path);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.GlobalColors, 4);
    QCOMPARE(gif.LocalColors, (QList<int>{0, 4, 0})); // the red row: 3 colours
    QCOMPARE(gif.Frames[0], Expected(grey));
    QCOMPARE(gif.Frames[1], Expected(red));
    QCOMPARE(gif.Frames[2], Expected(greyAgain));
}

void TestGifWriter::timingAndLoop()
{
    QList<QImage> frames;
    // One white pixel moves down the diagonal. Each later frame must also turn the previous one
    // black: frame 1 changes both (0, 0) and (1, 1). As nothing is disposed, a pixel that was not
    // redrawn would fail the comparison at the end.
    for (int i = 0; i < 4; ++i) {
        QImage frame = MakeFrame(16, 16);
        SetPixel(frame, i, i, 0x7FFF);
        frames << frame;
    }
    const QString path = FDir.filePath("timing.gif");
    QVERIFY(WriteGif(path, frames));

    // The signature is read from the raw bytes because TDecodedGif does not carry the version.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(6), QByteArray("GIF89a")); // delays and loops are 1989 features

    const TDecodedGif gif = DecodeGif(path);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    // Comparing with an optional holding 0 also fails if the loop extension is absent, since that
    // gives nullopt.
    QCOMPARE(gif.LoopCount, std::optional<int>(0)); // for ever
    // A sixtieth of a second is 1.67 hundredths, which rounds to 2.
    QCOMPARE(gif.Delays, QList<int>(4, 2));         // nearest to 60 frames a second
    QCOMPARE(gif.Disposals, QList<int>(4, 1));      // do not dispose: later frames draw over it
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(gif.Frames[i], Expected(frames[i]));
}

void TestGifWriter::bottomUpSurface()
{
    // A surface stored bottom row first is read with a negative stride
    // from its top row; the picture must not come out upside down.
    const QImage frame = FrameWithColors(50, 40, 30);
    // Flipped vertically, so the first row in memory is the bottom row of the picture.
    QImage flipped = frame.mirrored(false, true);
    // The pointer starts at the last stored row, which is the picture's top, and the negative
    // stride walks back through memory. With 30 rows of 80 bytes, picture row y lies (29 - y) * 80
    // bytes from the start of the buffer.
    const TFrame16 bottomUp{
        flipped.width(), flipped.height(), -flipped.bytesPerLine(),
        reinterpret_cast<const std::uint16_t *>(flipped.constScanLine(flipped.height() - 1))};

    const QString path = FDir.filePath("bottomup.gif");
    TGifWriter gif;
    QVERIFY(gif.Begin(path.toStdString()));
    QVERIFY(gif.AddFrame(bottomUp));
    QVERIFY(gif.Finish());
    // value(0) gives a null image when nothing was decoded, so the comparison fails instead of
    // indexing an empty list.
    QCOMPARE(DecodeGif(path).Frames.value(0), Expected(frame));
}

void TestGifWriter::moreThan256Colors_data()
{
    QTest::addColumn<int>("manyAt"); // which frame has all 32768 colours
    QTest::newRow("first frame: global table") << 0;
    QTest::newRow("later frame: its own table") << 1;
}

void TestGifWriter::moreThan256Colors()
{
    QFETCH(int, manyAt);
    const QImage many = AllColors();
    // Takes its size from the other image because one file accepts only one frame size.
    const QImage few = FrameWithColors(16, many.width(), many.height());
    QList<QImage> frames = {few, few};
    // The order becomes many, few, few or few, many, few, so the last frame has few colours in
    // both rows.
    frames[manyAt] = many;
    frames << few;

    const QString path = FDir.filePath(QString("many-%1.gif").arg(manyAt));
    QVERIFY(WriteGif(path, frames));
    const TDecodedGif gif = DecodeGif(path);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.Frames.size(), 3);
    // When the many-coloured frame comes first it may use the global table, and its local count of
    // 0 passes as well.
    QVERIFY(gif.GlobalColors <= 256 && gif.LocalColors[manyAt] <= 256);
    // Median cut of all 32768 colours to 256 boxes of about 5 x 5 x 5 steps
    // of 8: a mean error near 10 of 255 (a wrong mapping gives several
    // times that). Frames with few colours stay exact.
    const double error = MeanChannelError(gif.Frames[manyAt], Expected(many));
    QVERIFY2(error < 16.0, qPrintable(QString("mean error %1").arg(error)));
    // In the second row this frame directly follows the reduced one, so an approximated pixel left
    // standing would show up here.
    QCOMPARE(gif.Frames[2], Expected(few));
}

void TestGifWriter::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("byDestructor");
    QTest::newRow("new file, Cancel") << false << false;
    QTest::newRow("new file, writer destroyed") << false << true;
    QTest::newRow("existing file, Cancel") << true << false;
}

void TestGifWriter::cancelLeavesNothing()
{
    QFETCH(bool, existing);
    QFETCH(bool, byDestructor);
    // A folder of its own, because the test compares the complete listing.
    QTemporaryDir folder;
    const QString path = folder.filePath("wave.gif");
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    {
        // The inner block ends the writer's life before the folder is examined. In the destructor
        // row neither Finish nor Cancel is called, so the clean-up rests on the destructor alone.
        TGifWriter gif;
        QVERIFY(gif.Begin(path.toStdString()));
        QVERIFY(gif.AddFrame(View(FrameWithColors(5))));
        QVERIFY(gif.AddFrame(View(FrameWithColors(6))));
        if (!byDestructor)
            gif.Cancel();
    }
    // A listing shows names only, so the old file's contents are compared separately below.
    QCOMPARE(FilesIn(folder.path()), existing ? QStringList{"wave.gif"} : QStringList{});
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old picture"));
    }
}

// Targets are relative to the temporary folder. Step and reason are plain ints because the run
// hands its result back as text with the two numbers in it.
void TestGifWriter::unwritable_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("reason");
    QTest::newRow("missing folder") << ""
                                    << "no/such/folder/a.gif" << int(TSaveStep::Create) << ENOENT;
    QTest::newRow("a file for a folder") << "file"
                                         << "file/a.gif" << int(TSaveStep::Create) << ENOTDIR;
    QTest::newRow("read-only folder") << "readonly"
                                      << "readonly/a.gif" << int(TSaveStep::Create) << EACCES;
    // Here the clash is expected only at the Replace step, after the frames have been accepted, so
    // this row also checks that the written data is removed again.
    QTest::newRow("a folder's name") << "folder"
                                     << "folder" << int(TSaveStep::Replace) << EISDIR;
}

void TestGifWriter::unwritable()
{
    QFETCH(QString, setup);
    QFETCH(QString, target);
    QFETCH(int, step);
    QFETCH(int, reason);
    QTemporaryDir folder;
    if (setup == "file") {
        QFile file(folder.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (setup == "readonly" || setup == "folder") {
        QVERIFY(QDir(folder.path()).mkdir(setup));
        // The owner may list and enter the folder but not create entries in it, which gives
        // EACCES.
        if (setup == "readonly")
            QVERIFY(
                QFile::setPermissions(folder.filePath(setup), QFile::ReadOwner | QFile::ExeOwner));
    }
    // Listed after the setup, so the later comparison shows only what the writer left behind.
    const QStringList before = FilesIn(folder.path());

    // With a user's rights: root would write into the read-only folder.
    const std::string path = folder.filePath(target).toStdString();
    const TOrdinaryRun run = RunAsOrdinaryUser(folder.path(), [&path] {
        TGifWriter gif;
        // && stops at the first call that fails, so Failure() describes that step and no later
        // call can overwrite it.
        const bool ok = gif.Begin(path) && gif.AddFrame(View(FrameWithColors(5))) && gif.Finish();
        return ok ? QByteArray("saved")
                  : QByteArray::number(int(gif.Failure().Step)) + ' ' +
                        QByteArray::number(gif.Failure().Errno);
    });
    // Checked before the output, so that a run that did not take place reports its own problem
    // rather than a puzzling mismatch.
    QVERIFY2(run.Ran, qPrintable(run.Problem));
    QCOMPARE(run.Output, QByteArray::number(step) + ' ' + QByteArray::number(reason));
    QCOMPARE(FilesIn(folder.path()), before);
    // The listing above does not look inside subfolders, so the target folder is checked for stray
    // files separately.
    if (setup == "folder")
        QVERIFY(FilesIn(folder.filePath("folder")).isEmpty());
}

void TestGifWriter::writeFailureLeavesOldFile()
{
    // A file-size limit makes the disk refuse the bytes part-way, as a full
    // disk would; the old file must survive and no temporary file remain.
    QTemporaryDir folder;
    const QString path = folder.filePath("big.gif");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    // Closing flushes QFile's buffer, so the old contents are on disk before the limit applies.
    old.close();

    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with EFBIG, which the writer can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one back afterwards.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);

    TGifWriter gif;
    bool ok = gif.Begin(path.toStdString());
    // Two very different 256 x 128 pictures alternate, so each frame has large changes to store
    // and the output soon passes 4096 bytes. The result is kept in ok rather than checked at once,
    // because a QVERIFY returning here would skip the restoring below.
    for (int i = 0; ok && i < 8; ++i)
        ok = gif.AddFrame(View(i % 2 ? AllColors() : FrameWithColors(200, 256, 128)));
    // The refusal may surface while adding frames or only on finishing; the test accepts both.
    ok = ok && gif.Finish();

    // The limit and the signal handler belong to the whole process, so they are put back before
    // the checks below, any of which may return and leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!ok);
    QCOMPARE(int(gif.Failure().Step), int(TSaveStep::Write));
    QCOMPARE(gif.Failure().Errno, EFBIG);
    QCOMPARE(FilesIn(folder.path()), QStringList{"big.gif"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
}

void TestGifWriter::misuse()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("misuse.gif");

    TGifWriter gif;
    // Both calls must simply return false on a writer that has not begun.
    QVERIFY(!gif.AddFrame(View(FrameWithColors(2)))); // not begun
    QVERIFY(!gif.Finish());

    QVERIFY(gif.Begin(path.toStdString()));
    // Finishing without a frame is a failure of its own and must leave no file behind.
    QVERIFY(!gif.Finish());
    QCOMPARE(int(gif.Failure().Step), int(TSaveStep::NoFrames));
    QVERIFY(FilesIn(folder.path()).isEmpty());

    // The same object starts again straight after the failed Finish, with no reset in between.
    QVERIFY(gif.Begin(path.toStdString()));
    QVERIFY(gif.AddFrame(View(FrameWithColors(2, 20, 10))));
    // The first frame fixes the size at 20 x 10, so a width of 21 is refused. The whole file is
    // given up, not just this frame: the writer closes and the folder is empty again.
    QVERIFY(!gif.AddFrame(View(FrameWithColors(2, 21, 10))));
    QCOMPARE(int(gif.Failure().Step), int(TSaveStep::FrameSize));
    QVERIFY(!gif.IsOpen());
    QVERIFY(FilesIn(folder.path()).isEmpty());

    // The writer can be used again after a failure.
    QVERIFY(gif.Begin(path.toStdString()));
    QVERIFY(gif.AddFrame(View(FrameWithColors(2, 20, 10))));
    QVERIFY(gif.Finish());
    // A count of 1 shows that the frame accepted in the failed attempt was not carried over.
    QCOMPARE(DecodeGif(path).Frames.size(), 1);
}

QTEST_GUILESS_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
