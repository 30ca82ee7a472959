// SPDX-License-Identifier: GPL-3.0-or-later
// Saving what the view shows: one picture in any format that Qt's image
// writers know (PNG, JPEG, BMP, ...), or an animated GIF of many frames. The
// file's extension chooses the format. The window and --render both save
// through here.
//
//     TImageSaver saver;
//     saver.Begin(path);                // creates the temporary file
//     saver.AddFrame(view->LastFrame()); // a GIF takes every frame; a still
//                                        // picture keeps the last one given
//     saver.Finish();                   // or Cancel(): nothing is left behind
//
// On failure Error() says, in the user's words, which file and why.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "export/gifwriter.h"

// The format a file name asks for: its extension in lower case ("png",
// "jpg", "gif"), or an empty string when no writer knows it.
QString ImageFormatFor(const QString &fileName);
// True for the formats that hold every frame (GIF) rather than one picture.
bool IsAnimatedFormat(const QString &format);
// Every extension ImageFormatFor accepts, sorted.
QStringList KnownImageFormats();

struct TSaveError
{
    QString Message; // what failed, with the file's path
    QString Detail;  // the reason
};

// Why saving failed, in Hungarian: the system's reason, or the step's.
QString SaveFailureReason(const TSaveFailure &failure, bool animation);

// The Hungarian words for a failure of saving `path`.
TSaveError DescribeSaveFailure(const TSaveFailure &failure, const QString &path, bool animation);

class TImageSaver
{
public:
    // Fails on an extension no writer knows or when the file cannot be created.
    bool Begin(const QString &path);
    bool Animated() const { return FAnimated; }
    // A 5-5-5 frame (other formats are converted).
    bool AddFrame(const QImage &frame);
    bool Finish();
    void Cancel();

    int FrameCount() const { return FAnimated ? FGif.FrameCount() : !FStill.isNull(); }
    const TSaveError &Error() const { return FError; }

private:
    bool Fail(const TSaveFailure &failure);

    QString FPath;
    QString FFormat;
    bool FAnimated = false;
    TGifWriter FGif;
    TSafeFile FFile; // a still picture's file
    QImage FStill;
    TSaveError FError;
};
