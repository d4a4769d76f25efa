#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "core/listing/media_listing_bloc.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

// How QML sees a paged catalogue listing: its state as properties and its titles as rows that paging appends in
// place (the rows already shown stay, so the grid keeps its scroll position and focus). The twins' faces keep
// the listing's key and title as their route decoded them, and bind their holder.
class MediaListingFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A listing face comes from its route.")
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString mediaType READ mediaType NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // Rows {key, id, mediaType, title, posterUrl, year, rating, typeLabel}; empty unless the listing is loaded.
    Q_PROPERTY(KeyedListModel *items READ items CONSTANT)

public:
    LoadStatus::Status status() const { return m_view.status; }
    QString title() const { return m_view.title; }
    QString mediaType() const { return m_view.mediaType; }
    bool hasMore() const { return m_view.hasMore; }
    bool isLoadingMore() const { return m_view.isLoadingMore; }
    QString errorMessage() const { return m_view.errorMessage; }
    KeyedListModel *items() { return &m_items; }

    // The row's item (for the poster tile and the title page); an empty item outside the list.
    Q_INVOKABLE MediaListModel itemAt(int row) const;

    // Starts the listing of the route's key and title: on start, pull-to-refresh and Retry.
    Q_INVOKABLE virtual void fetchInitial() = 0;
    // "movie" or "tv".
    Q_INVOKABLE virtual void changeType(const QString &mediaType) = 0;
    Q_INVOKABLE virtual void loadMore() = 0;

protected:
    explicit MediaListingFace(QObject *parent = nullptr);
    // Takes a new state's view: rows change in place before stateChanged() is notified.
    void apply(MediaListingView view);

private:
    KeyedListModel m_items;
    MediaListingView m_view;
};
