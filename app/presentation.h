// SPDX-License-Identifier: GPL-3.0-or-later
// Full-screen presentation of the main window: the window fills the screen,
// the control panel keeps its place at the top right and its column reaches
// down to the status bar, the status bar stays at the bottom, and the 3D
// view takes the rest. Leaving puts the window back exactly as it was.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QMainWindow;
class QWidget;

class TPresentation : public QObject
{
    Q_OBJECT

public:
    // The window's client area and its three parts, laid out by Layout.
    TPresentation(QMainWindow *window, QWidget *client, QWidget *view, QWidget *panel,
                  QWidget *statusBar);

    bool FullScreen() const { return FFullScreen; }
    void Enter();
    void Leave();
    void SetFullScreen(bool on);

    // Where the parts go in a client area of the given size. The normal
    // window's 634 x 440 gives its fixed layout: view 480 x 406 at (0, 0),
    // panel 155 x 406 at x = 480, status bar below.
    struct TLayout
    {
        QRect View;
        QRect Panel;
        QRect StatusBar;
    };
    static TLayout Layout(QSize client);

signals:
    void FullScreenChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply(QSize client);

    QMainWindow *FWindow;
    QWidget *FClient;
    QWidget *FView;
    QWidget *FPanel;
    QWidget *FStatusBar;
    bool FFullScreen = false;
    QSize FNormalClientSize; // the fixed size of the client area
    QRect FNormalGeometry;   // the window's place before full screen
};
