/*
 * Decides whether the desktop prefers a dark colour scheme. It asks the appearance portal over the
 * session bus, or a reader installed in the portal's place, and treats the answer as dark only
 * when it is the integer 1. themeIsDark combines that answer with the application's theme name and
 * asks the platform only for "System Default".
 */
#include "core/theme/system_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace {

SystemAppearance::Reader &installedReader() {
    // A function-local static, so it exists on first use; while it holds an empty reader, isDark
    // asks the real portal.
    static SystemAppearance::Reader reader;
    return reader;
}

// A blocking call waits at most this long, so a missing portal delays the theme decision by no
// more than 300 ms.
constexpr int portalTimeoutMs = 300;

}  // namespace

bool SystemAppearance::isDark() {
    const Reader &reader = installedReader();
    return darkFromAnswer(reader ? reader() : readPortal());
}

bool SystemAppearance::darkFromAnswer(const QVariant &answer) {
    QVariant value = answer;
    // Peels at most four D-Bus variant layers; a value still wrapped after that falls to the
    // default branch and counts as light.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    switch (value.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        // Any integer type is accepted, so 1 read as either uint or int gives dark; 0, 2, strings
        // and an invalid variant give false.
        return value.toLongLong() == 1;
    default:
        return false;
    }
}

SystemAppearance::Reader SystemAppearance::setReader(Reader reader) {
    // std::exchange hands back the previous reader, so a test can restore it by passing the
    // returned value back in.
    return std::exchange(installedReader(), std::move(reader));
}

QVariant SystemAppearance::readPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, portalTimeoutMs);
    // An error reply and an empty reply both yield an invalid variant, which darkFromAnswer reads
    // as light.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcRouter).noquote() << "[ZentaphorApp] The appearance portal gave no colour scheme:"
                                    << reply.errorName();
        return {};
    }
    return reply.arguments().constFirst();
}

bool themeIsDark(const QString &theme, const std::function<bool()> &platformIsDark) {
    if (theme == QLatin1String("Dark")) return true;
    // A null platformIsDark counts as light instead of being called.
    if (theme == QLatin1String("System Default")) return platformIsDark && platformIsDark();
    return false;
}
