#pragma once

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
    QML_ANONYMOUS
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString mediaType READ mediaType NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // Rows {key, id, mediaType, title, posterUrl, year, rating, typeLabel}; empty unless the listing is loaded.
    Q_PROPERTY(KeyedListModel *items READ items CONSTANT)

public:

    QString status() const { return view_.status; }
    QString title() const { return view_.title; }
    QString mediaType() const { return view_.mediaType; }
    bool hasMore() const { return view_.hasMore; }
    bool isLoadingMore() const { return view_.isLoadingMore; }
    QString errorMessage() const { return view_.errorMessage; }
    KeyedListModel *items() { return &items_; }

    // The row's MediaListModel (for the poster tile and the title page), or undefined outside the list.
    Q_INVOKABLE QVariant itemAt(int row) const;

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
    KeyedListModel items_;
    MediaListingView view_;
};
