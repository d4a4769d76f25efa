#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The window buttons and drag areas of our own title bar, over the host's window manager. Calls are started and
// left to finish; a failure is logged.
class DesktopWindow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DesktopWindow(QObject *parent = nullptr);

    // Moves the window with the pointer (the window system's drag).
    Q_INVOKABLE void startDragging();
    // Resizes from an edge: "top", "bottom", "left", "right", "top-left", "top-right", "bottom-left",
    // "bottom-right".
    Q_INVOKABLE void startResizing(const QString &edge);
    // Maximises the window, or restores it when it is maximised.
    Q_INVOKABLE void toggleMaximized();
    Q_INVOKABLE void minimize();
    // Closes the main window, which ends the program.
    Q_INVOKABLE void close();
};
