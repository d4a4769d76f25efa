#pragma once

#include "core/bloc/keyed_list_model.h"
#include "features/library/presentation/library_face.h"
#include "features/playlist/data/playlist_model.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

// The folder a playlist details page shows, made by the folder route with the folder it was opened with: the
// live folder of the library face's loaded state, found by id, or the route's copy while the state is not
// loaded or no longer has that folder. Its titles are rows keyed by id in stored order, so a removal or an
// addition changes only that row.
class PlaylistDetailsFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the folder route")
    // The library face it follows: the one it was given, else its own over the application-wide holder.
    Q_PROPERTY(LibraryFace *library READ library CONSTANT)
    // The folder shown (a playlistModel value).
    Q_PROPERTY(QVariant shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    // Rows of the shared media row shape (media_row), in stored order.
    Q_PROPERTY(KeyedListModel *items READ items CONSTANT)

public:
    explicit PlaylistDetailsFace(const PlaylistModel &folder, LibraryFace *library = nullptr,
                                 QObject *parent = nullptr);

    LibraryFace *library() const { return m_library; }
    QVariant shown() const;
    QString title() const { return m_shown ? m_shown->title() : QString(); }
    KeyedListModel *items() { return &m_items; }

    // The shown folder's title as a mediaListModel value; undefined when the folder does not hold it.
    Q_INVOKABLE QVariant media(qint64 mediaId) const;
    // Takes the title out of the shown folder (a PlaylistMediaToggled to the library holder).
    Q_INVOKABLE void remove(qint64 mediaId);

signals:
    void shownChanged();

private:
    void refresh();

    QPointer<LibraryFace> m_library;
    PlaylistModel m_playlist;
    std::optional<PlaylistModel> m_shown;
    KeyedListModel m_items;
};
