#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

// One restartable one-shot timer. Injectable so tests can fire it without waiting.
class DebounceTimer {
public:
    using Factory = std::function<std::unique_ptr<DebounceTimer>()>;

    virtual ~DebounceTimer() = default;
    // Cancels a pending run, then calls `fired` once after `delay`.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
    // Nothing is called for a cancelled run.
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The event loop's timer.
class QtDebounceTimer : public DebounceTimer {
public:
    QtDebounceTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override;
    void cancel() override;
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fired;
};
