// A Secret Service that takes the bus name and never answers a call, as a locked keyring does while it waits for
// a prompter that a bare X server does not have.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>

class Silent : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override {
        // Taken, so the bus library sends no error of its own; the caller waits.
        message.setDelayedReply(true);
        return true;
    }
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Silent silent;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
        std::fprintf(stderr, "fake_silent_secrets: cannot register on the session bus\n");
        return 1;
    }
    return app.exec();
}
