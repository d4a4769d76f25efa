/*
 * Exposes a screen-saver inhibit to the engine as the enable, disable and isEnabled methods of one
 * channel. Each call becomes a queued step. Enable and disable ask the freedesktop ScreenSaver
 * service on the session bus asynchronously and finish the step from its reply. The cookie that
 * Inhibit returns is the only record that an inhibit is held, and the destructor hands it back
 * while the bus is still connected.
 */
#include "wake_lock.h"

#include "dbus_errors.h"
#include "serial_calls.h"

#include "engine/registry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>

#include <deque>
#include <functional>
#include <optional>

Q_LOGGING_CATEGORY(lcWakeLock, "zentaphor.host.wake_lock")

namespace host {
namespace {

constexpr auto kChannel = "zentaphor/wake_lock";

constexpr auto kService = "org.freedesktop.ScreenSaver";
constexpr auto kPath = "/org/freedesktop/ScreenSaver";
constexpr auto kInterface = "org.freedesktop.ScreenSaver";

using engine::MethodResponse;
using engine::MethodResultPtr;


// Logs the D-Bus error, then turns it into the engine's error response through dbusFailure,
// labelled with the service that failed.
MethodResponse busFailure(const QDBusError &e) {
    qCWarning(lcWakeLock) << "[WakeLock] The screen saver service failed:" << e.name() << e.message();
    return dbusFailure(e, QStringLiteral("The screen saver service"));
}


// Keeps the display awake with one screen-saver inhibit while enabled. Calls run one at a time, so enabling
// twice in a row never takes two inhibits.
class WakeLock : public QObject {
public:
    explicit WakeLock(QObject *parent) : QObject(parent) {}

    // QDBusConnection::send does not wait for a reply, which suits a destructor. Nothing is sent
    // if no inhibit is held or the bus was never opened.
    ~WakeLock() override {
        // The server also drops it when our connection closes; this is for a service that outlives us.
        if (m_cookie && m_bus && m_bus->isConnected()) m_bus->send(call("UnInhibit") << *m_cookie);
    }

    // isEnabled is queued like the others, so it answers only after earlier enable or disable
    // calls have finished and reflects their outcome. Unknown methods are answered at once without
    // entering the queue.
    void handle(const engine::MethodCall &call, const MethodResultPtr &result) {
        if (call.method == QLatin1String("enable")) return enqueue(result, [this](Done done) { enable(std::move(done)); });
        if (call.method == QLatin1String("disable"))
            return enqueue(result, [this](Done done) { disable(std::move(done)); });
        if (call.method == QLatin1String("isEnabled"))
            return enqueue(result, [this](Done done) { done(MethodResponse::success(m_cookie.has_value())); });
        result->notImplemented();
    }

private:
    using Done = std::function<void(MethodResponse)>;

    QDBusMessage call(const char *method) const {
        return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                              QString::fromLatin1(kInterface), QString::fromLatin1(method));
    }

    // Every path ends in `then`, with either a reply or an error message, so callers handle a
    // missing bus like any other D-Bus failure. The watcher is parented to this object and the
    // connection uses it as context, so if the service is destroyed first the callback never runs.
    void send(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then) {
        if (!m_bus) m_bus = QDBusConnection::sessionBus();  // on first use, not at start-up
        if (!m_bus->isConnected()) {
            then(QDBusMessage::createError(QDBusError::Disconnected, QStringLiteral("There is no session bus.")));
            return;
        }
        auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)]() {
            watcher->deleteLater();
            then(watcher->reply());
        });
    }

    // Inhibit takes the application name and a reason. A reply with no arguments gives an invalid
    // QVariant at index 0, which fails the uint check, so no cookie is stored and the call fails.
    void enable(Done done) {
        if (m_cookie) return done(MethodResponse::success());
        send(call("Inhibit") << QStringLiteral("Zentaphor") << QStringLiteral("Playing video"),
             [this, done](const QDBusMessage &reply) {
                 if (reply.type() == QDBusMessage::ErrorMessage) return done(busFailure(QDBusError(reply)));
                 const QVariant cookie = reply.arguments().value(0);
                 if (cookie.metaType() != QMetaType::fromType<uint>())
                     return done(MethodResponse::error(QStringLiteral("failed"),
                                                       QStringLiteral("The screen saver service answered no cookie.")));
                 m_cookie = cookie.toUInt();
                 done(MethodResponse::success());
             });
    }

    void disable(Done done) {
        if (!m_cookie) return done(MethodResponse::success());
        // On any failure other than a vanished service the cookie is kept, so isEnabled still
        // answers true and a later disable tries again.
        send(call("UnInhibit") << *m_cookie, [this, done](const QDBusMessage &reply) {
            if (reply.type() == QDBusMessage::ErrorMessage) {
                const QDBusError error(reply);
                // A server that went away took its inhibits with it; any other failure may have left it in place.
                if (!dbusServiceGone(error)) return done(busFailure(error));
            }
            m_cookie.reset();
            done(MethodResponse::success());
        });
    }

    void enqueue(const MethodResultPtr &result, std::function<void(Done)> step) {
        m_calls.enqueue(result, std::move(step));
    }

    std::optional<QDBusConnection> m_bus;
    // Present exactly while this service holds an inhibit. It is set only from a well-formed
    // Inhibit reply and cleared by a successful UnInhibit or a vanished service.
    std::optional<uint> m_cookie;
    SerialCalls m_calls{this};
};

}  // namespace

// Without a registrar or messenger nothing is registered and no WakeLock is made. The lock is a
// child of the registrar, and the QPointer in the handler turns calls that arrive after the lock
// is gone into an "unavailable" error.
void registerWakeLock(engine::Registrar *registrar) {
    if (!registrar || !registrar->messenger()) return;
    QPointer<WakeLock> lock = new WakeLock(registrar);
    registrar->messenger()->setMethodHandler(
        QString::fromLatin1(kChannel), [lock](const engine::MethodCall &call, MethodResultPtr result) {
            if (!lock) {
                result->error(QStringLiteral("unavailable"), QStringLiteral("The wake lock service has stopped."));
                return;
            }
            lock->handle(call, result);
        });
}

}  // namespace host
