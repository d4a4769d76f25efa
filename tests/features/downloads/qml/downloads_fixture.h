#pragma once

#include "support/test_home.h"

#include "features/downloads/presentation/downloads_face.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <memory>

class BackgroundDownloadManager;
class DirectFileDownloaderService;

// The downloads screen's face over a real DownloadsBloc and store in a private documents folder, with a
// file-download service that accepts every task without fetching anything: the test starts downloads, moves
// their progress and finishes them with files of its own.
class DownloadsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadsFace *face READ face CONSTANT)

public:
    explicit DownloadsFixture(QObject *parent = nullptr);
    ~DownloadsFixture() override;

    DownloadsFace *face() const { return m_face; }

    // Sends DownloadMovieRequested (season and episode: -1 for none; poster: "" for none).
    Q_INVOKABLE void start(qint64 id, const QString &title, const QString &quality, const QString &posterUrl = {},
                           int season = -1, int episode = -1);
    Q_INVOKABLE void progress(const QString &key, double value);
    // Writes `bytes` bytes to a media file and sends DownloadCompleted for the key.
    Q_INVOKABLE void finish(const QString &key, const QString &fileName, qint64 bytes);
    // Whether a stored record of the key exists (read from the store).
    Q_INVOKABLE bool stored(const QString &key) const;
    Q_INVOKABLE QString mediaPath(const QString &fileName) const;

private:
    testsupport::TestHome m_home;
    std::unique_ptr<BackgroundDownloadManager> m_manager;
    std::shared_ptr<DownloadsBloc> m_bloc;
    DownloadsFace *m_face = nullptr;
};
