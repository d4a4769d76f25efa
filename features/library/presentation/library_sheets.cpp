/*
 * Opens the library's bottom sheets from their QML files through SheetOpener, always adding the
 * calling object as the sheet's "context" property. The watchlist sheet can also connect its
 * watchlistToggled signal to a callback. The QJSValue and QVariant overloads adapt arguments from
 * QML and forward to the C++ overloads.
 */
#include "features/library/presentation/library_sheets.h"

#include "core/widgets/sheet_opener.h"

namespace {

const QString kFolder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/library/presentation/");

QObject *openSheet(QObject *context, const QString &file, QVariantMap properties) {
    // This overwrites any "context" entry the caller supplied.
    properties.insert(QStringLiteral("context"), QVariant::fromValue(context));
    return SheetOpener::open(context, QUrl(kFolder + file), std::move(properties));
}

}  // namespace

QObject *WatchlistAndFoldersBottomSheet::open(QObject *context, bool isInWatchlist, const MediaListModel &media,
                                              std::function<void()> onWatchlistToggle) {
    QObject *sheet = openSheet(context, QStringLiteral("WatchlistAndFoldersSheet.qml"),
                               {{QStringLiteral("media"), QVariant::fromValue(media)},
                                {QStringLiteral("isInWatchlist"), isInWatchlist}});
    // A connection is made only when a sheet was opened and a callback is set; the sheet is passed
    // as the last argument of onSignal.
    if (sheet && onWatchlistToggle)
        SheetOpener::onSignal(sheet, SIGNAL(watchlistToggled()), std::move(onWatchlistToggle), sheet);
    return sheet;
}

QObject *WatchlistAndFoldersBottomSheet::open(QObject *context, bool isInWatchlist, const MediaListModel &media,
                                              const QJSValue &onWatchlistToggle) {
    std::function<void()> callback;
    // A value that cannot be called leaves the callback empty, so no signal is connected.
    if (onWatchlistToggle.isCallable())
        callback = [function = onWatchlistToggle]() mutable { function.call(); };
    return open(context, isInWatchlist, media, std::move(callback));
}

QObject *CreatePlaylistBottomSheet::open(QObject *context, bool bottomPadding) {
    return openSheet(context, QStringLiteral("CreatePlaylistSheet.qml"),
                     {{QStringLiteral("withBottomSpace"), bottomPadding}});
}

QObject *CreatePlaylistBottomSheet::open(QObject *context, const QVariant &bottomPadding) {
    // toBool() turns undefined or null into false, so there is no bottom space.
    return open(context, bottomPadding.toBool());
}
