#pragma once

#include <QUrl>

class QQmlEngine;
class QQuickWindow;

// Shows advertisement pages in AdWindow, one window at a time, on the application's QML engine. Every ad window
// uses one browsing profile of its own (storage "ads"), made once per engine.
class AdWindowOpener {
public:
    // Shows `url` in a new ad window, closing one already open; answers once the window has the address.
    // False when there is no QML engine or the window cannot be made. The window closes with the main window.
    static bool open(const QUrl &url);
    static bool open(QQmlEngine *engine, const QUrl &url);

    // The ad window on screen, if any.
    static QQuickWindow *currentWindow();
    static void close();
};
