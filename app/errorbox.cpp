// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorbox.h"

#include <QMessageBox>

namespace {
// Returns a reference to the one stored reporter, so SetErrorReporter can assign through the call;
// it starts empty, which leaves ShowErrorBox on its message box.
TErrorReporter &Reporter()
{
    static TErrorReporter reporter;
    return reporter;
}
} // namespace

void SetErrorReporter(TErrorReporter reporter)
{
    Reporter() = std::move(reporter);
}

void ShowErrorBox(QWidget *parent, const QString &message, const QString &detail)
{
    if (Reporter()) {
        Reporter()(parent, message, detail);
        return;
    }
    // Without a detail no newline is added.
    const QString text = detail.isEmpty() ? message : message + QLatin1Char('\n') + detail;
    QMessageBox::critical(parent, QStringLiteral("Kvelmar"), text);
}
