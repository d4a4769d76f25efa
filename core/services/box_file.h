#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The files of one open box: the box file (frames), its compaction file and its lock file, all in one directory.
// Holds an exclusive lock on the lock file from open() until close(). Every failure raises BoxError.
class BoxFile {
public:
    static constexpr const char *kExtension = ".hive";
    static constexpr const char *kCompactionExtension = ".hivec";
    static constexpr const char *kLockExtension = ".lock";
    static constexpr qsizetype kCopyBufferSize = 64000;

    // Creates the directory, takes the lock (failing when another process holds it), settles a leftover
    // compaction file (deleted beside a box file, else renamed to be the box file) and opens or creates the box
    // file. `name` is the box's lower-case name.
    static std::unique_ptr<BoxFile> open(const QString &directory, const QString &name);
    ~BoxFile();
    BoxFile(const BoxFile &) = delete;
    BoxFile &operator=(const BoxFile &) = delete;

    QString boxPath() const { return m_boxPath; }
    QString compactionPath() const { return m_compactionPath; }
    QString lockPath() const { return m_lockPath; }

    // The whole box file.
    QByteArray readAll() const;
    // The write offset: where the next append goes.
    qint64 end() const { return m_end; }
    // Writes the bytes at the write offset and advances it. On failure the file is cut back to the previous
    // write offset, which stays unchanged, and the error is raised.
    void append(const QByteArray &bytes);
    // Cuts the box file to `length` and moves the write offset there.
    void truncate(qint64 length);
    // Writes the given frames (offset, length), in order, to the compaction file, flushes it to disk and moves it
    // onto the box file. On failure the box file is unchanged and the compaction file removed.
    void compact(const std::vector<std::pair<qint64, qint64>> &frames);
    // Closes the box file and deletes and unlocks the lock file. Safe to call twice.
    void close();

private:
    BoxFile() = default;
    [[noreturn]] void fail(const QString &what, int error) const;

    QString m_name;
    QString m_directory;
    QString m_boxPath;
    QString m_compactionPath;
    QString m_lockPath;
    int m_fd = -1;
    int m_lockFd = -1;
    qint64 m_end = 0;
};
