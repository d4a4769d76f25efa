/*
 * Keeps each box as an append-only file of frames, plus an ordered in-memory index from key to the
 * entry's value and frame position. load() replays frames in file order, so the last write or
 * deletion of a key wins, and it counts superseded frames as obsolete. Writes encode a whole
 * batch, append it, then update the index. Compaction rewrites the file with only live frames once
 * enough frames are obsolete. Boxes keeps a process-wide registry of open boxes by lower-cased
 * name and closes them all at application exit.
 */
#include "core/services/box.h"

#include "box_cipher.h"
#include "box_codec.h"
#include "box_error.h"
#include "box_file.h"
#include "box_frame.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>
#include <atomic>
#include <vector>

Q_LOGGING_CATEGORY(lcBox, "zentaphor.services.box")

namespace {

constexpr int kCompactionMinObsolete = 60;  // more than this many obsolete frames ...
constexpr int kCompactionPercent = 15;      // ... and more than this share of the live entries
constexpr qsizetype kWorkBufferSize = 4096;

struct Registry {
    QString home;
    QHash<QString, std::shared_ptr<Box>> open;
};

// A function-local static, so the registry is built on first use, whatever the order of static
// initialisation.
Registry &registry() {
    static Registry r;
    return r;
}

QString typeName(BoxValueType type) {
    switch (type) {
    case BoxValueType::Any: return QStringLiteral("any value");
    case BoxValueType::Text: return QStringLiteral("texts");
    case BoxValueType::Map: return QStringLiteral("maps");
    }
    return {};
}

bool fitsType(BoxValueType type, const engine::Value &value) {
    switch (type) {
    case BoxValueType::Any: return true;
    case BoxValueType::Text: return value.isString();
    case BoxValueType::Map: return value.isMap();
    }
    return false;
}

// One atomic counter is shared by every box, so each call returns a number larger than any
// returned before, across all boxes.
quint64 nextRevision() {
    static std::atomic<quint64> last{0};
    return ++last;
}

}  // namespace

Box::Box(QString name, BoxValueType valueType, std::shared_ptr<const BoxCipher> cipher, std::unique_ptr<BoxFile> file)
    : m_name(std::move(name)), m_valueType(valueType), m_cipher(std::move(cipher)), m_file(std::move(file)),
      m_revision(nextRevision()), m_decoder(std::make_unique<boxformat::ValueDecoder>()) {}

Box::~Box() = default;

QString Box::path() const { return m_file ? m_file->boxPath() : QString(); }

bool Box::isOpen() const { return m_file != nullptr; }

void Box::checkOpen() const {
    if (!m_file) throw BoxError(QStringLiteral("The box \"%1\" is closed.").arg(m_name));
}

void Box::checkKeys(const QList<BoxKey> &keys) const {
    // Stops at the first invalid key, and callers check before encoding, so no part of a batch is
    // written when any key is bad.
    for (const auto &key : keys)
        if (!key.isValid())
            throw BoxError(QStringLiteral("The box \"%1\" cannot hold the key %2: integer keys run from 0 to 4294967295 "
                                          "and text keys have at most 255 bytes of UTF-8.")
                               .arg(m_name, key.describe()));
}

void Box::load() {
    const QByteArray bytes = m_file->readAll();
    // The cipher's key check seeds the scanner (0 without a cipher); a frame that does not match
    // it stops the scan with BadCheck.
    boxformat::FrameScanner scanner(bytes.constData(), bytes.size(), m_cipher ? m_cipher->keyCheck() : 0);
    qsizetype at = 0;
    try {
        while (auto frame = scanner.next()) {
            // at records the frame being read, so a decode failure can name its offset.
            at = frame->offset;
            if (frame->isDeletion()) {
                // A deletion of a present key counts that key's earlier frame as obsolete; a
                // deletion of an absent key counts nothing.
                if (m_index.erase(frame->key) > 0) ++m_obsolete;
                continue;
            }
            // Every value is checked now; the common kinds are kept encoded and decoded at their first read.
            QByteArray plain;
            if (m_cipher) {
                if (!m_cipher->decrypt(frame->value, frame->valueSize, plain))
                    throw boxformat::DecodeError("The value cannot be decrypted.");
            } else {
                plain = QByteArray(frame->value, frame->valueSize);
            }
            Entry entry{{}, {}, frame->offset, frame->length};
            if (boxformat::isPlainRecord(plain.constData(), plain.size()))
                entry.encoded = std::move(plain);
            else
                entry.value = m_decoder->decode(plain.constData(), plain.size());
            // Integer keys move the next automatic key past the highest one seen. For example,
            // keys 3 and 10 leave it at 11, even if 10 is deleted later.
            if (frame->key.isInt()) m_nextAutoKey = std::max<qint64>(m_nextAutoKey, frame->key.toInt() + 1);
            if (m_index.empty() || m_index.rbegin()->first < frame->key) {
                // Keys written in ascending order (automatic keys, ids) go straight to the end.
                m_index.emplace_hint(m_index.end(), std::move(frame->key), std::move(entry));
                continue;
            }
            // A key that is not above the current last key is looked up; an existing entry is
            // replaced, and its older frame counts as obsolete.
            auto [it, inserted] = m_index.try_emplace(std::move(frame->key));
            if (!inserted) ++m_obsolete;
            it->second = std::move(entry);
        }
    } catch (const boxformat::DecodeError &e) {
        throw BoxError(QStringLiteral("The box \"%1\" could not be opened: the frame at offset %2 cannot be decoded (%3)")
                           .arg(m_name)
                           .arg(at)
                           .arg(QString::fromUtf8(e.what())));
    }

    using Stop = boxformat::FrameScanner::Stop;
    if (scanner.stop() == Stop::BadCheck && scanner.stopOffset() == 0)
        // Most likely another key than the one that wrote it: cutting back would empty it.
        throw BoxError(QStringLiteral("The box \"%1\" could not be opened: its first frame does not match the given "
                                      "key (wrong key, or a damaged file). The file was left unchanged.")
                           .arg(m_name));
    // Any other stop keeps the frames read so far and cuts the file at the stop offset, so later
    // appends follow the last good frame.
    if (scanner.stop() != Stop::End) {
        qCDebug(lcBox).nospace().noquote() << "[Box] \"" << m_name << "\" has damaged or incomplete data from offset "
                                 << scanner.stopOffset() << " of " << bytes.size() << "; cutting it off.";
        m_file->truncate(scanner.stopOffset());
    }
}

const engine::Value &Box::valueOf(const Entry &entry) const {
    // An empty encoded buffer means the value is already decoded, or was never kept encoded.
    if (entry.encoded.isEmpty()) return entry.value;
    try {
        entry.value = m_decoder->decode(entry.encoded.constData(), entry.encoded.size());
    } catch (const boxformat::DecodeError &e) {
        // Checked at opening; not expected.
        qCWarning(lcBox).noquote() << "[Box]" << m_name << "holds a value that no longer decodes:" << e.what();
    }
    // encoded is emptied whether or not decoding succeeded, so each entry is decoded at most once.
    entry.encoded = QByteArray();
    return entry.value;
}

bool Box::contains(const BoxKey &key) const { return m_index.find(key) != m_index.end(); }

engine::Value Box::get(const BoxKey &key, const engine::Value &defaultValue) const {
    const auto it = m_index.find(key);
    return it == m_index.end() ? defaultValue : valueOf(it->second);
}

QList<BoxKey> Box::keys() const {
    QList<BoxKey> out;
    out.reserve(qsizetype(m_index.size()));
    for (const auto &[key, entry] : m_index) out.append(key);
    return out;
}

QList<engine::Value> Box::values() const {
    QList<engine::Value> out;
    out.reserve(qsizetype(m_index.size()));
    // Decodes each still-encoded entry as it goes, in key order.
    for (const auto &[key, entry] : m_index) out.append(valueOf(entry));
    return out;
}

std::optional<BoxFrameLocation> Box::frameLocation(const BoxKey &key) const {
    const auto it = m_index.find(key);
    if (it == m_index.end()) return std::nullopt;
    return BoxFrameLocation{it->second.offset, it->second.length};
}

void Box::writeFrames(const QList<std::pair<BoxKey, const engine::Value *>> &frames) {
    // Encode everything first: nothing reaches the file or the index unless every frame encodes.
    const quint32 seed = m_cipher ? m_cipher->keyCheck() : 0;
    // A buffer grown past 1 << 20 bytes by a large batch is released; smaller ones keep their
    // capacity for the next write.
    if (m_writeBuffer.capacity() > (1 << 20)) m_writeBuffer = QByteArray();
    m_writeBuffer.clear();
    m_writeBuffer.reserve(kWorkBufferSize);
    std::vector<qsizetype> lengths;
    lengths.reserve(size_t(frames.size()));
    try {
        for (const auto &[key, value] : frames)
            lengths.push_back(boxformat::appendFrame(m_writeBuffer, key, value, m_cipher.get(), seed, m_scratch));
    } catch (const std::exception &e) {
        throw BoxError(QStringLiteral("The box \"%1\" could not encode a value: %2").arg(m_name, QString::fromUtf8(e.what())));
    }

    // The batch lands at the old end of the file, frame after frame. For example, an end of 1000
    // and lengths 40 and 60 give offsets 1000 and 1040.
    qint64 offset = m_file->end();
    m_file->append(m_writeBuffer);  // cut back and raised on failure

    for (qsizetype i = 0; i < frames.size(); ++i) {
        const auto &[key, value] = frames[i];
        const qint64 length = lengths[size_t(i)];
        // A null value is a deletion frame from removeNow; it counts as obsolete only when the key
        // was present.
        if (value) {
            if (key.isInt()) m_nextAutoKey = std::max<qint64>(m_nextAutoKey, key.toInt() + 1);
            auto [it, inserted] = m_index.try_emplace(key);
            if (!inserted) ++m_obsolete;
            it->second = Entry{*value, {}, offset, length};
        } else if (m_index.erase(key) > 0) {
            ++m_obsolete;
        }
        offset += length;
    }
    m_revision = nextRevision();
    // Compaction runs after the index is fully updated, so the live set it copies matches the
    // file.
    maybeCompact();
}

void Box::maybeCompact() {
    const qint64 live = qint64(m_index.size());
    // Both limits must be exceeded. For example, 61 obsolete frames with 400 live entries compact
    // (6100 > 6000), while 61 with 500 live entries do not (6100 <= 7500).
    if (m_obsolete <= kCompactionMinObsolete || qint64(m_obsolete) * 100 <= kCompactionPercent * live) return;
    try {
        compactNow();
    } catch (const std::exception &e) {
        // The write itself succeeded; the next write tries again.
        qCWarning(lcBox).noquote() << "[Box] Compaction failed:" << e.what();
    }
}

void Box::compactNow() {
    std::vector<Entry *> live;
    live.reserve(m_index.size());
    for (auto &[key, entry] : m_index) live.push_back(&entry);
    // Live frames are sorted by offset, so they keep their file order and new offsets follow as a
    // running sum of lengths.
    std::sort(live.begin(), live.end(), [](const Entry *a, const Entry *b) { return a->offset < b->offset; });
    std::vector<std::pair<qint64, qint64>> frames;
    frames.reserve(live.size());
    for (const Entry *e : live) frames.emplace_back(e->offset, e->length);

    // The index is updated only after compact returns; if compact throws, the offsets and the
    // obsolete count stay as they were.
    m_file->compact(frames);

    qint64 offset = 0;
    for (Entry *e : live) {
        e->offset = offset;
        offset += e->length;
    }
    m_obsolete = 0;
}

void Box::putNow(BoxEntries entries) {
    checkOpen();
    QList<std::pair<BoxKey, const engine::Value *>> frames;
    frames.reserve(entries.size());
    // Each entry is checked before anything is encoded, so a bad key or a value of the wrong type
    // writes nothing at all.
    for (const auto &[key, value] : std::as_const(entries)) {
        checkKeys({key});
        if (!fitsType(m_valueType, value))
            throw BoxError(QStringLiteral("The box \"%1\" holds only %2; the value for key %3 is not one.")
                               .arg(m_name, typeName(m_valueType), key.describe()));
        frames.append({key, &value});
    }
    if (!frames.isEmpty()) writeFrames(frames);
}

quint32 Box::addNow(engine::Value value) {
    checkOpen();
    // Once the counter passes kMaxIntKey, add fails; only clearNow resets the counter to 0.
    if (m_nextAutoKey > BoxKey::kMaxIntKey)
        throw BoxError(QStringLiteral("The box \"%1\" has no automatic key left.").arg(m_name));
    const auto key = quint32(m_nextAutoKey);
    BoxEntries entries;
    entries.append({BoxKey(key), std::move(value)});
    putNow(std::move(entries));
    return key;
}

void Box::removeNow(const QList<BoxKey> &keys) {
    checkOpen();
    checkKeys(keys);
    QList<std::pair<BoxKey, const engine::Value *>> frames;
    for (const auto &key : keys) {
        if (!contains(key)) continue;
        // A key named twice in one call is deleted once.
        if (std::any_of(frames.cbegin(), frames.cend(), [&](const auto &f) { return f.first == key; })) continue;
        frames.append({key, nullptr});
    }
    if (!frames.isEmpty()) writeFrames(frames);
}

int Box::clearNow() {
    checkOpen();
    // The file is truncated to nothing rather than given deletion frames, so nothing is obsolete
    // afterwards.
    const int removed = length();
    m_file->truncate(0);
    m_index.clear();
    m_obsolete = 0;
    m_nextAutoKey = 0;
    m_revision = nextRevision();
    return removed;
}

void Box::compactIfObsolete() {
    checkOpen();
    // Unlike maybeCompact, a single obsolete frame is enough here, and a failure reaches the
    // caller.
    if (m_obsolete > 0) compactNow();
}

void Box::closeNow() {
    // A second close does nothing. Resetting the file makes isOpen false, and later writes fail in
    // checkOpen.
    if (!m_file) return;
    m_file->close();
    m_file.reset();
    m_index.clear();
    m_obsolete = 0;
    m_revision = nextRevision();
    Boxes::forget(this);  // may release this box: nothing of it is used afterwards
}

// The operations complete within the call; they are coroutines so callers await them in order.
QCoro::Task<void> Box::put(BoxKey key, engine::Value value) {
    BoxEntries entries;
    entries.append(std::pair<BoxKey, engine::Value>(std::move(key), std::move(value)));
    putNow(std::move(entries));
    co_return;
}

QCoro::Task<void> Box::putAll(BoxEntries entries) {
    putNow(std::move(entries));
    co_return;
}

QCoro::Task<quint32> Box::add(engine::Value value) { co_return addNow(std::move(value)); }

QCoro::Task<void> Box::remove(BoxKey key) {
    QList<BoxKey> keys;
    keys.append(std::move(key));
    removeNow(keys);
    co_return;
}

QCoro::Task<void> Box::removeAll(QList<BoxKey> keys) {
    removeNow(keys);
    co_return;
}

QCoro::Task<int> Box::clear() { co_return clearNow(); }

QCoro::Task<void> Box::compact() {
    compactIfObsolete();
    co_return;
}

QCoro::Task<void> Box::close() {
    closeNow();
    co_return;
}

void Boxes::init(const QString &homeDirectory) {
    QString home = homeDirectory;
    while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
    registry().home = home;
    // As the application goes, after its windows and what they store on their way out.
    static const bool closingAtTheEnd = [] {
        // The static initialiser registers closeAllNow only once, however often init is called.
        qAddPostRoutine(closeAllNow);
        return true;
    }();
    static_cast<void>(closingAtTheEnd);
}

QString Boxes::homeDirectory() { return registry().home; }

// Names are case-insensitive: every lookup and registration uses the lower-cased name.
bool Boxes::isOpen(const QString &name) { return registry().open.contains(name.toLower()); }

std::shared_ptr<Box> Boxes::box(const QString &name, BoxValueType valueType) {
    const QString lname = name.toLower();
    const auto it = registry().open.constFind(lname);
    if (it == registry().open.constEnd()) throw BoxError(QStringLiteral("The box \"%1\" is not open.").arg(lname));
    const std::shared_ptr<Box> &box = it.value();
    // Any requests no particular type; otherwise the open box must have been opened with exactly
    // that type.
    if (valueType != BoxValueType::Any && box->valueType() != valueType)
        throw BoxError(QStringLiteral("The box \"%1\" is open with values of type %2, not %3.")
                           .arg(lname, typeName(box->valueType()), typeName(valueType)));
    return box;
}

std::shared_ptr<Box> Boxes::openNow(const QString &name, BoxOpenOptions options) {
    const QString lname = name.toLower();
    // Keeps the name a single file name within the directory, rejecting it before any file is
    // opened.
    if (lname.isEmpty() || lname == QLatin1String(".") || lname == QLatin1String("..") ||
        lname.contains(QLatin1Char('/')) || lname.contains(QChar(0)))
        throw BoxError(QStringLiteral("\"%1\" is not a box name.").arg(name));
    // Opening a box that is already open returns the registered one. The cipher and directory
    // options are then ignored, and only the type is checked.
    if (registry().open.contains(lname)) return box(lname, options.valueType);

    // A per-box directory overrides the home directory set by init; with neither, opening fails.
    const QString directory = options.directory.isEmpty() ? registry().home : options.directory;
    if (directory.isEmpty())
        throw BoxError(QStringLiteral("The box \"%1\" has no folder: the store's home directory is not set.").arg(lname));
    std::unique_ptr<BoxFile> file = BoxFile::open(directory, lname);
    std::shared_ptr<Box> box(new Box(lname, options.valueType, std::move(options.cipher), std::move(file)));
    box->load();  // on failure the box and its files are released and nothing is registered
    registry().open.insert(lname, box);
    return box;
}

QCoro::Task<std::shared_ptr<Box>> Boxes::open(QString name, BoxOpenOptions options) {
    co_return openNow(name, std::move(options));
}

QCoro::Task<void> Boxes::closeAll() {
    const auto boxes = registry().open.values();
    // Boxes are closed one after another from a copy of the registry, since each close removes its
    // box from the registry.
    for (const auto &box : boxes) co_await box->close();
}

void Boxes::closeAllNow() {
    // Also the boxes a holder keeps for the life of the program: their files and locks go all the same.
    const auto boxes = std::exchange(registry().open, {});
    for (const auto &box : boxes) box->closeNow();
}

void Boxes::forget(const Box *box) {
    auto &open = registry().open;
    const auto it = open.find(box->name());
    // Erases the entry only when it holds this very box. A closed box therefore leaves alone a
    // newer box of the same name that is registered in its place.
    if (it != open.end() && it.value().get() == box) open.erase(it);
}
