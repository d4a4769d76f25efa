/*
 * Sets up the downloads screen for its QML tests: a private data home with boxes in its documents
 * folder, and a DownloadsBloc over a real DownloadsRepository and BackgroundDownloadManager. Its
 * file downloader answers every enqueue with a task named after the key and fetches nothing.
 * start, progress and finish turn QML calls into the bloc's events, with finish first writing a
 * file of the given size into the media folder. stored searches the bloc's loaded items for the
 * key. Teardown removes the provided bloc, deletes the face, closes the bloc and leaves the home.
 */
#include "downloads_fixture.h"

#include "core/constants/env.h"
#include "core/di/app_providers.h"
#include "core/downloads/background_download_manager.h"
#include "core/services/box.h"
#include "core/services/media_folder.h"
#include "core/platform/platform_directories.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_key.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"

#include <QDir>
#include <QFile>

namespace {

// Answers each enqueue with task id "file_" + key and group key, ignoring the other arguments.
class AcceptingDownloader : public DirectFileDownloaderService {
public:
    AcceptingDownloader() : DirectFileDownloaderService(nullptr, QString()) {}
    QCoro::Task<std::optional<DownloadTask>> enqueueDirectDownload(QString, QString, QString, QString, QString key,
                                                                   std::optional<qint64>, std::optional<qint64>) override {
        DownloadTask task;
        task.taskId = QString::fromLatin1("file_") + key;
        task.group = key;
        co_return task;
    }
};

// A negative number means none: -1 gives nullopt, and 3 gives 3.
std::optional<qint64> number(int n) { return n < 0 ? std::nullopt : std::optional<qint64>(n); }

}  // namespace

DownloadsFixture::DownloadsFixture(QObject *parent) : QObject(parent) {
    m_home.useAsDataHome();
    // Loads the environment only when nothing is loaded yet, so an earlier load is kept.
    if (!Env::isLoaded()) Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.1:9/3\n"));
    m_home.openBoxesIn(PlatformDirectories::documentsPath());
    m_manager = std::make_unique<BackgroundDownloadManager>();
    DownloadsBloc::Parts parts;
    parts.downloader = std::make_shared<AcceptingDownloader>();
    parts.manager = m_manager.get();
    m_bloc = std::make_shared<DownloadsBloc>(std::make_shared<DownloadsRepository>(), parts);
    // Parented to the fixture, but the destructor deletes it before the bloc is closed.
    m_face = new DownloadsFace(m_bloc, false, this);
    // The screen's own face reads the holder as the root view provides it.
    AppProviders::provide<DownloadsBloc>(m_bloc);
}

DownloadsFixture::~DownloadsFixture() {
    AppProviders::remove<DownloadsBloc>();
    delete m_face;
    m_bloc->close();
    // A failure to leave is logged as a warning instead of being thrown out of the destructor.
    try {
        m_home.leave();
    } catch (const std::exception &e) {
        qWarning("the fixture's boxes did not close: %s", e.what());
    }
}

void DownloadsFixture::start(qint64 id, const QString &title, const QString &quality, const QString &posterUrl,
                             int season, int episode) {
    m_bloc->add(DownloadMovieRequested{id, title,
                                       posterUrl.isEmpty() ? std::nullopt : std::optional<QString>(posterUrl),
                                       season >= 0 ? QStringLiteral("tv") : QStringLiteral("movie"),
                                       QStringLiteral("https://media.example/v.mp4"), quality, number(season),
                                       number(episode)});
}

void DownloadsFixture::progress(const QString &key, double value) { m_bloc->add(DownloadProgressUpdated{key, value}); }

QString DownloadsFixture::mediaPath(const QString &fileName) const { return QDir(MediaFolder::path()).filePath(fileName); }

void DownloadsFixture::finish(const QString &key, const QString &fileName, qint64 bytes) {
    QFile file(mediaPath(fileName));
    // If the file cannot be opened, nothing is written, but DownloadCompleted is still sent with
    // the path.
    if (file.open(QIODevice::WriteOnly)) {
        file.resize(bytes);
        file.close();
    }
    m_bloc->add(DownloadCompleted{key, file.fileName()});
}

bool DownloadsFixture::stored(const QString &key) const {
    // Reads the bloc's state, not the box. It returns false unless the state is DownloadsLoaded,
    // and rebuilds each item's key with downloadKey to compare.
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state());
    if (!loaded) return false;
    for (const DownloadModel &item : loaded->items)
        if (downloadKey(item.id, item.quality, item.seasonNumber, item.episodeNumber) == key) return true;
    return false;
}
