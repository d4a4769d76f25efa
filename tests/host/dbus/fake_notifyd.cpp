// A notification server for tests: org.freedesktop.Notifications on the session bus, plus a control object
// (/control, app.zentaphor.test.Control) through which a test reads the calls it got and makes it emit signals.
//   fake_notifyd [--markup]     --markup announces the "body-markup" capability
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <cstdio>

// Exported at /org/freedesktop/Notifications with all slots and signals. Each slot appends a
// record of its call to calls, in order of arrival, for Control::Calls to report. open holds the
// ids not yet closed, so replacing and closing behave as on a server that tracks its
// notifications.
class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Set from --markup in main. It only changes what GetCapabilities announces; Notify stores the
    // body exactly as received either way.
    bool markup = false;
    QJsonArray calls;
    QSet<uint> open;
    // Each new notification takes the current value and then increments it, so a fresh server
    // hands out 7, 8, 9 and so on.
    uint nextId = 7;  // not 1, so an id echoed back by mistake shows

public slots:
    // Qt D-Bus fills the trailing QDBusMessage with the incoming call; it is not part of the D-Bus
    // signature. Its service() is the caller's unique name, recorded as "sender".
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout,
                const QDBusMessage &message) {
        // A replacesId is honoured only while it is still open; 0, an unknown id or a closed id
        // gets a fresh one. Example with open = {7} and nextId = 8: replacesId 7 returns 7, and
        // replacesId 9 returns 8 and leaves nextId at 9.
        const uint id = replacesId != 0 && open.contains(replacesId) ? replacesId : nextId++;
        open.insert(id);
        QJsonObject hintsOut;
        // Each hint is written with its variant type name beside its value, so tests can check the
        // D-Bus type as well as the value. A uchar is written as a plain int so that it reads back
        // as a number.
        for (auto it = hints.begin(); it != hints.end(); ++it)
            hintsOut.insert(it.key(), QJsonObject{{"type", QString::fromLatin1(it.value().typeName())},
                                                  {"value", it.value().typeId() == QMetaType::UChar
                                                                ? QJsonValue(int(it.value().toUInt()))
                                                                : QJsonValue::fromVariant(it.value())}});
        // replacesId and id are stored as qint64 so that the whole uint range survives the JSON.
        calls.append(QJsonObject{{"method", "Notify"},
                                 {"sender", message.service()},
                                 {"appName", appName},
                                 {"replacesId", qint64(replacesId)},
                                 {"appIcon", appIcon},
                                 {"summary", summary},
                                 {"body", body},
                                 {"actions", QJsonArray::fromStringList(actions)},
                                 {"hints", hintsOut},
                                 {"timeout", timeout},
                                 {"id", qint64(id)}});
        return id;
    }

    // Every call is logged, even for an unknown id. NotificationClosed is emitted only when the id
    // was open, with reason 3, which the notification specification gives to a close by
    // CloseNotification.
    void CloseNotification(uint id) {
        calls.append(QJsonObject{{"method", "CloseNotification"}, {"id", qint64(id)}});
        if (open.remove(id)) emit NotificationClosed(id, 3);
    }

    // Only "body-markup" depends on the --markup flag; "actions" and "body" are always announced.
    QStringList GetCapabilities() {
        QStringList caps{"actions", "body"};
        if (markup) caps << "body-markup";
        return caps;
    }

    // Qt D-Bus turns the reference parameters into extra out arguments that follow the return
    // value. Callers therefore receive the name, vendor, version and protocol version, in that
    // order.
    QString GetServerInformation(QString &vendor, QString &version, QString &protocolVersion) {
        vendor = "Zentaphor tests";
        version = "1";
        protocolVersion = "1.2";
        return "fake_notifyd";
    }

signals:
    // These are exported by ExportAllSignals in main. Only Control emits ActionInvoked, standing
    // in for a user who picks an action.
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};

// Exported at /control so that a test can inspect and drive the Notifications object over the same
// bus its client uses.
class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.zentaphor.test.Control")
public:
    explicit Control(Notifications *n) : m_n(n) {}

public slots:
    // The whole log is returned as one compact JSON text, which FakeServer::controlJson parses
    // back.
    QString Calls() { return QString::fromUtf8(QJsonDocument(m_n->calls).toJson(QJsonDocument::Compact)); }
    void EmitAction(uint id, const QString &actionKey) { emit m_n->ActionInvoked(id, actionKey); }
    // The id is dropped from open before the signal is emitted. A later Notify that names it as
    // replacesId then gets a fresh id, as after a real close.
    void EmitClosed(uint id, uint reason) {
        m_n->open.remove(id);
        emit m_n->NotificationClosed(id, reason);
    }

private:
    Notifications *m_n;
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Notifications notifications;
    notifications.markup = app.arguments().contains("--markup");
    Control control(&notifications);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Both objects are registered before the well-known name is taken. By the time FakeServer sees
    // the name, both paths already answer.
    if (!bus.registerObject("/org/freedesktop/Notifications", &notifications,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerObject("/control", &control, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "fake_notifyd: cannot register on the session bus\n");
        return 1;
    }
    return app.exec();
}

#include "fake_notifyd.moc"
