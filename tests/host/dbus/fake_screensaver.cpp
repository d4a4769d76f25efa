// A screen saver for tests: org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus, plus a control
// object (/control, app.zentaphor.test.Control) through which a test reads the inhibits it holds.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>

#include <cstdio>

// Records each inhibit together with the unique name of the connection that holds it, and counts
// both kinds of call, for Control::State to report.
class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QMap<uint, QString> active;  // cookie -> holder's unique name
    int inhibitCalls = 0;
    int unInhibitCalls = 0;
    // Cookies start at 4242 and rise by one per Inhibit, so a cookie is never handed out twice in
    // one run.
    uint nextCookie = 4242;

public slots:
    // The application name and reason are ignored. The trailing QDBusMessage is supplied by Qt
    // D-Bus and gives the caller's unique name.
    uint Inhibit(const QString &, const QString &, const QDBusMessage &message) {
        ++inhibitCalls;
        active.insert(nextCookie, message.service());
        return nextCookie++;
    }

    // The counter is raised before the check, so refused calls are counted too.
    void UnInhibit(uint cookie, const QDBusMessage &message) {
        ++unInhibitCalls;
        // Only the holder may release its inhibit; anything else is the caller's mistake.
        if (active.value(cookie) != message.service()) {
            // setDelayedReply stops Qt D-Bus from sending its own empty success reply when the
            // slot returns, so the caller gets only this error. For an unknown cookie,
            // active.value gives an empty string, which differs from every sender, so it is
            // refused as well.
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(
                message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("unknown cookie")));
            return;
        }
        active.remove(cookie);
    }
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.zentaphor.test.Control")
public:
    explicit Control(ScreenSaver *s) : m_s(s) {}

public slots:
    // Cookies are listed in ascending order, because QMap keeps its keys sorted.
    QString State() {
        QJsonArray cookies;
        for (uint c : m_s->active.keys()) cookies.append(qint64(c));
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"active", cookies},
                                                           {"inhibitCalls", m_s->inhibitCalls},
                                                           {"unInhibitCalls", m_s->unInhibitCalls}})
                                     .toJson(QJsonDocument::Compact));
    }

private:
    ScreenSaver *m_s;
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    ScreenSaver saver;
    Control control(&saver);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Objects are registered before the name is taken, so a test that waits for the name finds
    // both paths ready.
    if (!bus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject("/control", &control, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.ScreenSaver")) {
        std::fprintf(stderr, "fake_screensaver: cannot register on the session bus\n");
        return 1;
    }
    return app.exec();
}

#include "fake_screensaver.moc"
