/*
 * Reads and writes JSON text as engine Values. parse() runs a recursive-descent Parser over the
 * raw bytes with one cursor. Each step returns false on failure, and the first failure's message
 * is kept, so the caller gets a null Value and that message. Nesting deeper than kMaxDepth objects
 * or arrays fails rather than recursing further. serialize() writes a Value recursively as compact
 * UTF-8 with no whitespace. Bytes become base64 strings and non-finite doubles become null, so
 * those values come back with a different type.
 */
#include "json.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine::json {

namespace {

class Parser {
public:
    explicit Parser(const QByteArray &text) : m_p(text.constData()), m_end(text.constData() + text.size()) {}

    // Whitespace is allowed on both sides of the single top-level value; anything after it fails
    // as trailing characters, for example "1 2".
    bool run(Value &out) {
        skipSpace();
        if (!parseValue(out, 0)) return false;
        skipSpace();
        if (m_p != m_end) return fail("trailing characters");
        return true;
    }
    QString error() const { return m_error; }

private:
    const char *m_p;
    const char *m_end;
    QString m_error;

    // Only the first message is kept, because every caller above a failure also returns false
    // through here.
    bool fail(const char *what) {
        if (m_error.isEmpty()) m_error = QString::fromLatin1(what);
        return false;
    }
    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
    }
    // The whole word must match, so "tru" or a cut-off input fails. "trueX" passes this check and
    // fails later, as trailing characters or a bad separator.
    bool literal(const char *word, Value v, Value &out) {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) return fail("invalid literal");
        m_p += n;
        out = std::move(v);
        return true;
    }

    // Depth counts containers only. parseObject and parseArray receive depth+1 and pass it
    // unchanged to their members, so "[[1]]" checks depth 1, then 2.
    bool parseValue(Value &out, int depth) {
        if (m_p >= m_end) return fail("unexpected end");
        switch (*m_p) {
        case '{': return parseObject(out, depth + 1);
        case '[': return parseArray(out, depth + 1);
        case '"': {
            QString s;
            if (!parseString(s)) return false;
            out = s;
            return true;
        }
        case 't': return literal("true", true, out);
        case 'f': return literal("false", false, out);
        case 'n': return literal("null", Value(), out);
        // Any other first character goes to parseNumber, which reports it as an invalid value.
        default: return parseNumber(out);
        }
    }

    bool parseObject(Value &out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        ++m_p;  // {
        ValueMap map;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            out = map;
            return true;
        }
        for (;;) {
            skipSpace();
            // After a comma another key is required, so a trailing comma, as in {"a":1,}, fails
            // with "expected a key".
            if (m_p >= m_end || *m_p != '"') return fail("expected a key");
            QString key;
            if (!parseString(key)) return false;
            skipSpace();
            if (m_p >= m_end || *m_p != ':') return fail("expected ':'");
            ++m_p;
            skipSpace();
            Value v;
            if (!parseValue(v, depth)) return false;
            map.insert(key, std::move(v));
            skipSpace();
            if (m_p >= m_end) return fail("unexpected end");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                out = map;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool parseArray(Value &out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        ++m_p;  // [
        ValueList list;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            out = list;
            return true;
        }
        for (;;) {
            skipSpace();
            Value v;
            // A trailing comma in an array, as in [1,], reaches ']' here, and parseNumber rejects
            // it.
            if (!parseValue(v, depth)) return false;
            list.append(std::move(v));
            skipSpace();
            if (m_p >= m_end) return fail("unexpected end");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                out = list;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Takes exactly four hex digits in either case and advances the cursor only on success.
    bool readHex4(char16_t &unit) {
        if (m_end - m_p < 4) return fail("bad \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(m_p[i]);
            if (h < 0) return fail("bad \\u escape");
            v = v * 16 + unsigned(h);
        }
        m_p += 4;
        unit = char16_t(v);
        return true;
    }

    bool parseString(QString &out) {
        ++m_p;  // opening quote
        // Plain characters aren't copied one by one. Each run between escapes is decoded from
        // UTF-8 in one piece by flush, and runStart marks where the current run begins.
        const char *runStart = m_p;
        QByteArray utf8;
        QString result;
        auto flush = [&](const char *upTo) {
            if (upTo > runStart) result += QString::fromUtf8(runStart, upTo - runStart);
        };
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                flush(m_p);
                ++m_p;
                out = std::move(result);
                return true;
            }
            // Raw bytes below 0x20 are rejected, while multi-byte UTF-8 bytes, all 0x80 or above,
            // pass into the run.
            if (c < 0x20) return fail("control character in string");
            if (c != '\\') {
                ++m_p;
                continue;
            }
            flush(m_p);
            ++m_p;
            if (m_p >= m_end) return fail("unexpected end");
            const char e = *m_p++;
            switch (e) {
            case '"': result += QLatin1Char('"'); break;
            case '\\': result += QLatin1Char('\\'); break;
            case '/': result += QLatin1Char('/'); break;
            case 'b': result += QLatin1Char('\b'); break;
            case 'f': result += QLatin1Char('\f'); break;
            case 'n': result += QLatin1Char('\n'); break;
            case 'r': result += QLatin1Char('\r'); break;
            case 't': result += QLatin1Char('\t'); break;
            case 'u': {
                char16_t unit = 0;
                if (!readHex4(unit)) return false;
                if (QChar::isHighSurrogate(unit) && m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
                    const char *save = m_p;
                    m_p += 2;
                    char16_t low = 0;
                    // A malformed second escape fails the whole string rather than rewinding.
                    if (!readHex4(low)) return false;
                    if (QChar::isLowSurrogate(low)) {
                        result += QChar(unit);
                        result += QChar(low);
                        break;
                    }
                    m_p = save;
                }
                // A lone surrogate cannot be kept as valid text.
                result += QChar::isSurrogate(unit) ? QChar(QChar::ReplacementCharacter) : QChar(unit);
                break;
            }
            default: return fail("bad escape");
            }
            // The next run of plain text starts after the escape just handled.
            runStart = m_p;
        }
        return fail("unterminated string");
    }

    // Follows JSON number syntax: an optional minus, then a single 0 or a digit run not starting
    // with 0, and no '+' or leading '.'. "01" therefore reads as 0 and then fails as trailing
    // characters.
    bool parseNumber(Value &out) {
        const char *start = m_p;
        if (m_p < m_end && *m_p == '-') ++m_p;
        if (m_p >= m_end) return fail("invalid number");
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        } else {
            return fail("invalid value");
        }
        bool integral = true;
        if (m_p < m_end && *m_p == '.') {
            integral = false;
            ++m_p;
            if (m_p >= m_end || *m_p < '0' || *m_p > '9') return fail("invalid number");
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (m_p >= m_end || *m_p < '0' || *m_p > '9') return fail("invalid number");
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        }
        // QByteArray's conversions ignore the process locale.
        const QByteArray text = QByteArray::fromRawData(start, qsizetype(m_p - start));
        bool ok = false;
        // Integral text that fits in 64 bits becomes an int. Text that overflows falls through to
        // a double, so 9223372036854775808 is read as a double.
        if (integral) {
            const qlonglong v = text.toLongLong(&ok);
            if (ok) {
                out = std::int64_t(v);
                return true;
            }
        }
        const double d = text.toDouble(&ok);
        if (!ok && !std::isinf(d)) return fail("invalid number");
        out = d;
        return true;
    }
};

void writeString(QByteArray &out, const QString &s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void write(QByteArray &out, const Value &v) {
    switch (v.type()) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += v.toBool() ? "true" : "false"; break;
    case Value::Type::Int: out += QByteArray::number(qint64(v.toInt())); break;
    case Value::Type::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            out += "null";
        } else {
            // Seventeen significant digits let the value read back as exactly the same double. 2.0
            // prints as "2" and gets ".0" added. 1e20 prints as "1e+20", which the parser also
            // reads as a double because of the 'e'.
            QByteArray n = QByteArray::number(d, 'g', 17);
            // Keep a double a double when read back.
            if (!n.contains('.') && !n.contains('e') && !n.contains('n') && !n.contains('i')) n += ".0";
            out += n;
        }
        break;
    }
    case Value::Type::String: writeString(out, v.toString()); break;
    // Bytes are written as a base64 string and read back as a String, not as Bytes.
    case Value::Type::Bytes: writeString(out, QString::fromLatin1(v.toBytes().toBase64())); break;
    case Value::Type::List: {
        out += '[';
        bool first = true;
        for (const Value &item : v.toList()) {
            if (!first) out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case Value::Type::Map: {
        out += '{';
        bool first = true;
        for (const auto &[k, item] : v.toMap()) {
            if (!first) out += ',';
            first = false;
            writeString(out, k);
            out += ':';
            write(out, item);
        }
        out += '}';
        break;
    }
    }
}

}  // namespace

// On failure this returns a null Value and, when error is given, the first failure's message; on
// success it clears error. The text "null" also parses to a null Value, so only error tells the
// two apart.
Value parse(const QByteArray &text, QString *error) {
    Parser p(text);
    Value out;
    if (!p.run(out)) {
        if (error) *error = p.error();
        return {};
    }
    if (error) error->clear();
    return out;
}

QByteArray serialize(const Value &value) {
    QByteArray out;
    write(out, value);
    return out;
}

}  // namespace engine::json
