#pragma once
// Whether a window has presented a frame whose scene was synchronised after this object was made. A frame already
// under way (synchronised before, its swap still to come or still queued to the GUI thread) does not count: the
// scene is synchronised only while the GUI thread waits in its event loop, so a synchronisation seen after the
// connection comes after whatever the GUI thread did before it went back to its loop.
#include <QMetaObject>
#include <QObject>
#include <QQuickWindow>

#include <atomic>
#include <memory>

namespace bench {

class FrameAfter {
public:
    explicit FrameAfter(QQuickWindow &window) : m_seen(std::make_shared<Seen>()) {
        const std::shared_ptr<Seen> seen = m_seen;
        m_synced = QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [seen] { seen->synced = true; },
                                    Qt::DirectConnection);
        QQuickWindow *target = &window;
        m_swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [seen, target] {
            if (!seen->synced || seen->swapped.exchange(true)) return;
            // Wakes the GUI thread's event loop.
            QMetaObject::invokeMethod(target, [] {}, Qt::QueuedConnection);
        }, Qt::DirectConnection);
    }
    ~FrameAfter() {
        QObject::disconnect(m_synced);
        QObject::disconnect(m_swapped);
    }
    FrameAfter(const FrameAfter &) = delete;
    FrameAfter &operator=(const FrameAfter &) = delete;

    bool presented() const { return m_seen->swapped; }

private:
    struct Seen {
        std::atomic<bool> synced = false;
        std::atomic<bool> swapped = false;
    };
    // Shared with the slots, which run on the render thread and may still run after this is gone.
    std::shared_ptr<Seen> m_seen;
    QMetaObject::Connection m_synced, m_swapped;
};

}  // namespace bench
