/*
 * UpdateLog connects to the manager's updated signal when it is built, appends each TaskUpdate in
 * arrival order and then calls the optional onUpdate hook. Its queries filter that log by task id:
 * progress and statuses collect the fields an update actually carries, ending picks the first
 * update with a terminal status, and waitForEnd runs the event loop until one appears. The free
 * helpers hash bytes or a file's contents with SHA-256, list a folder's files by name and turn a
 * TaskStatus into text for messages.
 */
#pragma once
// Running BackgroundDownloadManager tasks against the loopback fakes and reading what they did.

#include "core/downloads/background_download_manager.h"
#include "fakes/fake_server.h"
#include "support/event_loop.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace downloadtest {

// Every update the manager delivered, and a hook run on each.
class UpdateLog : public QObject {
public:
    // Only updates emitted after construction are recorded, so build the log before starting
    // tasks; passing this as context ends the connection when the log is destroyed.
    explicit UpdateLog(BackgroundDownloadManager &manager) {
        connect(&manager, &BackgroundDownloadManager::updated, this, [this](const TaskUpdate &u) {
            updates.append(u);
            // The hook runs after the append, so it already finds the current update in updates.
            if (onUpdate) onUpdate(u);
        });
    }

    QList<double> progress(const QString &taskId) const {
        QList<double> out;
        for (const TaskUpdate &u : updates)
            if (u.task.taskId == taskId && u.progress) out.append(*u.progress);
        return out;
    }
    QList<TaskStatus> statuses(const QString &taskId) const {
        QList<TaskStatus> out;
        for (const TaskUpdate &u : updates)
            if (u.task.taskId == taskId && u.status) out.append(*u.status);
        return out;
    }
    // Complete, failed, notFound and canceled count as endings; the earliest one in the log is
    // returned and any later terminal update is ignored.
    std::optional<TaskUpdate> ending(const QString &taskId) const {
        for (const TaskUpdate &u : updates)
            if (u.task.taskId == taskId && u.status &&
                (*u.status == TaskStatus::complete || *u.status == TaskStatus::failed ||
                 *u.status == TaskStatus::notFound || *u.status == TaskStatus::canceled))
                return u;
        return std::nullopt;
    }
    bool waitForEnd(const QString &taskId, int timeoutMs = 60000) const {
        // Each check rescans the whole log; the default wait is one minute.
        return testsupport::spinUntil([&] { return ending(taskId).has_value(); }, timeoutMs);
    }

    QList<TaskUpdate> updates;
    std::function<void(const TaskUpdate &)> onUpdate;
};

inline QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

inline QByteArray fileSha256(const QString &path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array, which never equals a real 32-byte
    // digest.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

inline QStringList filesIn(const QString &folder) {
    // Hidden and system entries are listed too, so leftover dot files show up; sorting by name
    // keeps comparisons stable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

inline const char *statusName(TaskStatus s) {
    switch (s) {
    case TaskStatus::enqueued: return "enqueued";
    case TaskStatus::running: return "running";
    case TaskStatus::paused: return "paused";
    case TaskStatus::complete: return "complete";
    case TaskStatus::failed: return "failed";
    case TaskStatus::notFound: return "notFound";
    case TaskStatus::canceled: return "canceled";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

}  // namespace downloadtest
