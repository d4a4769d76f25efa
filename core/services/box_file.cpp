/*
 * Implements the POSIX file handling of one box. open takes an exclusive non-blocking flock on the
 * lock file, settles any leftover compaction file, then opens the box file and takes its size as
 * the write offset m_end. append and truncate move that offset. compact copies chosen frame ranges
 * into the compaction file, flushes it, renames it over the box file and adopts its descriptor.
 * close drops the box descriptor, then deletes the lock file before unlocking it; every failure
 * goes through fail, which throws BoxError naming the box.
 */
#include "core/services/box_file.h"

#include "box_error.h"

#include <QDir>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcBoxFile, "zentaphor.services.box")

namespace {

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Any stat failure, not only a missing file, counts as absent here.
bool exists(const QString &path) {
    struct stat st;
    return ::stat(nativePath(path).constData(), &st) == 0;
}

// Writes all bytes at `offset`; false with errno set on failure.
bool writeAllAt(int fd, const char *data, qint64 size, qint64 offset) {
    // pwrite may write fewer bytes than asked, so the loop continues from where it stopped; EINTR
    // is retried, and a zero-byte write becomes EIO so the loop cannot spin forever.
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Reads exactly `size` bytes at `offset`; false with errno set on failure, errno 0 when the file ends first.
bool readAllAt(int fd, char *data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // End of file before `size` bytes: errno is cleared so fail reports "the file ends early"
        // instead of a stale system error.
        if (n == 0) {
            errno = 0;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

}  // namespace

void BoxFile::fail(const QString &what, int error) const {
    // An error of 0 comes from readAllAt meeting end of file; any other value is turned into the
    // system's message text.
    throw BoxError(QStringLiteral("The box \"%1\" %2: %3").arg(m_name, what, error ? errorText(error) : QStringLiteral("the file ends early")));
}

std::unique_ptr<BoxFile> BoxFile::open(const QString &directory, const QString &name) {
    std::unique_ptr<BoxFile> f(new BoxFile);
    f->m_name = name;
    QString dir = directory;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    f->m_directory = dir;
    f->m_boxPath = dir + QLatin1Char('/') + name + QLatin1String(kExtension);
    f->m_compactionPath = dir + QLatin1Char('/') + name + QLatin1String(kCompactionExtension);
    f->m_lockPath = dir + QLatin1Char('/') + name + QLatin1String(kLockExtension);

    if (!QDir().mkpath(dir))
        throw BoxError(QStringLiteral("The box \"%1\" could not be opened: its folder %2 cannot be created").arg(name, dir));

    // The lock comes first: nothing of the box's files is touched while another process holds it.
    const QByteArray lockPath = nativePath(f->m_lockPath);
    // At most nine tries (attempt 0 to 8), each needed only when the locked file was deleted under
    // us by a closing holder.
    for (int attempt = 0;; ++attempt) {
        // O_CREAT recreates the lock file when the previous holder deleted it in close.
        const int fd = ::open(lockPath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) f->fail(QStringLiteral("could not create its lock file"), errno);
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw BoxError(QStringLiteral("The box \"%1\" is open in another process.").arg(name));
            f->fail(QStringLiteral("could not lock its lock file"), error);
        }
        // The holder deletes the lock file before unlocking it; a lock on a deleted file guards nothing.
        struct stat held, current;
        // Same device and inode means the locked descriptor is still the file at the lock path;
        // otherwise the holder unlinked it between our open and flock, and a fresh file must be
        // locked.
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.constData(), &current) == 0 && held.st_dev == current.st_dev &&
            held.st_ino == current.st_ino) {
            f->m_lockFd = fd;
            // A failed truncate is only logged; the lock is held either way.
            if (::ftruncate(fd, 0) != 0) qCDebug(lcBoxFile) << "[Box] The lock file could not be emptied:" << name;
            break;
        }
        ::close(fd);
        if (attempt >= 8) throw BoxError(QStringLiteral("The box \"%1\" could not be locked.").arg(name));
    }

    const QByteArray boxPath = nativePath(f->m_boxPath);
    const QByteArray compactionPath = nativePath(f->m_compactionPath);
    // With the box file present, the box file is kept and any compaction file is deleted; with
    // only the compaction file present, it is renamed to become the box file.
    if (exists(f->m_boxPath)) {
        if (::unlink(compactionPath.constData()) != 0 && errno != ENOENT)
            f->fail(QStringLiteral("could not delete its leftover compaction file"), errno);
    } else if (exists(f->m_compactionPath)) {
        qCDebug(lcBoxFile) << "[Box] Using the compaction file of" << name << "as its box file.";
        if (::rename(compactionPath.constData(), boxPath.constData()) != 0)
            f->fail(QStringLiteral("could not restore its compaction file"), errno);
    }
    // O_CREAT gives an empty box file when neither file existed.
    f->m_fd = ::open(boxPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (f->m_fd < 0) f->fail(QStringLiteral("could not open its file"), errno);
    struct stat st;
    if (::fstat(f->m_fd, &st) != 0) f->fail(QStringLiteral("could not read its file"), errno);
    // Appends go after every byte already in the file, including any that a later scan may reject.
    f->m_end = qint64(st.st_size);
    return f;
}

BoxFile::~BoxFile() { close(); }

// The size is read at call time, so bytes appended by this object are included; a file that
// shrinks before the read fails with "the file ends early".
QByteArray BoxFile::readAll() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) fail(QStringLiteral("could not read its file"), errno);
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    if (!readAllAt(m_fd, bytes.data(), bytes.size(), 0)) fail(QStringLiteral("could not read its file"), errno);
    return bytes;
}

void BoxFile::append(const QByteArray &bytes) {
    // Writes at m_end with pwrite rather than appending, and m_end advances only after every byte
    // is written.
    if (writeAllAt(m_fd, bytes.constData(), bytes.size(), m_end)) {
        m_end += bytes.size();
        return;
    }
    // errno is saved first because ftruncate and logging may overwrite it.
    const int error = errno;
    // No partial frame may stay in front of later frames.
    if (::ftruncate(m_fd, off_t(m_end)) != 0)
        qCWarning(lcBoxFile) << "[Box] A failed write could not be cut back:" << m_name << errorText(errno);
    fail(QStringLiteral("could not be written"), error);
}

// fail throws, so m_end moves only when ftruncate succeeds.
void BoxFile::truncate(qint64 length) {
    if (::ftruncate(m_fd, off_t(length)) != 0) fail(QStringLiteral("could not be cut back"), errno);
    m_end = length;
}

void BoxFile::compact(const std::vector<std::pair<qint64, qint64>> &frames) {
    const QByteArray compactionPath = nativePath(m_compactionPath);
    // O_TRUNC discards whatever an earlier compaction left in the file.
    const int out = ::open(compactionPath.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) fail(QStringLiteral("could not create its compaction file"), errno);
    // Removes the compaction file and throws; m_fd still refers to the untouched box file.
    auto abandon = [&](const QString &what, int error) {
        ::close(out);
        ::unlink(compactionPath.constData());
        fail(what, error);
    };

    QByteArray pending;
    // Room for a full buffer plus some overshoot, since a frame is added whole before the size
    // check; a larger frame simply grows the array.
    pending.reserve(kCopyBufferSize + 4096);
    qint64 written = 0;
    // Writes sequentially at `written`, the count of bytes already in the compaction file.
    auto flushPending = [&] {
        if (!writeAllAt(out, pending.constData(), pending.size(), written))
            abandon(QStringLiteral("could not write its compaction file"), errno);
        written += pending.size();
        pending.clear();
    };
    // Frames are gathered and written in batches: with frames of 30000, 30000 and 10000 bytes,
    // pending reaches 70000 on the third, which is at least 64000, so one write of 70000 bytes
    // follows and `written` becomes 70000.
    for (const auto &[offset, length] : frames) {
        const qsizetype at = pending.size();
        pending.resize(at + qsizetype(length));
        if (!readAllAt(m_fd, pending.data() + at, length, offset))
            abandon(QStringLiteral("could not be compacted"), errno);
        if (pending.size() >= kCopyBufferSize) flushPending();
    }
    if (!pending.isEmpty()) flushPending();
    // Flushed before the rename so the box file name never points at data not yet on disk.
    if (::fsync(out) != 0) abandon(QStringLiteral("could not flush its compaction file"), errno);
    if (::rename(compactionPath.constData(), nativePath(m_boxPath).constData()) != 0)
        abandon(QStringLiteral("could not replace its file by the compaction file"), errno);

    // The new file is in place; make the rename itself durable.
    const int dirFd = ::open(nativePath(m_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened or flushed is tolerated; the rename has already happened.
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0) qCDebug(lcBoxFile) << "[Box] The folder could not be flushed after compaction.";
        ::close(dirFd);
    }
    ::close(m_fd);
    // Closing the old descriptor frees the replaced file's inode.
    m_fd = out;  // the compaction file's handle now refers to the box file
    // The new write offset is the total length of the copied frames.
    m_end = written;
}

void BoxFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_lockFd >= 0) {
        // Delete while still holding the lock, so no other process locks the file that is going away.
        ::unlink(nativePath(m_lockPath).constData());
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}
