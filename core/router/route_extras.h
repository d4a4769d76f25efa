#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

// A page that cannot be built from its location and extra: an opener passed what the route does not take.
class RouteBuildError : public std::runtime_error {
public:
    explicit RouteBuildError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Readers of path parameters and extras for the routes' decoders. `path` names the route in the error raised
// (RouteBuildError) when a value does not fit.
namespace RouteExtras {

// Values from QML arrive wrapped as JavaScript values: unwrap them (maps, lists, numbers, texts, flags).
QVariant plain(const QVariant &value);
bool isAbsent(const QVariant &value);
// The kind of a value as an error names it ("nothing", "QString", ...).
QString describeKind(const QVariant &value);
// An integer of any width; a double only when it holds a whole number (QML numbers arrive as doubles).
std::optional<qint64> asInteger(const QVariant &value);
// An http(s) address with a host.
bool isWebAddressWithHost(const QString &text);

[[noreturn]] void fail(const QString &path, const QString &why);

// An optional map extra: empty when absent; any other kind fails.
QVariantMap optionalMap(const QString &path, const QVariant &extra);
QVariantMap requiredMap(const QString &path, const QVariant &extra);
// Text or none: the value, or nothing when absent; any other kind fails.
QVariant optionalText(const QString &path, const QVariantMap &map, const QString &key);
QString requiredText(const QString &path, const QVariantMap &map, const QString &key);
QVariant optionalInteger(const QString &path, const QVariantMap &map, const QString &key);
qint64 requiredInteger(const QString &path, const QVariantMap &map, const QString &key);
QVariant optionalFlag(const QString &path, const QVariantMap &map, const QString &key);
// The path parameter "id" as a decimal integer.
qint64 requiredId(const QString &path, const QMap<QString, QString> &parameters);

}  // namespace RouteExtras
