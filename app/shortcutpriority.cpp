// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shortcutpriority.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

TMenuShortcutPriority::TMenuShortcutPriority(QWidget *window) : QObject(window), FWindow(window) {}

void TMenuShortcutPriority::Watch(QWidget *input)
{
    input->installEventFilter(this);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(input)) {
        if (QLineEdit *edit = spin->findChild<QLineEdit *>())
            edit->installEventFilter(this);
    }
}

QAction *TMenuShortcutPriority::MenuItemFor(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction *> items = FWindow->actions();
    for (QAction *item : items) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
            return item;
    }
    return nullptr;
}

bool TMenuShortcutPriority::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (MenuItemFor(*key) == nullptr)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Not accepted: the window's shortcut runs its item, if enabled.
        event->ignore();
        return true;
    }
    // The key press itself arrives only when no enabled item took the key:
    // a menu key does nothing then, in the input as elsewhere.
    return true;
}
