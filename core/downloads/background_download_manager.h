#pragma once

#include "core/downloads/download_task.h"

#include <QHash>
#include <QList>
#include <QSet>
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

// Downloads files on a worker thread with its own QNetworkAccessManager. Every task reserves a name in its folder
// when it is enqueued (a taken name gets "_2", "_3"… before its extension), writes "<name>.part" and becomes
// "<name>" only when all announced bytes are on disk (fsync, then a rename that never replaces a file: a file that
// took the reserved name meanwhile fails the task). Failed attempts (5xx, dropped connections,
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

    // Starts the task. An id that is queued, running or paused is not started twice (true), unless it is being
    // cancelled: it then starts again once the cancel has ended it. Refused (false): an address other than
    // http(s) with a host; a file name that is empty, ".", ".." or holds a "/" or NUL; a folder that leads out of
    // the documents directory or cannot be made.
    QCoro::Task<bool> enqueue(DownloadTask task);
    // The absolute path of a complete task's file (the name it was finally given); none for other tasks.
    QCoro::Task<std::optional<QString>> filePath(QString taskId);
    std::optional<QString> completedFilePath(const QString &taskId) const;
    // The files a task holds in its folder (absolute paths): while it is queued, running or paused, the name
    // reserved for it and that name's ".part"; once complete, the file it became. None for other tasks.
    QStringList reservedFiles(const QString &taskId) const;
    // Cancels every unfinished task of the group and waits until each has ended (its ".part" removed). A task
    // that finished before the cancel reached it, unreported yet, ends cancelled as well and its file is removed.
    // A task enqueued again meanwhile is a new run, which this neither cancels nor waits for.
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
    // Stops every task, removes their ".part" files and ends the worker thread, then delivers the updates the
    // worker had sent (a completion among them). Later enqueues are refused.
    void shutdown();

signals:
    void updated(const TaskUpdate &update);

private:
    struct Entry {
        DownloadTask task;
        TaskStatus status = TaskStatus::enqueued;
        QString folder;     // absolute
        QString filePath;   // absolute, once complete
        QString name;       // the file name reserved in `folder`
        quint64 run = 0;
        bool cancelling = false;  // a cancel is on its way to the worker
    };
    static bool isEnded(TaskStatus status);
    bool enqueueNow(const DownloadTask &task);
    bool pauseNow(const QString &taskId);
    bool resumeNow(const QString &taskId);
    QList<quint64> cancelGroupNow(const QString &group);
    bool anyCancelling(const QList<quint64> &runs) const;
    void deliver(const TaskUpdate &update, const QString &finalPath, quint64 run);
    QString resolveFolder(const QString &relative) const;
    bool isReserved(const QString &folder, const QString &name) const;
    // The first of "name", "name_2", … (cut to fit a file name with its ".part") that no unfinished task holds
    // and that is free in the folder, also as a ".part".
    QString reserveName(const QString &folder, const QString &wanted) const;

    Settings m_settings;
    QThread *m_thread = nullptr;
    downloads_detail::TransferWorker *m_worker = nullptr;
    QHash<QString, Entry> m_entries;
    QSet<quint64> m_cancelling;  // runs whose cancel the worker has not answered yet
    quint64 m_lastRun = 0;
    bool m_stopped = false;
};
