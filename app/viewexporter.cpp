// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewexporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "app/errorbox.h"
#include "app/gmpview.h"
#include "app/imagesaver.h"
#include "sim/scenesnapshot.h"
#include "sim/simulation.h"

namespace {

const QString PictureSuffix = QStringLiteral("png");
const QString AnimationSuffix = QStringLiteral("gif");
// The dialogs' titles, translated where they are shown.
const char *const PictureTitle = QT_TRANSLATE_NOOP("TViewExporter", "Kép mentése");
const char *const AnimationTitle = QT_TRANSLATE_NOOP("TViewExporter", "Animáció mentése");

QString Translated(const char *text)
{
    return QCoreApplication::translate("TViewExporter", text);
}

// Where the folder last saved to is kept between runs.
const QString FolderKey = QStringLiteral("SaveFolder");

QSettings Settings()
{
    return QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar"));
}

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Set while a save runs: a second one is refused, not nested.
class TBusyGuard
{
public:
    explicit TBusyGuard(bool &busy) : FBusy(busy) { FBusy = true; }
    ~TBusyGuard() { FBusy = false; }
    TBusyGuard(const TBusyGuard &) = delete;
    TBusyGuard &operator=(const TBusyGuard &) = delete;

private:
    bool &FBusy;
};

} // namespace

TViewExporter::TViewExporter(QWidget *window, const TSimulation &sim, const TGMPView &view)
    : AskFileName(&TViewExporter::AskWithDialog), FWindow(window), FSim(sim), FView(view)
{
}

// ---------------------------------------------------------------------------
// The two commands

TViewExporter::TResult TViewExporter::SavePicture()
{
    if (FBusy)
        return TResult::Busy;
    TBusyGuard busy(FBusy);
    // The frame on screen when the command was given; the animation may
    // move on while the dialog is open.
    const QImage shown = FView.LastFrame().copy();
    const QString path =
        ChooseFile(Translated(PictureTitle),
                   QCoreApplication::translate("TViewExporter", "PNG-kép (*.png)"), PictureSuffix);
    if (path.isEmpty())
        return TResult::NoFileChosen;

    TImageSaver saver;
    if (!saver.Begin(path) || !saver.AddFrame(shown) || !saver.Finish())
        return ReportFailure(saver.Error());
    RememberFolder(path);
    return TResult::Saved;
}

TViewExporter::TResult TViewExporter::SaveAnimation()
{
    if (FBusy)
        return TResult::Busy;
    TBusyGuard busy(FBusy);
    // The scene as it is when the command was given: the animation starts
    // at this phase even though the window goes on while the dialog is open.
    TSceneSnapshot snapshot(FSim, FView.Gmp());
    const QString path = ChooseFile(
        Translated(AnimationTitle),
        QCoreApplication::translate("TViewExporter", "GIF-animáció (*.gif)"), AnimationSuffix);
    if (path.isEmpty())
        return TResult::NoFileChosen;

    QImage frame(snapshot.View().Width(), snapshot.View().Height(), QImage::Format_RGB555);
    snapshot.View().Present = [&frame](const TDIB16bit &finished) {
        finished.Blit(reinterpret_cast<std::uint16_t *>(frame.bits()),
                      static_cast<int>(frame.bytesPerLine()));
    };
    TImageSaver saver;
    if (!saver.Begin(path))
        return ReportFailure(saver.Error());

    QProgressDialog progress(FWindow);
    progress.setObjectName(QStringLiteral("AnimacioMentesFolyamat"));
    progress.setWindowTitle(Translated(AnimationTitle));
    progress.setLabelText(QCoreApplication::translate("TViewExporter", "Animáció mentése: %1")
                              .arg(QDir::toNativeSeparators(path)));
    progress.setCancelButtonText(QCoreApplication::translate("TViewExporter", "Mégse"));
    auto *bar = new QProgressBar(&progress);
    bar->setFormat(QCoreApplication::translate("TViewExporter", "%v / %m képkocka"));
    progress.setBar(bar);
    progress.setRange(0, snapshot.FrameCount());
    progress.setWindowModality(Qt::WindowModal);
    if (snapshot.FrameCount() > 1) {
        // Shown at once; a single frame is written before it would show.
        progress.setMinimumDuration(0);
        progress.setValue(0);
    }

    // One frame at a time, with the events handled in between: the window
    // keeps drawing its own frames and the Cancel button works.
    for (;;) {
        if (progress.wasCanceled()) {
            saver.Cancel();
            return TResult::Cancelled;
        }
        if (!snapshot.DrawNext())
            break;
        if (!saver.AddFrame(frame))
            return ReportFailure(saver.Error());
        progress.setValue(snapshot.FramesDrawn());
        QCoreApplication::processEvents();
    }
    if (!saver.Finish())
        return ReportFailure(saver.Error());
    RememberFolder(path);
    return TResult::Saved;
}

// ---------------------------------------------------------------------------
// Frames, names and folders

int TViewExporter::AnimationFrames() const
{
    return FramesOfScene(FSim);
}

QString TViewExporter::DefaultFileName(TWaveKind kind, const QString &suffix)
{
    QString object;
    switch (kind) {
    case wkString:
        object = QStringLiteral("hur");
        break;
    case wkCircle:
        object = QStringLiteral("kor");
        break;
    case wkSquare:
        object = QStringLiteral("teglalap");
        break;
    }
    const QString stem =
        object.isEmpty() ? QStringLiteral("kvelmar") : QStringLiteral("kvelmar-") + object;
    return stem + QLatin1Char('.') + suffix;
}

QString TViewExporter::ProposedPath(const QString &suffix) const
{
    QString folder = Settings().value(FolderKey).toString();
    if (!IsFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!IsFolder(folder))
        folder = QDir::homePath();
    return QDir(folder).filePath(DefaultFileName(FSim.Kind(), suffix));
}

void TViewExporter::RememberFolder(const QString &path)
{
    Settings().setValue(FolderKey, QFileInfo(path).absolutePath());
}

// Asks for the file; a name without the format's extension gets it. A
// picture may be named in any format the saver knows (JPEG, BMP, ...); an
// animation is always a GIF.
QString TViewExporter::ChooseFile(const QString &title, const QString &filter,
                                  const QString &suffix)
{
    const QString path = AskFileName(FWindow, {title, filter, suffix, ProposedPath(suffix)});
    if (path.isEmpty())
        return path;
    const QString format = ImageFormatFor(path);
    const bool fits = suffix == AnimationSuffix ? format == AnimationSuffix : !format.isEmpty();
    return fits ? path : path + QLatin1Char('.') + suffix;
}

TViewExporter::TResult TViewExporter::ReportFailure(const TSaveError &error)
{
    ShowErrorBox(FWindow, error.Message, error.Detail);
    return TResult::Failed;
}

QString TViewExporter::AskWithDialog(QWidget *parent, const TFileQuestion &question)
{
    const QFileInfo proposed(question.ProposedPath);
    QFileDialog dialog(parent, question.Title, proposed.absolutePath(), question.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(question.Suffix);
    dialog.selectFile(proposed.fileName());
    // Used where Qt draws the dialog itself; a native one speaks the
    // desktop's language.
    dialog.setLabelText(QFileDialog::LookIn, QCoreApplication::translate("TViewExporter", "Hely:"));
    dialog.setLabelText(QFileDialog::FileName,
                        QCoreApplication::translate("TViewExporter", "Fájlnév:"));
    dialog.setLabelText(QFileDialog::FileType,
                        QCoreApplication::translate("TViewExporter", "Fájltípus:"));
    dialog.setLabelText(QFileDialog::Accept,
                        QCoreApplication::translate("TViewExporter", "Mentés"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("TViewExporter", "Mégse"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
