// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: shows the program's help file, an HTML file that lies
// with the other data files. It reads local files only: nothing is fetched
// from the network and no link starts another program.
#pragma once

#include <QTextBrowser>

class THelpWindow : public QTextBrowser
{
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows the file at its beginning (its contents). A file that is missing
    // or cannot be read is reported in the window itself.
    void OpenFile(const QString &path);

    // Empty when the last OpenFile succeeded, else what went wrong.
    QString Problem() const { return FProblem; }

    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void FollowLink(const QUrl &link);

private:
    void ShowProblem(const QString &problem);

    QString FProblem;
};
