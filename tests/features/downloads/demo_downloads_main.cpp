// zen_demo_downloads: gives the demo one finished download, fetched the way the application fetches one.
//
//   zen_demo_downloads FOLDER
//
// FOLDER is the folder zen_demo_services wrote its .env and ca.pem to (the services must be running). Downloads
// the demo's 40 s clip from the MovieBox fake (/media/downloads/clip_40s.mp4) with the file-download service and
// the background download manager into the media folder of the documents directory (XDG_DATA_HOME decides where),
// and stores its record in downloads_box, as a finished download of the catalogue's film 5001. Does nothing when
// that record is there already. Prints "zen_demo_downloads ready PATH" and exits 0, or a reason and exits 1.
#include "core/constants/api_constants.h"
#include "core/constants/env.h"
#include "core/downloads/background_download_manager.h"
#include "core/platform/platform_directories.h"
#include "core/services/box.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_key.h"
#include "features/downloads/data/downloads_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QSslCertificate>
#include <QTimer>

#include <QCoroTask>

#include <cstdio>

namespace {

const qint64 kId = 5001;
const char *kTitle = "Monsoon Express";
const char *kQuality = "1080p";

int fail(const QString &reason) {
    std::fprintf(stderr, "zen_demo_downloads: %s\n", qPrintable(reason));
    return 1;
}

template <typename T>
std::optional<T> wait(QCoro::Task<T> task) {
    std::optional<T> out;
    bool done = false;
    auto run = [](QCoro::Task<T> t, std::optional<T> *o, bool *d) -> QCoro::Task<void> {
        try {
            *o = co_await std::move(t);
        } catch (...) {
        }
        *d = true;
    };
    run(std::move(task), &out, &done);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: zen_demo_downloads FOLDER\n");
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    try {
        Env::load(folder.filePath(QStringLiteral(".env")));
        Boxes::init(PlatformDirectories::documentsPath());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    DownloadsRepository repository;
    const QString key = downloadKey(kId, QString::fromLatin1(kQuality), std::nullopt, std::nullopt);
    if (const auto stored = wait(repository.fetchDownloads())) {
        for (const DownloadModel &item : *stored)
            if (downloadKey(item.id, item.quality, item.seasonNumber, item.episodeNumber) == key) {
                std::printf("zen_demo_downloads ready %s\n", qPrintable(item.filePath));
                return 0;
            }
    }

    BackgroundDownloadManager::Settings settings;
    settings.extraCaCertificates = QSslCertificate::fromPath(folder.filePath(QStringLiteral("ca.pem")));
    BackgroundDownloadManager manager(settings);
    DirectFileDownloaderService downloader(&manager);
    std::optional<TaskStatus> end;
    QString reason;
    QObject::connect(&manager, &BackgroundDownloadManager::updated, &app, [&](const TaskUpdate &u) {
        if (u.task.group != key || !u.status) return;
        if (*u.status == TaskStatus::complete || *u.status == TaskStatus::failed || *u.status == TaskStatus::notFound ||
            *u.status == TaskStatus::canceled) {
            end = u.status;
            reason = u.reason;
        }
    });
    const QString url = Env::get(EnvKey::MovieUrl) + QStringLiteral("/media/downloads/clip_40s.mp4");
    const auto task = wait(downloader.enqueueDirectDownload(url, QString::fromLatin1(kTitle), QString::fromLatin1(kQuality),
                                                            QStringLiteral("mp4"), key, std::nullopt, std::nullopt));
    if (!task || !*task) return fail(QStringLiteral("the download was not accepted"));
    QTimer limit;
    limit.start(60000);
    while (!end && limit.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (end != TaskStatus::complete) return fail(QStringLiteral("the download did not finish: ") + reason);
    const QString path = manager.completedFilePath((*task)->taskId).value_or(QString());
    const auto record = wait(repository.saveCompletedDownload(
        kId, QString::fromLatin1(kTitle), ApiConstants::imageServerUrl() + QStringLiteral("/t/p/w500/fx_p_5001.png"), path,
        QStringLiteral("movie"), QString::fromLatin1(kQuality), std::nullopt, std::nullopt));
    if (!record) return fail(QStringLiteral("the record could not be stored"));
    wait([]() -> QCoro::Task<bool> {
        co_await Boxes::closeAll();
        co_return true;
    }());
    manager.shutdown();
    std::printf("zen_demo_downloads ready %s\n", qPrintable(path));
    return 0;
}
