#include "features/player/presentation/server_selector_helper.h"

#include "core/models/variant_values.h"
#include "core/platform/tv_query.h"
#include "core/widgets/sheet_opener.h"

#include <QPointer>

namespace {

std::function<bool()> &televisionOverride() {
    static std::function<bool()> answer;
    return answer;
}

}  // namespace

void ServerSelectorHelper::setTelevisionForTesting(std::function<bool()> answer) {
    televisionOverride() = std::move(answer);
}

QObject *ServerSelectorHelper::open(QObject *context, const MediaListModel &item, std::optional<qint64> seasonNumber,
                                   std::optional<qint64> episodeNumber) {
    if (!context) return nullptr;
    QPointer<QObject> view(context);
    // 1. The television query; a platform failure counts as no.
    const bool television = televisionOverride() ? televisionOverride()() : TvQuery::isTvOrFalse();
    // 2. Nothing more once the calling view is gone. (3. A light haptic tap: nothing on this platform.)
    if (!view) return nullptr;
    // 4./5. The dialog on a television, the sheet elsewhere.
    const QString folder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/player/presentation/");
    return SheetOpener::open(context,
                             QUrl(folder + (television ? QStringLiteral("TvServerSelectorDialog.qml")
                                                       : QStringLiteral("ServerSelectorBottomSheet.qml"))),
                             {{QStringLiteral("item"), QVariant::fromValue(item)},
                              {QStringLiteral("seasonNumber"), variant_values::variantOf(seasonNumber)},
                              {QStringLiteral("episodeNumber"), variant_values::variantOf(episodeNumber)}});
}

void ServerSelector::open(QObject *context, const MediaListModel &item, const QVariant &season,
                          const QVariant &episode) {
    QObject *chooser = ServerSelectorHelper::open(context, item, variant_values::wholeNumber(season),
                                                  variant_values::wholeNumber(episode));
    Q_EMIT openRequested(item, season, episode);
    if (chooser) Q_EMIT chooserOpened(chooser);
}
