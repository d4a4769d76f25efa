#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// What the background download manager reports of a task.
enum class TaskStatus { enqueued, running, paused, complete, failed, notFound, canceled };

// One file to fetch: the address, where the file goes (a name in a folder relative to the documents directory),
// the group that ties the task to its owner, the number of retries and the request headers.
struct DownloadTask {
    QString taskId;
    QUrl url;
    QString filename;
    QString directory;  // relative to the documents directory
    QString group;
    int retries = 0;
    bool allowPause = false;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// One entry of the manager's update stream: a status or a progress value (0 to 1), never both.
struct TaskUpdate {
    DownloadTask task;
    std::optional<TaskStatus> status;
    std::optional<double> progress;
    // With status failed or notFound: why, in words a person reads ("the server answered 404").
    QString reason;
};

Q_DECLARE_METATYPE(TaskUpdate)
