#include "features/player/presentation/server_selector_helper.h"

#include "core/models/variant_values.h"
#include "core/platform/tv_query.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcServerSelector, "zentaphor.serverselector")

namespace {

std::function<bool()> &televisionOverride() {
    static std::function<bool()> answer;
    return answer;
}

// The window content item above `context`, a view of the QML scene.
QQuickItem *sceneRoot(QObject *context) {
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o); item && item->window()) return item->window()->contentItem();
        if (auto *window = qobject_cast<QQuickWindow *>(o)) return window->contentItem();
    }
    return nullptr;
}

}  // namespace

void ServerSelectorHelper::setTelevisionForTesting(std::function<bool()> answer) {
    televisionOverride() = std::move(answer);
}

void ServerSelectorHelper::show(QObject *context, const MediaListModel &item, std::optional<qint64> seasonNumber,
                                std::optional<qint64> episodeNumber) {
    showChooser(context, item, seasonNumber, episodeNumber);
}

QObject *ServerSelectorHelper::showChooser(QObject *context, const MediaListModel &item,
                                           std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber) {
    if (!context) return nullptr;
    QPointer<QObject> view(context);
    // 1. The television query; a platform failure counts as no.
    const bool television = televisionOverride() ? televisionOverride()() : TvQuery::isTvOrFalse();
    // 2. Nothing more once the calling view is gone. (3. A light haptic tap: nothing on this platform.)
    if (!view) return nullptr;
    QQmlEngine *engine = qmlEngine(context);
    QQuickItem *root = sceneRoot(context);
    if (!engine || !root) {
        qCDebug(lcServerSelector) << "[ServerSelectorHelper] The calling view is not on screen; no chooser";
        return nullptr;
    }
    // 4./5. The dialog on a television, the sheet elsewhere.
    // By type name, so the views may live wherever the module keeps them.
    QQmlComponent component(engine);
    component.setData(television ? QByteArrayLiteral("import Zentaphor\nTvServerSelectorDialog {}\n")
                                 : QByteArrayLiteral("import Zentaphor\nServerSelectorBottomSheet {}\n"),
                      QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/player/presentation/ServerSelectorOpener.qml")));
    if (!component.isReady()) {
        qCWarning(lcServerSelector).noquote() << "[ServerSelectorHelper] The chooser could not be made:"
                                              << component.errorString();
        return nullptr;
    }
    QObject *chooser = component.createWithInitialProperties(
        {{QStringLiteral("item"), QVariant::fromValue(item)},
         {QStringLiteral("seasonNumber"), variant_values::variantOf(seasonNumber)},
         {QStringLiteral("episodeNumber"), variant_values::variantOf(episodeNumber)},
         {QStringLiteral("parent"), QVariant::fromValue(root)}},
        engine->rootContext());
    if (!chooser) {
        qCWarning(lcServerSelector).noquote() << "[ServerSelectorHelper] The chooser could not be made:"
                                              << component.errorString();
        return nullptr;
    }
    chooser->setParent(root);
    QObject::connect(chooser, SIGNAL(closed()), chooser, SLOT(deleteLater()));
    QMetaObject::invokeMethod(chooser, "open");
    return chooser;
}

void ServerSelector::show(QObject *context, const MediaListModel &item, const QVariant &season,
                          const QVariant &episode) {
    QObject *chooser = ServerSelectorHelper::showChooser(context, item, variant_values::wholeNumber(season),
                                                         variant_values::wholeNumber(episode));
    Q_EMIT showRequested(item, season, episode);
    if (chooser) Q_EMIT chooserOpened(chooser);
}
