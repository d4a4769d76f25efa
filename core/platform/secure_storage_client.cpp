#include "core/platform/secure_storage_client.h"

#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "core/time/app_clock.h"
#include "engine/channels.h"

#include <coroutine>
#include <memory>

// Coroutine bodies here avoid QStringLiteral and braced lists: g++ 12 miscompiles both inside coroutines
// ("array used as initializer"). Arguments are built by the plain functions below.
namespace {

std::chrono::milliseconds g_timeout = SecureStorageClient::kDefaultTimeout;

// One key-store call that ends with the store's answer or, when none came in time, with a "timeout" error;
// whichever comes first resumes the caller, the other is ignored.
class TimedCall {
public:
    TimedCall(engine::Messenger *messenger, QString method, engine::Value args, std::chrono::milliseconds timeout)
        : m_messenger(messenger), m_method(std::move(method)), m_args(std::move(args)), m_timeout(timeout) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> h) {
        auto state = m_state;
        state->caller = h;
        state->timer = new AppTimer();
        state->timer->setSingleShot(true);
        QObject::connect(state->timer, &AppTimer::timeout, state->timer, [state, timeout = m_timeout] {
            finish(state, engine::MethodResponse::error(
                              QStringLiteral("timeout"), QStringLiteral("The key store did not answer within %1.")
                                                             .arg(SecureStorageClient::describeTimeout(timeout))));
        });
        state->timer->start(int(m_timeout.count()));
        m_messenger->invoke(QString::fromLatin1(SecureStorageClient::kChannel), m_method, m_args,
                            [state](engine::MethodResponse r) { finish(state, std::move(r)); });
    }

    engine::MethodResponse await_resume() { return std::move(*m_state->response); }

private:
    struct State {
        std::optional<engine::MethodResponse> response;
        std::coroutine_handle<> caller;
        AppTimer *timer = nullptr;
    };

    static void finish(const std::shared_ptr<State> &state, engine::MethodResponse r) {
        if (state->response) return;  // the other side came first
        state->response = std::move(r);
        // Later: this may run inside the timer's own signal. Its connection holds the state until then.
        state->timer->stop();
        state->timer->deleteLater();
        state->timer = nullptr;
        state->caller.resume();
    }

    engine::Messenger *m_messenger;
    QString m_method;
    engine::Value m_args;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

QCoro::Task<engine::Value> callKeyStore(QString method, engine::Value args) {
    engine::Messenger *messenger = EngineHost::messenger();
    if (!messenger) throw PlatformError(QString::fromLatin1("The engine is not running."), QString::fromLatin1("unavailable"));
    const engine::MethodResponse r = co_await TimedCall(messenger, method, args, g_timeout);
    if (r.isError()) throw PlatformError(r.message, r.code);
    if (r.isNotImplemented())
        throw PlatformError(QString::fromLatin1("The key store does not offer \"%1\".").arg(method),
                            QString::fromLatin1("not-implemented"));
    co_return r.result;
}

engine::Value keyArgument(const QString &key) { return engine::ValueMap{{QStringLiteral("key"), key}}; }

engine::Value writeArguments(const QString &key, const QString &value) {
    return engine::ValueMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

}  // namespace

void SecureStorageClient::setTimeout(std::chrono::milliseconds timeout) { g_timeout = timeout; }

std::chrono::milliseconds SecureStorageClient::timeout() { return g_timeout; }

QString SecureStorageClient::describeTimeout(std::chrono::milliseconds timeout) {
    if (timeout.count() >= 1000 && timeout.count() % 1000 == 0) return QStringLiteral("%1 s").arg(timeout.count() / 1000);
    return QStringLiteral("%1 ms").arg(timeout.count());
}

QCoro::Task<std::optional<QString>> SecureStorageClient::read(const QString &key) {
    const engine::Value value = co_await callKeyStore(QString::fromLatin1("read"), keyArgument(key));
    if (value.isNull()) co_return std::nullopt;
    // Anything but text or null is a fault of the store, never "no value".
    if (!value.isString())
        throw PlatformError(QString::fromLatin1("The key store answered something other than text."),
                            QString::fromLatin1("failed"));
    co_return value.toString();
}

QCoro::Task<void> SecureStorageClient::write(const QString &key, const QString &value) {
    co_await callKeyStore(QString::fromLatin1("write"), writeArguments(key, value));
}

QCoro::Task<void> SecureStorageClient::remove(const QString &key) {
    co_await callKeyStore(QString::fromLatin1("delete"), keyArgument(key));
}
