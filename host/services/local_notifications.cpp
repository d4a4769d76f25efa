/*
 * Shows, replaces and closes desktop notifications through the session bus's notification server
 * for the channel's own ids, and streams action clicks back to a listener. handle checks the
 * arguments, then queues each D-Bus exchange with SerialCalls. show first learns, once per server
 * owner, whether bodies are read as markup, then sends Notify with the server id to replace. Two
 * hashes map our ids to server ids and back. Both are emptied whenever the server's name changes
 * owner, and action and close signals count only from that owner.
 */
#include "local_notifications.h"

#include "dbus_errors.h"
#include "serial_calls.h"

#include "engine/registry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcNotifications, "zentaphor.host.notifications")

namespace host {
namespace {

constexpr auto kChannel = "zentaphor/local_notifications";
constexpr auto kEventChannel = "zentaphor/local_notifications/actions";

constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr auto kInterface = "org.freedesktop.Notifications";

using engine::MethodResponse;
using engine::MethodResultPtr;
using engine::Value;

// Bad arguments are answered at once with this code, without touching the bus.
MethodResponse invalid(const QString &message) { return MethodResponse::error(QStringLiteral("invalid-argument"), message); }

// Reports "unavailable" or "failed", in each case naming the notification server.
MethodResponse busFailure(const QDBusError &e) {
    return dbusFailure(e, QStringLiteral("The notification server"));
}


// What a "show" call asks for, checked.
struct ShowRequest {
    int id = 0;
    QString title;
    QString body;
    std::optional<int> progress;
    QString actionKey;
    QString actionLabel;
    QString payload;
    QString importance;  // "", "low" or "high"
};

// Returns the message for the first bad field, or nothing when all fields pass. On failure, `out`
// may be partly filled and must not be used.
std::optional<QString> parseShow(const Value &args, ShowRequest &out) {
    const Value id = args["id"];
    // Checked before narrowing. For example, 3000000000 is rejected because it exceeds 2147483647,
    // instead of wrapping to a negative id.
    if (!id.isInt() || id.toInt() < std::numeric_limits<qint32>::min() || id.toInt() > std::numeric_limits<qint32>::max())
        return QStringLiteral("\"id\" must be an integer within 32 bits.");
    out.id = int(id.toInt());
    if (!args["title"].isString()) return QStringLiteral("\"title\" must be text.");
    out.title = args["title"].toString();
    const Value body = args["body"];
    if (!body.isNull() && !body.isString()) return QStringLiteral("\"body\" must be text.");
    out.body = body.toString();
    const Value progress = args["progress"];
    if (!progress.isNull()) {
        // The range is inclusive: 0 and 100 pass, while -1 and 101 are rejected.
        if (!progress.isInt() || progress.toInt() < 0 || progress.toInt() > 100)
            return QStringLiteral("\"progress\" must be an integer from 0 to 100.");
        out.progress = int(progress.toInt());
    }
    const Value action = args["action"];
    if (!action.isNull()) {
        // An empty key is refused because show uses an empty key to mean "no action" and would
        // silently drop the button.
        if (!action.isMap() || !action["key"].isString() || action["key"].toString().isEmpty() ||
            !action["label"].isString())
            return QStringLiteral("\"action\" must hold a text \"key\" and \"label\".");
        out.actionKey = action["key"].toString();
        out.actionLabel = action["label"].toString();
    }
    const Value payload = args["payload"];
    if (!payload.isNull() && !payload.isString()) return QStringLiteral("\"payload\" must be text.");
    out.payload = payload.toString();
    const Value importance = args["importance"];
    if (!importance.isNull()) {
        // When the field is absent, importance stays empty and show adds neither urgency nor
        // category hints.
        if (!importance.isString() ||
            (importance.toString() != QLatin1String("low") && importance.toString() != QLatin1String("high")))
            return QStringLiteral("\"importance\" must be \"low\" or \"high\".");
        out.importance = importance.toString();
    }
    return std::nullopt;
}

// Shows notifications through the desktop's notification server, keyed by the application's own ids.
// Calls run one at a time so that a quick series of updates to one id always replaces, never duplicates.
class NotificationService : public QObject {
    Q_OBJECT
public:
    explicit NotificationService(QObject *parent) : QObject(parent) {}

    void handle(const engine::MethodCall &call, const MethodResultPtr &result) {
        if (call.method == QLatin1String("show")) {
            ShowRequest request;
            // Invalid calls are answered directly, and never wait behind queued ones.
            if (auto problem = parseShow(call.arguments, request)) return deliver(result, invalid(*problem));
            // The checked request is copied into the step, which runs only when earlier queued
            // calls have finished.
            return enqueue(result, [this, request](Done done) { show(request, std::move(done)); });
        }
        if (call.method == QLatin1String("cancel")) {
            const Value id = call.arguments["id"];
            if (!id.isInt()) return deliver(result, invalid(QStringLiteral("\"id\" must be an integer.")));
            // Any integer is accepted here; one outside 32 bits simply matches nothing in cancel.
            const qint64 ourId = id.toInt();
            return enqueue(result, [this, ourId](Done done) { cancel(ourId, std::move(done)); });
        }
        if (call.method == QLatin1String("cancelAll"))
            return enqueue(result, [this](Done done) { cancelAll(std::move(done)); });
        result->notImplemented();
    }

    // A new listener replaces the earlier one, and listening is never refused.
    std::optional<QString> listen(engine::EventSinkPtr sink) {
        m_sink = std::move(sink);
        return std::nullopt;
    }
    void stopListening() { m_sink.reset(); }

private slots:
    void onActionInvoked(uint serverId, const QString &actionKey, const QDBusMessage &message) {
        if (!fromServer(message)) return;
        const auto it = m_ourIdByServerId.constFind(serverId);
        if (it == m_ourIdByServerId.constEnd()) return;  // not one of ours
        // A click with no listener is dropped, not stored for later.
        const Entry entry = m_entries.value(it.value());
        if (!m_sink) return;
        m_sink->success(engine::ValueMap{{QStringLiteral("id"), entry.ourId},
                                         {QStringLiteral("actionKey"), actionKey},
                                         {QStringLiteral("payload"), entry.payload}});
    }

    void onNotificationClosed(uint serverId, uint, const QDBusMessage &message) {
        if (!fromServer(message)) return;
        const auto it = m_ourIdByServerId.constFind(serverId);
        if (it == m_ourIdByServerId.constEnd()) return;
        // Forgetting a closed notification makes a later show with the same id ask for a new
        // notification (replaces id 0) instead of replacing one the server has discarded.
        m_entries.remove(it.value());
        m_ourIdByServerId.erase(it);
    }

private:
    using Done = std::function<void(MethodResponse)>;

    struct Entry {
        int ourId = 0;
        uint serverId = 0;
        QString payload;
    };

    // Signals count only from the connection that owns the server's name now; anyone on the bus can emit a
    // signal with the same path, interface and member, also one addressed to us alone.
    bool fromServer(const QDBusMessage &message) const {
        // With no owner known yet, every signal is rejected until a reply or an owner change sets
        // one.
        const bool ok = !m_owner.isEmpty() && message.service() == m_owner;
        if (!ok) qCDebug(lcNotifications) << "[NotificationService] Ignored a signal from" << message.service();
        return ok;
    }

    // The server's ids mean nothing to another server: a new owner starts with none of ours.
    void setOwner(const QString &owner) {
        // A server restart comes with a new unique name. All entries are then dropped and the
        // markup question is asked again on the next show.
        if (owner == m_owner) return;
        m_owner = owner;
        m_entries.clear();
        m_ourIdByServerId.clear();
        m_bodyMarkup.reset();
    }

    // The bus is reached on first use, not at start-up.
    bool connectBus() {
        // After the first call, only the stored connection's state is consulted; the subscriptions
        // below are made just once.
        if (m_bus) return m_bus->isConnected();
        m_bus = QDBusConnection::sessionBus();
        if (!m_bus->isConnected()) return false;
        // Any sender is heard here; the handlers accept only the current owner of the server's name.
        m_bus->connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                       QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString, QDBusMessage)));
        m_bus->connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                       QStringLiteral("NotificationClosed"), this,
                       SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
        // When the server leaves the bus, the new owner is empty: setOwner then clears all state,
        // and fromServer rejects every signal.
        auto *watcher = new QDBusServiceWatcher(QString::fromLatin1(kService), *m_bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) { setOwner(newOwner); });
        return true;
    }

    void enqueue(const MethodResultPtr &result, std::function<void(Done)> step) {
        // Without a bus the call fails at once and nothing is queued.
        if (!connectBus())
            return deliver(result, MethodResponse::error(QStringLiteral("unavailable"),
                                                         QStringLiteral("There is no session bus.")));
        m_calls.enqueue(result, std::move(step));
    }

    QDBusMessage serverCall(const char *method) const {
        return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                              QString::fromLatin1(kInterface), QString::fromLatin1(method));
    }

    // Sends `message` and hands its reply (or error) to `then`, unless this service is gone by then.
    void send(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then) {
        // The watcher is parented to the service, so it disappears with it, taking the pending
        // callback along.
        auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)]() {
            // deleteLater, not delete, because the watcher is still emitting finished.
            watcher->deleteLater();
            then(watcher->reply());
        });
    }

    // Whether the server reads the body as markup; outside text must then be escaped to stay plain text.
    void withCapabilities(Done done, std::function<void()> then) {
        // Cached per owner; setOwner clears the cache when the owner changes.
        if (m_bodyMarkup) return then();
        send(serverCall("GetCapabilities"), [this, done = std::move(done), then = std::move(then)](const QDBusMessage &reply) {
            if (reply.type() == QDBusMessage::ErrorMessage) {
                const QDBusError error(reply);
                // Errors meaning the server is missing fail the call; any other error falls
                // through to assuming markup.
                switch (error.type()) {
                case QDBusError::ServiceUnknown:
                case QDBusError::Disconnected:
                case QDBusError::NoServer:
                case QDBusError::NoReply:
                case QDBusError::Timeout:
                case QDBusError::TimedOut:
                    return done(busFailure(error));
                default:
                    break;
                }
                // A server that cannot list its capabilities may still read markup; escaping is the safe side.
                m_bodyMarkup = true;
                return then();
            }
            // The owner is set from the reply's sender before the capability is stored, because
            // setOwner would otherwise reset the value just learnt.
            setOwner(reply.service());
            const QStringList caps = reply.arguments().value(0).toStringList();
            m_bodyMarkup = caps.contains(QStringLiteral("body-markup"));
            then();
        });
    }

    void show(const ShowRequest &request, Done done) {
        withCapabilities(done, [this, request, done]() {
            const auto existing = m_entries.constFind(request.id);
            // Server id 0 asks for a new notification; a known id passes its server id so that the
            // server replaces it in place.
            const uint replacesId = existing == m_entries.constEnd() ? 0u : existing->serverId;
            QStringList actions;
            if (!request.actionKey.isEmpty()) actions << request.actionKey << request.actionLabel;
            QVariantMap hints;
            if (request.progress) hints.insert(QStringLiteral("value"), QVariant::fromValue<int>(*request.progress));
            // A running transfer is quiet (low urgency); a finished one is a normal notification.
            if (request.importance == QLatin1String("low")) {
                hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(0));
                hints.insert(QStringLiteral("category"), QStringLiteral("transfer"));
            } else if (request.importance == QLatin1String("high")) {
                hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
                hints.insert(QStringLiteral("category"), QStringLiteral("transfer.complete"));
            }
            // Lets the notification server show our name and icon from the installed desktop entry.
            const QString desktopEntry = QGuiApplication::desktopFileName();
            if (!desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
            QDBusMessage message = serverCall("Notify");
            // Notify's arguments in the notification spec's order: application name, replaces id,
            // icon (empty), summary, body, actions as key/label pairs, hints, and an expiry of -1,
            // which leaves the timeout to the server.
            message << QStringLiteral("Zentaphor") << replacesId << QString() << request.title
                    << (*m_bodyMarkup ? request.body.toHtmlEscaped() : request.body) << actions << hints
                    << qint32(-1);
            send(message, [this, request, done](const QDBusMessage &reply) {
                if (reply.type() == QDBusMessage::ErrorMessage) return done(busFailure(QDBusError(reply)));
                const QVariant id = reply.arguments().value(0);
                // The reply must be exactly one unsigned id; anything else fails and nothing is
                // remembered.
                if (reply.arguments().size() != 1 || id.metaType() != QMetaType::fromType<uint>())
                    return done(MethodResponse::error(QStringLiteral("failed"),
                                                      QStringLiteral("The notification server answered no id.")));
                // The sender of a successful Notify becomes the owner, so its later signals are
                // heard.
                setOwner(reply.service());
                remember(request, id.toUInt());
                done(MethodResponse::success());
            });
        });
    }

    // Keeps both maps paired. For example, if our id 5 held server id 12 and Notify now answers
    // 13, then 12 leaves the reverse map. If 13 had belonged to our id 7, entry 7 is dropped.
    void remember(const ShowRequest &request, uint serverId) {
        const auto old = m_entries.constFind(request.id);
        if (old != m_entries.constEnd() && old->serverId != serverId) m_ourIdByServerId.remove(old->serverId);
        // A server id handed out again belongs to this notification now.
        const auto previousOwner = m_ourIdByServerId.constFind(serverId);
        if (previousOwner != m_ourIdByServerId.constEnd() && previousOwner.value() != request.id)
            m_entries.remove(previousOwner.value());
        m_entries.insert(request.id, Entry{request.id, serverId, request.payload});
        m_ourIdByServerId.insert(serverId, request.id);
    }

    void cancel(qint64 ourId, Done done) {
        // Ids outside 32 bits cannot be in the map; they land on constEnd and succeed as nothing
        // to close.
        const auto it = ourId >= std::numeric_limits<qint32>::min() && ourId <= std::numeric_limits<qint32>::max()
                            ? m_entries.constFind(int(ourId))
                            : m_entries.constEnd();
        if (it == m_entries.constEnd()) return done(MethodResponse::success());  // nothing of ours is shown
        const uint serverId = it->serverId;
        // Both maps are updated before the reply arrives, so later queued calls see the
        // notification as gone even if the close then fails.
        m_ourIdByServerId.remove(serverId);
        m_entries.erase(it);
        QDBusMessage message = serverCall("CloseNotification");
        message << serverId;
        send(message, [done](const QDBusMessage &reply) {
            done(reply.type() == QDBusMessage::ErrorMessage ? busFailure(QDBusError(reply)) : MethodResponse::success());
        });
    }

    void cancelAll(Done done) {
        // The server ids are taken before the maps are cleared, and every one of them is sent a
        // close.
        const QList<uint> serverIds = m_ourIdByServerId.keys();
        m_entries.clear();
        m_ourIdByServerId.clear();
        if (serverIds.isEmpty()) return done(MethodResponse::success());
        struct Tally {
            qsizetype left;
            std::optional<MethodResponse> firstError;
            Done done;
        };
        // A shared tally counts the replies, and done runs once, after the last one. For example,
        // with three closes where the second fails, the answer after the third reply is the second
        // one's error.
        auto tally = std::make_shared<Tally>(Tally{serverIds.size(), std::nullopt, std::move(done)});
        for (uint serverId : serverIds) {
            QDBusMessage message = serverCall("CloseNotification");
            message << serverId;
            send(message, [tally](const QDBusMessage &reply) {
                // Only the first error is kept; later errors are counted but not reported.
                if (reply.type() == QDBusMessage::ErrorMessage && !tally->firstError)
                    tally->firstError = busFailure(QDBusError(reply));
                if (--tally->left == 0) tally->done(tally->firstError ? *tally->firstError : MethodResponse::success());
            });
        }
    }

    std::optional<QDBusConnection> m_bus;
    QString m_owner;                   // unique name of the server's current owner
    std::optional<bool> m_bodyMarkup;  // known for the current owner
    QHash<int, Entry> m_entries;       // by our id
    QHash<uint, int> m_ourIdByServerId;
    engine::EventSinkPtr m_sink;
    SerialCalls m_calls{this};
};

}  // namespace

void registerLocalNotifications(engine::Registrar *registrar) {
    // Without a registrar or messenger nothing is registered, and the channel stays unanswered.
    if (!registrar || !registrar->messenger()) return;
    // The registrar owns the service as its Qt parent; the QPointer lets both handlers answer
    // "unavailable" once it is destroyed.
    QPointer<NotificationService> service = new NotificationService(registrar);
    engine::Messenger *messenger = registrar->messenger();
    messenger->setMethodHandler(QString::fromLatin1(kChannel),
                                [service](const engine::MethodCall &call, MethodResultPtr result) {
                                    if (!service) {
                                        result->error(QStringLiteral("unavailable"),
                                                      QStringLiteral("The notification service has stopped."));
                                        return;
                                    }
                                    service->handle(call, result);
                                });
    // onListen and onCancel both go through the guard, so cancelling after the service is gone
    // does nothing.
    engine::StreamHandler stream;
    stream.onListen = [service](const Value &, engine::EventSinkPtr sink) -> std::optional<QString> {
        if (!service) return QStringLiteral("The notification service has stopped.");
        return service->listen(std::move(sink));
    };
    stream.onCancel = [service](const Value &) {
        if (service) service->stopListening();
    };
    messenger->setStreamHandler(QString::fromLatin1(kEventChannel), std::move(stream));
}

}  // namespace host

#include "local_notifications.moc"
