// SPDX-License-Identifier: GPL-3.0-or-later
// Saving what the view shows: the extension picks the format, a still
// picture holds the last frame given, a GIF every frame, and a failure names
// the file and the reason in Hungarian and leaves no file.
#include <QtTest>

#include "app/imagesaver.h"
#include "common/ordinaryuser.h"
#include "gifdecoder.h"

namespace {

// A frame as the view presents it: 5-5-5, with a few colours.
QImage ViewFrame(int shift)
{
    QImage image(48, 32, QImage::Format_RGB555);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<std::uint16_t *>(image.scanLine(y));
        // Stripes 8 pixels wide cycle through 4 multiples of 0x1CE7, and odd rows add 1, which
        // makes 8 colours. The largest value, 3 * 0x1CE7 + 1 = 0x56B6, fits in 15 bits. The shift
        // moves the stripe edges: with 5, x = 3 already falls in the second stripe.
        for (int x = 0; x < image.width(); ++x)
            line[x] = static_cast<std::uint16_t>(((x + shift) / 8 % 4) * 0x1CE7 + y % 2);
    }
    return image;
}

// Hidden entries count too, so a leftover temporary file with a leading dot is noticed.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// The tests share no state: those that write create their own temporary folder, because they
// compare its complete listing.
class TestImageSaver : public QObject
{
    Q_OBJECT
private slots:
    void formatFromExtension_data();
    void formatFromExtension();
    void stillPictureKeepsLastFrame_data();
    void stillPictureKeepsLastFrame();
    void animationKeepsEveryFrame();
    void unknownExtension();
    void failureNamesFileAndReason_data();
    void failureNamesFileAndReason();
    void nothingToSave();
};

// An empty format stands for an extension that is missing or not supported. The expected names are
// lower case whatever the case of the file name.
void TestImageSaver::formatFromExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("animated");
    QTest::newRow("png") << "wave.png"
                         << "png" << false;
    QTest::newRow("upper case") << "WAVE.PNG"
                                << "png" << false;
    QTest::newRow("gif") << "/tmp/wave.gif"
                         << "gif" << true;
    QTest::newRow("jpg") << "wave.jpg"
                         << "jpg" << false;
    QTest::newRow("bmp") << "wave.bmp"
                         << "bmp" << false;
    QTest::newRow("two dots") << "wave.final.png"
                              << "png" << false;
    QTest::newRow("unknown") << "wave.tga"
                             << "" << false;
    QTest::newRow("no extension") << "wave"
                                  << "" << false;
    QTest::newRow("trailing dot") << "wave."
                                  << "" << false;
    // Only the last path component may supply the extension; searching the whole path for a dot
    // would find "png/wave" here.
    QTest::newRow("dot in the folder only") << "out.png/wave"
                                            << "" << false;
}

void TestImageSaver::formatFromExtension()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(bool, animated);
    QCOMPARE(ImageFormatFor(file), format);
    // For unsupported names this passes an empty format on, which must count as not animated.
    QCOMPARE(IsAnimatedFormat(ImageFormatFor(file)), animated);
    if (!format.isEmpty())
        QVERIFY(KnownImageFormats().contains(format));
}

// JPEG changes pixel values, so for that row only the size of the picture is compared.
void TestImageSaver::stillPictureKeepsLastFrame_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("lossless");
    QTest::newRow("png") << "png" << true;
    QTest::newRow("bmp") << "bmp" << true;
    QTest::newRow("jpg") << "jpg" << false;
}

void TestImageSaver::stillPictureKeepsLastFrame()
{
    QFETCH(QString, extension);
    QFETCH(bool, lossless);
    QTemporaryDir folder;
    const QString path = folder.filePath("still." + extension);

    TImageSaver saver;
    QVERIFY(saver.Begin(path));
    QVERIFY(!saver.Animated());
    QVERIFY(saver.AddFrame(ViewFrame(0)));
    // A shift of 5 gives a picture different from the first, so a saver that kept the first frame
    // would fail the lossless rows.
    QVERIFY(saver.AddFrame(ViewFrame(5)));
    QVERIFY(!QFile::exists(path)); // not before Finish
    QVERIFY2(saver.Finish(), qPrintable(saver.Error().Message + " " + saver.Error().Detail));
    // The exact listing also shows that no temporary file remains beside the picture.
    QCOMPARE(FilesIn(folder.path()), QStringList{"still." + extension});

    // A file that cannot be read gives a null image, which the size comparison below catches.
    const QImage written(path);
    const QImage expected = ViewFrame(5).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(written.size(), expected.size());
    // The loader may choose another pixel format, and QImage's comparison requires equal formats,
    // so both sides are brought to RGB32.
    if (lossless)
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), expected);
}

void TestImageSaver::animationKeepsEveryFrame()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("wave.gif");
    TImageSaver saver;
    QVERIFY(saver.Begin(path));
    QVERIFY(saver.Animated());
    // Shifts 0 to 4 give five different pictures, so a lost, repeated or misplaced frame shows up
    // in the comparison below.
    for (int i = 0; i < 5; ++i)
        QVERIFY(saver.AddFrame(ViewFrame(i)));
    QCOMPARE(saver.FrameCount(), 5);
    QVERIFY(saver.Finish());

    const TDecodedGif gif = DecodeGif(path);
    QVERIFY2(gif.Error.isEmpty(), qPrintable(gif.Error));
    QCOMPARE(gif.Frames.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(gif.Frames[i], ViewFrame(i).convertToFormat(QImage::Format_RGB32));
}

void TestImageSaver::unknownExtension()
{
    QTemporaryDir folder;
    TImageSaver saver;
    // The refusal comes from Begin itself, before any frame is given. The message names the file,
    // while the detail lists formats that can be used.
    QVERIFY(!saver.Begin(folder.filePath("wave.tga")));
    QVERIFY(saver.Error().Message.startsWith("Ismeretlen képformátum: "));
    QVERIFY(saver.Error().Message.contains("wave.tga"));
    QVERIFY(saver.Error().Detail.contains("gif"));
    QVERIFY(saver.Error().Detail.contains("png"));
    QVERIFY(FilesIn(folder.path()).isEmpty());
}

// The message column holds only the start of the text; the test appends the full path. The wording
// follows the extension: a picture for png, an animation for gif.
void TestImageSaver::failureNamesFileAndReason_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::newRow("picture, missing folder") << "nincs/kep.png"
                                             << "A kép nem menthető: "
                                             << "A mappa nem létezik.";
    QTest::newRow("animation, missing folder") << "nincs/hullam.gif"
                                               << "Az animáció nem menthető: "
                                               << "A mappa nem létezik.";
    QTest::newRow("animation, a file for a folder") << "file/hullam.gif"
                                                    << "Az animáció nem menthető: "
                                                    << "Az útvonal egyik tagja nem mappa.";
    QTest::newRow("picture, read-only folder") << "readonly/kep.png"
                                               << "A kép nem menthető: "
                                               << "Nincs jogosultság ide írni.";
}

void TestImageSaver::failureNamesFileAndReason()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QTemporaryDir folder;
    // Created for every row, though only one uses it as a folder. It is there before the listing
    // is taken, so it does not disturb the comparison at the end.
    QFile file(folder.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    if (target.startsWith("readonly")) {
        // Made before its permissions are cut to list and enter, which is what stops a new file
        // from being created inside.
        QVERIFY(QDir(folder.path()).mkdir("readonly"));
        QVERIFY(
            QFile::setPermissions(folder.filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QStringList before = FilesIn(folder.path());

    // With a user's rights: root would write into the read-only folder.
    const QString path = folder.filePath(target);
    const TOrdinaryRun run = RunAsOrdinaryUser(folder.path(), [&path] {
        TImageSaver saver;
        // && stops at the first failure, so Error() belongs to that call; the row does not fix
        // which of the three it is.
        const bool ok = saver.Begin(path) && saver.AddFrame(ViewFrame(0)) && saver.Finish();
        // Message and detail travel as one text with a line break between them, and are split at
        // it again below.
        const QString outcome = (ok ? QStringLiteral("saved") : saver.Error().Message) +
                                QLatin1Char('\n') + saver.Error().Detail;
        return outcome.toUtf8();
    });
    QVERIFY2(run.Ran, qPrintable(run.Problem));
    const QStringList outcome = QString::fromUtf8(run.Output).split(QLatin1Char('\n'));
    // value() yields an empty string for a missing part, so an incomplete outcome fails the
    // comparison instead of reading past the list.
    QCOMPARE(outcome.value(0), message + QDir::toNativeSeparators(path));
    QCOMPARE(outcome.value(1), detail);
    QCOMPARE(FilesIn(folder.path()), before);
}

void TestImageSaver::nothingToSave()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("empty.png");
    TImageSaver saver;
    QVERIFY(saver.Begin(path));
    // Begin accepts the name, so it is Finish that must notice the lack of frames, and no empty
    // file may appear.
    QVERIFY(!saver.Finish());
    QCOMPARE(saver.Error().Detail, QString("Nincs egyetlen képkocka sem."));
    QVERIFY(FilesIn(folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestImageSaver)
#include "tst_imagesaver.moc"
