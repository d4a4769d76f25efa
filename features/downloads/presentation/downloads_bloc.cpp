/*
 * Holds the downloads screen's state and moves it between DownloadsInitial, DownloadsLoaded
 * (stored items, storage text and running downloads) and DownloadsError in answer to events.
 * _onUpdate turns each update from the BackgroundDownloadManager into an event keyed by the task's
 * group, which is the download key. A request puts the download into the running map before its
 * task is enqueued. The progress, completion, cancellation and failure handlers look the key up in
 * that map, take it out and drive DownloadNotificationService. Completion stores a record through
 * DownloadsRepository and deletes the file that record replaces.
 */
#include "features/downloads/presentation/downloads_bloc.h"

#include "core/downloads/background_download_manager.h"
#include "core/services/media_folder.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_notification_service.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"

#include <QFile>
#include <QLoggingCategory>

#include <cmath>
#include <exception>

Q_LOGGING_CATEGORY(lcDownloadsBloc, "zentaphor.downloads.bloc")

// Coroutine bodies here build no QStringLiteral or braced list (g++ 12 miscompiles both inside coroutines):
// the plain functions below do.
namespace {

void logLine(const QString &line) { qCDebug(lcDownloadsBloc).noquote() << line; }

// States other than DownloadsLoaded yield a static empty map, so callers always get a reference. A
// reference into a loaded state is valid only until the next emit.
const ActiveDownloadMap &runningOf(const DownloadsState &state) {
    static const ActiveDownloadMap none;
    const auto *loaded = std::get_if<DownloadsLoaded>(&state);
    return loaded ? loaded->activeDownloads : none;
}

DownloadsState loadedState(QList<DownloadModel> items, QString storage, ActiveDownloadMap running) {
    return DownloadsLoaded{std::move(items), std::move(storage), std::move(running)};
}

DownloadsState errorState() { return DownloadsError{QStringLiteral("Failed to load downloads")}; }

// A new running download starts at progress 0.0.
ActiveDownload activeFrom(const DownloadMovieRequested &e) {
    return ActiveDownload{e.id, e.title, e.posterUrl, e.mediaType, e.quality, 0.0, e.seasonNumber, e.episodeNumber};
}

// Compares only the four parts of the download key, not the title or the file path.
bool sameDownload(const DownloadModel &a, const DownloadModel &b) {
    return a.id == b.id && a.quality == b.quality && a.seasonNumber == b.seasonNumber &&
           a.episodeNumber == b.episodeNumber;
}

// The current items without the new record's earlier entry, the new record first.
QList<DownloadModel> withNewFirst(const QList<DownloadModel> &items, const DownloadModel &record) {
    // For items [A, B] and a record A2 with the same key as A, this gives [A2, B].
    QList<DownloadModel> out{record};
    for (const DownloadModel &item : items)
        if (!sameDownload(item, record)) out.append(item);
    return out;
}

// The file of an earlier record of the same download, when it is another file of the media folder.
QString replacedFile(const QList<DownloadModel> &stored, qint64 id, const QString &quality,
                     std::optional<qint64> season, std::optional<qint64> episode, const QString &newPath) {
    for (const DownloadModel &item : stored)
        if (item.id == id && item.quality == quality && item.seasonNumber == season && item.episodeNumber == episode &&
            item.filePath != newPath && MediaFolder::contains(item.filePath))
            return item.filePath;
    // An empty result means there is nothing to delete; removeFileInMedia ignores empty paths.
    return {};
}

// Why a finished download that could not be recorded failed, in the words of the other failures.
QString unrecordedReason() { return QStringLiteral("the download could not be saved"); }

// The whole percentage of a progress value, rounded as the running card shows it.
int percentOf(double progress) { return int(std::lround(progress * 100)); }

void removeFileInMedia(const QString &path) {
    // Only files inside the media folder are removed.
    if (!path.isEmpty() && MediaFolder::contains(path)) QFile::remove(path);
}

}  // namespace

// --- ActiveDownloadMap ---

const ActiveDownload *ActiveDownloadMap::find(const QString &key) const {
    // Linear search in insertion order.
    for (const auto &entry : m_entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void ActiveDownloadMap::insert(const QString &key, ActiveDownload download) {
    // An existing key is replaced in place and keeps its position; a new key is appended at the
    // end.
    for (auto &entry : m_entries)
        if (entry.first == key) {
            entry.second = std::move(download);
            return;
        }
    m_entries.emplace_back(key, std::move(download));
}

bool ActiveDownloadMap::remove(const QString &key) {
    // True when at least one entry with the key was erased.
    return std::erase_if(m_entries, [&](const auto &entry) { return entry.first == key; }) > 0;
}

QStringList ActiveDownloadMap::keys() const {
    QStringList out;
    for (const auto &entry : m_entries) out.append(entry.first);
    return out;
}

// --- DownloadsBloc ---

DownloadsBloc::DownloadsBloc(std::shared_ptr<DownloadsRepository> repository, QObject *parent)
    : DownloadsBloc(std::move(repository), Parts{}, parent) {}

// Parts left empty are filled in: a new streaming repository, and a new downloader built with
// parts.manager. A null manager means manager() uses the singleton.
DownloadsBloc::DownloadsBloc(std::shared_ptr<DownloadsRepository> repository, Parts parts, QObject *parent)
    : Bloc(DownloadsInitial{}, parent),
      m_downloadsRepository(std::move(repository)),
      m_streamingRepository(parts.streamingRepository ? std::move(parts.streamingRepository)
                                                     : std::make_shared<MovieBoxStreamingRepository>()),
      m_downloader(parts.downloader ? std::move(parts.downloader)
                                   : std::make_shared<DirectFileDownloaderService>(parts.manager)),
      m_manager(parts.manager) {
    on<DownloadsLoadRequested>(&DownloadsBloc::_onLoadRequested);
    on<DownloadItemDeleted>(&DownloadsBloc::_onItemDeleted);
    on<DownloadMovieRequested>(&DownloadsBloc::_onDownloadMovieRequested);
    on<DownloadProgressUpdated>(&DownloadsBloc::_onProgressUpdated);
    on<DownloadCompleted>(&DownloadsBloc::_onDownloadCompleted);
    on<DownloadCancelled>(&DownloadsBloc::_onDownloadCancelled);
    on<DownloadFailed>(&DownloadsBloc::_onDownloadFailed);
    // Connected after every handler is registered, so the first update already has a handler.
    _initDownloaderListener();
}

// Disconnects here as well as in onClose; disconnecting a connection that is already broken has no
// effect.
DownloadsBloc::~DownloadsBloc() { QObject::disconnect(m_subscription); }

BackgroundDownloadManager &DownloadsBloc::manager() const {
    return m_manager ? *m_manager : BackgroundDownloadManager::instance();
}

void DownloadsBloc::onClose() { QObject::disconnect(m_subscription); }

QString DownloadsBloc::notificationLabel(const QString &title, const QString &quality) {
    // For example, "Title (1080p)".
    return title + QStringLiteral(" (") + quality + QLatin1Char(')');
}

QString DownloadsBloc::fileExtension(const QString &url) {
    // The first match wins, so a url containing both ".mkv" and ".mov" gives "mkv"; anything else
    // gives "mp4".
    if (url.contains(QLatin1String(".mkv"))) return QStringLiteral("mkv");
    if (url.contains(QLatin1String(".mov"))) return QStringLiteral("mov");
    return QStringLiteral("mp4");
}

bool DownloadsBloc::isDownloadable(const MovieBoxSource &source) {
    // Both the url and the format are lowercased first; a source counts when either one names mp4
    // or mkv.
    const QString url = source.url.toLower();
    const QString format = source.format.toLower();
    return url.contains(QLatin1String(".mp4")) || url.contains(QLatin1String(".mkv")) ||
           format.contains(QLatin1String("mp4")) || format.contains(QLatin1String("mkv"));
}

QStringList DownloadsBloc::runningFiles() const {
    QStringList files;
    // Collects the files the manager has reserved under "file_" followed by each running key.
    for (const QString &key : runningOf(state()).keys()) files += manager().reservedFiles(QStringLiteral("file_") + key);
    return files;
}

void DownloadsBloc::_initDownloaderListener() {
    m_subscription = QObject::connect(&manager(), &BackgroundDownloadManager::updated, this,
                                     [this](const TaskUpdate &update) { _onUpdate(update); });
}

void DownloadsBloc::_onUpdate(const TaskUpdate &update) {
    // Updates that arrive after close, or tasks with no group, are ignored.
    if (isClosed()) return;
    const QString key = update.task.group;
    if (key.isEmpty()) return;
    // A status takes precedence over progress in the same update.
    if (update.status) {
        switch (*update.status) {
        case TaskStatus::complete: {
            const std::optional<QString> path = manager().completedFilePath(update.task.taskId);
            // A completed task whose file path the manager cannot give produces no event.
            if (path) add(DownloadCompleted{key, *path});
            return;
        }
        case TaskStatus::failed:
        case TaskStatus::notFound:
            add(DownloadFailed{key, update.reason});
            return;
        case TaskStatus::canceled:
            add(DownloadCancelled{key});
            return;
        default:
            return;
        }
    }
    // A negative progress is ignored.
    if (update.progress && *update.progress >= 0) add(DownloadProgressUpdated{key, *update.progress});
}

Handler DownloadsBloc::_onLoadRequested(DownloadsLoadRequested) {
    // The flag carries the failure out of the catch block, and the error state is emitted after
    // it.
    bool failed = false;
    try {
        QList<DownloadModel> items = co_await m_downloadsRepository->fetchDownloads();
        QString storage = co_await m_downloadsRepository->getStorageUsage();
        // The running map is taken from the current state, so reloading keeps the downloads that
        // are still running.
        emit(loadedState(std::move(items), std::move(storage), runningOf(state())));
    } catch (...) {
        failed = true;
    }
    if (failed) emit(errorState());
}

Handler DownloadsBloc::_onItemDeleted(DownloadItemDeleted event) {
    co_await m_downloadsRepository->deleteDownload(event.id, event.quality, event.filePath, event.seasonNumber,
                                                  event.episodeNumber);
    // Reloads, so the list and the storage text reflect the deletion.
    add(DownloadsLoadRequested{});
}

Handler DownloadsBloc::_onDownloadMovieRequested(DownloadMovieRequested event) {
    const QString key = downloadKey(event.id, event.quality, event.seasonNumber, event.episodeNumber);
    {
        const auto *loaded = std::get_if<DownloadsLoaded>(&state());
        ActiveDownloadMap running = runningOf(state());
        running.insert(key, activeFrom(event));
        // Emitted before the enqueue is awaited, so updates that arrive meanwhile find the entry.
        // With no list loaded yet, the state starts with no items and "0 MB", without fetching
        // anything.
        emit(loaded ? loaded->copyWith(std::move(running))
                    : loadedState(QList<DownloadModel>(), QString::fromLatin1("0 MB"), std::move(running)));
    }
    const QString extension = fileExtension(event.url);
    const std::optional<DownloadTask> task = co_await m_downloader->enqueueDirectDownload(
        event.url, event.title, event.quality, extension, key, event.seasonNumber, event.episodeNumber);
    // No task was enqueued: the entry is taken out again and no notification is shown.
    if (!task) {
        if (const auto *loaded = std::get_if<DownloadsLoaded>(&state())) {
            ActiveDownloadMap running = loaded->activeDownloads;
            running.remove(key);
            emit(loaded->copyWith(std::move(running)));
        }
        co_return;
    }
    static_cast<void>(
        DownloadNotificationService::instance().showProgress(key, 0, notificationLabel(event.title, event.quality)));
}

void DownloadsBloc::_onProgressUpdated(const DownloadProgressUpdated &event) {
    const auto *loaded = std::get_if<DownloadsLoaded>(&state());
    if (!loaded) return;
    const ActiveDownload *entry = loaded->activeDownloads.find(event.key);
    // Progress only rises: an equal or lower value is dropped (0.5 after 0.6), and so is NaN,
    // since every comparison with it is false.
    if (!entry || !(event.progress > entry->progress)) return;
    // The stored value is clamped to 0..1; the notification percent uses the raw value, whose bar
    // showProgress clamps.
    const ActiveDownload updated = entry->copyWith(qBound(0.0, event.progress, 1.0));
    ActiveDownloadMap running = loaded->activeDownloads;
    running.insert(event.key, updated);
    emit(loaded->copyWith(std::move(running)));
    static_cast<void>(DownloadNotificationService::instance().showProgress(
        event.key, percentOf(event.progress), notificationLabel(updated.title, updated.quality)));
}

Handler DownloadsBloc::_onDownloadCompleted(DownloadCompleted event) {
    const auto *loaded = std::get_if<DownloadsLoaded>(&state());
    if (!loaded) co_return;
    const ActiveDownload *found = loaded->activeDownloads.find(event.key);
    if (!found) {
        // Cancelled meanwhile, or a task of an earlier run: nothing is stored.
        emit(loaded->copyWith(loaded->activeDownloads));
        co_return;
    }
    // Copied, because each emit replaces the state that found points into.
    const ActiveDownload entry = *found;
    const QString label = notificationLabel(entry.title, entry.quality);
    QString replaced;
    std::optional<DownloadModel> record;
    QString failure;
    try {
        // Fetched before the save, since the save replaces the earlier record under the same key
        // and that record's file would otherwise be lost from view.
        const QList<DownloadModel> stored = co_await m_downloadsRepository->fetchDownloads();
        replaced = replacedFile(stored, entry.id, entry.quality, entry.seasonNumber, entry.episodeNumber, event.filePath);
        record = co_await m_downloadsRepository->saveCompletedDownload(entry.id, entry.title, entry.posterUrl,
                                                                      event.filePath, entry.mediaType, entry.quality,
                                                                      entry.seasonNumber, entry.episodeNumber);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // The record is empty only when fetching or saving raised.
    if (!record) {
        // Not recorded: the download leaves the running list, its file goes, and it is told as failed.
        logLine(QString::fromLatin1("[DownloadsBloc] Could not save ") + event.key + QString::fromLatin1(": ") + failure);
        removeFileInMedia(event.filePath);
        // The state is read again because it may have changed during the awaits.
        if (const auto *now = std::get_if<DownloadsLoaded>(&state())) {
            ActiveDownloadMap running = now->activeDownloads;
            running.remove(event.key);
            emit(now->copyWith(std::move(running)));
        }
        co_await DownloadNotificationService::instance().showFailed(event.key, label, unrecordedReason());
        co_return;
    }
    // The old file is deleted only after the new record is saved, so a failed save leaves the
    // earlier download playable.
    removeFileInMedia(replaced);
    const QString storage = co_await m_downloadsRepository->getStorageUsage();
    if (const auto *now = std::get_if<DownloadsLoaded>(&state())) {
        ActiveDownloadMap running = now->activeDownloads;
        running.remove(event.key);
        // The new record goes first and replaces its older entry; the storage text is refreshed as
        // well.
        emit(now->copyWith(std::move(running), withNewFirst(now->items, *record), storage));
    }
    static_cast<void>(DownloadNotificationService::instance().showCompleted(event.key, label));
}

Handler DownloadsBloc::_onDownloadCancelled(DownloadCancelled event) {
    const auto *loaded = std::get_if<DownloadsLoaded>(&state());
    if (!loaded) co_return;
    ActiveDownloadMap running = loaded->activeDownloads;
    running.remove(event.key);
    // The entry leaves the running list before the manager's cancel is awaited.
    emit(loaded->copyWith(std::move(running)));
    co_await manager().cancelTasksWithGroup(event.key);
    // Asked for again meanwhile: the new download's progress notification stays.
    if (runningOf(state()).contains(event.key)) co_return;
    // Removes the progress notification.
    co_await DownloadNotificationService::instance().cancel(event.key);
}

Handler DownloadsBloc::_onDownloadFailed(DownloadFailed event) {
    const auto *loaded = std::get_if<DownloadsLoaded>(&state());
    if (!loaded) co_return;
    const ActiveDownload *found = loaded->activeDownloads.find(event.key);
    // Only a download this bloc knows shows a failure notice; for any other the notification is
    // just removed.
    const bool wasRunning = found != nullptr;
    const QString label = found ? notificationLabel(found->title, found->quality) : QString();
    ActiveDownloadMap running = loaded->activeDownloads;
    running.remove(event.key);
    emit(loaded->copyWith(std::move(running)));
    // Cancels the rest of the task group.
    co_await manager().cancelTasksWithGroup(event.key);
    if (wasRunning)
        co_await DownloadNotificationService::instance().showFailed(event.key, label, event.reason);
    else
        co_await DownloadNotificationService::instance().cancel(event.key);
}

QCoro::Task<QList<MovieBoxSource>> DownloadsBloc::fetchAvailableSources(qint64 id, QString mediaType,
                                                                        std::optional<qint64> seasonNumber,
                                                                        std::optional<qint64> episodeNumber) {
    // A local copy keeps the repository alive across the await.
    const std::shared_ptr<MovieBoxStreamingRepository> repository = m_streamingRepository;
    QList<MovieBoxSource> downloadable;
    try {
        // The season and episode are narrowed to int for getStreams.
        const std::optional<int> season = seasonNumber ? std::optional<int>(int(*seasonNumber)) : std::nullopt;
        const std::optional<int> episode = episodeNumber ? std::optional<int>(int(*episodeNumber)) : std::nullopt;
        const QList<MovieBoxSource> sources = co_await repository->getStreams(id, mediaType, season, episode);
        for (const MovieBoxSource &source : sources)
            if (isDownloadable(source)) downloadable.append(source);
    } catch (...) {
        // Any failure answers an empty list.
        downloadable.clear();
    }
    co_return downloadable;
}
