// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the view from the window. File › "Kép mentése…" writes the view as
// it is shown to a PNG file; File › "Animáció mentése…" writes one period of
// the motion as a looping GIF: the frames the window would draw from the
// current phase on. Those frames are drawn from a snapshot of the scene
// (TSceneSnapshot) with a view of its own, so the simulation and the
// window's frames go on undisturbed while the file is written, and the
// progress box's Cancel leaves no file behind.
//
// The file name comes from AskFileName: the standard save dialog, which
// tests replace with a function that answers at once.
#pragma once

#include <QString>
#include <functional>

#include "wave/wave.h"

class QWidget;
struct TSaveError;
class TGMPView;
class TSimulation;

class TViewExporter
{
public:
    enum class TResult
    {
        Saved,
        NoFileChosen, // the dialog was closed without a name
        Cancelled,    // the progress box's Cancel
        Failed,       // reported in the error box
        Busy,         // a save was already in progress
    };

    // What the save dialog is asked.
    struct TFileQuestion
    {
        QString Title;
        QString Filter;       // "PNG-kép (*.png)"
        QString Suffix;       // given to a name typed without one: "png"
        QString ProposedPath; // folder and default name
    };
    // Returns the chosen path, or an empty string when the user declined.
    using TFileAsker = std::function<QString(QWidget *parent, const TFileQuestion &question)>;

    // window: parent of the dialogs and the error box; sim and view: what
    // is saved. All three outlive the exporter.
    TViewExporter(QWidget *window, const TSimulation &sim, const TGMPView &view);

    TFileAsker AskFileName;

    // File › "Kép mentése…": the view's last frame, at its own pixels.
    TResult SavePicture();
    // File › "Animáció mentése…": AnimationFrames() frames as a GIF.
    TResult SaveAnimation();

    // One period at the current step for a running animation; 1 for a
    // still or full-field scene, which shows a single picture.
    int AnimationFrames() const;

    // The folder the dialog opens in (the one last saved to, else the
    // user's Pictures folder, else home) with "kvelmar-<object>.<suffix>".
    QString ProposedPath(const QString &suffix) const;
    static QString DefaultFileName(TWaveKind kind, const QString &suffix);

    bool Busy() const { return FBusy; }

    // The standard save dialog, with Hungarian labels where Qt draws it.
    static QString AskWithDialog(QWidget *parent, const TFileQuestion &question);

private:
    QString ChooseFile(const QString &title, const QString &filter, const QString &suffix);
    TResult ReportFailure(const TSaveError &error);
    void RememberFolder(const QString &path);
    TResult WriteAnimation(const QString &path);

    QWidget *FWindow;
    const TSimulation &FSim;
    const TGMPView &FView;
    bool FBusy = false;
};
