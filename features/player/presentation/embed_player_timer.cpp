/*
 * Supplies the web player's cursor timers. make returns a timer from the factory a test installed,
 * or else a QtEmbedPlayerTimer that wraps a QTimer and forwards each timeout to the callback from
 * its latest start. The factory is a function-local static, so setFactoryForTesting affects every
 * later make.
 */
#include "features/player/presentation/embed_player_timer.h"

#include <QTimer>

namespace {

class QtEmbedPlayerTimer final : public EmbedPlayerTimer {
public:
    QtEmbedPlayerTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A copy: the callback may restart or stop this timer.
            const auto callback = m_onTimeout;
            if (callback) callback();
        });
    }
    void start(int intervalMs, bool repeating, std::function<void()> onTimeout) override {
        // Each start replaces the previous callback, so only the latest one runs.
        m_onTimeout = std::move(onTimeout);
        m_timer.setSingleShot(!repeating);
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

EmbedPlayerTimerFactory &factory() {
    static EmbedPlayerTimerFactory f;
    return f;
}

}  // namespace

std::unique_ptr<EmbedPlayerTimer> EmbedPlayerTimers::make() {
    // An empty std::function tests false, so a cleared factory falls back to the QTimer version.
    if (factory()) return factory()();
    return std::make_unique<QtEmbedPlayerTimer>();
}

void EmbedPlayerTimers::setFactoryForTesting(EmbedPlayerTimerFactory f) { factory() = std::move(f); }
