#pragma once

#include <QObject>
#include <QtQml/qqml.h>

#include <functional>

// Keeps the display awake while any hold is active. Holds are counted: the lock goes on with the first active
// hold and off when the last one ends, so two views never cancel each other.
class WakeLockHold : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit WakeLockHold(QObject *parent = nullptr) : QObject(parent) {}
    ~WakeLockHold() override { setActive(false); }

    bool active() const { return m_active; }
    void setActive(bool active);

    // Active holds in the process.
    static int activeHolds();
    // Replaces the platform wake lock (tests); null restores it.
    static void setSwitchForTesting(std::function<void(bool)> onOff);

signals:
    void activeChanged();

private:
    bool m_active = false;
};
