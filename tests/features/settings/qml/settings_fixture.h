#pragma once

#include "core/downloads/background_download_manager.h"
#include "engine/channels.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/settings/presentation/settings_bloc.h"
#include "features/settings/presentation/settings_page_face.h"

#include <QObject>
#include <QTcpServer>
#include <QString>
#include <QTemporaryDir>
#include <QtQml/qqml.h>

#include <memory>

// The settings page's world for the view tests: private temporary, cache and documents folders under one
// temporary root (the XDG variables point there, so the application's own folders are these), the settings box
// and a real SettingsBloc provided as the root view provides it (its states repaint AppTheme), the downloads
// holder over the real store, and the host's package information, which answers when the test says so.
class SettingsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tempPath READ tempPath CONSTANT)
    Q_PROPERTY(QString cachePath READ cachePath CONSTANT)
    Q_PROPERTY(QString documentsPath READ documentsPath CONSTANT)
    Q_PROPERTY(QString mediaPath READ mediaPath CONSTANT)
    // Settings states emitted since the fixture was made.
    Q_PROPERTY(int settingsStates READ settingsStates NOTIFY changed)
    Q_PROPERTY(QString theme READ theme NOTIFY changed)
    Q_PROPERTY(QString accentColorName READ accentColorName NOTIFY changed)
    Q_PROPERTY(QString autoDelete READ autoDelete NOTIFY changed)
    Q_PROPERTY(int appInfoRequests READ appInfoRequests NOTIFY changed)
    // Finished downloads in the holder's list, and running ones.
    Q_PROPERTY(int listedDownloads READ listedDownloads NOTIFY changed)
    Q_PROPERTY(int runningDownloads READ runningDownloads NOTIFY changed)

public:
    explicit SettingsFixture(QObject *parent = nullptr);
    ~SettingsFixture() override;

    QString tempPath() const { return m_temp; }
    QString cachePath() const { return m_cache; }
    QString documentsPath() const { return m_documents; }
    QString mediaPath() const { return m_media; }
    int settingsStates() const { return m_states; }
    QString theme() const { return m_bloc->state().theme; }
    QString accentColorName() const { return m_bloc->state().accentColorName; }
    QString autoDelete() const { return m_bloc->state().autoDelete; }
    int appInfoRequests() const { return int(m_pendingInfo.size()) + m_answeredInfo; }
    int listedDownloads() const;
    int runningDownloads() const;

    // What the route makes when the page opens.
    Q_INVOKABLE SettingsPageFace *makePageFace();
    // Answers every waiting package-information call with version 1.0.0, build 1.
    Q_INVOKABLE void answerAppInfo();

    // Files: `path` absolute.
    Q_INVOKABLE void writeFile(const QString &path, int size);
    Q_INVOKABLE bool exists(const QString &path) const;
    Q_INVOKABLE QStringList filesIn(const QString &folder) const;

    // A finished download: its file in the media folder and its record in the store. Answers the file's path.
    Q_INVOKABLE QString addFinishedDownload(int id, const QString &title, int size);
    // A running download as the holder knows it, with its partial file in the media folder. Answers the file.
    Q_INVOKABLE QString startRunningDownload(int id, const QString &title, int size);
    // Records in the store now.
    Q_INVOKABLE int storedDownloads();
    // Sends the holder its load.
    Q_INVOKABLE void loadDownloads();

signals:
    void changed();

private:
    QTemporaryDir m_root;
    QString m_temp, m_cache, m_documents, m_media;
    std::unique_ptr<engine::Messenger> m_messenger;
    std::shared_ptr<SettingsBloc> m_bloc;
    Subscription m_subscription;
    QTcpServer m_silent;
    std::unique_ptr<BackgroundDownloadManager> m_manager;
    std::shared_ptr<DownloadsBloc> m_downloads;
    Subscription m_downloadsSubscription;
    bool m_envLoaded = false;
    QList<engine::MethodResultPtr> m_pendingInfo;
    int m_answeredInfo = 0;
    int m_states = 0;
    QByteArray m_savedXdg[3];
};
