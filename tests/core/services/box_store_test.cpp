// The box store's behaviour: reads, writes, automatic keys, deletions, registry, damage repair, wrong keys,
// compaction and failed writes.
#include "support/storage_test_support.h"

#include "core/services/box_cipher.h"
#include "core/services/box_frame.h"
#include "core/services/crc32.h"

#include <QFileInfo>
#include <QSet>

#include <functional>

#include <csignal>
#include <limits>
#include <sys/resource.h>

using namespace storagetest;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

// A 32-byte key made of one repeated character. Different fill characters give different keys, and
// the wrong-key test relies on that.
QByteArray keyBytes(char fill) { return QByteArray(32, fill); }

std::shared_ptr<BoxCipher> cipherOf(char fill) { return std::make_shared<BoxCipher>(keyBytes(fill)); }

// The default fill is 'k'. Tests that scan an encrypted file therefore seed the scanner with
// cipherOf('k')->keyCheck() to match.
BoxOpenOptions encrypted(char fill = 'k') {
    BoxOpenOptions o;
    o.cipher = cipherOf(fill);
    return o;
}

// A watch-history record as the application stores it.
Value record(int id, const QString &title) {
    // Built fresh on each call, so a reread value is compared against an equal, independently
    // built one. The map mixes booleans, texts, integers, doubles, a list and a null.
    return Value(ValueMap{{"adult", false},
                          {"backdrop_path", "/b.jpg"},
                          {"id", id},
                          {"title", title},
                          {"overview", "An overview."},
                          {"media_type", "movie"},
                          {"genre_ids", ValueList{28, 12}},
                          {"popularity", 12.5},
                          {"vote_average", 7.3},
                          {"progress", 0.25},
                          {"last_position_ms", 120000},
                          {"season_number", Value()},
                          {"last_watched_at", "2024-05-01T10:00:00.000"}});
}

// One frame as the format scanner reports it: its byte offset and total length in the file, its
// key, and whether it marks a deletion rather than a value.
struct ScannedFrame {
    qsizetype offset;
    qsizetype length;
    BoxKey key;
    bool deletion;
};

// Walks every frame of a raw box file. Plain files use seed 0, and encrypted ones need the
// cipher's keyCheck as seed. The test fails unless the scanner stops at the clean end, so every
// scan also asserts that the file has no damaged tail.
QList<ScannedFrame> scan(const QByteArray &file, quint32 seed = 0) {
    QList<ScannedFrame> out;
    boxformat::FrameScanner scanner(file.constData(), file.size(), seed);
    while (auto f = scanner.next()) out.append({f->offset, f->length, f->key, f->isDeletion()});
    EXPECT_EQ(scanner.stop(), boxformat::FrameScanner::Stop::End);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Reads and writes

class BoxBasics : public BoxTestBase, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter picks plain (false) or encrypted (true) storage, so each basic test runs once
    // per format.
    BoxOpenOptions options() const { return GetParam() ? encrypted() : BoxOpenOptions{}; }
};

// Reopening an empty box leaves its file at zero bytes in both formats, so an encrypted box writes
// nothing to an empty file either.
TEST_P(BoxBasics, MissingFileIsCreatedAndEmptyFileOpensEmpty) {
    auto box = open(QStringLiteral("fresh"), options());
    EXPECT_TRUE(QFileInfo::exists(boxPath(QStringLiteral("fresh"))));
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(box->length(), 0);
    EXPECT_EQ(box->isEncrypted(), GetParam());
    box = reopen(box, options());
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(QFileInfo(boxPath(QStringLiteral("fresh"))).size(), 0);
}

TEST_P(BoxBasics, EntriesSurviveReopening) {
    auto box = open(QStringLiteral("library_box"), options());
    run(box->put(550, record(550, QStringLiteral("Fight Club"))));
    run(box->put(27205, record(27205, QStringLiteral("Inception"))));
    run(box->put("query", QStringLiteral("the office")));
    // The empty text is an accepted key and a null an accepted value; contains("") below checks
    // that the pair came back.
    run(box->put("", Value()));
    // Byte-order marks are ordinary characters of keys and texts.
    const QString bom(QChar(0xFEFF));
    const Value bomValue(ValueMap{{bom + "k", bom + bom + "v"}});
    run(box->put(bom + "key", bomValue));
    box = reopen(box, options());
    // Five distinct keys were written: 550, 27205, "query", "" and the byte-order-mark key.
    EXPECT_EQ(box->length(), 5);
    EXPECT_EQ(box->get(bom + "key"), bomValue);
    EXPECT_EQ(box->get(550), record(550, QStringLiteral("Fight Club")));
    EXPECT_EQ(box->get(27205)["title"], Value("Inception"));
    EXPECT_EQ(box->get("query"), Value("the office"));
    EXPECT_TRUE(box->contains(""));
    EXPECT_FALSE(box->contains(1));
    // get with a default answers the default when the key is missing.
    EXPECT_EQ(box->get(1, Value("fallback")), Value("fallback"));
}

TEST_P(BoxBasics, PuttingAKeyAgainKeepsBothFramesAndTheSecondValue) {
    auto box = open(QStringLiteral("twice"), options());
    run(box->put(7, "first"));
    run(box->put(7, "second"));
    EXPECT_EQ(box->get(7), Value("second"));
    // Overwriting leaves the first frame in the file and counts it as obsolete. The count is
    // rebuilt from the file on reopening, as the check after reopen shows.
    EXPECT_EQ(box->obsoleteFrameCount(), 1);
    const quint32 seed = GetParam() ? cipherOf('k')->keyCheck() : 0;
    // Both frames are still in the file: the second put appended rather than rewriting the first.
    EXPECT_EQ(scan(readFile(boxPath(QStringLiteral("twice"))), seed).size(), 2);
    box = reopen(box, options());
    EXPECT_EQ(box->get(7), Value("second"));
    EXPECT_EQ(box->obsoleteFrameCount(), 1);
}

TEST_P(BoxBasics, PutAllAppendsOneFramePerPairInTheGivenOrder) {
    auto box = open(QStringLiteral("many"), options());
    // Key 3 appears twice, so four frames are appended. The later value 4 wins, and the frame
    // holding 2 becomes the one obsolete frame.
    run(box->putAll({{"z", 1}, {3, 2}, {"a", 3}, {3, 4}}));
    const quint32 seed = GetParam() ? cipherOf('k')->keyCheck() : 0;
    const auto frames = scan(readFile(boxPath(QStringLiteral("many"))), seed);
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(frames[0].key, BoxKey("z"));
    EXPECT_EQ(frames[1].key, BoxKey(3));
    EXPECT_EQ(frames[2].key, BoxKey("a"));
    EXPECT_EQ(frames[3].key, BoxKey(3));
    EXPECT_EQ(box->get(3), Value(4));
    EXPECT_EQ(box->obsoleteFrameCount(), 1);
    // The index records where each live frame sits.
    EXPECT_EQ(box->frameLocation(3)->offset, frames[3].offset);
    EXPECT_EQ(box->frameLocation(3)->length, frames[3].length);
    // The first pair of the batch lands at the start of the empty file.
    EXPECT_EQ(box->frameLocation("z")->offset, 0);
}

TEST_P(BoxBasics, AutomaticKeysFollowTheLargestIntegerKey) {
    auto box = open(QStringLiteral("auto"), options());
    // In an empty box, automatic keys start at 0.
    EXPECT_EQ(run(box->add("a")), 0u);
    EXPECT_EQ(run(box->add("b")), 1u);
    run(box->put(10, "c"));
    run(box->put("text keys do not count", "d"));
    // After put(10), the next automatic key is 11, one past the largest integer key. The text key
    // plays no part.
    EXPECT_EQ(run(box->add("e")), 11u);
    box = reopen(box, options());
    // The counter survives reopening: 12 follows the stored key 11.
    EXPECT_EQ(run(box->add("f")), 12u);
    EXPECT_EQ(box->get(12), Value("f"));
    // clear answers the number of entries removed. Keys 0, 1, 10, 11, 12 and the text key make 6,
    // and afterwards automatic keys start again at 0.
    EXPECT_EQ(run(box->clear()), 6);
    EXPECT_EQ(run(box->add("g")), 0u);
}

TEST_P(BoxBasics, DeletingAbsentKeysWritesNothing) {
    auto box = open(QStringLiteral("del"), options());
    run(box->putAll({{1, "one"}, {2, "two"}}));
    const QString path = boxPath(QStringLiteral("del"));
    const QByteArray before = readFile(path);
    run(box->remove(3));
    run(box->removeAll({"x", 4}));
    // Neither call for absent keys changed a single byte of the file.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(box->obsoleteFrameCount(), 0);

    // Present keys get one deletion frame each, a key named twice only one.
    run(box->removeAll({3, 1, 1}));
    const quint32 seed = GetParam() ? cipherOf('k')->keyCheck() : 0;
    const auto frames = scan(readFile(path), seed);
    // The file holds two earlier value frames plus one deletion frame for key 1. The absent key 3
    // and the repeated 1 add nothing.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_TRUE(frames[2].deletion);
    EXPECT_EQ(frames[2].key, BoxKey(1));
    EXPECT_EQ(box->keys(), QList<BoxKey>{2});
    // The value frame of key 1 counts as obsolete once the deletion is written.
    EXPECT_EQ(box->obsoleteFrameCount(), 1);
    box = reopen(box, options());
    EXPECT_EQ(box->keys(), QList<BoxKey>{2});
}

TEST_P(BoxBasics, ClearEmptiesBoxAndFile) {
    auto box = open(QStringLiteral("clr"), options());
    run(box->putAll({{1, "one"}, {"k", "v"}, {1, "again"}}));
    // Three frames but only two distinct keys, so clear answers 2. It also truncates the file to
    // zero bytes and resets the obsolete count.
    EXPECT_EQ(run(box->clear()), 2);
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(box->obsoleteFrameCount(), 0);
    EXPECT_EQ(QFileInfo(boxPath(QStringLiteral("clr"))).size(), 0);
    run(box->put("after", 1));
    box = reopen(box, options());
    EXPECT_EQ(box->keys(), QList<BoxKey>{"after"});
}

// Test names end in /Plain or /Encrypted instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, BoxBasics, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Encrypted" : "Plain"; });

class BoxKeysAndTypes : public BoxTestBase {};

TEST_F(BoxKeysAndTypes, TheRevisionMovesWithEveryChangeOfTheEntriesAndOnlyThen) {
    auto box = open(QStringLiteral("rev"));
    auto other = open(QStringLiteral("rev_other"));
    // Even two freshly opened boxes have different revisions. The seen set then demands that every
    // later change produces a value never seen before in either box.
    EXPECT_NE(box->revision(), other->revision());
    QSet<quint64> seen{box->revision(), other->revision()};
    const struct {
        const char *name;
        std::function<void()> change;
        bool changes;
    } steps[] = {
        {"put", [&] { run(box->put("a", 1)); }, true},
        {"put of the same value", [&] { run(box->put("a", 1)); }, true},
        {"add", [&] { run(box->add(2)); }, true},
        {"remove", [&] { run(box->remove("a")); }, true},
        {"remove of a missing key", [&] { run(box->remove("a")); }, false},
        {"rejected key", [&] { boxErrorOf([&] { run(box->put(-1, 1)); }); }, false},
        {"reads", [&] { (void)box->values(); (void)box->get(0); }, false},
        {"compaction", [&] { run(box->compact()); }, false},
        {"clear", [&] { run(box->clear()); }, true},
        {"a write to another box", [&] { run(other->put("b", 1)); }, false},
    };
    // The steps run in order on the same box. The remove of a missing key depends on the remove
    // before it, and clear empties whatever put and add left behind.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const quint64 before = box->revision();
        step.change();
        if (step.changes) {
            // A changing step must produce a brand-new revision, not just a different one. Writing
            // the same value again still counts as a change.
            EXPECT_FALSE(seen.contains(box->revision()));
            seen.insert(box->revision());
        } else {
            EXPECT_EQ(box->revision(), before);
        }
    }
    const quint64 last = box->revision();
    box = reopen(box);
    // Reopening yields a fresh revision too, so a revision read from the old object does not match
    // the new one.
    EXPECT_NE(box->revision(), last);
}

// Integer keys must lie in 0..4294967295 and text keys within 255 UTF-8 bytes. Each rejected key
// is tried through put, putAll and remove, and nothing may reach the file.
TEST_F(BoxKeysAndTypes, KeysOutsideTheLayoutAreRejectedBeforeWriting) {
    auto box = open(QStringLiteral("limits"));
    run(box->put("keep", 1));
    const QByteArray before = readFile(boxPath(QStringLiteral("limits")));
    const QString e256 = QString(128, QChar(0xE9));  // 256 bytes of UTF-8
    // Rejected keys: one below the integer range, one above it, 256 bytes made of two-byte
    // characters, and 256 one-byte characters.
    const QList<BoxKey> rejected = {-1, std::int64_t(4294967296LL), e256, QString(256, QLatin1Char('x'))};
    for (const auto &key : rejected) {
        EXPECT_FALSE(boxErrorOf([&] { run(box->put(key, 1)); }).isEmpty()) << key.describe().toStdString();
        // The valid first pair is not written either. A batch with one bad key is refused as a
        // whole, as the key list checked below confirms.
        EXPECT_FALSE(boxErrorOf([&] { run(box->putAll({{"fine", 1}, {key, 2}})); }).isEmpty());
        EXPECT_FALSE(boxErrorOf([&] { run(box->remove(key)); }).isEmpty());
    }
    EXPECT_EQ(readFile(boxPath(QStringLiteral("limits"))), before);
    EXPECT_EQ(box->keys(), QList<BoxKey>{"keep"});

    // The accepted edges: 0, 2^32-1, 255 ASCII bytes, and 127 two-byte characters plus one byte,
    // which is also 255 bytes.
    const QList<BoxKey> accepted = {0, 4294967295u, QString(255, QLatin1Char('x')), QString(127, QChar(0xE9)) + "x"};
    for (const auto &key : accepted) run(box->put(key, key.toValue()));
    box = reopen(box);
    for (const auto &key : accepted) EXPECT_EQ(box->get(key), key.toValue()) << key.describe().toStdString();
}

TEST_F(BoxKeysAndTypes, ABoxOfTextsOrMapsRefusesOtherValues) {
    BoxOpenOptions texts;
    texts.valueType = BoxValueType::Text;
    auto history = open(QStringLiteral("search_history"), texts);
    run(history->add("dune"));
    EXPECT_FALSE(boxErrorOf([&] { run(history->add(Value(ValueMap{{"q", "dune"}}))); }).isEmpty());
    // The batch fails on its second pair and its first pair is not stored, so the length stays 1.
    EXPECT_FALSE(boxErrorOf([&] { run(history->putAll({{5, "ok"}, {6, 6}})); }).isEmpty());
    EXPECT_EQ(history->length(), 1);

    BoxOpenOptions maps;
    maps.valueType = BoxValueType::Map;
    auto library = open(QStringLiteral("library_box"), maps);
    EXPECT_FALSE(boxErrorOf([&] { run(library->put(1, Value())); }).isEmpty());
    run(library->put(1, record(1, QStringLiteral("A"))));
    // The file holds exactly one frame, so the refused null value wrote nothing.
    EXPECT_EQ(QFileInfo(boxPath(QStringLiteral("library_box"))).size(),
              library->frameLocation(1)->length);
}

TEST_F(BoxKeysAndTypes, IntegersBeyondADoubleSurviveExactly) {
    auto box = open(QStringLiteral("big"));
    // 2^53+1 has no exact double, and the int64 extremes test both ends. The values are stored
    // under automatic keys 0..4 and once more nested in a list.
    const QList<std::int64_t> values = {(std::int64_t(1) << 53), (std::int64_t(1) << 53) + 1, -(std::int64_t(1) << 60) - 1,
                                        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    ValueList list;
    for (auto v : values) {
        run(box->add(Value(v)));
        list.append(Value(v));
    }
    run(box->put("list", Value(list)));
    box = reopen(box);
    for (int i = 0; i < values.size(); ++i) EXPECT_EQ(box->get(i), Value(values[i])) << values[i];
    EXPECT_EQ(box->get("list"), Value(list));
}

// ---------------------------------------------------------------------------------------------------------------
// Registry, opening and closing

class BoxRegistry : public BoxTestBase {};

// Names are folded to lower case. The box reports and files itself under "library_box", and every
// spelling of the name finds the same object.
TEST_F(BoxRegistry, OpenBoxesAreFoundByNameInAnyCase) {
    BoxOpenOptions maps;
    maps.valueType = BoxValueType::Map;
    auto box = open(QStringLiteral("Library_Box"), maps);
    EXPECT_EQ(box->name(), QStringLiteral("library_box"));
    EXPECT_TRUE(QFileInfo::exists(boxPath(QStringLiteral("library_box"))));
    EXPECT_EQ(open(QStringLiteral("library_box"), maps), box);
    EXPECT_EQ(open(QStringLiteral("LIBRARY_BOX")), box);  // no specific type asked for
    EXPECT_EQ(Boxes::box(QStringLiteral("library_box"), BoxValueType::Map), box);
    EXPECT_EQ(Boxes::box(QStringLiteral("library_BOX")), box);

    // Asking for a different value type than the box was opened with is an error, both through
    // Boxes::box and through open. Boxes::box of a name that was never opened is an error too.
    EXPECT_FALSE(boxErrorOf([] { Boxes::box(QStringLiteral("library_box"), BoxValueType::Text); }).isEmpty());
    BoxOpenOptions texts;
    texts.valueType = BoxValueType::Text;
    EXPECT_FALSE(boxErrorOf([&] { open(QStringLiteral("library_box"), texts); }).isEmpty());
    EXPECT_FALSE(boxErrorOf([] { Boxes::box(QStringLiteral("playlists_box")); }).isEmpty());
}

TEST_F(BoxRegistry, ClosingReleasesTheFilesAndTheName) {
    auto box = open(QStringLiteral("closing"));
    run(box->put(1, "one"));
    // The lock file exists only while the box is open.
    EXPECT_TRUE(QFileInfo::exists(lockPath(QStringLiteral("closing"))));
    run(box->close());
    EXPECT_FALSE(box->isOpen());
    EXPECT_FALSE(QFileInfo::exists(lockPath(QStringLiteral("closing"))));
    EXPECT_FALSE(Boxes::isOpen(QStringLiteral("closing")));
    // A closed box refuses writes.
    EXPECT_FALSE(boxErrorOf([&] { run(box->put(2, "two")); }).isEmpty());
    run(box->close());  // closing twice does nothing

    auto again = open(QStringLiteral("closing"));
    // Opening after close gives a new object that still holds the stored data.
    EXPECT_NE(again, box);
    EXPECT_EQ(again->get(1), Value("one"));
}

TEST_F(BoxRegistry, ABoxOpensInAGivenFolder) {
    QTemporaryDir cache;
    BoxOpenOptions options;
    // The path has a trailing slash and folders that do not exist yet. The expected file is the
    // name plus .hive directly in that folder.
    options.directory = cache.path() + QStringLiteral("/nested/cache/");
    auto box = open(QStringLiteral("dio_cache"), options);
    run(box->put("GET https://example.test/", Value(QByteArray("answer"))));
    EXPECT_TRUE(QFileInfo::exists(cache.path() + QStringLiteral("/nested/cache/dio_cache.hive")));
    // Nothing is written to the default test folder.
    EXPECT_FALSE(QFileInfo::exists(boxPath(QStringLiteral("dio_cache"))));
    box = reopen(box, options);
    EXPECT_EQ(box->get("GET https://example.test/"), Value(QByteArray("answer")));
}

TEST_F(BoxRegistry, NamesThatAreNoFileNamesAreRefused) {
    // The empty name, the dot names and any name containing a slash are all refused.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../outside"),
                                QStringLiteral("a/b")})
        EXPECT_FALSE(boxErrorOf([&] { open(name); }).isEmpty()) << name.toStdString();
}

// Encrypting equal plaintexts gives different bytes, so equal values cannot be spotted in the
// file. Both still decrypt to the same plaintext.
TEST_F(BoxRegistry, TheSameValueEncryptedTwiceDiffersAndBothDecode) {
    auto box = open(QStringLiteral("sealed"), encrypted());
    run(box->put(1, "secret"));
    run(box->put(2, "secret"));
    const QByteArray file = readFile(boxPath(QStringLiteral("sealed")));
    const auto frames = scan(file, cipherOf('k')->keyCheck());
    ASSERT_EQ(frames.size(), 2);
    // Value bytes: after length, key kind and integer key, before the check value.
    const QByteArray v1 = file.mid(frames[0].offset + 9, frames[0].length - 13);
    const QByteArray v2 = file.mid(frames[1].offset + 9, frames[1].length - 13);
    EXPECT_NE(v1, v2);
    // The plaintext appears nowhere in the encrypted file.
    EXPECT_FALSE(file.contains("secret"));
    QByteArray p1, p2;
    ASSERT_TRUE(cipherOf('k')->decrypt(v1.constData(), v1.size(), p1));
    ASSERT_TRUE(cipherOf('k')->decrypt(v2.constData(), v2.size(), p2));
    EXPECT_EQ(p1, p2);
    box = reopen(box, encrypted());
    EXPECT_EQ(box->get(1), Value("secret"));
    EXPECT_EQ(box->get(2), Value("secret"));
}

// Values of every kind come back after reopening, whichever is read first and however often.
TEST_P(BoxBasics, ValuesOfEveryKindReadBackAfterReopening) {
    // Keys 1..5 come first, then "t". Integer keys precede text keys, so this list is also the
    // order in which values() answers.
    const QList<std::pair<BoxKey, Value>> entries = {
        {1, record(1, QStringLiteral("One"))},
        {2, Value(QByteArray("\x00\x01\xff", 3))},
        {3, Value(std::int64_t(1152921504606846977LL))},
        {4, Value(ValueList{1, "a", Value(), ValueMap{{"k", ValueList{true, false}}}})},
        {5, record(5, QStringLiteral("Five"))},
        {"t", Value(QStringLiteral("text"))},
    };
    auto box = open(QStringLiteral("kinds"), options());
    BoxEntries all;
    for (const auto &e : entries) all.append(e);
    run(box->putAll(all));
    // Round 0 reads every key in reverse before calling values(); round 1 calls values() first.
    // Decoding must give the same result whichever value is read first.
    for (int order = 0; order < 2; ++order) {
        box = reopen(box, options());
        if (order == 0) {
            for (auto it = entries.crbegin(); it != entries.crend(); ++it) EXPECT_EQ(box->get(it->first), it->second);
        }
        QList<Value> expected;
        for (const auto &e : entries) expected.append(e.second);
        EXPECT_EQ(box->values(), expected);
        // A second read of the same key answers the same value.
        EXPECT_EQ(box->get(5), entries[4].second);
    }
}

// Every frame is checked at opening, also where its value would only be decoded when first read.
TEST_F(BoxRegistry, AnEncryptedRecordThatDoesNotDecodeFailsTheOpen) {
    // A frame whose check value is valid but whose body does not decode must fail the open, rather
    // than fail later on the first read.
    auto box = open(QStringLiteral("sealed"), encrypted());
    run(box->put(1, record(1, QStringLiteral("One"))));
    run(box->close());
    // A map record whose one text holds invalid UTF-8, encrypted and framed under the box's key.
    QByteArray plain = QByteArray("\x0b\x01\x00\x00\x00\x04\x01\x00\x00\x00t\x04\x01\x00\x00\x00\xff", 17);
    // Four placeholder bytes for the length, filled in once the size of the encrypted body is
    // known.
    QByteArray frame(4, '\0');
    frame += QByteArray("\x00\x02\x00\x00\x00", 5);
    // encrypt appends the sealed body to the end of the frame.
    cipherOf('k')->encrypt(plain.constData(), plain.size(), frame);
    // The length counts the whole frame, including the 4-byte check value appended below.
    const quint32 length = quint32(frame.size() + 4);
    // The length is stored little-endian, lowest byte first.
    for (int i = 0; i < 4; ++i) frame[i] = char((length >> (8 * i)) & 0xff);
    // The check value covers every byte before it and is seeded with keyCheck, as scan does for
    // encrypted files. The frame therefore passes its check, and only decoding fails.
    const quint32 check = boxformat::crc32(frame.constData(), std::size_t(frame.size()), cipherOf('k')->keyCheck());
    for (int i = 0; i < 4; ++i) frame.append(char((check >> (8 * i)) & 0xff));
    const QByteArray file = readFile(boxPath(QStringLiteral("sealed"))) + frame;
    writeFile(boxPath(QStringLiteral("sealed")), file);
    const QString error = boxErrorOf([&] { open(QStringLiteral("sealed"), encrypted()); });
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be decoded"))) << error.toStdString();
    EXPECT_FALSE(Boxes::isOpen(QStringLiteral("sealed")));
    // The failed open neither rewrites nor truncates the file.
    EXPECT_EQ(readFile(boxPath(QStringLiteral("sealed"))), file);
}

// ---------------------------------------------------------------------------------------------------------------
// Damage and wrong keys

class BoxDamage : public BoxTestBase, public ::testing::WithParamInterface<bool> {
protected:
    BoxOpenOptions options() const { return GetParam() ? encrypted() : BoxOpenOptions{}; }

    // A box of three entries; answers the file and the offset of its last frame.
    std::pair<QByteArray, qsizetype> threeEntries() {
        auto box = open(QStringLiteral("damaged"), options());
        run(box->put(1, record(1, QStringLiteral("One"))));
        run(box->put("two", "Two"));
        run(box->put(3, record(3, QStringLiteral("Three"))));
        // Key 3 was written last, so its offset is where repair is expected to cut the file.
        const qsizetype last = box->frameLocation(3)->offset;
        run(box->close());
        return {readFile(boxPath(QStringLiteral("damaged"))), last};
    }

    // Writes the damaged bytes and opens the box. The open must drop the last frame and truncate
    // the file back to where that frame began.
    void expectEarlierEntriesOnly(const QByteArray &damaged, qsizetype last, const std::string &what) {
        writeFile(boxPath(QStringLiteral("damaged")), damaged);
        auto box = open(QStringLiteral("damaged"), options());
        EXPECT_EQ(box->keys(), (QList<BoxKey>{1, "two"})) << what;
        EXPECT_EQ(box->get(1), record(1, QStringLiteral("One"))) << what;
        EXPECT_EQ(QFileInfo(boxPath(QStringLiteral("damaged"))).size(), last) << what;
        // The next write goes where the damaged frame began.
        run(box->put(4, "four"));
        EXPECT_EQ(box->frameLocation(4)->offset, last) << what;
        run(box->close());
        box = open(QStringLiteral("damaged"), options());
        // After a later reopen, keys 1, 4 and "two" are all present, which shows the repaired file
        // is sound.
        EXPECT_EQ(box->keys(), (QList<BoxKey>{1, 4, "two"})) << what;
        run(box->close());
    }
};

TEST_P(BoxDamage, ACutAnywhereInTheLastFrameKeepsTheEarlierEntries) {
    const auto [file, last] = threeEntries();
    // Tries every cut from one byte into the last frame up to one byte short of its end. A cut
    // exactly at `last` would leave an undamaged file.
    for (qsizetype cut = last + 1; cut < file.size(); ++cut)
        expectEarlierEntriesOnly(file.left(cut), last, "cut at " + std::to_string(cut));
}

TEST_P(BoxDamage, AFlippedByteInTheLastCheckValueKeepsTheEarlierEntries) {
    const auto [file, last] = threeEntries();
    // Flips bit 0x20 in each of the last four bytes, which hold the last frame's check value.
    for (qsizetype at = file.size() - 4; at < file.size(); ++at) {
        QByteArray damaged = file;
        damaged[at] = char(damaged[at] ^ 0x20);
        expectEarlierEntriesOnly(damaged, last, "flip at " + std::to_string(at));
    }
    QByteArray zeroLength = file;
    // Zeroes the last frame's length field, which is too short to hold even the length and check
    // value.
    zeroLength[last] = zeroLength[last + 1] = zeroLength[last + 2] = zeroLength[last + 3] = 0;
    expectEarlierEntriesOnly(zeroLength, last, "length below 8");
}

// A complete first frame that fails its check is not repaired by truncation. The open fails, names
// the box in quotes and leaves the file as it was.
TEST_P(BoxDamage, AFirstFrameFailingItsCheckFailsTheOpenAndKeepsTheFile) {
    auto box = open(QStringLiteral("damaged"), options());
    run(box->put(1, "only"));
    run(box->close());
    QByteArray file = readFile(boxPath(QStringLiteral("damaged")));
    file[file.size() - 1] = char(file[file.size() - 1] ^ 1);
    writeFile(boxPath(QStringLiteral("damaged")), file);
    const QString error = boxErrorOf([&] { open(QStringLiteral("damaged"), options()); });
    EXPECT_TRUE(error.contains(QStringLiteral("\"damaged\""))) << error.toStdString();
    EXPECT_EQ(readFile(boxPath(QStringLiteral("damaged"))), file);

    // A first frame cut short is an interrupted first write: nothing was stored yet.
    writeFile(boxPath(QStringLiteral("damaged")), file.left(6));
    EXPECT_TRUE(open(QStringLiteral("damaged"), options())->isEmpty());
    // The partial first frame is truncated away, leaving an empty file.
    EXPECT_EQ(QFileInfo(boxPath(QStringLiteral("damaged"))).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, BoxDamage, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Encrypted" : "Plain"; });

class BoxWrongKey : public BoxTestBase {};

// Covers three mismatches between the key a box was written with and the key given at opening.
// Each must fail without changing the file, registering the box or leaving a lock file.
TEST_F(BoxWrongKey, TheBoxDoesNotOpenAndItsFileStaysUnchanged) {
    struct Case {
        const char *name;
        std::optional<char> writtenWith;
        std::optional<char> openedWith;
    };
    const std::vector<Case> cases = {
        {"another key", 'a', 'b'},
        {"no key for an encrypted box", 'a', std::nullopt},
        {"a key for a plain box", std::nullopt, 'b'},
    };
    for (const auto &c : cases) {
        const QString name = QStringLiteral("wrong");
        // All cases share one name, so each starts from a fresh file.
        QFile::remove(boxPath(name));
        auto box = open(name, c.writtenWith ? encrypted(*c.writtenWith) : BoxOpenOptions{});
        run(box->putAll({{1, record(1, QStringLiteral("kept"))}, {"q", "kept"}}));
        run(box->close());
        const QByteArray before = readFile(boxPath(name));

        const QString error = boxErrorOf([&] { open(name, c.openedWith ? encrypted(*c.openedWith) : BoxOpenOptions{}); });
        EXPECT_TRUE(error.contains(QStringLiteral("\"wrong\""))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(readFile(boxPath(name)), before) << c.name;
        EXPECT_FALSE(Boxes::isOpen(name)) << c.name;
        // The failed open leaves no lock file behind.
        EXPECT_FALSE(QFileInfo::exists(lockPath(name))) << c.name;

        // The right key still opens it with everything in it.
        box = open(name, c.writtenWith ? encrypted(*c.writtenWith) : BoxOpenOptions{});
        EXPECT_EQ(box->get("q"), Value("kept")) << c.name;
        run(box->close());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Compaction

class BoxCompaction : public BoxTestBase {
protected:
    // `live` keys, then `obsolete` replacements of key 0 (or put/delete pairs when no key stays live).
    std::shared_ptr<Box> withObsolete(int live, int obsolete) {
        auto box = open(QStringLiteral("compacting"));
        BoxEntries entries;
        for (int i = 0; i < live; ++i) entries.append({i, Value(QStringLiteral("value %1").arg(i))});
        // putAll is skipped when no key stays live.
        if (!entries.isEmpty()) run(box->putAll(entries));
        for (int i = 0; i < obsolete; ++i) {
            if (live > 0) {
                // Each replacement of key 0 makes one more frame obsolete.
                run(box->put(0, Value(QStringLiteral("again %1").arg(i))));
            } else {
                // A put followed by a remove of the same key. The cases below expect each such
                // pair to add one to the obsolete count.
                run(box->put("gone", i));
                run(box->remove("gone"));
            }
        }
        return box;
    }
};

TEST_F(BoxCompaction, RunsAboveSixtyObsoleteFramesAndFifteenPercentOfTheLiveKeys) {
    struct Case {
        int live;
        int obsolete;
        bool compacted;
    };
    // Compaction runs when the obsolete count exceeds 60 and also exceeds 15% of the live keys.
    // For 400 live, 15% is 60, so 61 compacts; for 500 it is 75, so 61 does not but 76 does. 406
    // gives 60.9 and 407 gives 61.05.
    const std::vector<Case> cases = {
        {0, 60, false},  {0, 61, true},  {1, 60, false},   {1, 61, true},    {100, 60, false},
        {400, 61, true}, {500, 61, false}, {406, 61, true}, {407, 61, false}, {500, 76, true},
    };
    for (const auto &c : cases) {
        const std::string what = std::to_string(c.live) + " live, " + std::to_string(c.obsolete) + " obsolete";
        auto box = withObsolete(c.live, c.obsolete);
        const qint64 size = QFileInfo(boxPath(QStringLiteral("compacting"))).size();
        qint64 liveBytes = 0;
        // The sum of the live frames' lengths. After a compaction the file holds exactly these
        // bytes; otherwise obsolete frames make it larger.
        for (const auto &k : box->keys()) liveBytes += box->frameLocation(k)->length;
        if (c.compacted) {
            EXPECT_EQ(box->obsoleteFrameCount(), 0) << what;
            EXPECT_EQ(size, liveBytes) << what;
        } else {
            EXPECT_EQ(box->obsoleteFrameCount(), c.obsolete) << what;
            EXPECT_GT(size, liveBytes) << what;
        }
        EXPECT_EQ(box->length(), c.live) << what;
        run(box->close());
        // Each case starts from an empty file.
        QFile::remove(boxPath(QStringLiteral("compacting")));
    }
}

TEST_F(BoxCompaction, FramesMoveUpInFileOrderAndTheContentStays) {
    auto box = open(QStringLiteral("compacting"), encrypted());
    for (int i = 0; i < 20; ++i) run(box->put(i, record(i, QStringLiteral("Title %1").arg(i))));
    run(box->put("text", "t"));
    // Even keys get a second frame and three odd keys get a deletion, so obsolete frames are
    // spread through the file.
    for (int i = 0; i < 20; i += 2) run(box->put(i, record(i, QStringLiteral("Changed %1").arg(i))));
    run(box->removeAll({1, 3, 5}));
    const QList<BoxKey> keys = box->keys();
    const QList<Value> values = box->values();
    // The live frames in their file order before compaction.
    QList<BoxKey> fileOrder = keys;
    // Sorting the live keys by their current offset gives the order that compaction must keep.
    std::sort(fileOrder.begin(), fileOrder.end(),
              [&](const BoxKey &a, const BoxKey &b) { return box->frameLocation(a)->offset < box->frameLocation(b)->offset; });

    run(box->compact());
    EXPECT_EQ(box->obsoleteFrameCount(), 0);
    // After compaction, frames must sit back to back from offset 0, each at the sum of the lengths
    // before it.
    qint64 expectedOffset = 0;
    for (const auto &k : fileOrder) {
        EXPECT_EQ(box->frameLocation(k)->offset, expectedOffset) << k.describe().toStdString();
        expectedOffset += box->frameLocation(k)->length;
    }
    const QByteArray file = readFile(boxPath(QStringLiteral("compacting")));
    EXPECT_EQ(file.size(), expectedOffset);
    // Scanning with the key's seed confirms that the rewritten frames keep valid check values, in
    // that same order.
    const auto frames = scan(file, cipherOf('k')->keyCheck());
    ASSERT_EQ(frames.size(), fileOrder.size());
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].key, fileOrder[i]);
        EXPECT_EQ(frames[i].offset, box->frameLocation(fileOrder[i])->offset);
    }
    EXPECT_EQ(box->keys(), keys);
    EXPECT_EQ(box->values(), values);
    run(box->put("after", 1));  // appends at the new end
    EXPECT_EQ(box->frameLocation("after")->offset, expectedOffset);
    box = reopen(box, encrypted());
    // The added text key "after" changes what follows the integer-keyed values. So only the old
    // values minus the last are compared here, and "text" is checked separately.
    EXPECT_EQ(box->values().mid(0, values.size() - 1), values.mid(0, values.size() - 1));
    EXPECT_EQ(box->get("text"), Value("t"));
    // Compaction leaves no compaction file behind.
    EXPECT_FALSE(QFileInfo::exists(compactionPath(QStringLiteral("compacting"))));
}

TEST_F(BoxCompaction, ALeftoverCompactionFileBesideTheBoxFileIsDeleted) {
    auto box = open(QStringLiteral("leftover"));
    run(box->put(1, "from the box file"));
    run(box->close());
    writeFile(compactionPath(QStringLiteral("leftover")), QByteArray("half-written compaction"));
    // Opening discards a compaction file that sits next to an existing box file, and keeps the box
    // file's content.
    box = open(QStringLiteral("leftover"));
    EXPECT_FALSE(QFileInfo::exists(compactionPath(QStringLiteral("leftover"))));
    EXPECT_EQ(box->get(1), Value("from the box file"));
}

TEST_F(BoxCompaction, ACompactionFileWithoutABoxFileBecomesTheBoxFile) {
    auto box = open(QStringLiteral("leftover"));
    run(box->put(1, "from the compaction file"));
    run(box->close());
    // Only the compaction file remains, so opening turns it into the box file.
    QFile::rename(boxPath(QStringLiteral("leftover")), compactionPath(QStringLiteral("leftover")));
    box = open(QStringLiteral("leftover"));
    EXPECT_FALSE(QFileInfo::exists(compactionPath(QStringLiteral("leftover"))));
    EXPECT_TRUE(QFileInfo::exists(boxPath(QStringLiteral("leftover"))));
    EXPECT_EQ(box->get(1), Value("from the compaction file"));
}

TEST_F(BoxCompaction, AFailedCompactionIsLoggedAndTheWriteStillSucceeds) {
    auto box = withObsolete(10, 60);
    // A folder where the compaction file should go makes the compaction fail.
    ASSERT_TRUE(QDir().mkdir(compactionPath(QStringLiteral("compacting"))));
    // Key 0 already had 60 obsolete frames. This put makes 61, which crosses the threshold and
    // attempts a compaction.
    run(box->put(0, "the 61st"));
    EXPECT_EQ(box->get(0), Value("the 61st"));
    // The compaction failed, but the put succeeded and the obsolete frames are still counted.
    EXPECT_EQ(box->obsoleteFrameCount(), 61);
    ASSERT_TRUE(QDir().rmdir(compactionPath(QStringLiteral("compacting"))));
    box = reopen(box);
    EXPECT_EQ(box->get(0), Value("the 61st"));
    EXPECT_EQ(box->length(), 10);
    // The next write compacts.
    run(box->put(0, "the 62nd"));
    EXPECT_EQ(box->obsoleteFrameCount(), 0);
}

TEST_F(BoxCompaction, ABoxFileShorterThanItsFramesFailsTheCompactionAndStaysUnchanged) {
    auto box = open(QStringLiteral("short"));
    run(box->putAll({{1, "one"}, {2, "two"}, {1, "uno"}}));
    QFile file(boxPath(QStringLiteral("short")));
    ASSERT_TRUE(file.resize(file.size() - 3));  // cut behind the store's back
    const QByteArray before = readFile(boxPath(QStringLiteral("short")));
    // Compaction reads the frames back from the file and fails on the missing bytes. The file is
    // left exactly as it was, and no compaction file remains.
    EXPECT_FALSE(boxErrorOf([&] { run(box->compact()); }).isEmpty());
    EXPECT_EQ(readFile(boxPath(QStringLiteral("short"))), before);
    EXPECT_FALSE(QFileInfo::exists(compactionPath(QStringLiteral("short"))));
    // The in-memory count is untouched: the second frame of key 1 still leaves one obsolete frame.
    EXPECT_EQ(box->obsoleteFrameCount(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Failed writes: a file-size limit makes the append stop part-way, as a full disk would.

class BoxFailedWrite : public BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of
        // ending the test process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The original limits are saved so that TearDown and lift can restore them.
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &m_saved), 0);
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        BoxTestBase::TearDown();
    }
    // Files may grow only `extra` bytes beyond the box file's current size.
    void limitGrowth(const QString &name, rlim_t extra) {
        rlimit limit = m_saved;
        // Only the soft limit changes and the hard limit stays as saved, so raising the soft limit
        // back later is allowed.
        limit.rlim_cur = rlim_t(QFileInfo(boxPath(name)).size()) + extra;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void lift() { ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &m_saved), 0); }

    rlimit m_saved{};
};

TEST_F(BoxFailedWrite, TheFileAndTheEntriesStayAsBefore) {
    // Runs the same sequence for plain and encrypted storage, each from a fresh file.
    for (bool isEncrypted : {false, true}) {
        const BoxOpenOptions options = isEncrypted ? encrypted() : BoxOpenOptions{};
        const QString name = QStringLiteral("failing");
        QFile::remove(boxPath(name));
        auto box = open(name, options);
        run(box->putAll({{1, record(1, QStringLiteral("One"))}, {2, "two"}, {"k", "v"}}));
        const QByteArray file = readFile(boxPath(name));
        const QList<BoxKey> keys = box->keys();
        const QList<Value> values = box->values();
        const int obsolete = box->obsoleteFrameCount();

        limitGrowth(name, 10);  // less than one frame
        // A batch put, an automatic key and a batch deletion each fail part-way, and none may
        // leave a trace.
        EXPECT_FALSE(boxErrorOf([&] { run(box->putAll({{1, "replaced"}, {3, record(3, QStringLiteral("New"))}})); }).isEmpty());
        EXPECT_FALSE(boxErrorOf([&] { run(box->add("added")); }).isEmpty());
        EXPECT_FALSE(boxErrorOf([&] { run(box->removeAll({1, "k"})); }).isEmpty());
        lift();

        // The file matches the old contents byte for byte, so no partly written bytes were left
        // behind.
        EXPECT_EQ(readFile(boxPath(name)), file) << isEncrypted;
        EXPECT_EQ(box->keys(), keys);
        EXPECT_EQ(box->values(), values);
        EXPECT_EQ(box->obsoleteFrameCount(), obsolete);

        // The store carries on where it was: the automatic key is unspent, frames follow the old end.
        EXPECT_EQ(run(box->add("added")), 3u);
        // The new frame starts at the file's old end.
        EXPECT_EQ(box->frameLocation(3)->offset, file.size());
        box = reopen(box, options);
        EXPECT_EQ(box->get(1), record(1, QStringLiteral("One")));
        EXPECT_EQ(box->get(3), Value("added"));
        // The four entries are keys 1, 2, 3 and "k".
        EXPECT_EQ(box->length(), 4);
        run(box->close());
    }
}
