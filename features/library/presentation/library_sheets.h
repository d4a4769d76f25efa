#pragma once

#include "core/models/media_list_model.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqml.h>

#include <functional>

// The watchlist-and-folders sheet: the watchlist row and one row per custom folder for one title, working on
// the application-wide library holder. From QML: WatchlistAndFoldersBottomSheet.open(view, inWatchlist, media,
// function() { ... }).
class WatchlistAndFoldersBottomSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WatchlistAndFoldersBottomSheet(QObject *parent = nullptr) : QObject(parent) {}

    // Opens the sheet over the window of `context` (the calling view); `onWatchlistToggle` runs at every use of
    // the watchlist row. Answers the open sheet, which deletes itself once closed (its closed() signal tells);
    // null when `context` has no window or engine.
    static QObject *open(QObject *context, bool isInWatchlist, const MediaListModel &media,
                         std::function<void()> onWatchlistToggle);
    // `onWatchlistToggle`: a function without arguments, or undefined.
    Q_INVOKABLE QObject *open(QObject *context, bool isInWatchlist, const MediaListModel &media,
                              const QJSValue &onWatchlistToggle);
};

// The create-folder sheet: a name, one of the six folder icons and "Create Folder". From QML:
// CreatePlaylistBottomSheet.open(view, bottomPadding).
class CreatePlaylistBottomSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CreatePlaylistBottomSheet(QObject *parent = nullptr) : QObject(parent) {}

    // Opens the sheet over the window of `context`; `bottomPadding` adds 100 pixels of space under the button.
    // Answers the open sheet (deleted once closed), or null when `context` has no window or engine.
    static QObject *open(QObject *context, bool bottomPadding);
    // `bottomPadding`: true, or false / undefined.
    Q_INVOKABLE QObject *open(QObject *context, const QVariant &bottomPadding = QVariant());
};
