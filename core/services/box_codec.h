#pragma once

#include "engine/value.h"

#include <QByteArray>

#include <deque>
#include <stdexcept>
#include <vector>

namespace boxformat {

// Type bytes of encoded values.
enum ValueType : quint8 {
    TypeNull = 0,
    TypeInt = 1,         // as an IEEE-754 double, read back truncated
    TypeDouble = 2,
    TypeBool = 3,
    TypeText = 4,
    TypeBytes = 5,
    TypeIntList = 6,
    TypeDoubleList = 7,
    TypeBoolList = 8,
    TypeTextList = 9,
    TypeList = 10,       // elements with their own type bytes
    TypeMap = 11,
    TypeReferences = 12,  // reserved, never written
    TypeLocalDateTime = 16,
    TypeBigInt = 17,
    TypeDateTime = 18,
};

// Integers up to this magnitude survive the trip through a double; larger ones are written as big integers.
constexpr std::int64_t kMaxExactInt = std::int64_t(1) << 53;

// Bytes that do not decode as a value of the format.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of valid UTF-8 bytes, keeping a leading byte-order mark as a character; raises DecodeError on invalid
// UTF-8 (including encoded surrogates).
QString textFromUtf8(const char *data, qsizetype size);

// Appends the encoding of `value` to `out`.
// Lists holding only integers, doubles, booleans or texts use the typed list encodings; others (and empty lists)
// are written element by element. Bytes use the byte-list encoding, maps the map encoding with text keys.
void encodeValue(const engine::Value &value, QByteArray &out);

// Whether the bytes hold exactly one value of the kinds the application writes (null, numbers, booleans, texts,
// their typed lists, lists and maps with text keys) that ValueDecoder::decode reads without error. False says
// nothing: the bytes hold another kind, or do not decode; decode them to know. Allocates nothing.
bool isPlainRecord(const char *data, qsizetype size);

// Reads encoded values. Maps with the same keys in the same order as the previous map of their depth (as every
// record of a box has) reuse that map's key strings and need no duplicate check. Types without an equivalent in the
// value tree read as follows: date-times as ISO-8601 text (local time without zone, UTC with "Z"), big integers
// as integers (or their decimal text beyond 64 bits), non-text map keys as their text.
class ValueDecoder {
public:
    // Decodes exactly one value filling the whole buffer; raises DecodeError otherwise.
    engine::Value decode(const char *data, qsizetype size);

private:
    struct Cursor;
    struct KeySlot {
        QByteArray utf8;
        QString text;
    };
    // The text keys of the last map read at one depth, in order; `distinct` when they had no duplicates.
    struct MapShape {
        std::vector<KeySlot> keys;
        bool distinct = false;
    };

    engine::Value readValue(Cursor &c, int depth);
    engine::Value readMap(Cursor &c, int depth);
    QString readMapKey(Cursor &c, int depth);

    std::deque<MapShape> m_shapes;  // by depth; references stay valid as it grows
};

}  // namespace boxformat
