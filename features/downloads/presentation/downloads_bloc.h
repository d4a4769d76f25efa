#pragma once

#include "core/bloc/bloc.h"
#include "core/downloads/download_task.h"
#include "features/downloads/data/download_key.h"
#include "features/downloads/data/download_model.h"
#include "features/downloads/data/downloads_repository.h"
#include "features/moviebox_player/data/moviebox_source.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class BackgroundDownloadManager;
class DirectFileDownloaderService;
class MovieBoxStreamingRepository;

// One running download, held only in memory.
struct ActiveDownload {
    qint64 id = 0;
    QString title;
    std::optional<QString> posterUrl;
    QString mediaType;
    QString quality;
    double progress = 0;  // 0 to 1
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;

    ActiveDownload copyWith(double newProgress) const {
        ActiveDownload copy = *this;
        copy.progress = newProgress;
        return copy;
    }
};

// The running downloads by download key, in the order the keys were added.
class ActiveDownloadMap {
public:
    bool contains(const QString &key) const { return find(key) != nullptr; }
    const ActiveDownload *find(const QString &key) const;
    // Replaces the entry of a key in place, or adds it last.
    void insert(const QString &key, ActiveDownload download);
    bool remove(const QString &key);
    QStringList keys() const;
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const std::vector<std::pair<QString, ActiveDownload>> &entries() const { return m_entries; }

private:
    std::vector<std::pair<QString, ActiveDownload>> m_entries;
};

// Events.
struct DownloadsLoadRequested {};
struct DownloadItemDeleted {
    qint64 id = 0;
    QString filePath;
    QString quality;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
};
struct DownloadMovieRequested {
    qint64 id = 0;
    QString title;
    std::optional<QString> posterUrl;
    QString mediaType;
    QString url;
    QString quality;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
};
struct DownloadProgressUpdated {
    QString key;
    double progress = 0;
};
struct DownloadCompleted {
    QString key;
    QString filePath;
};
struct DownloadCancelled {
    QString key;
};
// A task that ended as failed or not found, with the manager's reason (sent by the holder's own listener).
struct DownloadFailed {
    QString key;
    QString reason;
};
using DownloadsEvent = std::variant<DownloadsLoadRequested, DownloadItemDeleted, DownloadMovieRequested,
                                    DownloadProgressUpdated, DownloadCompleted, DownloadCancelled, DownloadFailed>;

// States.
struct DownloadsInitial {};
struct DownloadsLoaded {
    QList<DownloadModel> items;  // newest first
    QString storageUsed;
    ActiveDownloadMap activeDownloads;

    DownloadsLoaded copyWith(ActiveDownloadMap activeDownloads, std::optional<QList<DownloadModel>> items = {},
                             std::optional<QString> storageUsed = {}) const {
        return DownloadsLoaded{items ? std::move(*items) : this->items,
                               storageUsed ? std::move(*storageUsed) : this->storageUsed, std::move(activeDownloads)};
    }
};
struct DownloadsError {
    QString message;
};
using DownloadsState = std::variant<DownloadsInitial, DownloadsLoaded, DownloadsError>;

// The application-wide downloads: the finished ones from the store with the space they take, the running ones,
// and the notifications kept in step with the background download manager's updates.
class DownloadsBloc : public Bloc<DownloadsEvent, DownloadsState> {
public:
    // What the holder makes of its own when not given (tests hand in their own).
    struct Parts {
        std::shared_ptr<MovieBoxStreamingRepository> streamingRepository;  // none: one on a new ApiClient
        std::shared_ptr<DirectFileDownloaderService> downloader;          // none: one over `manager`
        BackgroundDownloadManager *manager = nullptr;                       // none: the process's one
    };

    explicit DownloadsBloc(std::shared_ptr<DownloadsRepository> repository, QObject *parent = nullptr);
    DownloadsBloc(std::shared_ptr<DownloadsRepository> repository, Parts parts, QObject *parent = nullptr);
    ~DownloadsBloc() override;

    // The sources of a title that can be downloaded as files (".mp4"/".mkv" in the address, or "mp4"/"mkv" in
    // the format, any case), in the repository's order; empty on any failure.
    QCoro::Task<QList<MovieBoxSource>> fetchAvailableSources(qint64 id, QString mediaType,
                                                             std::optional<qint64> seasonNumber = {},
                                                             std::optional<qint64> episodeNumber = {});
    // The label of a download's notifications: the title, " (", the quality and ")".
    static QString notificationLabel(const QString &title, const QString &quality);
    // "mkv" when the address contains ".mkv", else "mov" for ".mov", else "mp4" (case-sensitive).
    static QString fileExtension(const QString &url);
    // Whether a source can be downloaded as a file.
    static bool isDownloadable(const MovieBoxSource &source);
    // The files the running downloads hold in the media folder (absolute paths), as the background download
    // manager reserved them: the final name and its ".part", or the finished file that awaits its record.
    QStringList runningFiles() const;

protected:
    void onClose() override;

private:
    void _initDownloaderListener();
    void _onUpdate(const TaskUpdate &update);
    Handler _onLoadRequested(DownloadsLoadRequested event);
    Handler _onItemDeleted(DownloadItemDeleted event);
    Handler _onDownloadMovieRequested(DownloadMovieRequested event);
    void _onProgressUpdated(const DownloadProgressUpdated &event);
    Handler _onDownloadCompleted(DownloadCompleted event);
    Handler _onDownloadCancelled(DownloadCancelled event);
    Handler _onDownloadFailed(DownloadFailed event);

    BackgroundDownloadManager &manager() const;

    std::shared_ptr<DownloadsRepository> m_downloadsRepository;
    std::shared_ptr<MovieBoxStreamingRepository> m_streamingRepository;
    std::shared_ptr<DirectFileDownloaderService> m_downloader;
    BackgroundDownloadManager *m_manager = nullptr;
    QMetaObject::Connection m_subscription;
};
