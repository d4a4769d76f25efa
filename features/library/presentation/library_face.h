#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "features/library/presentation/library_bloc.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

// How QML sees the application-wide LibraryBloc: the watch history and the custom folders as row models keyed
// by id, so a reload changes rows in place and never resets them. Made in QML (LibraryFace {}), it reads the
// holder the root view provides and never closes it; without one it stays "initial" and its methods do nothing.
class LibraryFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // Rows of the shared media row shape (media_row), latest watched first; the records come from media().
    Q_PROPERTY(KeyedListModel *history READ history CONSTANT)
    // Rows: key, id, title, iconName, itemCount, mediaIds (the ids of its titles). The folders come from playlist().
    Q_PROPERTY(KeyedListModel *playlists READ playlists CONSTANT)

public:
    explicit LibraryFace(QObject *parent = nullptr);
    // closesBloc: whether the face owns the holder and closes it when destroyed.
    explicit LibraryFace(std::shared_ptr<LibraryBloc> bloc, bool closesBloc = true, QObject *parent = nullptr);

    LoadStatus::Status status() const;
    QString errorMessage() const;
    // Filled from the first read on: a page that never shows the history or the folders builds none of their rows.
    KeyedListModel *history();
    KeyedListModel *playlists();

    Q_INVOKABLE void load();
    Q_INVOKABLE void removeItem(qint64 mediaId);
    Q_INVOKABLE void saveProgress(const MediaListModel &media);
    // `seasonNumber` and `episodeNumber` undefined or null when absent.
    Q_INVOKABLE void reportProgress(qint64 mediaId, double progress, qint64 positionMs, const QVariant &seasonNumber,
                                    const QVariant &episodeNumber);
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void createPlaylist(const QString &title, const QString &iconName);
    Q_INVOKABLE void togglePlaylistMedia(const QString &playlistId, const MediaListModel &media);
    Q_INVOKABLE void deletePlaylist(const QString &playlistId);
    // The folder as a playlistModel value (the extra of the playlist details route); undefined when unknown.
    Q_INVOKABLE QVariant playlist(const QString &playlistId) const;
    // The history record of that title as a mediaListModel value; undefined when it is not in the history.
    Q_INVOKABLE QVariant media(qint64 mediaId) const;
    // The latest watched record as a mediaListModel value; undefined when the history is empty or not loaded.
    Q_INVOKABLE QVariant latest() const;

    static QVariantMap playlistRow(const PlaylistModel &playlist);

    LibraryBloc &bloc() const { return m_bloc->holder(); }

private:
    void refreshRows(const LibraryState &state);
    void send(LibraryEvent event);

    KeyedListModel m_history;
    KeyedListModel m_playlists;
    bool m_historyRead = false;
    bool m_playlistsRead = false;
    // The lists the rows were made from.
    QList<MediaListModel> m_shownHistory;
    QList<PlaylistModel> m_shownPlaylists;
    std::optional<HolderBinding<LibraryBloc>> m_bloc;
};
