// SPDX-License-Identifier: GPL-3.0-or-later
// The program's standard error box: an error raised while handling a
// command or at start-up is shown to the user, and the program goes on.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Shows `message` (and `detail`, such as the file concerned, on a second
// line) in a critical message box titled "Kvelmar".
void ShowErrorBox(QWidget *parent, const QString &message, const QString &detail = QString());

// Replaces what ShowErrorBox does, so tests can catch the errors instead of
// blocking on a modal box. An empty function restores the message box.
using TErrorReporter =
    std::function<void(QWidget *parent, const QString &message, const QString &detail)>;
void SetErrorReporter(TErrorReporter reporter);
