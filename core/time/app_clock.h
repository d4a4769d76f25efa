#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

// The application's one clock and timer seam. In normal runs it is the system clock and Qt timers; a test
// installs a manual clock, which stands still until the test advances it and then fires the AppTimers that
// fall due, in order, so tests never sleep.
class AppClock {
public:
    AppClock() = delete;

    static qint64 nowMs();  // milliseconds since the Unix epoch
    static QDateTime now(); // local time

    // Tests: a manual clock starting at `startMs`; advance() moves it.
    static void useManualClock(qint64 startMs);
    // Moves the manual clock by `ms`, firing every due timer at its own time (a timer that fires re-arms first,
    // so a repeating one can fire more than once).
    static void advance(qint64 ms);
    // Back to the system clock; timers started under the manual clock stop.
    static void useSystemClock();
    static bool isManual();
};

// A single-shot or repeating timer on the AppClock.
class AppTimer : public QObject {
    Q_OBJECT

public:
    explicit AppTimer(QObject *parent = nullptr);
    ~AppTimer() override;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void start(int intervalMs);
    void stop();
    bool isActive() const { return m_active; }
    int interval() const { return m_interval; }

    // Calls `slot` once after `ms` on the AppClock, unless `context` is gone by then.
    static void singleShot(int ms, QObject *context, std::function<void()> slot);

signals:
    void timeout();

private:
    friend class AppClock;
    void fire();

    class QTimer *m_timer = nullptr;
    bool m_singleShot = false;
    bool m_active = false;
    int m_interval = 0;
    qint64 m_dueMs = 0;
    quint64 m_order = 0;
};
