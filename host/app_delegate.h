#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace host {

// The application's delegate: closing the main window quits, whatever other windows are open.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    static bool applicationSupportsSecureRestorableState() { return true; }

    void watchMainWindow(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_main;
};

}  // namespace host
