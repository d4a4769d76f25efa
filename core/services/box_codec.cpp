/*
 * Encodes engine values into the box byte format and decodes them back. Each value is a one-byte
 * type tag followed by a little-endian payload. A list whose elements share one scalar kind gets a
 * compact typed form, and an integer outside the exact double range is written as decimal digits.
 * isPlainRecord walks encoded bytes without building values and accepts only some tags.
 * ValueDecoder reads through a Cursor that bounds-checks every step and throws DecodeError. It
 * also remembers, for each nesting depth, the key texts of the last map, so maps with the same
 * keys reuse the same QStrings.
 */
#include "core/services/box_codec.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace boxformat {

namespace {

// The checker and the decoder share this nesting limit, so recursion stays bounded on damaged
// input. Values deeper than 256 levels are refused.
constexpr int kMaxDepth = 256;

// UTF-8 validity with a fast walk over the ASCII run that most stored texts are: eight bytes at a time until one
// has its high bit set, the rest through Qt's validator.
bool isValidUtf8(const char *data, qsizetype size) {
    qsizetype i = 0;
    // The word loop stops at the first 8-byte word with any high bit set. The byte loop then finds
    // the exact byte and hands only the rest to Qt. Example: 20 ASCII bytes need two word checks
    // and four single-byte checks, then answer true.
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    for (; i < size; ++i)
        if (quint8(data[i]) & 0x80u) return QByteArrayView(data + i, size - i).isValidUtf8();
    return true;
}

void putU32(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putDouble(QByteArray &out, double d) {
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    char b[8];
    qToLittleEndian(bits, b);
    out.append(b, 8);
}

void putCount(QByteArray &out, qsizetype n) {
    // Counts are stored in 32 bits; a larger size throws std::length_error instead of wrapping.
    if (n > qsizetype(0xFFFFFFFFu)) throw std::length_error("A value is too long for the box format.");
    putU32(out, quint32(n));
}

void putText(QByteArray &out, const QString &s) {
    const QByteArray utf8 = s.toUtf8();
    putCount(out, utf8.size());
    out.append(utf8);
}

// This range decides between the double form (TypeInt) and the decimal-digit form (TypeBigInt) for
// an integer.
bool isExactInt(const engine::Value &v) {
    const std::int64_t i = v.toInt();
    return i >= -kMaxExactInt && i <= kMaxExactInt;
}

// The typed list encoding for a list whose elements are all of one scalar kind, else TypeList.
ValueType listType(const engine::ValueList &list) {
    // An empty list has no element kind to share, so it is written as a generic list with count 0.
    if (list.isEmpty()) return TypeList;
    const engine::Value::Type first = list.front().type();
    for (const auto &e : list) {
        if (e.type() != first) return TypeList;
        // One integer beyond the exact range turns the whole list generic, so that element can get
        // its own TypeBigInt form through encodeValue.
        if (first == engine::Value::Type::Int && !isExactInt(e)) return TypeList;
    }
    switch (first) {
    case engine::Value::Type::Int: return TypeIntList;
    case engine::Value::Type::Double: return TypeDoubleList;
    case engine::Value::Type::Bool: return TypeBoolList;
    case engine::Value::Type::String: return TypeTextList;
    // Null, bytes, lists and maps have no typed list form; a list of such elements keeps a tag per
    // element.
    default: return TypeList;
    }
}

}  // namespace

void encodeValue(const engine::Value &value, QByteArray &out) {
    using T = engine::Value::Type;
    switch (value.type()) {
    case T::Null: out.append(char(TypeNull)); return;
    case T::Bool:
        out.append(char(TypeBool));
        out.append(char(value.toBool() ? 1 : 0));
        return;
    case T::Int:
        if (isExactInt(value)) {
            out.append(char(TypeInt));
            putDouble(out, double(value.toInt()));
        } else {
            const QByteArray digits = QByteArray::number(qlonglong(value.toInt()));
            out.append(char(TypeBigInt));
            // The digit count is written as one byte. A 64-bit integer has at most 19 digits plus
            // a sign, so the count always fits.
            out.append(char(digits.size()));
            out.append(digits);
        }
        return;
    case T::Double:
        out.append(char(TypeDouble));
        putDouble(out, value.toDouble());
        return;
    case T::String:
        out.append(char(TypeText));
        putText(out, value.toString());
        return;
    case T::Bytes: {
        const QByteArray bytes = value.toBytes();
        out.append(char(TypeBytes));
        putCount(out, bytes.size());
        out.append(bytes);
        return;
    }
    case T::List: {
        const engine::ValueList list = value.toList();
        const ValueType type = listType(list);
        // Tag, then count, then the elements; typed lists store elements without per-element tags.
        out.append(char(type));
        putCount(out, list.size());
        for (const auto &e : list) {
            switch (type) {
            case TypeIntList: putDouble(out, double(e.toInt())); break;
            case TypeDoubleList: putDouble(out, e.toDouble()); break;
            case TypeBoolList: out.append(char(e.toBool() ? 1 : 0)); break;
            case TypeTextList: putText(out, e.toString()); break;
            default: encodeValue(e, out); break;
            }
        }
        return;
    }
    case T::Map: {
        const engine::ValueMap map = value.toMap();
        out.append(char(TypeMap));
        putCount(out, map.size());
        for (const auto &[k, v] : map) {
            // Every key is written as a tagged text; readMap's fast path and PlainChecker both
            // expect that TypeText byte before each key.
            out.append(char(TypeText));
            putText(out, k);
            encodeValue(v, out);
        }
        return;
    }
    }
}

QString textFromUtf8(const char *data, qsizetype size) {
    // Validating first makes malformed bytes throw instead of turning silently into replacement
    // characters.
    if (!isValidUtf8(data, size)) throw DecodeError("A text is not valid UTF-8.");
    const QByteArrayView view(data, size);
    if (!view.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(view);
    // QString::fromUtf8 drops a leading byte-order mark; it is part of the stored text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(view);
}

struct ValueDecoder::Cursor {
    const char *p;
    const char *end;

    qsizetype left() const { return end - p; }
    void need(qsizetype n) const {
        // A negative request is refused as well as one longer than what is left.
        if (n < 0 || left() < n) throw DecodeError("The value ends early.");
    }
    quint8 u8() {
        need(1);
        return quint8(*p++);
    }
    quint32 u32() {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(p);
        p += 4;
        return v;
    }
    double f64() {
        need(8);
        const quint64 bits = qFromLittleEndian<quint64>(p);
        p += 8;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    // A count of elements that take at least `minBytes` each must fit in what is left.
    qsizetype count(qsizetype minBytes) {
        // Dividing instead of multiplying avoids overflow. Example: with 10 bytes left and
        // minBytes 8, one element fits, so a count of 2 throws. A minBytes of 0 turns the check
        // off.
        const quint32 n = u32();
        if (minBytes > 0 && qsizetype(n) > left() / minBytes) throw DecodeError("A count exceeds the value's bytes.");
        return qsizetype(n);
    }
    QString utf8(qsizetype n) {
        need(n);
        QString text = textFromUtf8(p, n);
        p += n;
        return text;
    }
};

namespace {

std::int64_t truncatedInt(double d) {
    // Finite and inside the 64-bit range (2^63 is exactly representable).
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw DecodeError("An integer is out of range.");
    // The cast truncates toward zero: 2.9 gives 2 and −2.9 gives −2.
    return std::int64_t(d);
}

QString dateTimeText(double ms, bool utc) {
    // Past the 64-bit range the conversion below would be undefined.
    if (!std::isfinite(ms) || ms >= 9223372036854775808.0 || ms < -9223372036854775808.0)
        throw DecodeError("A date-time is out of range.");
    // floor moves toward earlier times: −1.5 ms becomes −2, not −1.
    const qint64 whole = qint64(std::floor(ms));
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(whole, utc ? Qt::UTC : Qt::LocalTime);
    if (!dt.isValid()) throw DecodeError("A date-time is out of range.");
    // The value comes back as ISO text with milliseconds, not as a date value.
    return dt.toString(Qt::ISODateWithMs);
}

}  // namespace

namespace {

// Walks one value the way ValueDecoder::readValue reads it, for the kinds isPlainRecord accepts.
class PlainChecker {
public:
    PlainChecker(const char *data, qsizetype size) : m_p(data), m_end(data + size) {}

    // Trailing bytes make this false, matching decode's "Bytes remain" error.
    bool wholeValue() { return value(0) && m_p == m_end; }

private:
    qsizetype left() const { return m_end - m_p; }
    bool u32(quint32 &v) {
        if (left() < 4) return false;
        v = qFromLittleEndian<quint32>(m_p);
        m_p += 4;
        return true;
    }
    bool exactInt() {
        if (left() < 8) return false;
        const quint64 bits = qFromLittleEndian<quint64>(m_p);
        m_p += 8;
        double d;
        std::memcpy(&d, &bits, 8);
        // This is the same range truncatedInt accepts, so an integer that passes here cannot throw
        // when decoded.
        return std::isfinite(d) && d < 9223372036854775808.0 && d >= -9223372036854775808.0;
    }
    bool count(qsizetype minBytes, qsizetype &n) {
        quint32 v;
        // minBytes is always positive here, so the division is safe.
        if (!u32(v) || qsizetype(v) > left() / minBytes) return false;
        n = qsizetype(v);
        return true;
    }
    bool text() {
        quint32 n;
        if (!u32(n) || qsizetype(n) > left()) return false;
        const char *start = m_p;
        m_p += n;
        return isValidUtf8(start, qsizetype(n));
    }
    bool value(int depth) {
        // The depth limit and the empty check mirror readValue, which throws in the same cases.
        if (depth > kMaxDepth || left() < 1) return false;
        const quint8 type = quint8(*m_p++);
        qsizetype n = 0;
        switch (type) {
        case TypeNull: return true;
        case TypeInt: return exactInt();
        case TypeDouble:
            if (left() < 8) return false;
            m_p += 8;
            return true;
        case TypeBool:
            if (left() < 1) return false;
            ++m_p;
            return true;
        case TypeText: return text();
        case TypeIntList:
            if (!count(8, n)) return false;
            for (qsizetype i = 0; i < n; ++i)
                if (!exactInt()) return false;
            return true;
        case TypeDoubleList:
            if (!count(8, n)) return false;
            // Skipping 8 × n bytes cannot pass the end, because count already bounded n by
            // left()/8.
            m_p += 8 * n;
            return true;
        case TypeBoolList:
            if (!count(1, n)) return false;
            m_p += n;
            return true;
        case TypeTextList:
            if (!count(4, n)) return false;
            for (qsizetype i = 0; i < n; ++i)
                if (!text()) return false;
            return true;
        case TypeList:
            if (!count(1, n)) return false;
            for (qsizetype i = 0; i < n; ++i)
                if (!value(depth + 1)) return false;
            return true;
        case TypeMap:
            if (!count(2, n)) return false;
            for (qsizetype i = 0; i < n; ++i) {
                // Only text keys are accepted. readMap could still decode other keys through
                // readMapKey, but such a record is not plain.
                if (left() < 1 || quint8(*m_p) != TypeText) return false;
                ++m_p;
                if (!text() || !value(depth + 1)) return false;
            }
            return true;
        // Any other tag, including bytes, date-times, big integers and references, makes the
        // record not plain.
        default: return false;
        }
    }

    const char *m_p;
    const char *m_end;
};

}  // namespace

bool isPlainRecord(const char *data, qsizetype size) { return PlainChecker(data, size).wholeValue(); }

engine::Value ValueDecoder::decode(const char *data, qsizetype size) {
    Cursor c{data, data + size};
    engine::Value v = readValue(c, 0);
    // The whole buffer must hold exactly one value.
    if (c.left() != 0) throw DecodeError("Bytes remain after the value.");
    return v;
}

// Turns a key that is not text into text. Int 5 gives "5", Double 0.1 gives "0.10000000000000001"
// (17 significant digits), and Bool gives "true" or "false".
QString ValueDecoder::readMapKey(Cursor &c, int depth) {
    const engine::Value key = readValue(c, depth + 1);
    switch (key.type()) {
    case engine::Value::Type::Null: return QStringLiteral("null");
    case engine::Value::Type::Bool: return key.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case engine::Value::Type::Int: return QString::number(key.toInt());
    case engine::Value::Type::Double: return QString::number(key.toDouble(), 'g', 17);
    case engine::Value::Type::String: return key.toString();
    default: {
        // Escaping doubles at every level of keys nested in keys: a few bytes would otherwise grow without bound.
        constexpr qsizetype kMaxConvertedKey = 64 * 1024;
        // Lists, maps and bytes become their JSON text; anything longer than 64 KiB throws.
        const QByteArray text = key.toJsonText();
        if (text.size() > kMaxConvertedKey) throw DecodeError("A map key is too long.");
        return QString::fromUtf8(text);
    }
    }
}

engine::Value ValueDecoder::readMap(Cursor &c, int depth) {
    const qsizetype n = c.count(2);
    // There is one shape per depth, so sibling maps at the same depth (for example records in a
    // list) compare against each other.
    if (m_shapes.size() <= size_t(depth)) m_shapes.resize(size_t(depth) + 1);
    MapShape &shape = m_shapes[size_t(depth)];
    engine::ValueMap map;
    map.reserve(n);
    // While the keys match the previous map's distinct keys one for one, they are distinct too.
    bool matching = shape.distinct;
    bool distinct = true;
    bool allText = true;
    std::vector<KeySlot> seen;
    for (qsizetype i = 0; i < n; ++i) {
        QString key = [&] {
            if (c.left() == 0 || quint8(*c.p) != TypeText) {
                matching = false;
                allText = false;
                return readMapKey(c, depth);
            }
            ++c.p;
            const qsizetype len = qsizetype(c.u32());
            c.need(len);
            const char *bytes = c.p;
            c.p += len;
            const size_t slot = size_t(i);
            // Fast path: when key i equals the previous map's key i byte for byte, its QString is
            // reused and UTF-8 validation and conversion are skipped.
            if (matching && slot < shape.keys.size() && shape.keys[slot].utf8.size() == len &&
                std::memcmp(shape.keys[slot].utf8.constData(), bytes, size_t(len)) == 0)
                return shape.keys[slot].text;
            // At the first mismatch, keys 0 to i−1 are copied into `seen`, so the new shape starts
            // with them. Example: after {"a","b"}, a map {"a","c"} reuses "a", seeds seen = [a],
            // adds c, and leaves the shape [a, c].
            if (matching) {
                // Keep the matched prefix as the start of this map's shape.
                matching = false;
                seen.assign(shape.keys.begin(), shape.keys.begin() + i);
            }
            QString text = textFromUtf8(bytes, len);
            seen.push_back({QByteArray(bytes, len), text});
            return text;
        }();
        engine::Value value = readValue(c, depth + 1);
        // While matching, the shape vouches that keys are distinct, so no lookup is needed.
        if (matching) {
            map.appendDistinct(std::move(key), std::move(value));
        } else if (map.contains(key)) {
            // A repeated key makes the map not distinct, so the next map at this depth takes the
            // slow path.
            distinct = false;
            map.insert(key, std::move(value));  // a later entry replaces an earlier one
        } else {
            map.appendDistinct(std::move(key), std::move(value));
        }
    }
    // The shape is kept only when every key matched and the count is equal. A fully matched but
    // shorter map trims the shape to its n keys.
    if (!matching || size_t(n) != shape.keys.size()) {
        if (matching) seen.assign(shape.keys.begin(), shape.keys.begin() + n);
        shape.keys = std::move(seen);
        // A shape is trusted for the fast path only when all keys were texts and none repeated.
        shape.distinct = distinct && allText;
    }
    return engine::Value(std::move(map));
}

engine::Value ValueDecoder::readValue(Cursor &c, int depth) {
    if (depth > kMaxDepth) throw DecodeError("Values are nested too deeply.");
    const quint8 type = c.u8();
    switch (type) {
    case TypeNull: return {};
    // Integers are stored as doubles and truncated into 64 bits after the range check.
    case TypeInt: return engine::Value(truncatedInt(c.f64()));
    case TypeDouble: return engine::Value(c.f64());
    // Any non-zero byte reads as true.
    case TypeBool: return engine::Value(c.u8() != 0);
    case TypeText: {
        const qsizetype n = qsizetype(c.u32());
        return engine::Value(c.utf8(n));
    }
    case TypeBytes: {
        // The length is checked by need() alone; raw bytes have no per-element minimum.
        const qsizetype n = qsizetype(c.u32());
        c.need(n);
        QByteArray bytes(c.p, n);
        c.p += n;
        return engine::Value(bytes);
    }
    case TypeIntList:
    case TypeDoubleList: {
        const qsizetype n = c.count(8);
        engine::ValueList list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const double d = c.f64();
            list.append(type == TypeIntList ? engine::Value(truncatedInt(d)) : engine::Value(d));
        }
        return engine::Value(list);
    }
    case TypeBoolList: {
        const qsizetype n = c.count(1);
        engine::ValueList list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i) list.append(engine::Value(c.u8() != 0));
        return engine::Value(list);
    }
    case TypeTextList: {
        const qsizetype n = c.count(4);
        engine::ValueList list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype len = qsizetype(c.u32());
            list.append(engine::Value(c.utf8(len)));
        }
        return engine::Value(list);
    }
    case TypeList: {
        const qsizetype n = c.count(1);
        engine::ValueList list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i) list.append(readValue(c, depth + 1));
        return engine::Value(list);
    }
    case TypeMap: return readMap(c, depth);
    // A local date-time is read in local time; TypeDateTime carries an extra byte choosing UTC
    // when it is non-zero.
    case TypeLocalDateTime: return engine::Value(dateTimeText(c.f64(), false));
    case TypeDateTime: {
        const double ms = c.f64();
        const bool utc = c.u8() != 0;
        return engine::Value(dateTimeText(ms, utc));
    }
    case TypeBigInt: {
        // A one-byte length allows at most 255 characters. An empty digit string or a lone "-"
        // throws, and so does any non-digit character.
        const qsizetype n = c.u8();
        c.need(n);
        const QByteArray digits(c.p, n);
        c.p += n;
        const qsizetype start = digits.startsWith('-') ? 1 : 0;
        if (digits.size() == start) throw DecodeError("A big integer has no digits.");
        for (qsizetype i = start; i < digits.size(); ++i)
            if (digits[i] < '0' || digits[i] > '9') throw DecodeError("A big integer is not decimal.");
        bool ok = false;
        const qlonglong v = digits.toLongLong(&ok);
        // Digits that do not fit in 64 bits, such as "99999999999999999999", come back as text
        // rather than failing.
        if (ok) return engine::Value(std::int64_t(v));
        return engine::Value(QString::fromLatin1(digits));
    }
    case TypeReferences: throw DecodeError("Entry references are not supported.");
    default: throw DecodeError(QStringLiteral("Unknown value type %1.").arg(type).toStdString());
    }
}

}  // namespace boxformat
