#pragma once

#include "core/downloads/download_task.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QThread;

namespace downloads_detail {
class TransferWorker;
}

// Downloads files on a worker thread with its own QNetworkAccessManager. Every task writes "<name>.part" in its
// folder and becomes "<name>" only when all announced bytes are on disk (fsync, then a rename that never replaces
// a file: a taken name gets "_2", "_3"… before its extension). Failed attempts (5xx, dropped connections,
// time-outs, short bodies) are retried up to the task's count, resuming with Range and If-Range when the server
// offered ranges and a validator, else from the start. 404 and 410 end as notFound, other 4xx as failed. An
// announced size that does not fit the free space less a 64 MB reserve fails before writing; a full disk mid-way
// fails the task and removes its ".part". Updates reach the owning thread's event loop as one signal stream;
// progress is reported once per whole percent at most.
class BackgroundDownloadManager : public QObject {
    Q_OBJECT
public:
    struct Settings {
        // Trusted in addition to the system's certificate authorities (tests add their throw-away CA here).
        QList<QSslCertificate> extraCaCertificates;
        // Time without any byte after which an attempt counts as failed.
        std::chrono::milliseconds transferTimeout{30000};
        // Pause before a retry, times the number of the retry.
        std::chrono::milliseconds retryDelay{250};
        // Space that a download must leave free.
        qint64 reserveBytes = 64ll * 1024 * 1024;
    };

    // The process's manager; made at the first call, stopped when the application quits.
    static BackgroundDownloadManager &instance();

    explicit BackgroundDownloadManager(QObject *parent = nullptr);
    explicit BackgroundDownloadManager(Settings settings, QObject *parent = nullptr);
    ~BackgroundDownloadManager() override;

    // Adds certificate authorities to trust for the requests that start from now on.
    void addCaCertificates(const QList<QSslCertificate> &certificates);

    // Starts the task. Refused (false): an id that is queued, running or paused; an address other than http(s)
    // with a host; a file name that is empty, ".", ".." or holds a "/" or NUL; a folder that leads out of the
    // documents directory or cannot be made.
    QCoro::Task<bool> enqueue(DownloadTask task);
    // The absolute path of a complete task's file (the name it was finally given); none for other tasks.
    QCoro::Task<std::optional<QString>> filePath(QString taskId);
    std::optional<QString> completedFilePath(const QString &taskId) const;
    // Cancels every unfinished task of the group and waits until each has ended (its ".part" removed).
    QCoro::Task<void> cancelTasksWithGroup(QString group);
    // Stops a running task and keeps its ".part"; false when it is not running or does not allow pausing.
    QCoro::Task<bool> pause(QString taskId);
    // Continues a paused task with the bytes that are missing; false when it is not paused.
    QCoro::Task<bool> resume(QString taskId);
    // Desktop notifications need no permission: always granted.
    QCoro::Task<bool> requestNotificationPermission();

    std::optional<TaskStatus> status(const QString &taskId) const;

    // Removes the ".part" files left in `folder` by an earlier run. Answers how many went.
    static int removeLeftovers(const QString &folder);
    // Stops every task, removes their ".part" files and ends the worker thread. Later enqueues are refused.
    void shutdown();

signals:
    void updated(const TaskUpdate &update);

private:
    struct Entry {
        DownloadTask task;
        TaskStatus status = TaskStatus::enqueued;
        QString folder;     // absolute
        QString filePath;   // absolute, once complete
    };
    static bool isEnded(TaskStatus status);
    bool enqueueNow(const DownloadTask &task);
    bool pauseNow(const QString &taskId);
    bool resumeNow(const QString &taskId);
    QStringList cancelGroupNow(const QString &group);
    bool anyRunning(const QStringList &ids) const;
    void deliver(const TaskUpdate &update, const QString &finalPath);
    QString resolveFolder(const QString &relative) const;

    Settings m_settings;
    QThread *m_thread = nullptr;
    downloads_detail::TransferWorker *m_worker = nullptr;
    QHash<QString, Entry> m_entries;
    bool m_stopped = false;
};
