#pragma once

#include "box_key.h"
#include "engine/value.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class BoxCipher;
class BoxFile;
namespace boxformat {
class ValueDecoder;
}

// What a box holds: any value, or only texts, or only maps. Writes of another kind are refused.
enum class BoxValueType { Any, Text, Map };

struct BoxOpenOptions {
    // Encrypts every value; none for a plain box.
    std::shared_ptr<const BoxCipher> cipher;
    // Folder of the box's files; empty for the store's home directory (Boxes::init).
    QString directory;
    BoxValueType valueType = BoxValueType::Any;
};

// Where an entry's frame sits in the box file.
struct BoxFrameLocation {
    qint64 offset = 0;
    qint64 length = 0;
};

using BoxEntries = QList<std::pair<BoxKey, engine::Value>>;

// A named map from keys to values, held in memory and backed by an append-only file of frames.
// Reads come from memory. Writes append one buffer per call; a write that fails leaves the file and the
// entries as they were and raises BoxError. Every operation runs to completion on the calling event loop.
class Box {
public:
    ~Box();
    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    QString name() const { return m_name; }
    QString path() const;
    bool isOpen() const;
    bool isEncrypted() const { return m_cipher != nullptr; }
    BoxValueType valueType() const { return m_valueType; }

    int length() const { return int(m_index.size()); }
    bool isEmpty() const { return m_index.empty(); }
    bool contains(const BoxKey &key) const;
    // The value under `key`, or `defaultValue` when there is none.
    engine::Value get(const BoxKey &key, const engine::Value &defaultValue = {}) const;
    // All keys and all values, in key order.
    QList<BoxKey> keys() const;
    QList<engine::Value> values() const;
    // Changes whenever the entries change; within a process no other box, nor this one with other entries, had
    // the same number, so a reader may keep what it decoded for as long as the number stays.
    quint64 revision() const { return m_revision; }

    QCoro::Task<void> put(BoxKey key, engine::Value value);
    // One frame per pair, in the given order, in one append.
    QCoro::Task<void> putAll(BoxEntries entries);
    // Stores the value under the next automatic key and answers that key.
    QCoro::Task<quint32> add(engine::Value value);
    // Writes one deletion frame per present key; nothing when no key is present.
    QCoro::Task<void> remove(BoxKey key);
    QCoro::Task<void> removeAll(QList<BoxKey> keys);
    // Empties the box and its file; answers the number of entries removed.
    QCoro::Task<int> clear();
    // Rewrites the file with the live frames only (done automatically when enough frames are obsolete).
    QCoro::Task<void> compact();
    // Releases the files; the box is then closed and leaves the registry.
    QCoro::Task<void> close();

    // Frames in the file that no longer hold a live value.
    int obsoleteFrameCount() const { return m_obsolete; }
    std::optional<BoxFrameLocation> frameLocation(const BoxKey &key) const;

private:
    friend class Boxes;
    struct Entry {
        // Decoded at the first read: until then `encoded` holds the value's checked plain encoding.
        mutable engine::Value value;
        mutable QByteArray encoded;
        qint64 offset = 0;
        qint64 length = 0;
    };
    using Index = std::map<BoxKey, Entry>;

    Box(QString name, BoxValueType valueType, std::shared_ptr<const BoxCipher> cipher, std::unique_ptr<BoxFile> file);
    void load();
    const engine::Value &valueOf(const Entry &entry) const;
    void checkOpen() const;
    void checkKeys(const QList<BoxKey> &keys) const;
    void writeFrames(const QList<std::pair<BoxKey, const engine::Value *>> &frames);
    void maybeCompact();
    void compactNow();
    void putNow(BoxEntries entries);
    quint32 addNow(engine::Value value);
    void removeNow(const QList<BoxKey> &keys);
    int clearNow();
    void compactIfObsolete();
    void closeNow();

    QString m_name;
    BoxValueType m_valueType;
    std::shared_ptr<const BoxCipher> m_cipher;
    std::unique_ptr<BoxFile> m_file;
    Index m_index;
    int m_obsolete = 0;
    qint64 m_nextAutoKey = 0;
    quint64 m_revision;
    QByteArray m_writeBuffer;
    QByteArray m_scratch;
    std::unique_ptr<boxformat::ValueDecoder> m_decoder;  // shares key texts between the records it decodes
};

// The registry of open boxes, by lower-case name.
class Boxes {
public:
    // Sets the home directory where boxes without a directory of their own live.
    static void init(const QString &homeDirectory);
    static QString homeDirectory();

    // Opens the box, or answers it when it is open already (whatever folder and key are given then). Raises
    // BoxError when it cannot be opened (held by another process, unreadable, a first frame that fails its check
    // under the given key, a frame that does not decode), or when it is open with another value type than a
    // specific one asked for. A damaged or incomplete end of the file is cut off.
    static QCoro::Task<std::shared_ptr<Box>> open(QString name, BoxOpenOptions options = {});
    static bool isOpen(const QString &name);
    // The open box; raises BoxError when it is not open, or open with another value type than a specific one
    // asked for.
    static std::shared_ptr<Box> box(const QString &name, BoxValueType valueType = BoxValueType::Any);
    // Closes every open box (tests, shutdown).
    static QCoro::Task<void> closeAll();
    // The same at once, whoever still holds a box; run when the application object goes, once init has run.
    static void closeAllNow();

private:
    friend class Box;
    static std::shared_ptr<Box> openNow(const QString &name, BoxOpenOptions options);
    static void forget(const Box *box);
};
