#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value;

// Map with text keys that keeps insertion order; a repeated insert replaces the value in place.
class ValueMap {
public:
    using Entry = std::pair<QString, Value>;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    bool contains(const QString &key) const;
    const Value *find(const QString &key) const;
    Value value(const QString &key) const;  // null when absent
    void insert(const QString &key, Value v);
    // Appends an entry whose key is known not to be in the map (unchecked; for decoders that know it).
    void appendDistinct(QString key, Value v);
    void reserve(qsizetype n);
    bool remove(const QString &key);
    qsizetype size() const;
    bool isEmpty() const;
    QList<QString> keys() const;

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(const ValueMap &other) const;

private:
    std::vector<Entry> m_entries;
};

using ValueList = QList<Value>;

// The value tree carried by channels, JSON answers and box records.
class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Bytes, List, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_data(b) {}
    Value(int i) : m_data(std::int64_t(i)) {}
    Value(std::int64_t i) : m_data(i) {}
    Value(long long i) : m_data(std::int64_t(i)) {}
    Value(double d) : m_data(d) {}
    Value(const char *s) : m_data(QString::fromUtf8(s)) {}
    Value(const QString &s) : m_data(s) {}
    Value(QString &&s) : m_data(std::move(s)) {}
    Value(const QByteArray &b) : m_data(b) {}
    Value(const ValueList &l) : m_data(std::make_shared<ValueList>(l)) {}
    Value(const ValueMap &m) : m_data(std::make_shared<ValueMap>(m)) {}
    Value(ValueMap &&m) : m_data(std::make_shared<ValueMap>(std::move(m))) {}

    Type type() const { return Type(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isBytes() const { return type() == Type::Bytes; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }

    // Typed reads; a value of another type answers the fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInt(std::int64_t fallback = 0) const;  // doubles are truncated
    double toDouble(double fallback = 0.0) const;          // ints are widened
    QString toString(const QString &fallback = {}) const;
    QByteArray toBytes() const;
    ValueList toList() const;
    ValueMap toMap() const;

    // Map and list shortcuts; null when absent.
    Value operator[](const QString &key) const;
    Value operator[](const char *key) const { return (*this)[QString::fromUtf8(key)]; }
    Value at(qsizetype index) const;

    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

    QVariant toVariant() const;
    static Value fromVariant(const QVariant &v);
    QJsonValue toJson() const;  // bytes become base64 text
    static Value fromJson(const QJsonValue &v);
    static Value fromJsonText(const QByteArray &json, bool *ok = nullptr);
    QByteArray toJsonText() const;

    static const char *typeName(Type t);

private:
    // Lists and maps are held behind shared pointers so Value stays cheap to move; copies are deep on write
    // because the containers are only ever replaced, never mutated through a shared Value.
    std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray, std::shared_ptr<const ValueList>,
                 std::shared_ptr<const ValueMap>>
        m_data;
};

// Defined here, where Value is complete.
inline void ValueMap::reserve(qsizetype n) { m_entries.reserve(size_t(n)); }
inline qsizetype ValueMap::size() const { return qsizetype(m_entries.size()); }
inline bool ValueMap::isEmpty() const { return m_entries.empty(); }

QDebug operator<<(QDebug dbg, const Value &v);

}  // namespace engine
