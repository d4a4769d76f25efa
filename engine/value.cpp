/*
 * Implements the Value tree and its insertion-ordered ValueMap, with conversions to and from
 * QVariant, QJsonValue and JSON text. ValueMap is a vector of key/value pairs searched linearly,
 * so lookups and inserts cost time proportional to the entry count, while order stays as inserted.
 * Value keeps its payload in a variant whose index is the Type. Typed reads answer a fallback
 * rather than converting across kinds, except that ints and doubles read as each other. JSON text
 * goes through the json module; the QJson paths have their own ordering and number rules.
 */
#include "value.h"

#include "json.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace engine {

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    // Goes through insert, so a repeated key keeps its first position with its last value:
    // {"a",1},{"b",2},{"a",3} yields a=3 then b=2.
    for (const auto &e : entries) insert(e.first, e.second);
}

const Value *ValueMap::find(const QString &key) const {
    // Linear scan; the first matching entry wins, which matters only if appendDistinct added a
    // duplicate.
    for (const auto &e : m_entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool ValueMap::contains(const QString &key) const { return find(key) != nullptr; }

Value ValueMap::value(const QString &key) const {
    const Value *v = find(key);
    return v ? *v : Value();
}

void ValueMap::insert(const QString &key, Value v) {
    // Replacing in place keeps the key's original position in the order.
    for (auto &e : m_entries) {
        if (e.first == key) {
            e.second = std::move(v);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(v));
}

// Skips the duplicate scan that insert does, so filling n entries costs linear rather than
// quadratic time; a repeated key here leaves two entries.
void ValueMap::appendDistinct(QString key, Value v) { m_entries.emplace_back(std::move(key), std::move(v)); }

bool ValueMap::remove(const QString &key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

QList<QString> ValueMap::keys() const {
    QList<QString> out;
    out.reserve(size());
    for (const auto &e : m_entries) out.append(e.first);
    return out;
}

// Order counts: maps with the same entries in another order compare unequal.
bool ValueMap::operator==(const ValueMap &other) const { return m_entries == other.m_entries; }

bool Value::toBool(bool fallback) const { return isBool() ? std::get<bool>(m_data) : fallback; }

std::int64_t Value::toInt(std::int64_t fallback) const {
    if (isInt()) return std::get<std::int64_t>(m_data);
    if (isDouble()) {
        const double d = std::get<double>(m_data);
        // The 9.2e18 bound stays under the int64 limit of about 9.22e18, so larger, NaN or
        // infinite doubles answer the fallback; the cast truncates toward zero, 2.9 giving 2 and
        // -2.9 giving -2.
        if (std::isfinite(d) && std::fabs(d) < 9.2e18) return std::int64_t(d);
    }
    return fallback;
}

double Value::toDouble(double fallback) const {
    if (isDouble()) return std::get<double>(m_data);
    if (isInt()) return double(std::get<std::int64_t>(m_data));
    return fallback;
}

QString Value::toString(const QString &fallback) const { return isString() ? std::get<QString>(m_data) : fallback; }

QByteArray Value::toBytes() const { return isBytes() ? std::get<QByteArray>(m_data) : QByteArray(); }

ValueList Value::toList() const {
    // Copies the shared list out, so the caller gets its own list.
    return isList() ? *std::get<std::shared_ptr<const ValueList>>(m_data) : ValueList();
}

ValueMap Value::toMap() const { return isMap() ? *std::get<std::shared_ptr<const ValueMap>>(m_data) : ValueMap(); }

Value Value::operator[](const QString &key) const {
    if (!isMap()) return {};
    return std::get<std::shared_ptr<const ValueMap>>(m_data)->value(key);
}

Value Value::at(qsizetype index) const {
    if (!isList()) return {};
    const auto &l = *std::get<std::shared_ptr<const ValueList>>(m_data);
    // Negative or past-the-end indices give null rather than failing.
    return index >= 0 && index < l.size() ? l.at(index) : Value();
}

bool Value::operator==(const Value &other) const {
    // Types are compared first, so an int 1 never equals a double 1.0.
    if (type() != other.type()) return false;
    switch (type()) {
    case Type::Null: return true;
    case Type::Bool: return toBool() == other.toBool();
    case Type::Int: return toInt() == other.toInt();
    // Doubles compare by value, so a NaN is unequal even to itself.
    case Type::Double: return std::get<double>(m_data) == std::get<double>(other.m_data);
    case Type::String: return std::get<QString>(m_data) == std::get<QString>(other.m_data);
    case Type::Bytes: return std::get<QByteArray>(m_data) == std::get<QByteArray>(other.m_data);
    case Type::List:
        return *std::get<std::shared_ptr<const ValueList>>(m_data) ==
               *std::get<std::shared_ptr<const ValueList>>(other.m_data);
    case Type::Map:
        return *std::get<std::shared_ptr<const ValueMap>>(m_data) ==
               *std::get<std::shared_ptr<const ValueMap>>(other.m_data);
    }
    return false;
}

QVariant Value::toVariant() const {
    switch (type()) {
    case Type::Null: return QVariant::fromValue(nullptr);
    case Type::Bool: return toBool();
    case Type::Int: return QVariant::fromValue<qint64>(toInt());
    case Type::Double: return toDouble();
    case Type::String: return toString();
    case Type::Bytes: return toBytes();
    case Type::List: {
        QVariantList out;
        for (const auto &v : *std::get<std::shared_ptr<const ValueList>>(m_data)) out.append(v.toVariant());
        return out;
    }
    case Type::Map: {
        // QVariantMap sorts its keys; QML sees a plain JS object either way.
        QVariantMap out;
        for (const auto &[k, v] : *std::get<std::shared_ptr<const ValueMap>>(m_data)) out.insert(k, v.toVariant());
        return out;
    }
    }
    return {};
}

Value Value::fromVariant(const QVariant &v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return std::int64_t(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: return std::int64_t(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QString: return v.toString();
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::QVariantList:
    // String lists also go through toList, so each entry becomes a string Value.
    case QMetaType::QStringList: {
        ValueList out;
        for (const auto &item : v.toList()) out.append(fromVariant(item));
        return out;
    }
    case QMetaType::QVariantMap: {
        ValueMap out;
        const auto m = v.toMap();
        // QVariantMap iterates in key order, so the result is sorted, not in the source's order.
        for (auto it = m.begin(); it != m.end(); ++it) out.insert(it.key(), fromVariant(it.value()));
        return out;
    }
    case QMetaType::QVariantHash: {
        ValueMap out;
        const auto m = v.toHash();
        // QVariantHash iteration order is unspecified, so the resulting map order is arbitrary.
        for (auto it = m.begin(); it != m.end(); ++it) out.insert(it.key(), fromVariant(it.value()));
        return out;
    }
    case QMetaType::QJsonValue: return fromJson(v.toJsonValue());
    case QMetaType::QJsonObject: return fromJson(v.toJsonObject());
    case QMetaType::QJsonArray: return fromJson(v.toJsonArray());
    default: break;
    }
    // Other types fall back to what Qt can convert, trying map, then list, then string; anything
    // else becomes null.
    if (v.canConvert<QVariantMap>()) return fromVariant(v.toMap());
    if (v.canConvert<QVariantList>()) return fromVariant(v.toList());
    if (v.canConvert<QString>()) return v.toString();
    return {};
}

QJsonValue Value::toJson() const {
    switch (type()) {
    case Type::Null: return QJsonValue(QJsonValue::Null);
    case Type::Bool: return toBool();
    case Type::Int: return qint64(toInt());
    case Type::Double: return toDouble();
    case Type::String: return toString();
    // Bytes become base64 text, so a round trip through fromJson yields a string, not bytes.
    case Type::Bytes: return QString::fromLatin1(toBytes().toBase64());
    case Type::List: {
        QJsonArray a;
        for (const auto &v : *std::get<std::shared_ptr<const ValueList>>(m_data)) a.append(v.toJson());
        return a;
    }
    case Type::Map: {
        // QJsonObject keeps its keys sorted, so insertion order is lost on this path, unlike
        // json::serialize.
        QJsonObject o;
        for (const auto &[k, v] : *std::get<std::shared_ptr<const ValueMap>>(m_data)) o.insert(k, v.toJson());
        return o;
    }
    }
    return {};
}

Value Value::fromJson(const QJsonValue &v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return {};
    case QJsonValue::Bool: return v.toBool();
    case QJsonValue::Double: {
        // JSON has one number type; keep whole numbers as integers as the wire text intended.
        const QVariant var = v.toVariant();
        if (var.metaType().id() == QMetaType::LongLong) return std::int64_t(var.toLongLong());
        return v.toDouble();
    }
    case QJsonValue::String: return v.toString();
    case QJsonValue::Array: {
        ValueList out;
        for (const auto &item : v.toArray()) out.append(fromJson(item));
        return out;
    }
    case QJsonValue::Object: {
        ValueMap out;
        const QJsonObject o = v.toObject();
        // QJsonObject iterates its keys in sorted order, which becomes the resulting map's order.
        for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key(), fromJson(it.value()));
        return out;
    }
    }
    return {};
}

Value Value::fromJsonText(const QByteArray &json, bool *ok) {
    QString error;
    // Success is judged by an empty error message, because parse answers null both on failure and
    // for the text null.
    Value v = json::parse(json, &error);
    if (ok) *ok = error.isEmpty();
    return v;
}

QByteArray Value::toJsonText() const { return json::serialize(*this); }

const char *Value::typeName(Type t) {
    switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Double: return "double";
    case Type::String: return "string";
    case Type::Bytes: return "bytes";
    case Type::List: return "list";
    case Type::Map: return "map";
    }
    return "?";
}

QDebug operator<<(QDebug dbg, const Value &v) {
    QDebugStateSaver saver(dbg);
    // Prints the type name then the compact JSON text, for example Value(int 5).
    dbg.noquote() << "Value(" << Value::typeName(v.type()) << ' ' << v.toJsonText() << ')';
    return dbg;
}

}  // namespace engine
