/*
 * Downloads files over HTTP into folders under the documents directory, with resume, retries and
 * collision-free names. BackgroundDownloadManager runs on its owner's thread: it validates each
 * task, reserves a final name, numbers each run and keeps one entry per task id. It forwards every
 * call, queued and in order, to a TransferWorker on its own thread. The worker drives one
 * QNetworkReply per attempt, appends to "<name>.part" with POSIX writes and renames it to the
 * reserved name at the end. Its updates come back queued to deliver, which drops those of replaced
 * runs or ended tasks before emitting updated.
 */
#include "core/downloads/background_download_manager.h"

#include "core/downloads/utf8_cut.h"
#include "core/platform/platform_directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <QCoroTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/statvfs.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDownloadManager, "zentaphor.downloads.manager", QtDebugMsg)

namespace downloads_detail {

namespace {

// A candidate name together with ".part" stays within this many UTF-8 bytes.
constexpr int kMaxNameBytes = 255;
// readyRead writes only once this many bytes are buffered; onFinished writes whatever is left.
constexpr qint64 kWritePiece = 1024 * 1024;
const QString kPartSuffix = QStringLiteral(".part");

using downloads::cutUtf8;

// The name's n-th candidate ("a.mp4", "a_2.mp4", …), short enough that it and its ".part" fit a file name.
QString candidateName(const QString &name, int n) {
    // A dot at position 0 (".hidden") is not an extension, so such a name is all stem.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    const QString suffix = n > 1 ? QStringLiteral("_%1").arg(n) : QString();
    // Example: "clip.mp4" with n = 2 gives stem "clip" and suffix "_2"; "_2.mp4.part" takes 11
    // bytes, leaving room 244, so the result is "clip_2.mp4".
    const int room = kMaxNameBytes - int((suffix + ext + kPartSuffix).toUtf8().size());
    return cutUtf8(stem, qMax(room, 1)) + suffix + ext;
}

qint64 freeBytes(const QString &folder) {
    struct statvfs s {};
    // -1 means the space is unknown; onHeaders then skips its disk check.
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0) return -1;
    // Blocks available to unprivileged users times the fragment size.
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

// Both the device being full and a quota being reached are reported as "not enough disk space".
bool isDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// Renames without ever replacing a file; false with errno set otherwise.
bool renameNoReplace(const QByteArray &from, const QByteArray &to) {
    // With RENAME_NOREPLACE the kernel fails with EEXIST when the target exists, instead of
    // overwriting it.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    // Only a missing flag (EINVAL) or system call (ENOSYS) leads to the link fallback; other
    // errors, EEXIST among them, go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on a taken name too.
    if (::link(from.constData(), to.constData()) != 0) return false;
    ::unlink(from.constData());
    return true;
}

void syncFolder(const QString &folder) {
    // fsync on the directory makes a rename or removal in it durable.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// An update of one run of a task (a task id enqueued again after a cancel starts a new run).
using Post = std::function<void(TaskUpdate update, QString finalPath, quint64 run)>;

// The worker's state for one run of a task, kept across its attempts until the run ends, is
// cancelled or is shut down.
struct Transfer {
    enum class Stop { None, Pause, Cancel, Retry, Ended, Shutdown };

    DownloadTask task;
    quint64 run = 0;
    QString folder;
    QString name;  // the reserved final name
    // -1 while the ".part" is closed; openPart reopens it.
    int fd = -1;
    // Bytes in the ".part" so far; openPart sets it to the file's size, so a paused run resumes
    // where it stopped.
    qint64 written = 0;
    // Empty while the server has announced no length; the length check, disk check and percentages
    // then do nothing.
    std::optional<qint64> total;
    // Strong ETag or Last-Modified from the last answer, sent as If-Range when resuming.
    QByteArray validator;
    bool acceptsRanges = false;
    bool sentRange = false;
    bool headersOk = false;
    // Keeps "running" to a single post per run, however many attempts follow.
    bool announcedRunning = false;
    int retriesUsed = 0;
    // Starts at -1 so that even 0 % is reported once.
    int lastPercent = -1;
    // How onFinished treats the reply that ends: set before a reply is aborted so its finished
    // signal knows why.
    Stop stop = Stop::None;
    QString retryReason;
    QPointer<QNetworkReply> reply;
    QTimer *retryTimer = nullptr;

    // deleteLater, because this destructor can run inside the timer's own timeout: the retry's
    // attempt can fail at once, and end erases the transfer.
    ~Transfer() {
        if (retryTimer) retryTimer->deleteLater();
    }

    QString partPath() const { return QDir(folder).filePath(name + kPartSuffix); }
    QString finalPath() const { return QDir(folder).filePath(name); }
};

// Lives on the downloads thread; the manager reaches it only through queued calls, so these
// methods run one at a time and in the order they were sent.
class TransferWorker : public QObject {
public:
    TransferWorker(BackgroundDownloadManager::Settings settings, Post post)
        : m_settings(std::move(settings)), m_post(std::move(post)) {}

    void addCaCertificates(const QList<QSslCertificate> &certificates) {
        m_settings.extraCaCertificates += certificates;
        // Dropping the cached configuration makes the next attempt build one with the new
        // certificates.
        m_tls.reset();
    }

    // Starts a run under the name the manager reserved for it.
    void start(const DownloadTask &task, const QString &folder, const QString &name, quint64 run) {
        // A new run of the task ends the record a later cancel of the previous run would have
        // used.
        m_finished.erase(task.taskId);
        auto transfer = std::make_unique<Transfer>();
        transfer->task = task;
        transfer->run = run;
        transfer->folder = folder;
        transfer->name = name;
        Transfer *t = transfer.get();
        m_transfers[task.taskId] = std::move(transfer);
        post(*t, TaskStatus::enqueued);
        // attempt can end the task at once (the ".part" cannot be opened), erasing the transfer;
        // nothing touches t afterwards.
        attempt(t);
    }

    void pause(const QString &id) {
        Transfer *t = find(id);
        if (!t) return;
        if (t->retryTimer) t->retryTimer->stop();
        if (t->reply) {
            // Set before the abort so that onFinished only closes the file and keeps the ".part"
            // for the resume.
            t->stop = Transfer::Stop::Pause;
            t->reply->abort();
        } else {
            // Waiting on a retry timer, with no reply: the file is closed directly.
            closeFile(t);
        }
        t->stop = Transfer::Stop::Pause;
        post(*t, TaskStatus::paused);
    }

    void resume(const QString &id) {
        Transfer *t = find(id);
        // Only a paused transfer resumes; attempt reopens the ".part" and asks for the rest.
        if (!t || t->stop != Transfer::Stop::Pause) return;
        t->stop = Transfer::Stop::None;
        attempt(t);
    }

    void cancel(const QString &id, quint64 run) {
        Transfer *t = find(id);
        // No transfer for this run: it ended before the cancel arrived, or a later run replaced
        // it.
        if (!t || t->run != run) {
            // Finished before the cancel came: the manager asked to cancel it before it heard of the finish, and
            // will not report it complete, so its file goes.
            if (auto done = m_finished.find(id); done != m_finished.end() && done->second.run == run) {
                const QString folder = QFileInfo(done->second.path).path();
                QFile::remove(done->second.path);
                syncFolder(folder);
                m_finished.erase(done);
            }
            DownloadTask task;
            task.taskId = id;
            // Every cancel gets a "canceled" answer, even with nothing left to stop, so the
            // manager can stop waiting for this run.
            m_post(TaskUpdate{task, TaskStatus::canceled, std::nullopt, {}}, {}, run);
            return;
        }
        // halt removes the ".part", and the reply's finished then finds the transfer gone.
        halt(t, Transfer::Stop::Cancel);
        post(*t, TaskStatus::canceled);
        m_transfers.erase(id);
    }

    void shutdown() {
        // halt removes every ".part", so partial downloads do not survive a shutdown.
        for (auto &[id, t] : m_transfers) halt(t.get(), Transfer::Stop::Shutdown);
        m_transfers.clear();
        // Destroyed here, on the worker's thread where it was created, before the thread stops.
        m_nam.reset();
    }

private:
    Transfer *find(const QString &id) {
        auto it = m_transfers.find(id);
        return it == m_transfers.end() ? nullptr : it->second.get();
    }

    // Created at the first attempt, so it belongs to the worker's thread. NoLessSafeRedirectPolicy
    // follows redirects except from https to http.
    QNetworkAccessManager &nam() {
        if (!m_nam) {
            m_nam = std::make_unique<QNetworkAccessManager>();
            m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *m_nam;
    }

    const QSslConfiguration &tls() {
        if (!m_tls) {
            m_tls = QSslConfiguration::defaultConfiguration();
            // Extra certificates add to the system ones rather than replacing them.
            if (!m_settings.extraCaCertificates.isEmpty())
                m_tls->setCaCertificates(QSslConfiguration::systemCaCertificates() + m_settings.extraCaCertificates);
        }
        return *m_tls;
    }

    void post(const Transfer &t, TaskStatus status, const QString &reason = {}) {
        // Only a "complete" update carries the final path; the rest send an empty string.
        m_post(TaskUpdate{t.task, status, std::nullopt, reason},
               status == TaskStatus::complete ? t.finalPath() : QString(), t.run);
    }

    void postProgress(const Transfer &t, double progress) {
        m_post(TaskUpdate{t.task, std::nullopt, progress, {}}, {}, t.run);
    }

    bool openPart(Transfer *t) {
        if (t->fd >= 0) return true;
        const QByteArray path = QFile::encodeName(t->partPath());
        // No O_TRUNC: an existing ".part" is kept, and its size becomes written.
        t->fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (t->fd < 0) return false;
        const off_t size = ::lseek(t->fd, 0, SEEK_END);
        t->written = size < 0 ? 0 : qint64(size);
        return true;
    }

    void closeFile(Transfer *t) {
        if (t->fd >= 0) ::close(t->fd);
        t->fd = -1;
    }

    void removePart(Transfer *t) {
        closeFile(t);
        QFile::remove(t->partPath());
    }

    // Aborts a reply; from inside the reply's own signals only once they have returned.
    static void abortReply(QNetworkReply *reply, bool fromItsSignal) {
        // With no reply (waiting on a retry timer) there is nothing to abort.
        if (!reply) return;
        // Queued, so that the reply is not aborted while it is still emitting the signal that led
        // here.
        if (fromItsSignal)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        else
            reply->abort();
    }

    // Stops whatever the transfer is doing and removes its ".part".
    void halt(Transfer *t, Transfer::Stop why, bool fromReplySignal = false) {
        if (t->retryTimer) t->retryTimer->stop();
        t->stop = why;
        abortReply(t->reply, fromReplySignal);
        // Every stop through halt loses the partial file; only pause keeps it.
        removePart(t);
    }

    bool truncatePart(Transfer *t) {
        if (::ftruncate(t->fd, 0) != 0 || ::lseek(t->fd, 0, SEEK_SET) < 0) return false;
        t->written = 0;
        // Lets percentages be posted again after the reset: 40 becomes 0, so 1 % posts anew; -1
        // stays -1, so 0 % still posts once.
        t->lastPercent = qMin(t->lastPercent, 0);
        return true;
    }

    void attempt(Transfer *t) {
        // Flags of the previous attempt no longer apply to the new reply.
        t->headersOk = false;
        t->sentRange = false;
        t->retryReason.clear();
        if (!openPart(t)) {
            fail(t, writeReason(errno));
            return;
        }
        QNetworkRequest request(t->task.url);
        for (const auto &[name, value] : t->task.headers) request.setRawHeader(name, value);
        // The bytes as stored, so that lengths and ranges count the file's own bytes.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setSslConfiguration(tls());
        request.setTransferTimeout(int(m_settings.transferTimeout.count()));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // Example: 5000 bytes kept, with ranges accepted and a validator known, asks for
        // "bytes=5000-"; If-Range makes the server send the whole file instead when it has
        // changed. Without both, the ".part" is emptied and the file starts over.
        if (t->written > 0) {
            if (t->acceptsRanges && !t->validator.isEmpty()) {
                request.setRawHeader("Range", "bytes=" + QByteArray::number(t->written) + '-');
                request.setRawHeader("If-Range", t->validator);
                t->sentRange = true;
            } else if (!truncatePart(t)) {
                fail(t, writeReason(errno));
                return;
            }
        }
        QNetworkReply *reply = nam().get(request);
        t->reply = reply;
        const QString id = t->task.taskId;
        // Each handler looks the transfer up by id and compares replies, so signals from an
        // earlier attempt's reply, or for a transfer already erased, do nothing.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, id, reply] {
            if (Transfer *t = find(id); t && t->reply == reply) onHeaders(t);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, id, reply] {
            // Written in pieces of at least 1 MB (the rest when the answer ends): fewer writes and copies.
            if (Transfer *t = find(id); t && t->reply == reply && reply->bytesAvailable() >= kWritePiece)
                onData(t, reply);
        });
        connect(reply, &QNetworkReply::finished, this, [this, id, reply] {
            // Scheduled first, so the reply is freed even when its transfer is gone.
            reply->deleteLater();
            if (Transfer *t = find(id); t && t->reply == reply) onFinished(t);
        });
    }

    void onHeaders(Transfer *t) {
        QNetworkReply *reply = t->reply;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 or a redirect is not the final answer yet, and a second metaDataChanged for an
        // accepted answer is ignored.
        if (status == 0 || (status >= 300 && status < 400) || t->headersOk) return;
        const QString answered = QStringLiteral("the server answered %1").arg(status);
        // 404 and 410 end as "notFound"; other 4xx answers fail without retrying, while 5xx
        // answers are retried.
        if (status == 404 || status == 410) {
            end(t, TaskStatus::notFound, answered);
            return;
        }
        if (status >= 400 && status < 500) {
            end(t, TaskStatus::failed, answered);
            return;
        }
        if (status >= 500) {
            retryAfterAbort(t, answered);
            return;
        }
        const QByteArray length = reply->rawHeader("Content-Length");
        bool lengthOk = false;
        const qint64 contentLength = length.trimmed().toLongLong(&lengthOk);
        if (status == 206) {
            static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+|\\*)$"));
            const auto m = range.match(QString::fromLatin1(reply->rawHeader("Content-Range").trimmed()));
            // The answer must be for a range that was asked for and must start exactly at the
            // bytes already kept.
            if (!t->sentRange || !m.hasMatch() || m.captured(1).toLongLong() != t->written) {
                // Not the part asked for: start again from the first byte.
                t->acceptsRanges = false;
                if (!truncatePart(t)) {
                    fail(t, writeReason(errno));
                    return;
                }
                retryAfterAbort(t, QStringLiteral("the server answered with another range"));
                return;
            }
            if (m.captured(3) != QLatin1String("*"))
                t->total = m.captured(3).toLongLong();
            else
                t->total = m.captured(2).toLongLong() + 1;
        } else if (status >= 200 && status < 300 && status != 204) {
            // A full 200 answer, after a range request or not, replaces whatever the ".part" held.
            if (t->written > 0 && !truncatePart(t)) {
                fail(t, writeReason(errno));
                return;
            }
            t->total = lengthOk ? std::optional<qint64>(contentLength) : std::nullopt;
        } else {
            end(t, TaskStatus::failed, answered);
            return;
        }
        t->acceptsRanges = reply->rawHeader("Accept-Ranges").toLower().contains("bytes");
        const QByteArray etag = reply->rawHeader("ETag").trimmed();
        // A weak ETag ("W/…") is not used for If-Range; Last-Modified, possibly empty, is used
        // then.
        t->validator = !etag.isEmpty() && !etag.startsWith("W/") ? etag : reply->rawHeader("Last-Modified").trimmed();
        if (t->total) {
            const qint64 missing = *t->total - t->written;
            const qint64 free = freeBytes(t->folder);
            // Example: total 10000, written 4000, free 7000, reserve 2000: missing 6000 is more
            // than 5000, so the task fails before writing.
            if (free >= 0 && missing > free - m_settings.reserveBytes) {
                fail(t, QStringLiteral("not enough disk space"));
                return;
            }
        }
        t->headersOk = true;
        if (!t->announcedRunning) {
            t->announcedRunning = true;
            post(*t, TaskStatus::running);
        }
        // A resumed run shows its kept percentage straight away.
        reportProgress(t);
    }

    // Writes what has arrived; false when that ended the task (the transfer is gone then).
    bool onData(Transfer *t, QNetworkReply *reply) {
        // Bytes of an answer not accepted (being aborted or retried) are dropped.
        if (!t->headersOk) return true;
        const QByteArray data = reply->readAll();
        const char *p = data.constData();
        qint64 left = data.size();
        // ::write may write less than asked; the loop goes on from where it stopped, repeating
        // calls interrupted by a signal.
        while (left > 0) {
            const ssize_t n = ::write(t->fd, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(t, writeReason(errno));
                return false;
            }
            p += n;
            left -= n;
            t->written += n;
        }
        // More bytes than announced fail the task instead of retrying it.
        if (t->total && t->written > *t->total) {
            fail(t, QStringLiteral("the server sent more than it announced"));
            return false;
        }
        reportProgress(t);
        return true;
    }

    void reportProgress(Transfer *t) {
        // Without a positive total there is no percentage to report.
        if (!t->total || *t->total <= 0) return;
        const int percent = int(qMin<qint64>(t->written * 100 / *t->total, 100));
        // Example: 2500 of 10000 posts 0.25; another chunk still at 25 % posts nothing;
        // percentages only rise.
        if (percent <= t->lastPercent) return;
        t->lastPercent = percent;
        postProgress(*t, percent / 100.0);
    }

    void onFinished(Transfer *t) {
        QNetworkReply *reply = t->reply;
        // Cleared first so pause and halt no longer abort this finished reply.
        t->reply = nullptr;
        switch (t->stop) {
        case Transfer::Stop::Pause:
            closeFile(t);
            return;
        case Transfer::Stop::Cancel:
        case Transfer::Stop::Ended:
        case Transfer::Stop::Shutdown:
            // The task was already ended and its ".part" removed by halt; nothing is left to do.
            return;
        case Transfer::Stop::Retry:
            t->stop = Transfer::Stop::None;
            // A retry asked for from onHeaders, now that the aborted reply has finished.
            retry(t, t->retryReason);
            return;
        case Transfer::Stop::None:
            break;
        }
        if (reply->error() != QNetworkReply::NoError) {
            // A closed connection after part of an announced length counts as a short body, not a
            // connection error.
            const bool cutShort = t->headersOk && t->total && t->written < *t->total &&
                                  reply->error() == QNetworkReply::RemoteHostClosedError;
            retry(t, cutShort ? QStringLiteral("the server sent fewer bytes than it announced")
                              : QStringLiteral("the connection failed: %1").arg(reply->errorString()));
            return;
        }
        if (!t->headersOk) {
            retry(t, QStringLiteral("the server sent no answer"));
            return;
        }
        // Writes the bytes below kWritePiece still buffered; false means writing failed and the
        // transfer is gone.
        if (!onData(t, reply)) return;
        if (t->total && t->written != *t->total) {
            retry(t, QStringLiteral("the server sent fewer bytes than it announced"));
            return;
        }
        complete(t);
    }

    void complete(Transfer *t) {
        // The contents are flushed to disk before the name appears, so a file under its final name
        // is whole.
        if (::fsync(t->fd) != 0) {
            fail(t, writeReason(errno));
            return;
        }
        closeFile(t);
        // Only the name the manager reserved, which it reports as the task's file meanwhile.
        if (!renameNoReplace(QFile::encodeName(t->partPath()), QFile::encodeName(t->finalPath()))) {
            // EEXIST means the reserved name was taken by another file meanwhile; that fails the
            // task rather than replacing the file.
            fail(t, errno == EEXIST ? QStringLiteral("another file took its name") : writeReason(errno));
            return;
        }
        syncFolder(t->folder);
        // Makes sure the last progress update is 1.0 before "complete".
        if (t->lastPercent < 100) postProgress(*t, 1.0);
        t->stop = Transfer::Stop::Ended;
        post(*t, TaskStatus::complete);
        // Kept so that a cancel of this run arriving later still removes the file.
        m_finished[t->task.taskId] = Finished{t->run, t->finalPath()};
        m_transfers.erase(t->task.taskId);
    }

    static QString writeReason(int error) {
        return isDiskFull(error) ? QStringLiteral("not enough disk space")
                                 : QStringLiteral("the media folder cannot be written");
    }

    // Ends the current attempt at once and tries again when retries are left.
    void retryAfterAbort(Transfer *t, const QString &reason) {
        // Used from metaDataChanged, hence the queued abort; onFinished then sees Retry and calls
        // retry.
        t->stop = Transfer::Stop::Retry;
        t->retryReason = reason;
        abortReply(t->reply, true);
    }

    void retry(Transfer *t, const QString &reason) {
        // task.retries counts the repeats of the first attempt; once used up, the last reason
        // becomes the failure reason.
        if (t->retriesUsed >= t->task.retries) {
            fail(t, reason);
            return;
        }
        ++t->retriesUsed;
        qCDebug(lcDownloadManager).noquote()
            << "[BackgroundDownloadManager] Retry" << t->retriesUsed << "of" << t->task.taskId << "after:" << reason;
        if (!t->retryTimer) {
            t->retryTimer = new QTimer(this);
            t->retryTimer->setSingleShot(true);
            const QString id = t->task.taskId;
            // Fires only for a transfer with no stop set, so a paused or ended one is not
            // restarted.
            connect(t->retryTimer, &QTimer::timeout, this, [this, id] {
                if (Transfer *t = find(id); t && t->stop == Transfer::Stop::None) attempt(t);
            });
        }
        // The delay grows with each retry: with a retryDelay of 2000 (milliseconds for QTimer),
        // the waits are 2000, 4000, 6000.
        t->retryTimer->start(int(m_settings.retryDelay.count()) * t->retriesUsed);
    }

    void fail(Transfer *t, const QString &reason) { end(t, TaskStatus::failed, reason); }

    // Ends the task; called from the reply's signals or from a retry timer (the reply has finished then).
    void end(Transfer *t, TaskStatus status, const QString &reason) {
        qCDebug(lcDownloadManager).noquote() << "[BackgroundDownloadManager]" << t->task.taskId << "ended:" << reason;
        // The abort is queued because end runs from reply signals; by then onFinished sees Ended
        // and does nothing.
        halt(t, Transfer::Stop::Ended, true);
        post(*t, status, reason);
        // Erasing destroys t; callers return right after.
        m_transfers.erase(t->task.taskId);
    }

    BackgroundDownloadManager::Settings m_settings;
    Post m_post;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::optional<QSslConfiguration> m_tls;
    // Owns each active run by task id; an entry leaves on complete, end, cancel or shutdown.
    std::map<QString, std::unique_ptr<Transfer>> m_transfers;
    // Each task's last finished run, until a cancel of that run or the task's next run.
    struct Finished {
        quint64 run = 0;
        QString path;
    };
    // Consulted only by cancel, to remove the file of a run that finished while its cancel was
    // queued.
    std::map<QString, Finished> m_finished;
};

}  // namespace downloads_detail

using downloads_detail::TransferWorker;

BackgroundDownloadManager &BackgroundDownloadManager::instance() {
    // Created once and never deleted; when an application object exists at the first call,
    // aboutToQuit shuts the worker down.
    static BackgroundDownloadManager *manager = [] {
        auto *m = new BackgroundDownloadManager();
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, m, [m] { m->shutdown(); });
        return m;
    }();
    return *manager;
}

BackgroundDownloadManager::BackgroundDownloadManager(QObject *parent) : BackgroundDownloadManager(Settings(), parent) {}

BackgroundDownloadManager::BackgroundDownloadManager(Settings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)) {
    // Needed because TaskUpdate crosses threads in queued calls.
    qRegisterMetaType<TaskUpdate>();
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("downloads"));
    QPointer<BackgroundDownloadManager> self(this);
    // Runs on the worker's thread; it queues deliver onto the manager's thread, and the QPointer
    // drops updates once the manager is gone.
    m_worker = new TransferWorker(m_settings, [self](TaskUpdate update, QString finalPath, quint64 run) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, update = std::move(update), finalPath = std::move(finalPath), run] {
                if (self) self->deliver(update, finalPath, run);
            },
            Qt::QueuedConnection);
    });
    // Moved before the thread starts, so every method of the worker runs on "downloads".
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

BackgroundDownloadManager::~BackgroundDownloadManager() { shutdown(); }

void BackgroundDownloadManager::addCaCertificates(const QList<QSslCertificate> &certificates) {
    if (m_stopped) return;
    TransferWorker *worker = m_worker;
    // A functor call to an object on another thread is queued, so the certificates apply from the
    // next attempt the worker starts.
    QMetaObject::invokeMethod(worker, [worker, certificates] { worker->addCaCertificates(certificates); });
}

QString BackgroundDownloadManager::resolveFolder(const QString &relative) const {
    const QString documents = QDir::cleanPath(PlatformDirectories::documentsPath());
    // cleanPath resolves "..": "../x" ends outside the documents folder and is refused with an
    // empty result, like a folder that cannot be created.
    const QString folder = QDir::cleanPath(QDir(documents).filePath(relative));
    if (folder != documents && !folder.startsWith(documents + QLatin1Char('/'))) return {};
    if (!QDir().mkpath(folder)) return {};
    return folder;
}

bool BackgroundDownloadManager::isEnded(TaskStatus status) {
    // paused, enqueued and running are the states still active.
    return status == TaskStatus::complete || status == TaskStatus::failed || status == TaskStatus::notFound ||
           status == TaskStatus::canceled;
}

bool BackgroundDownloadManager::isReserved(const QString &folder, const QString &name) const {
    for (const Entry &entry : m_entries)
        if (!isEnded(entry.status) && entry.folder == folder && entry.name == name) return true;
    return false;
}

QString BackgroundDownloadManager::reserveName(const QString &folder, const QString &wanted) const {
    const QDir dir(folder);
    // Example: with "a.mp4" on disk, the loop tries "a_2.mp4", then "a_3.mp4", and stops at the
    // first name free in entries, on disk and as a ".part".
    for (int n = 1;; ++n) {
        const QString name = downloads_detail::candidateName(wanted, n);
        if (!isReserved(folder, name) && !QFileInfo::exists(dir.filePath(name)) &&
            !QFileInfo::exists(dir.filePath(name + downloads_detail::kPartSuffix)))
            return name;
    }
}

bool BackgroundDownloadManager::enqueueNow(const DownloadTask &task) {
    // True means started or already active; false means refused, with nothing sent to the worker.
    if (m_stopped || task.taskId.isEmpty()) return false;
    const auto earlier = m_entries.constFind(task.taskId);
    // An active task whose cancel is on its way can be asked for again and gets a new run.
    const bool replacing = earlier != m_entries.constEnd() && !isEnded(earlier->status) && earlier->cancelling;
    if (earlier != m_entries.constEnd() && !isEnded(earlier->status) && !replacing) {
        // Already on its way: not started twice.
        return true;
    }
    const QString &name = task.filename;
    // A name must stay a single entry in the folder: no slashes, no NUL, not "." or "..".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(u'\0')))
        return false;
    const QString scheme = task.url.scheme().toLower();
    if (!task.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        task.url.host().isEmpty())
        return false;
    QString folder;
    // A failure to resolve the folder, thrown or empty, refuses the task.
    try {
        folder = resolveFolder(task.directory);
    } catch (const std::exception &) {
        folder.clear();
    }
    if (folder.isEmpty()) return false;
    // A task asked for again while its cancel is on the way starts a new run once the worker has ended the old
    // one (the worker takes calls in order); it keeps the name, whose ".part" that cancel removes.
    const QString reserved = replacing && earlier->folder == folder && earlier->task.filename == task.filename
                                 ? earlier->name
                                 : reserveName(folder, task.filename);
    // Each enqueue gets a new run number, which deliver and cancel use to tell this run from the
    // one it replaces.
    const quint64 run = ++m_lastRun;
    // Replaces any earlier entry for the task, so updates of the old run no longer match.
    m_entries.insert(task.taskId, Entry{task, TaskStatus::enqueued, folder, {}, reserved, run, false});
    TransferWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker,
                              [worker, task, folder, reserved, run] { worker->start(task, folder, reserved, run); });
    return true;
}

QCoro::Task<bool> BackgroundDownloadManager::enqueue(DownloadTask task) { co_return enqueueNow(task); }

void BackgroundDownloadManager::deliver(const TaskUpdate &update, const QString &finalPath, quint64 run) {
    // Every cancel sent is answered "canceled", also for a run that has ended meanwhile.
    const bool cancelling = m_cancelling.contains(run);
    // Any "canceled" answer, even one stale for its entry, ends the wait for that run.
    if (update.status == TaskStatus::canceled) m_cancelling.remove(run);
    auto it = m_entries.find(update.task.taskId);
    // Updates for a run that a later enqueue replaced are dropped.
    if (it != m_entries.end() && it->run != run) return;  // a run that a later one replaced
    // Status updates move the entry; once it has ended, later ones are dropped.
    if (it != m_entries.end() && update.status) {
        if (isEnded(it->status)) return;  // a late word about a task that has ended
        if (*update.status == TaskStatus::complete && cancelling) {
            // Finished as its cancel was on the way: the worker removes the file when it takes the cancel.
            TaskUpdate cancelled = update;
            cancelled.status = TaskStatus::canceled;
            it->status = TaskStatus::canceled;
            Q_EMIT updated(cancelled);
            return;
        }
        it->status = *update.status;
        if (*update.status == TaskStatus::complete) it->filePath = finalPath;
    } else if (it != m_entries.end() && isEnded(it->status)) {
        return;
    }
    // Also emitted for ids without an entry, which includes the "canceled" answer of a run that
    // has no transfer left.
    Q_EMIT updated(update);
}

std::optional<QString> BackgroundDownloadManager::completedFilePath(const QString &taskId) const {
    auto it = m_entries.constFind(taskId);
    if (it == m_entries.constEnd() || it->status != TaskStatus::complete) return std::nullopt;
    return it->filePath;
}

QCoro::Task<std::optional<QString>> BackgroundDownloadManager::filePath(QString taskId) {
    co_return completedFilePath(taskId);
}

QStringList BackgroundDownloadManager::reservedFiles(const QString &taskId) const {
    auto it = m_entries.constFind(taskId);
    if (it == m_entries.constEnd()) return {};
    // A finished task keeps its final file; failed, not-found or cancelled ones hold nothing.
    if (it->status == TaskStatus::complete) return {it->filePath};
    if (isEnded(it->status)) return {};
    const QString path = QDir(it->folder).filePath(it->name);
    // An active task holds both its reserved name and that name's ".part".
    return {path, path + downloads_detail::kPartSuffix};
}

std::optional<TaskStatus> BackgroundDownloadManager::status(const QString &taskId) const {
    auto it = m_entries.constFind(taskId);
    if (it == m_entries.constEnd()) return std::nullopt;
    return it->status;
}

QList<quint64> BackgroundDownloadManager::cancelGroupNow(const QString &group) {
    QList<quint64> runs;
    if (m_stopped) return runs;
    TransferWorker *worker = m_worker;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Skips other groups and tasks that have ended.
        if (it->task.group != group || isEnded(it->status)) continue;
        // Runs already cancelling are still returned, so the caller waits for them too.
        runs.append(it->run);
        // A cancel is sent once per run.
        if (it->cancelling) continue;
        it->cancelling = true;
        m_cancelling.insert(it->run);
        const QString id = it.key();
        const quint64 run = it->run;
        QMetaObject::invokeMethod(worker, [worker, id, run] { worker->cancel(id, run); });
    }
    return runs;
}

bool BackgroundDownloadManager::anyCancelling(const QList<quint64> &runs) const {
    // After shutdown no answer will arrive, so nothing counts as pending.
    if (m_stopped) return false;
    for (const quint64 run : runs)
        if (m_cancelling.contains(run)) return true;
    return false;
}

QCoro::Task<void> BackgroundDownloadManager::cancelTasksWithGroup(QString group) {
    const QList<quint64> runs = cancelGroupNow(group);
    QPointer<BackgroundDownloadManager> self(this);
    // The worker's answers arrive as queued updates: look again shortly until every run has ended.
    while (self && self->anyCancelling(runs)) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

bool BackgroundDownloadManager::pauseNow(const QString &taskId) {
    auto it = m_entries.find(taskId);
    // Only a task that allows pausing, is not being cancelled and is running or enqueued can
    // pause.
    if (m_stopped || it == m_entries.end() || !it->task.allowPause || it->cancelling ||
        (it->status != TaskStatus::running && it->status != TaskStatus::enqueued))
        return false;
    // Set at once; the worker's own "paused" update follows.
    it->status = TaskStatus::paused;
    TransferWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, taskId] { worker->pause(taskId); });
    return true;
}

QCoro::Task<bool> BackgroundDownloadManager::pause(QString taskId) { co_return pauseNow(taskId); }

bool BackgroundDownloadManager::resumeNow(const QString &taskId) {
    auto it = m_entries.find(taskId);
    if (m_stopped || it == m_entries.end() || it->status != TaskStatus::paused || it->cancelling) return false;
    // Set at once, although the worker restarts only a transfer it has paused.
    it->status = TaskStatus::running;
    TransferWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, taskId] { worker->resume(taskId); });
    return true;
}

QCoro::Task<bool> BackgroundDownloadManager::resume(QString taskId) { co_return resumeNow(taskId); }

// Answers true without asking anything.
QCoro::Task<bool> BackgroundDownloadManager::requestNotificationPermission() { co_return true; }

int BackgroundDownloadManager::removeLeftovers(const QString &folder) {
    int removed = 0;
    // Every "*.part" in the folder, hidden or not, without entering subfolders; the count is of
    // files actually removed.
    QDirIterator it(folder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext())
        if (QFile::remove(it.next())) ++removed;
    return removed;
}

void BackgroundDownloadManager::shutdown() {
    // Runs once; later calls, including the destructor's, return at once.
    if (m_stopped) return;
    m_stopped = true;
    TransferWorker *worker = m_worker;
    // Blocks until the worker has halted every transfer on its own thread, so this must not run on
    // that thread.
    QMetaObject::invokeMethod(worker, [worker] { worker->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    // Waiting for the thread to end before deleting the worker keeps it from being destroyed while
    // still running.
    m_thread->wait();
    delete m_worker;
    m_worker = nullptr;
    delete m_thread;
    m_thread = nullptr;
    // What the worker reported before it stopped (a file it finished above all) still reaches the owner.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
