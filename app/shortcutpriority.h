// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the main window's menu shortcuts priority over the inputs. A line
// edit claims Ctrl+V (paste) and other keys for itself before the window's
// shortcuts are asked, so a menu key such as Ctrl+V for the filled
// wireframe would never reach its item while an input has the focus. The
// filter hands such keys to the window first, and swallows them while
// their item is disabled, so they never paste either.
#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

class TMenuShortcutPriority : public QObject
{
    Q_OBJECT

public:
    // window: the widget whose actions carry the menu shortcuts.
    explicit TMenuShortcutPriority(QWidget *window);

    // Watches an input (and the line edit inside a spin box).
    void Watch(QWidget *input);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *MenuItemFor(const QKeyEvent &key) const;

    QWidget *FWindow;
};
