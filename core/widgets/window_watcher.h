#pragma once

#include "engine/channels.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Follows the main window's events for the application-wide overlay: whether it is in full screen, and keeping
// it from being resized below its minimum size.
class WindowWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)

public:
    // The main window's minimum size, which start-up also gives the host's window manager.
    static constexpr double kMinimumWidth = 1060;
    static constexpr double kMinimumHeight = 640;

    explicit WindowWatcher(QObject *parent = nullptr);
    ~WindowWatcher() override;

    bool fullScreen() const { return m_fullScreen; }

    // The size to set after a resize to `size`, or nothing when it is large enough.
    static std::optional<QSizeF> clampedSize(QSizeF size);

    // One window event by name ("enter-full-screen", "leave-full-screen", "resize", ...).
    void handleEvent(const QString &name);

signals:
    void fullScreenChanged();

private:
    void correctSize();

    engine::Subscription m_subscription;
    bool m_fullScreen = false;
};
