// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/presentation.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int PanelWidth = 155;
constexpr int StatusBarHeight = 34;

} // namespace

TPresentation::TPresentation(QMainWindow *window, QWidget *client, QWidget *view, QWidget *panel,
                             QWidget *statusBar)
    : QObject(window), FWindow(window), FClient(client), FView(view), FPanel(panel),
      FStatusBar(statusBar)
{
    FClient->installEventFilter(this);
}

// The panel reaches one column past the client area (as in the normal
// window), at the top right, and down to the status bar: on a tall screen
// its own background fills the column below its controls, which stay at
// the top. The status bar spans the bottom; the view takes what is left at
// the top left. In the normal window the panel is exactly as high as the
// view, 406 pixels.
TPresentation::TLayout TPresentation::Layout(QSize client)
{
    const int panelLeft = client.width() - PanelWidth + 1;
    const int viewHeight = client.height() - StatusBarHeight;
    TLayout layout;
    layout.View = QRect(0, 0, panelLeft, viewHeight);
    layout.Panel = QRect(panelLeft, 0, PanelWidth, viewHeight);
    layout.StatusBar = QRect(0, viewHeight, client.width(), StatusBarHeight);
    return layout;
}

void TPresentation::SetFullScreen(bool on)
{
    if (on)
        Enter();
    else
        Leave();
}

// The client area gives up its fixed size so that it can fill the screen;
// its parts follow its size (eventFilter).
void TPresentation::Enter()
{
    if (FFullScreen)
        return;
    FFullScreen = true;
    FNormalGeometry = FWindow->geometry();
    FNormalClientSize = FClient->size();
    FWindow->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    FClient->setMinimumSize(0, 0);
    FClient->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FWindow->setMinimumSize(0, 0);
    FWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FWindow->showFullScreen();
    // Without a window manager nobody acts on the full-screen state: take
    // the screen's size ourselves (a window manager's own placement wins).
    FWindow->setGeometry(FWindow->screen()->geometry());
    Apply(FClient->size());
    emit FullScreenChanged(true);
}

// Back to the fixed size and place the window had.
void TPresentation::Leave()
{
    if (!FFullScreen)
        return;
    FFullScreen = false;
    FWindow->showNormal();
    FClient->setFixedSize(FNormalClientSize);
    FWindow->layout()->setSizeConstraint(QLayout::SetFixedSize);
    Apply(FNormalClientSize);
    FWindow->setGeometry(FNormalGeometry);
    emit FullScreenChanged(false);
}

void TPresentation::Apply(QSize client)
{
    const TLayout layout = Layout(client);
    FView->setGeometry(layout.View);
    FPanel->setGeometry(layout.Panel);
    FStatusBar->setGeometry(layout.StatusBar);
}

bool TPresentation::eventFilter(QObject *watched, QEvent *event)
{
    if (FFullScreen && watched == FClient && event->type() == QEvent::Resize)
        Apply(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}
