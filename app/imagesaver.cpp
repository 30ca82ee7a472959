// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/imagesaver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Saves pictures as a still image encoded by Qt's writers or as an animation passed to FGif; the
// extension of the path given to Begin decides which and sets FAnimated. AddFrame and Finish
// follow that choice: an animation hands each frame straight on, a still picture waits in FStill
// until Finish encodes it and writes it to FFile. The calls go Begin, AddFrame, Finish. A failure
// from either writer goes through Fail, which words it for Error() and then cancels the save.
const QString AnimatedFormat = QStringLiteral("gif");

} // namespace

// Why the system refused, in the program's words; the system's own text
// where there is no better one.
QString SaveFailureReason(const TSaveFailure &failure, bool animation)
{
    // A system error number wins over the step: the second switch is reached only with Errno 0. So
    // {TSaveStep::Encode, 0} gives the encoding sentence, while the same step with ENOSPC would
    // report a full disk.
    switch (failure.Errno) {
    case 0:
        break;
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("TImageSaver", "Nincs jogosultság ide írni.");
    case ENOENT:
        return QCoreApplication::translate("TImageSaver", "A mappa nem létezik.");
    case ENOTDIR:
        return QCoreApplication::translate("TImageSaver", "Az útvonal egyik tagja nem mappa.");
    case EISDIR:
        return QCoreApplication::translate("TImageSaver", "Ezen a néven egy mappa áll.");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("TImageSaver", "Betelt a lemez.");
    case EROFS:
        return QCoreApplication::translate("TImageSaver", "A lemez csak olvasható.");
    case EFBIG:
        return QCoreApplication::translate("TImageSaver", "A fájl túl nagy lenne.");
    case ENAMETOOLONG:
        return QCoreApplication::translate("TImageSaver", "Túl hosszú a fájlnév.");
    case ENOMEM:
        return QCoreApplication::translate("TImageSaver", "Elfogyott a memória.");
    case EIO:
        return QCoreApplication::translate("TImageSaver", "Írási hiba a lemezen.");
    default:
        return QString::fromLocal8Bit(std::strerror(failure.Errno));
    }
    switch (failure.Step) {
    case TSaveStep::Encode:
        return animation
                   ? QCoreApplication::translate("TImageSaver",
                                                 "Az animáció kódolása nem sikerült.")
                   : QCoreApplication::translate("TImageSaver", "A kép kódolása nem sikerült.");
    case TSaveStep::FrameSize:
        return QCoreApplication::translate("TImageSaver", "A képkockák mérete eltér egymástól.");
    case TSaveStep::NoFrames:
        return QCoreApplication::translate("TImageSaver", "Nincs egyetlen képkocka sem.");
    default:
        return QCoreApplication::translate("TImageSaver", "Írási hiba.");
    }
}

namespace {

std::string LocalPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString ImageFormatFor(const QString &fileName)
{
    // Only what follows the last dot counts: "wave.2.PNG" gives "png", and a name without a dot
    // gives an empty string.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty()) {
        return QString();
    }
    return KnownImageFormats().contains(suffix) ? suffix : QString();
}

bool IsAnimatedFormat(const QString &format)
{
    return format == AnimatedFormat;
}

QStringList KnownImageFormats()
{
    // GIF is listed whether or not Qt has a writer for it, since FGif writes it; should Qt list it
    // too, removeDuplicates drops the second one. The entries are lower case to match the suffix
    // ImageFormatFor looks up.
    QStringList formats{AnimatedFormat};
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        formats << QString::fromLatin1(format).toLower();
    }
    formats.sort();
    formats.removeDuplicates();
    return formats;
}

TSaveError DescribeSaveFailure(const TSaveFailure &failure, const QString &path, bool animation)
{
    const QString what =
        animation ? QCoreApplication::translate("TImageSaver", "Az animáció nem menthető: ")
                  : QCoreApplication::translate("TImageSaver", "A kép nem menthető: ");
    return {what + QDir::toNativeSeparators(path), SaveFailureReason(failure, animation)};
}

// ---------------------------------------------------------------------------
// TImageSaver

bool TImageSaver::Begin(const QString &path)
{
    // Drops whatever an earlier save left open, so one object can serve several saves in turn.
    Cancel();
    FPath = path;
    FFormat = ImageFormatFor(path);
    FAnimated = IsAnimatedFormat(FFormat);
    FError = {};
    // No writer has run yet, so there is no TSaveFailure to describe; the error is set directly,
    // with the accepted extensions as its detail.
    if (FFormat.isEmpty()) {
        FError = {QCoreApplication::translate("TImageSaver", "Ismeretlen képformátum: ") +
                      QDir::toNativeSeparators(path),
                  QCoreApplication::translate("TImageSaver", "Ismert formátumok: ") +
                      KnownImageFormats().join(", ") + "."};
        return false;
    }
    // The file is created at once, so a folder that cannot be written is
    // reported before any frame is drawn.
    const bool opened = FAnimated ? FGif.Begin(LocalPath(path)) : FFile.Open(LocalPath(path));
    return opened || Fail(FAnimated ? FGif.Failure() : FFile.Failure());
}

bool TImageSaver::AddFrame(const QImage &frame)
{
    if (!FAnimated) {
        // Without an open file the frame is refused and FError stays as it was, so the reason for
        // an earlier failure can still be read.
        if (!FFile.IsOpen()) {
            return false;
        }
        FStill = frame;
        return true;
    }
    if (!FGif.IsOpen()) {
        return false;
    }
    // RGB555 holds one pixel in 16 bits, which the cast below relies on. The line length is passed
    // separately because lines are padded to four bytes: three pixels take 6 bytes, but their line
    // takes 8. `pixels` owns the data that frame16 points to, so it must outlive the call.
    const QImage pixels = frame.format() == QImage::Format_RGB555
                              ? frame
                              : frame.convertToFormat(QImage::Format_RGB555);
    const TFrame16 frame16{pixels.width(), pixels.height(), pixels.bytesPerLine(),
                           reinterpret_cast<const std::uint16_t *>(pixels.constBits())};
    return FGif.AddFrame(frame16) || Fail(FGif.Failure());
}

bool TImageSaver::Finish()
{
    if (FAnimated) {
        return FGif.Finish() || Fail(FGif.Failure());
    }
    if (!FFile.IsOpen()) {
        return false;
    }
    // Reached when no frame was added after Begin, or when the last one was a null image.
    if (FStill.isNull()) {
        return Fail({TSaveStep::NoFrames, 0});
    }
    // Encoded in memory first, so the file sees only whole pictures, and a
    // writing error keeps the system's reason.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, FFormat.toLatin1());
    const bool encoded = writer.write(FStill.convertToFormat(QImage::Format_RGB32));
    // The picture is released as soon as it is encoded, so FrameCount() is 0 for a still picture
    // from here on, after a success too.
    FStill = QImage();
    if (!encoded) {
        return Fail({TSaveStep::Encode, 0});
    }
    // Commit runs only when the whole write succeeded; if either fails, Fail discards the file.
    if (!FFile.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) ||
        !FFile.Commit()) {
        return Fail(FFile.Failure());
    }
    return true;
}

void TImageSaver::Cancel()
{
    // Both writers are cancelled, whichever is in use. FPath, FFormat and FError are kept, so
    // Error() still answers after a cancelled save.
    FGif.Cancel();
    FFile.Discard();
    FStill = QImage();
}

bool TImageSaver::Fail(const TSaveFailure &failure)
{
    // The words come first: `failure` is a reference, and Cancel acts on the writers that reported
    // it.
    FError = DescribeSaveFailure(failure, FPath, FAnimated);
    Cancel();
    return false;
}
