#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "core/router/player_params.h"
#include "features/downloads/presentation/downloads_bloc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

// How QML sees the application-wide DownloadsBloc: the running downloads as rows keyed by download key, updated
// in place as their progress grows, and the finished downloads newest first. Made in QML (DownloadsFace {}), it
// reads the holder the root view provides and never closes it; without one it stays "initial" and does nothing.
class DownloadsFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    // "initial", "loaded" or "error".
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The display text of the space the finished downloads take ("0 MB" before anything is loaded).
    Q_PROPERTY(QString storageUsed READ storageUsed NOTIFY stateChanged)
    // Rows: key, id, title, posterUrl, mediaType, quality, progress (0 to 1), percentText ("50%"),
    // seasonNumber, episodeNumber (-1 when absent). In the order the downloads were started.
    Q_PROPERTY(KeyedListModel *running READ running CONSTANT)
    // Rows: key, id, title, posterUrl, filePath, mediaType, typeLabel ("Series"/"Movie"), quality, fileSize,
    // seasonNumber, episodeNumber (-1 when absent). Newest first.
    Q_PROPERTY(KeyedListModel *items READ items CONSTANT)

public:
    explicit DownloadsFace(QObject *parent = nullptr);
    // closesBloc: whether the face owns the holder and closes it when destroyed.
    explicit DownloadsFace(std::shared_ptr<DownloadsBloc> bloc, bool closesBloc = true, QObject *parent = nullptr);

    LoadStatus::Status status() const;
    QString errorMessage() const;
    QString storageUsed() const;
    KeyedListModel *running() { return &m_running; }
    KeyedListModel *items() { return &m_items; }

    // Sends DownloadsLoadRequested.
    Q_INVOKABLE void load();
    // Sends DownloadMovieRequested. `request` holds id, title, posterUrl (optional), mediaType, url, quality and,
    // for an episode, seasonNumber and episodeNumber.
    Q_INVOKABLE void requestDownload(const QVariantMap &request);
    // Sends DownloadCancelled with the key.
    Q_INVOKABLE void cancel(const QString &key);
    // Sends DownloadItemDeleted for the finished download of `key`; nothing when it is not listed.
    Q_INVOKABLE void deleteItem(const QString &key);
    // Lists the downloadable sources of a title; the answer comes with availableSourcesFetched(request, sources),
    // each source a map: url, quality, format, provider, label. Season and episode: numbers, or null/undefined.
    // Answers the request number.
    Q_INVOKABLE int fetchAvailableSources(qint64 id, const QString &mediaType, const QVariant &seasonNumber = {},
                                          const QVariant &episodeNumber = {});
    // The download key of a title's download in one quality (season and episode as above).
    Q_INVOKABLE static QString downloadKey(qint64 id, const QString &quality, const QVariant &seasonNumber = {},
                                           const QVariant &episodeNumber = {});
    // Whether the key is running.
    Q_INVOKABLE bool isDownloading(const QString &key) const;
    // Whether any running key begins with the title id and "_".
    Q_INVOKABLE bool isTitleDownloading(qint64 id) const;
    // The running row of a key (see `running`); an empty map when it is not running.
    Q_INVOKABLE QVariantMap runningDownload(const QString &key) const;
    // The running rows of one title, in start order.
    Q_INVOKABLE QVariantList runningDownloadsOf(qint64 id) const;
    // The player parameters of the finished download `key` (played offline from its file, an episode's with its
    // season and episode); none when unknown.
    std::optional<PlayerParams> playerParams(const QString &key) const;
    // Opens the server player on the finished download `key`, offline; nothing for an unknown key.
    Q_INVOKABLE void play(const QString &key) const;

    static QVariantMap runningRow(const QString &key, const ActiveDownload &download);
    static QVariantMap itemRow(const DownloadModel &item);
    // progress × 100 with no decimals, then "%".
    static QString percentText(double progress);
    static QVariantMap sourceMap(const MovieBoxSource &source);

    DownloadsBloc &bloc() const { return m_bloc->holder(); }

signals:
    void availableSourcesFetched(int request, const QVariantList &sources);

private:
    void refreshRows(const DownloadsState &state);
    const DownloadModel *item(const QString &key) const;

    KeyedListModel m_running;
    KeyedListModel m_items;
    int m_lastRequest = 0;
    std::optional<HolderBinding<DownloadsBloc>> m_bloc;
};
