/*
 * Checks the values a route receives before its page is built. isAbsent decides what counts as
 * nothing for every reader, and asInteger decides what counts as an integer. Each optional reader
 * returns an invalid QVariant when the value is absent and throws RouteBuildError when it has the
 * wrong kind. Each required reader calls its optional twin first, so a wrong kind is reported
 * before a missing value.
 */
#include "core/router/route_extras.h"

#include "core/router/route_path.h"

#include <QJSValue>
#include <QMetaType>
#include <QUrl>

#include <cmath>
#include <limits>

namespace RouteExtras {

QVariant plain(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>()) return value.value<QJSValue>().toVariant();
    return value;
}

// A variant holding std::nullptr_t counts as absent, just like an invalid one.
bool isAbsent(const QVariant &value) {
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

namespace {

std::optional<QVariantMap> asMap(const QVariant &value) {
    const int type = value.metaType().id();
    // A hash is accepted and converted to a map; a value still wrapped as QJSValue is not a map
    // here.
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) return value.toMap();
    return std::nullopt;
}

}  // namespace

std::optional<qint64> asInteger(const QVariant &value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong:
        // Values that qint64 cannot hold count as no integer.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Whole, finite doubles up to 9.0e15 in magnitude pass, below the 2^53 limit past which
        // doubles skip integers: 42.0 gives 42, while 42.5, NaN and 1e16 give none.
        if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e15) return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}

QString describeKind(const QVariant &value) {
    if (isAbsent(value)) return QStringLiteral("nothing");
    return QString::fromLatin1(value.metaType().name());
}

// The message is the route, then the reason, as in "/player: "title" is required".
void fail(const QString &path, const QString &why) { throw RouteBuildError(QStringLiteral("%1: %2").arg(path, why)); }

QVariantMap optionalMap(const QString &path, const QVariant &extra) {
    if (isAbsent(extra)) return {};
    const auto map = asMap(extra);
    if (!map) fail(path, QStringLiteral("the extra must be a map, not %1").arg(describeKind(extra)));
    return *map;
}

QVariantMap requiredMap(const QString &path, const QVariant &extra) {
    // Absence is checked here because optionalMap would turn it into an empty map.
    if (isAbsent(extra)) fail(path, QStringLiteral("the extra map is required"));
    return optionalMap(path, extra);
}

QVariant optionalText(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) return {};
    // Only a true QString passes; numbers and flags are not turned into text.
    if (value.metaType().id() != QMetaType::QString)
        fail(path, QStringLiteral("\"%1\" must be a text, not %2").arg(key, describeKind(value)));
    return value.toString();
}

QString requiredText(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = optionalText(path, map, key);
    // An empty text is present and passes; only absence fails.
    if (!value.isValid()) fail(path, QStringLiteral("\"%1\" is required").arg(key));
    return value.toString();
}

QVariant optionalInteger(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) return {};
    const auto number = asInteger(value);
    if (!number) fail(path, QStringLiteral("\"%1\" must be an integer, not %2").arg(key, describeKind(value)));
    return *number;
}

qint64 requiredInteger(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = optionalInteger(path, map, key);
    if (!value.isValid()) fail(path, QStringLiteral("\"%1\" is required").arg(key));
    return value.toLongLong();
}

QVariant optionalFlag(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) return {};
    // Only a true bool passes, so 0 and 1 fail.
    if (value.metaType().id() != QMetaType::Bool)
        fail(path, QStringLiteral("\"%1\" must be a flag, not %2").arg(key, describeKind(value)));
    return value.toBool();
}

qint64 requiredId(const QString &path, const QMap<QString, QString> &parameters) {
    // A missing "id" reads as an empty text, which parseDecimalId rejects, so it fails with the
    // same message as a malformed one.
    const auto id = parseDecimalId(parameters.value(QStringLiteral("id")));
    if (!id) fail(path, QStringLiteral("the id must be a decimal integer"));
    return *id;
}

bool isWebAddressWithHost(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case. A valid address without a host, such as "http:/path",
    // fails.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace RouteExtras
