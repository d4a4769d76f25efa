#include "features/library/presentation/library_sheets.h"

#include "core/platform/engine_host.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcLibrarySheets, "zentaphor.library.sheets")

namespace {

const QString kFolder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/library/presentation/");

QQuickWindow *windowOf(QObject *context) {
    if (auto *item = qobject_cast<QQuickItem *>(context)) return item->window();
    if (auto *window = qobject_cast<QQuickWindow *>(context)) return window;
    return nullptr;
}

// Creates the sheet over the context's window and opens it; it goes away once closed.
QObject *openSheet(QObject *context, const QString &file, QVariantMap properties) {
    QQuickWindow *window = windowOf(context);
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine) engine = EngineHost::qmlEngine();
    if (!window || !engine) {
        qCDebug(lcLibrarySheets).noquote() << "[LibrarySheets] No window to show" << file << "on";
        return nullptr;
    }
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(static_cast<QObject *>(window->contentItem())));
    properties.insert(QStringLiteral("context"), QVariant::fromValue(context));
    QQmlComponent component(engine, QUrl(kFolder + file));
    QObject *sheet = component.createWithInitialProperties(properties, qmlContext(context));
    if (!sheet) {
        qCDebug(lcLibrarySheets).noquote() << "[LibrarySheets]" << file << "failed to load:" << component.errorString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    sheet->setParent(window->contentItem());
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    QMetaObject::invokeMethod(sheet, "open");
    return sheet;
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

QObject *WatchlistAndFoldersBottomSheet::show(QObject *context, bool isInWatchlist, const MediaListModel &media,
                                              std::function<void()> onWatchlistToggle) {
    QObject *sheet = openSheet(context, QStringLiteral("WatchlistAndFoldersSheet.qml"),
                               {{QStringLiteral("media"), QVariant::fromValue(media)},
                                {QStringLiteral("isInWatchlist"), isInWatchlist}});
    if (sheet && onWatchlistToggle)
        QObject::connect(sheet, SIGNAL(watchlistToggled()), new CallbackRelay(std::move(onWatchlistToggle), sheet),
                         SLOT(fire()));
    return sheet;
}

QObject *WatchlistAndFoldersBottomSheet::show(QObject *context, bool isInWatchlist, const MediaListModel &media,
                                              const QJSValue &onWatchlistToggle) {
    std::function<void()> callback;
    if (onWatchlistToggle.isCallable())
        callback = [function = onWatchlistToggle]() mutable { function.call(); };
    return show(context, isInWatchlist, media, std::move(callback));
}

QObject *CreatePlaylistBottomSheet::show(QObject *context, bool bottomPadding) {
    return openSheet(context, QStringLiteral("CreatePlaylistSheet.qml"),
                     {{QStringLiteral("withBottomSpace"), bottomPadding}});
}

QObject *CreatePlaylistBottomSheet::show(QObject *context, const QVariant &bottomPadding) {
    return show(context, bottomPadding.toBool());
}

#include "library_sheets.moc"
