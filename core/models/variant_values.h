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
