// The box file format to the byte: frames of every written value type, encryption, check values, key order,
// and the reading of the types the application never writes.
#include "support/storage_test_support.h"

#include "core/services/box_cipher.h"
#include "core/services/box_codec.h"
#include "core/services/box_frame.h"
#include "core/services/crc32.h"

#include <QDateTime>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace storagetest;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

// Bytes 0, 1, ..., 31: a fixed key of the 32 bytes BoxCipher demands, so encrypted output can be
// compared across runs.
QByteArray fixedKey() {
    QByteArray key(32, '\0');
    for (int i = 0; i < 32; ++i) key[i] = char(i);
    return key;
}

std::shared_ptr<BoxCipher> fixedIvCipher() {
    // The function fills the 16 IV bytes with a0..af; with the IV fixed too, each encryption of a
    // value gives the same bytes, which the encrypted goldens rely on.
    return std::make_shared<BoxCipher>(fixedKey(), [](unsigned char *iv) {
        for (int i = 0; i < 16; ++i) iv[i] = static_cast<unsigned char>(0xa0 + i);
    });
}

struct GoldenFrame {
    const char *name;
    BoxKey key;
    Value value;
    const char *plainHex;      // computed independently from the format's description
    const char *encryptedHex;  // the same under the fixed key and IV
};

QByteArray u32le(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A frame with a correct check value around arbitrary key and value bytes.
QByteArray rawFrame(const QByteArray &keyAndValue, quint32 seed = 0) {
    // The length counts itself, the content and the 4-byte check value, so 6 content bytes give 4
    // + 6 + 4 = 14. The CRC covers the length and content, started from seed.
    QByteArray f = u32le(quint32(4 + keyAndValue.size() + 4)) + keyAndValue;
    return f + u32le(boxformat::crc32(f.constData(), std::size_t(f.size()), seed));
}

QByteArray f64le(double d) {
    quint64 bits;
    // memcpy takes the double's bit pattern without aliasing trouble; numbers are stored as these
    // 8 little-endian bytes.
    std::memcpy(&bits, &d, 8);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

// A fresh decoder each time, so nothing from an earlier call's maps is carried over.
Value decode(const QByteArray &bytes) { return boxformat::ValueDecoder().decode(bytes.constData(), bytes.size()); }

}  // namespace

class BoxGoldenBytes : public BoxTestBase {};

static const std::vector<GoldenFrame> &goldenFrames() {
    // Function-local static, built once on first use and shared by every test below; the keys are
    // all different, so reading each back finds its own value.
    static const std::vector<GoldenFrame> cases = {
        {"null", 0, Value(), "0e000000000000000000c55843fd",
         "2d0000000000000000a0a1a2a3a4a5a6a7a8a9aaabacadaeaf2f1fe90ae4107e7be3cd6394327650805d12f645"},
        {"integer", 1, Value(42), "160000000001000000010000000000004540c618fb76",
         "2d0000000001000000a0a1a2a3a4a5a6a7a8a9aaabacadaeafd6be782461dfdc0733dce04c00367329afbe886c"},
        {"negative integer", 2, Value(-7), "160000000002000000010000000000001cc03511f04d",
         "2d0000000002000000a0a1a2a3a4a5a6a7a8a9aaabacadaeafeed1ea6985c4fb9fd9f7ba4ee5cbf2b530f7b0f7"},
        {"double", "d", Value(1.5), "1400000001016402000000000000f83fe7607f18",
         "2b000000010164a0a1a2a3a4a5a6a7a8a9aaabacadaeafa6b27bcc8c7d0fddac0afea6f2b42f7625a69f52"},
        {"boolean", "b", Value(true), "0d000000010162030137c1e385",
         "2b000000010162a0a1a2a3a4a5a6a7a8a9aaabacadaeaf45398c3dcc7522827fd2d72d922d6a2cbefef957"},
        {"text", "t", Value(QStringLiteral("h\u00e9llo")), "16000000010174040600000068c3a96c6c6ff88d2fb2",
         "2b000000010174a0a1a2a3a4a5a6a7a8a9aaabacadaeaf5c7938f6dace05d6f019c511f6ec3d6fcbafe54f"},
        {"bytes", 3, Value(QByteArray("\x01\x02\x03", 3)), "15000000000300000005030000000102034a1b7b8e",
         "2d0000000003000000a0a1a2a3a4a5a6a7a8a9aaabacadaeafcae24e856bcc6aa502c6d945e263da9f18c214f1"},
        {"integer list", 4, Value(ValueList{1, 28}), "2200000000040000000602000000000000000000f03f0000000000003c40e502b8ba",
         "3d0000000004000000a0a1a2a3a4a5a6a7a8a9aaabacadaeaf46bfab805288368e3cfe2aee0adb8dc3d2ed7fb1695a69a603"
         "5a42d9a42d1124343e8b7b"},
        {"double list", 5, Value(ValueList{0.5}), "1a00000000050000000701000000000000000000e03f4b6cad6c",
         "2d0000000005000000a0a1a2a3a4a5a6a7a8a9aaabacadaeaf6a2ff1018fc4ccc8e97864879f29e82ed7de83c3"},
        {"boolean list", 6, Value(ValueList{true, false}), "14000000000600000008020000000100222d2451",
         "2d0000000006000000a0a1a2a3a4a5a6a7a8a9aaabacadaeaf5aa00fe547bd7b509024b793048098a545886ef1"},
        {"text list", 7, Value(ValueList{"a", "bc"}),
         "1d0000000007000000090200000001000000610200000062632279ab75",
         "3d0000000007000000a0a1a2a3a4a5a6a7a8a9aaabacadaeaf22f595507c93f0598ed4a0209bdd801f57d2df29f749ec756a"
         "f211ef334b899432290c6d"},
        {"mixed list", 8, Value(ValueList{1, "a", Value()}),
         "2200000000080000000a0300000001000000000000f03f040100000061005de80ffc",
         "3d0000000008000000a0a1a2a3a4a5a6a7a8a9aaabacadaeafdbb3513a36323b39073f92cf79ac208052ff2a6753dc91db84"
         "cd9ebc5f1cc289dc80bb72"},
        {"map", "m", Value(ValueMap{{"id", 550}, {"g", ValueList{18}}}),
         "3300000001016d0b020000000402000000696401000000000030814004010000006706010000000000000000003240a58c6bfc",
         "4b00000001016da0a1a2a3a4a5a6a7a8a9aaabacadaeaf821a0ba827a8adb3404e3bfdfe280da228e5140d80cbe5df691629"
         "47db5dda7975475d84c2977c87738b82561f7b4b42374295ef"},
        {"integer beyond 2^53", 9, Value(std::int64_t(1152921504606846977LL)),
         "22000000000900000011133131353239323135303436303638343639373754fb5cd8",
         "3d0000000009000000a0a1a2a3a4a5a6a7a8a9aaabacadaeafd6a1a089b82203a210e411e9b8e5a5b9845eeee3087e77dc72"
         "fe5648f835c2b5eed23a0c"},
    };
    return cases;
}

TEST_F(BoxGoldenBytes, PlainFramesOfEveryWrittenType) {
    auto box = open(QStringLiteral("golden"));
    qint64 end = 0;
    for (const auto &c : goldenFrames()) {
        // Each put appends one frame at the end, so the bytes past the previous size are exactly
        // that frame; end then moves to the new size.
        run(box->put(c.key, c.value));
        const QByteArray file = readFile(boxPath(QStringLiteral("golden")));
        EXPECT_EQ(file.mid(end).toHex(), QByteArray(c.plainHex)) << c.name;
        end = file.size();
    }
    // The same bytes read back as the same values.
    box = reopen(box);
    for (const auto &c : goldenFrames()) EXPECT_EQ(box->get(c.key), c.value) << c.name;
}

TEST_F(BoxGoldenBytes, EncryptedFramesOfEveryWrittenType) {
    BoxOpenOptions options;
    // Same steps as the plain test, but every value is sealed with the fixed key and IV, so the
    // goldens stay byte-exact.
    options.cipher = fixedIvCipher();
    auto box = open(QStringLiteral("sealed"), options);
    qint64 end = 0;
    for (const auto &c : goldenFrames()) {
        run(box->put(c.key, c.value));
        const QByteArray file = readFile(boxPath(QStringLiteral("sealed")));
        EXPECT_EQ(file.mid(end).toHex(), QByteArray(c.encryptedHex)) << c.name;
        end = file.size();
    }
    // A deletion frame carries no value to encrypt; only its check value differs from a plain box's.
    run(box->remove(1));
    EXPECT_EQ(readFile(boxPath(QStringLiteral("sealed"))).mid(end).toHex(), QByteArray("0d0000000001000000e4b2e2f9"));
    // A separate fresh cipher gives the expected check, so the check depends on the key alone.
    EXPECT_EQ(fixedIvCipher()->keyCheck(), 0xbe1d6680u);  // CRC-32 of SHA-256 of the key
    box = reopen(box, options);
    for (const auto &c : goldenFrames()) {
        // Key 1 was removed before reopening, so the integer golden must be absent while every
        // other key reads back.
        if (c.key == BoxKey(1)) {
            EXPECT_FALSE(box->contains(1));
            continue;
        }
        EXPECT_EQ(box->get(c.key), c.value) << c.name;
    }
}

TEST_F(BoxGoldenBytes, DeletionFrameHasNoValueBytes) {
    auto box = open(QStringLiteral("golden"));
    run(box->put("gone", 1));
    const qint64 before = readFile(boxPath(QStringLiteral("golden"))).size();
    run(box->remove("gone"));
    // Only length, key and check value follow; unlike the put of the same key, no value type or
    // value bytes appear.
    EXPECT_EQ(readFile(boxPath(QStringLiteral("golden"))).mid(before).toHex(), QByteArray("0e0000000104676f6e65f9bd43e0"));
}

TEST(BoxCrc, KnownVectorsAndSeedChaining) {
    const QByteArray check("123456789");
    // 0xCBF43926 is the standard CRC-32 check value of these nine digits. Zero bytes with seed 0
    // give 0 because the start and final inversions cancel.
    EXPECT_EQ(boxformat::crc32(check.constData(), 9), 0xCBF43926u);
    EXPECT_EQ(boxformat::crc32(check.constData(), 9, 0x12345678u), 0x01f4807bu);
    EXPECT_EQ(boxformat::crc32(check.constData(), 0), 0u);
    // The seed is a running CRC: two halves give the CRC of the whole.
    EXPECT_EQ(boxformat::crc32(check.constData() + 4, 5, boxformat::crc32(check.constData(), 4)), 0xCBF43926u);
}

// Bit by bit, straight from the definition: the reference the fast paths are held to.
static quint32 bitwiseCrc32(const unsigned char *p, std::size_t n, quint32 seed) {
    // The seed is a finished CRC, so inverting it restores the register where that CRC stopped.
    // Seed 0 gives the usual all-ones start, which is why chaining two halves gives the whole.
    quint32 reg = ~seed;
    for (std::size_t i = 0; i < n; ++i) {
        reg ^= p[i];
        // Reflected form: shift right, and XOR 0xEDB88320 whenever the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) reg = (reg & 1u) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return ~reg;
}

static QByteArray allByteValues() {
    // Every byte value 0..255 once, in order, so all 256 entries of a byte-indexed table are
    // exercised.
    QByteArray b(256, '\0');
    for (int i = 0; i < 256; ++i) b[i] = char(i);
    return b;
}

TEST(BoxCrc, KnownValuesOfShortAndLongInputs) {
    struct Case {
        QByteArray bytes;
        quint32 crc;
    };
    // Inputs from 1 byte up to 1024 bytes (256 x 4), both shorter and longer than any block a fast
    // path may process at once.
    const Case cases[] = {
        {QByteArray("a"), 0xE8B7BE43u},
        {QByteArray("abc"), 0x352441C2u},
        {QByteArray("The quick brown fox jumps over the lazy dog"), 0x414FA339u},
        {QByteArray("123456789").repeated(8), 0x8811A440u},
        {QByteArray(1000, 'a'), 0x9A38DA03u},
        {allByteValues().repeated(4), 0xB70B4C26u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boxformat::crc32(c.bytes.constData(), std::size_t(c.bytes.size())), c.crc) << c.bytes.left(20).constData();
}

TEST(BoxCrc, EveryLengthAlignmentAndSeedMatchesTheBitwiseDefinition) {
    std::vector<unsigned char> bytes(70000);
    // A linear congruential generator wrapping at 2^32, keeping the high byte of each step, gives
    // the same 70000 bytes on every run.
    quint32 state = 0x9E3779B9u;
    for (auto &b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    // Every length around the block sizes of the fast paths, at odd offsets, plus frames of a box's typical size
    // and one long run.
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    // Long and odd sizes beside the 0..200 sweep; 69999 reaches almost to the end of the buffer.
    for (std::size_t n : {255u, 256u, 257u, 716u, 720u, 1023u, 4096u, 4111u, 65536u, 69999u}) lengths.push_back(n);
    for (std::size_t n : lengths)
        for (std::size_t offset : {0u, 1u, 7u}) {
            // Skips ranges past the 70000 bytes: for 69999 only offsets 0 and 1 fit, since 7 +
            // 69999 = 70006.
            if (offset + n > bytes.size()) continue;
            // Seed 0 is a fresh start, 0xFFFFFFFF makes the inverted start register 0, and
            // 0x12345678 stands for an arbitrary running CRC.
            for (quint32 seed : {0u, 0xFFFFFFFFu, 0x12345678u}) {
                ASSERT_EQ(boxformat::crc32(bytes.data() + offset, n, seed), bitwiseCrc32(bytes.data() + offset, n, seed))
                    << "length " << n << ", offset " << offset << ", seed " << seed;
            }
        }
    // Chaining across a split anywhere gives the CRC of the whole.
    for (std::size_t split : {0u, 1u, 63u, 64u, 65u, 500u, 1000u}) {
        // first is the CRC of the first split bytes. Resuming from it over the other 1000 - split
        // bytes must equal the CRC of all 1000, and split 0 makes first the empty CRC, 0.
        const quint32 first = boxformat::crc32(bytes.data(), split);
        EXPECT_EQ(boxformat::crc32(bytes.data() + split, 1000 - split, first), bitwiseCrc32(bytes.data(), 1000, 0))
            << split;
    }
}

TEST(BoxCipherTest, EncryptedLengthFollowsTheFormula) {
    BoxCipher cipher(fixedKey());
    for (qsizetype m : {0, 1, 15, 16, 17, 31, 32, 33, 100, 4096}) {
        // A 16-byte IV, then the text padded to the next whole block, with a full extra block when
        // m is a multiple of 16: m = 0 or 15 gives 32, and m = 16 gives 16 + 32 = 48.
        const qsizetype expected = 16 + 16 * (m / 16 + 1);
        EXPECT_EQ(BoxCipher::encryptedLength(m), expected) << m;
        QByteArray out;
        const QByteArray plain(m, 'x');
        cipher.encrypt(plain.constData(), m, out);
        EXPECT_EQ(out.size(), expected) << m;
        QByteArray back;
        // Decryption reports failure by returning false, so a round trip is checked by the result
        // and then by the bytes.
        ASSERT_TRUE(cipher.decrypt(out.constData(), out.size(), back)) << m;
        EXPECT_EQ(back, plain) << m;
    }
}

TEST(BoxCipherTest, FreshIvPerValueAndWrongKeyOrDamageDetected) {
    // Built without an IV function, so the cipher supplies its own IVs.
    BoxCipher cipher(fixedKey());
    QByteArray a, b;
    cipher.encrypt("same value", 10, a);
    cipher.encrypt("same value", 10, b);
    // The first 16 bytes are the IV; two encryptions of one text must differ there, and so in the
    // whole output.
    EXPECT_NE(a.left(16), b.left(16));
    EXPECT_NE(a, b);

    QByteArray otherKey = fixedKey();
    otherKey[0] = char(0x55);
    BoxCipher other(otherKey);
    // Changing a single key byte must change the key check, which is what tells keys apart without
    // decrypting.
    EXPECT_NE(other.keyCheck(), cipher.keyCheck());

    QByteArray out;
    EXPECT_FALSE(cipher.decrypt(a.constData(), 31, out));   // not IV + whole blocks
    EXPECT_FALSE(cipher.decrypt(a.constData(), 16, out));   // no cipher block
    // Only 32-byte keys are accepted; one byte short or long throws.
    EXPECT_THROW(BoxCipher(QByteArray(31, 'k')), std::invalid_argument);
    EXPECT_THROW(BoxCipher(QByteArray(33, 'k')), std::invalid_argument);
}

TEST_F(BoxGoldenBytes, KeysListInBoxOrder) {
    // Integers numerically before texts; texts by UTF-16 code units (so U+10000, stored as a surrogate pair
    // starting 0xD800, comes before U+FFFF), and a prefix before the longer key.
    const QString astral = QString::fromUcs4(U"\U00010000");
    const QString bmpLast = QString(QChar(0xFFFF));
    // The keys are inserted out of order, with integer and text keys mixed. 4294967295, the
    // largest 32-bit key, must still sort before the empty text key.
    const QList<BoxKey> inserted = {"b", 10, "ab", bmpLast, "a", 4294967295u, astral, "B", 2, "", 0};
    const QList<BoxKey> expected = {0, 2, 10, 4294967295u, "", "B", "a", "ab", "b", astral, bmpLast};
    auto box = open(QStringLiteral("order"));
    // Each key stores itself as its value, so values() in key order must equal the expected keys
    // turned into values.
    for (const auto &k : inserted) run(box->put(k, k.toValue()));
    EXPECT_EQ(box->keys(), expected);
    QList<Value> expectedValues;
    for (const auto &k : expected) expectedValues.append(k.toValue());
    EXPECT_EQ(box->values(), expectedValues);
    // The order is checked again after reopening, so it must come from the file and not from
    // insertion order.
    box = reopen(box);
    EXPECT_EQ(box->keys(), expected);
    EXPECT_EQ(box->values(), expectedValues);
}

TEST(BoxCodec, ReadsTheTypesTheApplicationNeverWrites) {
    const double ms = 1700000000123.9;  // floored to ...123
    // Built with the machine's own zone, so the local cases hold in any time zone.
    const QString local = QDateTime::fromMSecsSinceEpoch(1700000000123LL, Qt::LocalTime).toString(Qt::ISODateWithMs);
    struct Case {
        const char *name;
        QByteArray bytes;
        Value expected;
    };
    // Type 18 carries the milliseconds, then a byte selecting UTC (1) or local time (0). Type 16
    // has no such byte and reads as local. Type 17 is a length byte and decimal text: it becomes
    // an integer when it fits in 64 bits and otherwise stays text, as 2^64 does.
    const std::vector<Case> cases = {
        {"date-time, UTC", QByteArray(1, char(18)) + f64le(ms) + QByteArray(1, 1), Value("2023-11-14T22:13:20.123Z")},
        {"date-time, local", QByteArray(1, char(18)) + f64le(ms) + QByteArray(1, 0), Value(local)},
        {"date-time without zone", QByteArray(1, char(16)) + f64le(ms), Value(local)},
        {"big integer", QByteArray("\x11\x03-42", 5), Value(-42)},
        {"big integer beyond 64 bits", QByteArray("\x11\x14") + "18446744073709551616", Value("18446744073709551616")},
        {"integer read back truncated", QByteArray(1, 1) + f64le(-2.9), Value(-2)},
        {"boolean, any non-zero byte", QByteArray("\x03\x07", 2), Value(true)},
        {"map with integer and null keys",
         QByteArray("\x0b") + u32le(2) + QByteArray(1, 1) + f64le(3) + QByteArray("\x04") + u32le(1) + "x" +
             QByteArray(1, 0) + QByteArray(1, 0),
         Value(ValueMap{{"3", "x"}, {"null", Value()}})},
        {"empty text", QByteArray("\x04") + u32le(0), Value("")},
        {"text starting with a byte-order mark", QByteArray("\x04") + u32le(4) + "\xEF\xBB\xBF" "a",
         Value(QString(QChar(0xFEFF)) + QLatin1Char('a'))},
    };
    // Integers decode by truncation toward zero, so -2.9 gives -2, and any non-zero boolean byte
    // is true. Non-text map keys turn into text, integer 3 into "3" and null into "null", and a
    // leading byte-order mark stays in the text.
    for (const auto &c : cases) {
        EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
    }
}

// One decoder reads every frame of a box; maps that share their keys with the previous map reuse its key strings.
TEST(BoxCodec, MapsOfOneShapeAndOfOtherShapesDecodeAlike) {
    // The maps come in several forms: the same keys in another order, subsets, supersets, a key
    // extending a previous one, an empty map, and maps nested inside lists. This covers each way a
    // map can differ from the one decoded before it.
    const QList<Value> values = {
        Value(ValueMap{{"a", 1}, {"b", 2}}),
        Value(ValueMap{{"a", 3}, {"b", 4}}),
        Value(ValueMap{{"a", 5}, {"c", 6}}),
        Value(ValueMap{{"a", 7}, {"c", 8}, {"b", 9}}),
        Value(ValueMap{{"a", 1}}),
        Value(ValueMap{{"ab", 1}, {"b", 2}}),
        Value(ValueMap{{"a", 2}, {"b", 3}}),  // a key that starts the previous one is still another key
        Value(ValueMap{}),
        Value(ValueMap{{"b", 1}, {"a", 2}}),
        Value(ValueMap{{"m", ValueMap{{"x", 1}}}, {"n", ValueList{ValueMap{{"y", 1}}, ValueMap{{"y", 2}, {"z", 3}}}}}),
        Value(ValueMap{{"m", ValueMap{{"w", 1}}}, {"n", ValueList{ValueMap{{"z", 3}, {"y", 2}}}}}),
    };
    // A map that repeats a key (never written by this store): the later value wins in place.
    const QByteArray repeated = QByteArray("\x0b") + u32le(3) + QByteArray("\x04") + u32le(1) + "a" + QByteArray(1, 0) +
                                QByteArray("\x04") + u32le(1) + "b" + QByteArray("\x03\x01", 2) + QByteArray("\x04") +
                                u32le(1) + "a" + QByteArray("\x03\x00", 2);
    // Three entries (a = null, b = true, a = false) read back as two: a keeps its first place but
    // takes the later false.
    const Value repeatedRead(ValueMap{{"a", false}, {"b", true}});
    // One decoder serves every decode, as when reading a box, so anything it keeps from the
    // previous map is exercised after each kind of change.
    boxformat::ValueDecoder decoder;
    // The second round starts from the state left by the repeated-key map, not from a fresh
    // decoder.
    for (int round = 0; round < 2; ++round) {
        for (const auto &v : values) {
            QByteArray bytes;
            boxformat::encodeValue(v, bytes);
            EXPECT_EQ(decoder.decode(bytes.constData(), bytes.size()), v) << v.toJsonText().toStdString();
        }
        EXPECT_EQ(decoder.decode(repeated.constData(), repeated.size()), repeatedRead);
        // Decoded twice, so the second pass follows a map with the same keys.
        EXPECT_EQ(decoder.decode(repeated.constData(), repeated.size()), repeatedRead);
    }
}

TEST(BoxCodec, MalformedValuesAreRejected) {
    QByteArray deep;
    // 300 nested one-element mixed lists (type 10) ending in null, deeper than the 256-level
    // limit.
    for (int i = 0; i < 300; ++i) deep += QByteArray("\x0a") + u32le(1);
    deep += QByteArray(1, 0);
    // A map whose one key is a map whose one key is ...: each level's key text escapes the one below it.
    QByteArray nestedKeys;
    // 40 maps each keyed by the next, around a one-character text key holding a quote; the 40 zero
    // bytes are the null values that close each level.
    for (int i = 0; i < 40; ++i) nestedKeys += QByteArray("\x0b") + u32le(1);
    nestedKeys += QByteArray("\x04") + u32le(1) + "\"" + QByteArray(40, 0);
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each case must throw DecodeError. Type 12 and type 13 are refused, and 19 lies past the last
    // type, 18. Truncated texts and counts fail, as do bytes left after a complete value. Numbers
    // that cannot become 64-bit integers or millisecond times fail too.
    const std::vector<Case> cases = {
        {"unknown type", QByteArray(1, char(13))},
        {"type above the table", QByteArray(1, char(19))},
        {"entry references", QByteArray("\x0c") + u32le(0)},
        {"text cut short", QByteArray("\x04") + u32le(5) + "ab"},
        {"invalid UTF-8", QByteArray("\x04") + u32le(2) + "\xC3\x28"},
        {"encoded surrogate", QByteArray("\x04") + u32le(3) + "\xED\xA0\x80"},
        {"count beyond the bytes", QByteArray("\x0a") + u32le(0xFFFFFFFF)},
        {"bytes after the value", QByteArray("\x03\x01\x00", 3)},
        {"empty", QByteArray()},
        {"integer not finite", QByteArray(1, 1) + f64le(std::nan(""))},
        {"date-time beyond 64-bit milliseconds", QByteArray(1, 18) + f64le(9.1e170) + QByteArray(1, 1)},
        {"local date-time beyond 64-bit milliseconds", QByteArray(1, 16) + f64le(-1e19)},
        {"big integer not decimal", QByteArray("\x11\x02x1", 4)},
        {"nesting deeper than 256 levels", deep},
        {"map keys nested in map keys", nestedKeys},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(decode(c.bytes), boxformat::DecodeError) << c.name;
    }
}

// Values accepted by the opening's quick check are kept encoded and decoded later: the check must never accept
// bytes that the decoder refuses, and must accept the kinds the application writes.
TEST(BoxCodec, TheQuickCheckNeverAcceptsWhatTheDecoderRefuses) {
    // A well-formed two-byte text, used wherever a valid value is needed around a bad one.
    const QByteArray goodText = QByteArray("\x04") + u32le(2) + "ok";
    const QByteArray mapKey = QByteArray("\x04") + u32le(1) + "k";
    struct Case {
        const char *name;
        QByteArray bytes;
        bool decodes;
        bool quick;  // accepted by the quick check
    };
    std::vector<Case> cases = {
        {"invalid UTF-8 in a map value", QByteArray("\x0b") + u32le(1) + mapKey + QByteArray("\x04") + u32le(2) + "\xC3\x28",
         false, false},
        {"invalid UTF-8 in a map key", QByteArray("\x0b") + u32le(1) + QByteArray("\x04") + u32le(1) + "\xFF" + goodText,
         false, false},
        {"integer not finite in an integer list", QByteArray("\x06") + u32le(1) + f64le(INFINITY), false, false},
        {"integer beyond 64 bits", QByteArray(1, 1) + f64le(1e19), false, false},
        {"text list cut short", QByteArray("\x09") + u32le(2) + u32le(1) + "a", false, false},
        {"map cut short", QByteArray("\x0b") + u32le(2) + mapKey + goodText, false, false},
        {"map value of unknown type", QByteArray("\x0b") + u32le(1) + mapKey + QByteArray(1, char(13)), false, false},
        {"bytes after a map", QByteArray("\x0b") + u32le(1) + mapKey + goodText + QByteArray(1, 0), false, false},
        {"double list", QByteArray("\x07") + u32le(2) + f64le(0.5) + f64le(NAN), true, true},
        {"boolean list", QByteArray("\x08") + u32le(2) + QByteArray("\x01\x00", 2), true, true},
        {"map with an integer key", QByteArray("\x0b") + u32le(1) + QByteArray(1, 1) + f64le(3) + goodText, true, false},
        {"date-time", QByteArray(1, char(18)) + f64le(1700000000123.0) + QByteArray(1, 1), true, false},
        {"big integer", QByteArray("\x11\x03-42", 5), true, false},
    };
    // Texts whose first non-ASCII byte falls before, on and after the boundaries of the ASCII walk.
    for (int at : {0, 7, 8, 9, 15, 16, 17, 40}) {
        const QByteArray ascii(at, 'a');
        auto text = [](const QByteArray &utf8) { return QByteArray("\x04") + u32le(quint32(utf8.size())) + utf8; };
        cases.push_back({"ASCII then a stray continuation byte", text(ascii + "\x80" + "tail"), false, false});
        cases.push_back({"ASCII then a cut-off two-byte sequence", text(ascii + "\xC3"), false, false});
        cases.push_back({"ASCII then an overlong encoding", text(ascii + "\xC0\xAF" + "abcdefgh"), false, false});
        cases.push_back({"ASCII then a surrogate", text(ascii + "\xED\xA0\x80"), false, false});
        // Valid two-, three- and four-byte sequences with more ASCII after them, so text that
        // returns to ASCII must still be accepted.
        cases.push_back({"ASCII then valid multi-byte text", text(ascii + "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC" + ascii),
                         true, true});
    }
    for (const auto &g : goldenFrames()) {
        QByteArray bytes;
        boxformat::encodeValue(g.value, bytes);
        // Bytes values and integers beyond kMaxExactInt decode but are not kinds the quick check
        // takes; every other golden must pass both.
        const bool other = g.value.isBytes() || (g.value.isInt() && std::llabs(g.value.toInt()) > boxformat::kMaxExactInt);
        cases.push_back({g.name, bytes, true, !other});
    }
    for (const auto &c : cases) {
        bool decodes = true;
        // Decoding succeeds unless DecodeError is thrown.
        try {
            decode(c.bytes);
        } catch (const boxformat::DecodeError &) {
            decodes = false;
        }
        EXPECT_EQ(decodes, c.decodes) << c.name;
        EXPECT_EQ(boxformat::isPlainRecord(c.bytes.constData(), c.bytes.size()), c.quick) << c.name;
    }
}

// A frame whose check value is right but whose content does not decode makes the opening fail.
TEST_F(BoxGoldenBytes, GoodCheckValueWithUndecodableContentFailsTheOpen) {
    struct Case {
        const char *name;
        QByteArray keyAndValue;
    };
    // Kind 2 is not a key kind the format knows. The text key claims 9 bytes, but the frame ends
    // after 2. The last case hides invalid UTF-8 inside a mixed list inside a map.
    const std::vector<Case> cases = {
        {"unknown type", QByteArray("\x00\x01\x00\x00\x00\x0d", 6)},
        {"reserved references type", QByteArray("\x00\x01\x00\x00\x00\x0c", 6) + u32le(0)},
        {"unknown key kind", QByteArray("\x02\x01\x00\x00\x00\x00", 6)},
        {"text key longer than the frame", QByteArray("\x01\x09" "ab", 4)},
        {"invalid UTF-8 deep in a record",
         QByteArray("\x00\x01\x00\x00\x00\x0b", 6) + u32le(1) + QByteArray("\x04") + u32le(1) + "t" +
             QByteArray("\x0a") + u32le(1) + QByteArray("\x04") + u32le(1) + "\xFF"},
    };
    for (const auto &c : cases) {
        // A valid text record comes first, so the failure comes from the second frame, after one
        // good frame was read.
        const QByteArray good = rawFrame(QByteArray("\x00\x00\x00\x00\x00\x04", 6) + u32le(2) + "ok");
        // rawFrame computes a correct CRC, so only the content can make the opening fail.
        const QByteArray file = good + rawFrame(c.keyAndValue);
        writeFile(boxPath(QStringLiteral("bad")), file);
        const QString error = boxErrorOf([&] { open(QStringLiteral("bad")); });
        EXPECT_TRUE(error.contains(QStringLiteral("\"bad\""))) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(Boxes::isOpen(QStringLiteral("bad"))) << c.name;
        // The failed open must leave the file exactly as written and no lock file behind.
        EXPECT_EQ(readFile(boxPath(QStringLiteral("bad"))), file) << c.name;
        EXPECT_FALSE(QFile::exists(lockPath(QStringLiteral("bad")))) << c.name;
    }
}
