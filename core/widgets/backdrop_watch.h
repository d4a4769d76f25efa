#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Tells when what a glass item shows through may have changed: once per drawn frame it fingerprints the visible
// items of `backdrop` that lie under `area` (their place in the window, opacity and, for pictures and texts, what
// they show) and signals `changed()` when the fingerprint differs from the last frame's. Changes elsewhere in the
// backdrop (a blinking cursor beside the glass) do not count, so a blur fed from a non-live copy of the backdrop
// is re-rendered only when its own part of the backdrop changes.
class BackdropWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit BackdropWatch(QObject *parent = nullptr);

    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *item);
    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *item);
    bool active() const { return m_active; }
    void setActive(bool active);

    // The fingerprint of what lies under `area` now (0 when nothing is watched).
    Q_INVOKABLE quint64 fingerprint() const;

signals:
    void backdropChanged();
    void areaChanged();
    void activeChanged();
    // What lies under the area differs from the last drawn frame's.
    void changed();

private:
    void follow(QQuickWindow *window);
    void check();

    QPointer<QQuickItem> m_backdrop;
    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_windowOfArea;
    bool m_active = true;
    quint64 m_last = 0;
};
