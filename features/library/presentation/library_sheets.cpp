#include "features/library/presentation/library_sheets.h"

#include "core/widgets/sheet_opener.h"

namespace {

const QString kFolder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/library/presentation/");

QObject *openSheet(QObject *context, const QString &file, QVariantMap properties) {
    properties.insert(QStringLiteral("context"), QVariant::fromValue(context));
    return SheetOpener::open(context, QUrl(kFolder + file), std::move(properties));
}

// Runs a C++ callback for a signal declared in QML.
class CallbackRelay : public QObject {
    Q_OBJECT
public:
    CallbackRelay(std::function<void()> callback, QObject *parent) : QObject(parent), m_callback(std::move(callback)) {}

public slots:
    void fire() { m_callback(); }

private:
    std::function<void()> m_callback;
};

}  // namespace

QObject *WatchlistAndFoldersBottomSheet::open(QObject *context, bool isInWatchlist, const MediaListModel &media,
                                              std::function<void()> onWatchlistToggle) {
    QObject *sheet = openSheet(context, QStringLiteral("WatchlistAndFoldersSheet.qml"),
                               {{QStringLiteral("media"), QVariant::fromValue(media)},
                                {QStringLiteral("isInWatchlist"), isInWatchlist}});
    if (sheet && onWatchlistToggle)
        QObject::connect(sheet, SIGNAL(watchlistToggled()), new CallbackRelay(std::move(onWatchlistToggle), sheet),
                         SLOT(fire()));
    return sheet;
}

QObject *WatchlistAndFoldersBottomSheet::open(QObject *context, bool isInWatchlist, const MediaListModel &media,
                                              const QJSValue &onWatchlistToggle) {
    std::function<void()> callback;
    if (onWatchlistToggle.isCallable())
        callback = [function = onWatchlistToggle]() mutable { function.call(); };
    return open(context, isInWatchlist, media, std::move(callback));
}

QObject *CreatePlaylistBottomSheet::open(QObject *context, bool bottomPadding) {
    return openSheet(context, QStringLiteral("CreatePlaylistSheet.qml"),
                     {{QStringLiteral("withBottomSpace"), bottomPadding}});
}

QObject *CreatePlaylistBottomSheet::open(QObject *context, const QVariant &bottomPadding) {
    return open(context, bottomPadding.toBool());
}

#include "library_sheets.moc"
