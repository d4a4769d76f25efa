// Local notifications against a fake notification server on a private session bus.
#include "dbus_test_support.h"

#include "core/platform/local_notifications_client.h"
#include "services/local_notifications.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

using dbustest::FakeServer;
using dbustest::Host;
using engine::MethodResponse;
using engine::StreamEvent;
using engine::Value;
using engine::ValueMap;

namespace {

// This is the request channel for show, cancel and cancelAll; kEvents carries chosen actions back
// to listeners.
const QString kChannel = QString::fromLatin1(NotificationsClient::kChannel);
const QString kEvents = QString::fromLatin1(NotificationsClient::kEventChannel);
const QString kServerName = QStringLiteral("org.freedesktop.Notifications");

// Entries of extra overwrite the defaults key by key, so extra can replace or remove fields such
// as id. The payload is built from the id argument: notification(5) gives "task-5", and it stays
// "task-1" even when extra overrides the id of notification(1).
ValueMap notification(int id, const QString &title = QStringLiteral("Downloading"), ValueMap extra = {}) {
    ValueMap m{{"id", id}, {"title", title}, {"body", "Episode 1"}, {"payload", QStringLiteral("task-%1").arg(id)}};
    for (const auto &[k, v] : extra) m.insert(k, v);
    return m;
}

// Members are built in declaration order, so the fake server is on the bus before the Host
// registers the service. They are destroyed in reverse order. The server sits in a unique_ptr so
// that a test can stop it and start a new one.
class Notifications : public ::testing::Test {
protected:
    // If the fake never took its name, every later call would fail as "unavailable". Stopping here
    // keeps such failures from showing up as misleading expectation errors.
    void SetUp() override { ASSERT_TRUE(server->running()); }

    MethodResponse show(const ValueMap &args) { return host.call(kChannel, "show", args); }

    // Everything the server was asked, in order; only its Notify calls with `notifyCalls`.
    QJsonArray calls() const { return server->controlJson("Calls").array(); }
    // Filtering on "method" leaves out CloseNotification records, so indexes count only shows.
    QList<QJsonObject> notifyCalls() const {
        QList<QJsonObject> out;
        for (const auto &c : calls())
            if (c.toObject()["method"] == "Notify") out.append(c.toObject());
        return out;
    }
    // This is the id the fake gave to the newest Notify. It can differ from the app-side id:
    // show(notification(5)) on a fresh server gets 7.
    uint lastServerId() const { return uint(notifyCalls().last()["id"].toInteger()); }

    // The fake emits ActionInvoked from its own connection, so the host sees it as coming from the
    // real server.
    void emitAction(uint serverId, const QString &key) { server->control("EmitAction", {serverId, key}); }

    // Events of the actions channel as the host delivers them.
    void listenForActions() {
        // The subscription is kept in a member so that it stays open for the rest of the test.
        subscription = host.messenger().listen(kEvents, {}, [this](const StreamEvent &e) {
            // Only Data events are kept, so events.size() counts delivered actions alone.
            if (e.kind == StreamEvent::Kind::Data) events.append(e.data);
        });
    }

    // Has the server pick a "marker" action on our notification and waits until it comes through: every signal
    // sent before it has been handled by then.
    void flushThrough(uint markerServerId) {
        // Signals from one connection arrive in the order they were sent. Once the marker arrives,
        // every earlier action has already been accepted or dropped.
        emitAction(markerServerId, QStringLiteral("marker"));
        ASSERT_TRUE(testsupport::spinUntil([&] {
            return !events.isEmpty() && events.last()["actionKey"].toString() == "marker";
        }, dbustest::kWaitMs));
    }

    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>(QStringLiteral(FAKE_NOTIFYD), kServerName);
    // "local_notifications" is the name under which the Host asks the registry for a registrar
    // before calling the register function.
    Host host{"local_notifications", host::registerLocalNotifications};
    engine::Subscription subscription;
    QList<Value> events;
};

}  // namespace

// The action is expected as the flat key, label pair the notification protocol uses.
TEST_F(Notifications, ShowSendsTitleBodyActionAndPlainOptions) {
    ASSERT_TRUE(show(notification(5, "Downloading", {{"action", ValueMap{{"key", "cancel"}, {"label", "Cancel"}}}})).ok());
    const auto sent = notifyCalls();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject n = sent.first();
    EXPECT_EQ(n["appName"], "Zentaphor");
    EXPECT_EQ(n["replacesId"].toInteger(), 0);
    EXPECT_EQ(n["summary"], "Downloading");
    EXPECT_EQ(n["body"], "Episode 1");
    EXPECT_EQ(n["actions"].toArray(), (QJsonArray{"cancel", "Cancel"}));
    // The Notify came from this process's shared session connection, so its sender is that
    // connection's unique name.
    EXPECT_EQ(n["sender"].toString(), QDBusConnection::sessionBus().baseService());
}

// A missing progress must add no "value" hint. Progress 0 through 100 must arrive as an int hint
// of the same number.
TEST_F(Notifications, ProgressTravelsAsTheStandardValueHint) {
    struct Case {
        const char *label;
        Value progress;
        std::optional<int> hint;
    };
    const QList<Case> cases = {
        {"no progress", Value(), std::nullopt},
        {"empty", 0, 0},
        {"part way", 42, 42},
        {"full", 100, 100},
    };
    for (const Case &c : cases) {
        ValueMap args = notification(1);
        // A null Value stands for "no progress": the key is left out of the call, not sent as
        // null.
        if (!c.progress.isNull()) args.insert("progress", c.progress);
        ASSERT_TRUE(show(args).ok()) << c.label;
        const QJsonObject hints = notifyCalls().last()["hints"].toObject();
        if (!c.hint) {
            EXPECT_FALSE(hints.contains("value")) << c.label;
            continue;
        }
        EXPECT_EQ(hints["value"]["type"], "int") << c.label;
        EXPECT_EQ(hints["value"]["value"].toInt(), *c.hint) << c.label;
    }
}

// The desktop-entry hint follows QGuiApplication::desktopFileName at the moment of each show. The
// name is restored before the check so that later tests see the original value.
TEST_F(Notifications, NotificationsNameTheProgramsDesktopEntryWhenItHasOne) {
    const QString before = QGuiApplication::desktopFileName();
    QGuiApplication::setDesktopFileName(QString());
    ASSERT_TRUE(show(notification(1)).ok());
    EXPECT_FALSE(notifyCalls().last()["hints"].toObject().contains("desktop-entry"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.zentaphor.Zentaphor"));
    ASSERT_TRUE(show(notification(2)).ok());
    const QJsonObject hints = notifyCalls().last()["hints"].toObject();
    QGuiApplication::setDesktopFileName(before);
    EXPECT_EQ(hints["desktop-entry"]["value"].toString(), "app.zentaphor.Zentaphor");
}

// On a fresh fake, id 5 becomes server id 7 and id 6 becomes 8. Both updates of 5 must name 7 as
// replacesId, and the fake answers 7 back.
TEST_F(Notifications, ShowingAnIdAgainReplacesItsNotification) {
    ASSERT_TRUE(show(notification(5)).ok());
    const uint first = lastServerId();
    ASSERT_TRUE(show(notification(5, "Downloading", {{"progress", 60}})).ok());
    ASSERT_TRUE(show(notification(6)).ok());
    ASSERT_TRUE(show(notification(5, "Downloaded")).ok());

    const auto sent = notifyCalls();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[1]["replacesId"].toInteger(), first);
    EXPECT_EQ(sent[1]["id"].toInteger(), first);
    EXPECT_EQ(sent[2]["replacesId"].toInteger(), 0) << "another id is another notification";
    EXPECT_NE(sent[2]["id"].toInteger(), first);
    EXPECT_EQ(sent[3]["replacesId"].toInteger(), first);
    EXPECT_EQ(sent[3]["summary"], "Downloaded");
}

// Progress updates sent without waiting for each other still replace one notification.
TEST_F(Notifications, QuickUpdatesOfOneIdNeverDuplicate) {
    int answered = 0;
    for (int p = 0; p <= 100; p += 25)
        host.messenger().invoke(kChannel, "show", notification(9, "Downloading", {{"progress", p}}),
                                [&](MethodResponse r) { answered += r.ok() ? 1 : 1000; });
    ASSERT_TRUE(testsupport::spinUntil([&] { return answered >= 5; }, dbustest::kWaitMs));
    EXPECT_EQ(answered, 5);
    const auto sent = notifyCalls();
    ASSERT_EQ(sent.size(), 5);
    for (qsizetype i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]["replacesId"].toInteger(), sent[0]["id"].toInteger()) << "update " << i;
        // Progress runs 0, 25, 50, 75, 100, so update i carries 25 * i.
        EXPECT_EQ(sent[i]["hints"]["value"]["value"].toInt(), 25 * i);
    }
}

// 1 << 31 is 2147483648, one past the largest qint32, and -(1 << 31) - 1 is one below the
// smallest. The other cases give a field the wrong type or leave a required one out.
TEST_F(Notifications, MalformedShowsAreRefusedBeforeTheServer) {
    const QList<QPair<const char *, ValueMap>> cases = {
        {"id beyond 32 bits", notification(1, "t", {{"id", qint64(1) << 31}})},
        {"id below 32 bits", notification(1, "t", {{"id", -(qint64(1) << 31) - 1}})},
        {"id as text", notification(1, "t", {{"id", "5"}})},
        {"no title", ValueMap{{"id", 1}}},
        {"progress over 100", notification(1, "t", {{"progress", 101}})},
        {"negative progress", notification(1, "t", {{"progress", -1}})},
        {"progress as text", notification(1, "t", {{"progress", "50"}})},
        {"action without key", notification(1, "t", {{"action", ValueMap{{"label", "Cancel"}}}})},
        {"action as text", notification(1, "t", {{"action", "cancel"}})},
        {"payload as number", notification(1, "t", {{"payload", 3}})},
    };
    for (const auto &[label, args] : cases) {
        const MethodResponse r = show(args);
        EXPECT_TRUE(r.isError()) << label;
        EXPECT_EQ(r.code, "invalid-argument") << label;
    }
    // Refused shows never reach the server, so the fake logs no Notify at all.
    EXPECT_TRUE(notifyCalls().isEmpty());
    // The 32-bit edges themselves are fine.
    EXPECT_TRUE(show(notification(std::numeric_limits<qint32>::max())).ok());
    EXPECT_TRUE(show(notification(std::numeric_limits<qint32>::min())).ok());
}

// The event carries the app-side id (5, not the server's 7) and the payload given at show.
TEST_F(Notifications, ChosenActionComesBackWithIdAndPayload) {
    listenForActions();
    ASSERT_TRUE(show(notification(5, "Downloading", {{"action", ValueMap{{"key", "cancel"}, {"label", "Cancel"}}}})).ok());
    emitAction(lastServerId(), "cancel");
    ASSERT_TRUE(testsupport::spinUntil([&] { return !events.isEmpty(); }, dbustest::kWaitMs));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], Value(ValueMap{{"id", 5}, {"actionKey", "cancel"}, {"payload", "task-5"}}));
}

// Anyone on the bus can send an ActionInvoked signal, broadcast or addressed to us; only the server's count.
TEST_F(Notifications, ActionsFromOtherConnectionsAreIgnored) {
    listenForActions();
    ASSERT_TRUE(show(notification(5)).ok());
    const uint serverId = lastServerId();

    // A separately named connection has its own unique name, so its signals carry a sender other
    // than the server's, even when they copy the path, interface and id.
    QDBusConnection foreign = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("foreign"));
    ASSERT_TRUE(foreign.isConnected());
    const QString path = QStringLiteral("/org/freedesktop/Notifications");
    const QString iface = QStringLiteral("org.freedesktop.Notifications");
    QDBusMessage broadcast = QDBusMessage::createSignal(path, iface, QStringLiteral("ActionInvoked"));
    broadcast << serverId << QStringLiteral("forged");
    QDBusMessage addressed = QDBusMessage::createTargetedSignal(QDBusConnection::sessionBus().baseService(), path,
                                                                iface, QStringLiteral("ActionInvoked"));
    addressed << serverId << QStringLiteral("forged");
    ASSERT_TRUE(foreign.send(broadcast));
    ASSERT_TRUE(foreign.send(addressed));
    // A round trip on the foreign connection: the bus has passed both signals on before it answers.
    ASSERT_TRUE(foreign.interface()->isServiceRegistered(kServerName).value());

    // The marker comes from the real server after the forged signals, so both forged ones have
    // been handled by the time it arrives.
    flushThrough(serverId);
    for (const Value &e : events) EXPECT_NE(e["actionKey"].toString(), "forged");
    // Only the marker itself was delivered.
    EXPECT_EQ(events.size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("foreign"));
}

TEST_F(Notifications, ActionsForIdsWeDidNotCreateAreIgnored) {
    listenForActions();
    ASSERT_TRUE(show(notification(5)).ok());
    const uint ours = lastServerId();
    // The fake never hands out 0, and never reaches ours + 100 here, so neither id belongs to a
    // notification we showed.
    emitAction(ours + 100, QStringLiteral("cancel"));
    emitAction(0, QStringLiteral("cancel"));
    flushThrough(ours);
    EXPECT_EQ(events.size(), 1);
}

TEST_F(Notifications, ClosedNotificationsAreForgotten) {
    listenForActions();
    ASSERT_TRUE(show(notification(5)).ok());
    const uint closed = lastServerId();
    // Reason 2 is sent from the control object; any close from the server must make the id
    // forgotten.
    server->control("EmitClosed", {closed, 2u});
    ASSERT_TRUE(show(notification(6)).ok());  // answered after the closing signal was handled
    emitAction(closed, QStringLiteral("cancel"));
    flushThrough(lastServerId());
    EXPECT_EQ(events.size(), 1) << "an action of a closed notification came through";

    // Showing 5 again after the close must start a new notification instead of naming the closed
    // server id.
    ASSERT_TRUE(show(notification(5)).ok());
    EXPECT_EQ(notifyCalls().last()["replacesId"].toInteger(), 0) << "a closed notification was replaced";
}

// The call log keeps every CloseNotification. After cancelAll, the list {five, six} means that
// cancelAll sent a close for six only, because five had already been cancelled.
TEST_F(Notifications, CancelClosesOurNotificationOnly) {
    ASSERT_TRUE(show(notification(5)).ok());
    const uint five = lastServerId();
    ASSERT_TRUE(show(notification(6)).ok());
    const uint six = lastServerId();

    EXPECT_TRUE(host.call(kChannel, "cancel", ValueMap{{"id", 5}}).ok());
    EXPECT_TRUE(host.call(kChannel, "cancel", ValueMap{{"id", 5}}).ok()) << "cancelling twice is harmless";
    // 77 was never shown, so the call must succeed without sending anything to the server.
    EXPECT_TRUE(host.call(kChannel, "cancel", ValueMap{{"id", 77}}).ok()) << "an id never shown";
    QList<qint64> closedIds;
    for (const auto &c : calls())
        if (c.toObject()["method"] == "CloseNotification") closedIds.append(c.toObject()["id"].toInteger());
    EXPECT_EQ(closedIds, QList<qint64>{five});

    EXPECT_TRUE(host.call(kChannel, "cancelAll").ok());
    closedIds.clear();
    for (const auto &c : calls())
        if (c.toObject()["method"] == "CloseNotification") closedIds.append(c.toObject()["id"].toInteger());
    EXPECT_EQ(closedIds, (QList<qint64>{five, six}));

    ASSERT_TRUE(show(notification(5)).ok());
    // After cancelAll, id 5 has no server id left to replace.
    EXPECT_EQ(notifyCalls().last()["replacesId"].toInteger(), 0);
}

// A notification server that restarts knows nothing of the old one's ids, which it may hand out again.
TEST_F(Notifications, ANewServerStartsWithoutOurOldIds) {
    listenForActions();
    ASSERT_TRUE(show(notification(5)).ok());
    const uint oldId = lastServerId();
    server->stop();
    server = std::make_unique<FakeServer>(QStringLiteral(FAKE_NOTIFYD), kServerName);
    ASSERT_TRUE(server->running());

    ASSERT_TRUE(show(notification(6)).ok());
    const QJsonObject sent = notifyCalls().last();
    EXPECT_EQ(sent["replacesId"].toInteger(), 0);
    ASSERT_EQ(uint(sent["id"].toInteger()), oldId) << "the fake hands out ids from the same start";
    emitAction(oldId, QStringLiteral("open"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !events.isEmpty(); }, dbustest::kWaitMs));
    EXPECT_EQ(events[0]["id"].toInt(), 6);

    // 5 was shown to the old server; its mapping must not carry over and be sent as replacesId.
    ASSERT_TRUE(show(notification(5)).ok());
    EXPECT_EQ(notifyCalls().last()["replacesId"].toInteger(), 0) << "an old server's id was sent to the new one";
}

// Titles and bodies are outside text: a server that reads markup gets the body escaped, so it shows as typed.
TEST(NotificationsText, BodyStaysPlainTextWhateverTheServerReads) {
    const QString body = QStringLiteral("<b>Tom & Jerry</b> <a href=\"x\">1</a>");
    for (const bool markup : {false, true}) {
        FakeServer server(QStringLiteral(FAKE_NOTIFYD), kServerName,
                          markup ? QStringList{QStringLiteral("--markup")} : QStringList{});
        ASSERT_TRUE(server.running());
        Host host{"local_notifications", host::registerLocalNotifications};
        ASSERT_TRUE(host.call(kChannel, "show", notification(1, "<i>Tom & Jerry</i>", {{"body", body}})).ok());
        QJsonObject sent;
        for (const auto &c : server.controlJson("Calls").array())
            if (c.toObject()["method"] == "Notify") sent = c.toObject();
        EXPECT_EQ(sent["summary"], "<i>Tom & Jerry</i>") << "the summary is plain text by definition";
        EXPECT_EQ(sent["body"].toString(), markup ? body.toHtmlEscaped() : body) << "markup " << markup;
    }
}

// Without a server, show answers "unavailable" with a message, while cancel still succeeds. The
// coroutine client raises a PlatformError with the same code, which dbustest::run captures.
TEST(NotificationsMissing, NoServerIsAnErrorNotACrash) {
    Host host{"local_notifications", host::registerLocalNotifications};
    const MethodResponse r = host.call(kChannel, "show", notification(5));
    EXPECT_TRUE(r.isError());
    EXPECT_EQ(r.code, "unavailable");
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_TRUE(host.call(kChannel, "cancel", ValueMap{{"id", 5}}).ok());

    const auto shown = dbustest::run(NotificationsClient::show({5, "Downloading", "", std::nullopt, std::nullopt, ""}));
    ASSERT_TRUE(shown.finished);
    ASSERT_TRUE(shown.error);
    EXPECT_EQ(shown.error->code, "unavailable");
}

// The client listens on the event channel through onAction; the subscription has to stay active
// for actions to be heard.
TEST_F(Notifications, ClientShowsCancelsAndHearsActions) {
    QList<NotificationActionEvent> heard;
    engine::Subscription sub = NotificationsClient::onAction([&](const NotificationActionEvent &e) { heard.append(e); });
    ASSERT_TRUE(sub.active());

    LocalNotification n;
    n.id = 12;
    n.title = QStringLiteral("Downloading");
    n.body = QStringLiteral("Film");
    n.progress = 30;
    n.action = NotificationAction{QStringLiteral("cancel"), QStringLiteral("Cancel")};
    n.payload = QStringLiteral("{\"task\":\"abc\"}");
    const auto shown = dbustest::run(NotificationsClient::show(n));
    ASSERT_TRUE(shown.finished);
    ASSERT_FALSE(shown.error) << qPrintable(shown.error->message);
    const QJsonObject sent = notifyCalls().last();
    EXPECT_EQ(sent["hints"]["value"]["value"].toInt(), 30);
    EXPECT_EQ(sent["actions"].toArray(), (QJsonArray{"cancel", "Cancel"}));

    emitAction(uint(sent["id"].toInteger()), QStringLiteral("cancel"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !heard.isEmpty(); }, dbustest::kWaitMs));
    EXPECT_EQ(heard[0].id, 12);
    EXPECT_EQ(heard[0].actionKey, "cancel");
    // The payload string comes back exactly as given, unparsed.
    EXPECT_EQ(heard[0].payload, n.payload);

    // The app-side id 12 must turn into a CloseNotification for the server id that 12 was shown
    // under.
    const auto cancelled = dbustest::run(NotificationsClient::cancel(12));
    ASSERT_TRUE(cancelled.finished);
    EXPECT_FALSE(cancelled.error);
    EXPECT_EQ(calls().last()["method"], "CloseNotification");
    EXPECT_EQ(calls().last()["id"].toInteger(), sent["id"].toInteger());
}

// "low" maps to urgency byte 0 with category "transfer", and "high" maps to 1 with
// "transfer.complete". An unknown importance is refused, and without any importance no urgency
// hint is sent.
TEST_F(Notifications, ImportanceSetsUrgencyAndCategory) {
    const struct {
        const char *importance;
        int urgency;
        const char *category;
    } cases[] = {{"low", 0, "transfer"}, {"high", 1, "transfer.complete"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(show(notification(8, "Downloading", {{"importance", QString::fromLatin1(c.importance)}})).ok());
        const QJsonObject hints = notifyCalls().last()["hints"].toObject();
        EXPECT_EQ(hints["urgency"].toObject()["type"], "uchar") << c.importance;
        EXPECT_EQ(hints["urgency"].toObject()["value"].toInt(), c.urgency) << c.importance;
        EXPECT_EQ(hints["category"].toObject()["value"], QString::fromLatin1(c.category)) << c.importance;
    }
    EXPECT_FALSE(show(notification(9, "Downloading", {{"importance", "urgent"}})).ok());
    ASSERT_TRUE(show(notification(10)).ok());
    EXPECT_FALSE(notifyCalls().last()["hints"].toObject().contains("urgency"));
}
