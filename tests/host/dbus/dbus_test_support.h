#pragma once

// Host services on a messenger of the test's own, App's clients pointed at it, and helpers to run the fake
// D-Bus servers of this folder on the test's private session bus.
#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "engine/registry.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonDocument>
#include <QProcess>

#include <memory>
#include <optional>
#include <type_traits>

namespace dbustest {

// Generous: a key-store call on a loaded machine may take a while; nothing here measures speed.
constexpr int kWaitMs = 20000;

// One registered host service, reached through a Messenger and a ServiceRegistry as the host wires it.
class Host {
public:
    Host(const char *service, void (*registerService)(engine::Registrar *)) {
        registerService(m_registry.registrarForPlugin(QString::fromLatin1(service)));
        EngineHost::setMessengerForTesting(&m_messenger);
    }
    ~Host() { EngineHost::setMessengerForTesting(nullptr); }
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    engine::Messenger &messenger() { return m_messenger; }

    // Calls a method and waits for its one answer.
    engine::MethodResponse call(const QString &channel, const QString &method, const engine::Value &args = {}) {
        auto answer = std::make_shared<std::optional<engine::MethodResponse>>();
        m_messenger.invoke(channel, method, args, [answer](engine::MethodResponse r) { *answer = std::move(r); });
        if (!testsupport::spinUntil([&] { return answer->has_value(); }, kWaitMs))
            return engine::MethodResponse::error(QStringLiteral("test-timeout"), channel + QLatin1Char(' ') + method);
        return std::move(**answer);
    }

private:
    engine::Messenger m_messenger;
    engine::ServiceRegistry m_registry{&m_messenger, nullptr, nullptr};
};

struct Failure {
    QString code;
    QString message;
};

// What a client coroutine ended with: its value, or the PlatformError it raised.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<Failure> error;
    bool finished = false;
};
template <>
struct Outcome<void> {
    std::optional<Failure> error;
    bool finished = false;
};

template <typename T>
QCoro::Task<void> captureInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            out->value = co_await task;
    } catch (const PlatformError &e) {
        out->error = Failure{e.code(), e.message()};
    }
    out->finished = true;
}

// Runs a client coroutine on the event loop until it ends.
template <typename T>
Outcome<T> run(QCoro::Task<T> task) {
    auto out = std::make_shared<Outcome<T>>();
    auto runner = captureInto(std::move(task), out);
    testsupport::spinUntil([&] { return out->finished; }, kWaitMs);
    return *out;
}

// A fake server of this folder, started on the session bus; stopped when this goes.
class FakeServer {
public:
    FakeServer(const QString &program, const QString &busName, const QStringList &args = {})
        : m_busName(busName) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program, args);
        m_running = m_process.waitForStarted() && testsupport::spinUntil([&] {
                        return QDBusConnection::sessionBus().interface()->isServiceRegistered(m_busName).value();
                    }, kWaitMs);
    }
    ~FakeServer() { stop(); }
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    bool running() const { return m_running; }

    // Ends the server and waits until its name is free.
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        m_process.waitForFinished();
        testsupport::spinUntil([&] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(m_busName).value();
        }, kWaitMs);
        m_running = false;
    }

    // The unique bus name of the server's connection.
    QString uniqueName() const { return QDBusConnection::sessionBus().interface()->serviceOwner(m_busName).value(); }

    // Calls a method of the server's control object and answers its first result.
    QVariant control(const QString &method, const QVariantList &args = {}) const {
        QDBusMessage m = QDBusMessage::createMethodCall(m_busName, QStringLiteral("/control"),
                                                        QStringLiteral("app.zentaphor.test.Control"), method);
        m.setArguments(args);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(m);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << qPrintable(reply.errorMessage());
        return reply.arguments().value(0);
    }

    QJsonDocument controlJson(const QString &method) const {
        return QJsonDocument::fromJson(control(method).toString().toUtf8());
    }

private:
    QString m_busName;
    QProcess m_process;
    bool m_running = false;
};

}  // namespace dbustest
