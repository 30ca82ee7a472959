// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/helpwindow.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace {
// A help file larger than this is not what we ship; refuse it rather than
// load an arbitrary large file into the viewer.
constexpr qint64 MaxHelpFileBytes = 4 * 1024 * 1024;
} // namespace

THelpWindow::THelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("Kvelmar – Súgó"));
    resize(560, 520);
    setOpenExternalLinks(false);
    setOpenLinks(false); // links are followed by FollowLink: anchors of this page only
    connect(this, &QTextBrowser::anchorClicked, this, &THelpWindow::FollowLink);
}

void THelpWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Kvelmar – Súgó"));
    QTextBrowser::changeEvent(event);
}

void THelpWindow::OpenFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        ShowProblem(tr("A súgófájl nem található: ") + path);
        return;
    }
    if (file.size() > MaxHelpFileBytes || !file.open(QIODevice::ReadOnly)) {
        ShowProblem(tr("A súgófájl nem olvasható: ") + path);
        return;
    }
    const QByteArray contents = file.read(MaxHelpFileBytes);
    if (file.error() != QFileDevice::NoError) {
        ShowProblem(tr("A súgófájl nem olvasható: ") + path);
        return;
    }
    FProblem.clear();
    setSearchPaths({QFileInfo(path).absolutePath()});
    setHtml(QString::fromUtf8(contents));
    moveCursor(QTextCursor::Start);
}

void THelpWindow::ShowProblem(const QString &problem)
{
    FProblem = problem;
    setPlainText(problem);
}

QVariant THelpWindow::loadResource(int type, const QUrl &name)
{
    // Relative names and file: URLs only; every other scheme is ignored.
    if (!name.scheme().isEmpty() && !name.isLocalFile())
        return QVariant();
    return QTextBrowser::loadResource(type, name);
}

void THelpWindow::FollowLink(const QUrl &link)
{
    // Only jumps within the page: "#anchor".
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment())
        scrollToAnchor(link.fragment());
}
