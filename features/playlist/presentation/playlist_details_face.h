#pragma once

#include "core/bloc/keyed_list_model.h"
#include "core/router/route_scope.h"
#include "features/library/presentation/library_face.h"
#include "features/playlist/data/playlist_model.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

// The folder a playlist details page shows: the live folder of the library face's loaded state, found by id, or
// the route's copy while the state is not loaded or no longer has that folder. Its titles are rows keyed by id in
// stored order, so a removal or an addition changes only that row.
class PlaylistDetailsFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryFace *library READ library WRITE setLibrary NOTIFY libraryChanged)
    // The folder as the route handed it over (a playlistModel value).
    Q_PROPERTY(QVariant playlist READ playlist WRITE setPlaylist NOTIFY playlistChanged)
    // The folder shown (a playlistModel value), undefined without a route's folder.
    Q_PROPERTY(QVariant shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    // Rows of the shared media row shape (media_row), in stored order.
    Q_PROPERTY(KeyedListModel *items READ items CONSTANT)

public:
    explicit PlaylistDetailsFace(QObject *parent = nullptr);

    LibraryFace *library() const { return m_library; }
    void setLibrary(LibraryFace *library);
    QVariant playlist() const;
    void setPlaylist(const QVariant &playlist);
    QVariant shown() const;
    QString title() const { return m_shown ? m_shown->title() : QString(); }
    KeyedListModel *items() { return &m_items; }

    // The folder a route hands over (its "playlist" argument); undefined without a route.
    Q_INVOKABLE static QVariant folderOf(const RouteScope *route);
    // The shown folder's title as a mediaListModel value; undefined when the folder does not hold it.
    Q_INVOKABLE QVariant media(qint64 mediaId) const;
    // Takes the title out of the shown folder (a PlaylistMediaToggled to the library holder).
    Q_INVOKABLE void remove(qint64 mediaId);

signals:
    void libraryChanged();
    void playlistChanged();
    void shownChanged();

private:
    void refresh();

    QPointer<LibraryFace> m_library;
    QMetaObject::Connection m_libraryStates;
    std::optional<PlaylistModel> m_playlist;
    std::optional<PlaylistModel> m_shown;
    KeyedListModel m_items;
};
