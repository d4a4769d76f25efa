#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Optional values of loosely typed maps (route extras, QML arguments): absent and null both read as none.
namespace variant_values {

inline bool isNone(const QVariant &value) { return !value.isValid() || value.isNull(); }

inline std::optional<qint64> optionalNumber(const QVariant &value) {
    if (isNone(value)) return std::nullopt;
    return value.toLongLong();
}

// A whole number from a QML value: none when it is absent, null or not a number.
inline std::optional<qint64> wholeNumber(const QVariant &value) {
    if (isNone(value)) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The QML value of an optional number: undefined when there is none.
inline QVariant variantOf(std::optional<qint64> n) { return n ? QVariant(*n) : QVariant(); }

inline std::optional<int> optionalInt(const QVariantMap &values, const QString &key) {
    const QVariant value = values.value(key);
    if (isNone(value)) return std::nullopt;
    return int(value.toLongLong());
}

inline std::optional<QString> optionalText(const QVariantMap &values, const QString &key) {
    const QVariant value = values.value(key);
    if (isNone(value)) return std::nullopt;
    return value.toString();
}

}  // namespace variant_values
