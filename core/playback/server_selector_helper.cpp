/*
 * Routes a source-chooser request from QML onward. ServerSelector::show reads the season and
 * episode variants as optional numbers for a debug line, then emits showRequested with the item
 * and the original variants. ServerSelectorHelper::show only logs, and skips the log for a null
 * context, but the signal is still emitted.
 */
#include "core/playback/server_selector_helper.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServerSelector, "zentaphor.serverselector")

namespace {

// Invalid and null variants give none, as does any value toLongLong cannot read: "7" gives 7,
// "abc" gives none.
std::optional<qint64> optionalNumber(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

void ServerSelectorHelper::show(QObject *context, const MediaListModel &item, std::optional<qint64> seasonNumber,
                                std::optional<qint64> episodeNumber) {
    if (!context) return;
    qCDebug(lcServerSelector).noquote()
        << "[ServerSelectorHelper] No source chooser yet for" << item.mediaType() << item.id()
        << "season" << (seasonNumber ? QString::number(*seasonNumber) : QStringLiteral("-"))
        << "episode" << (episodeNumber ? QString::number(*episodeNumber) : QStringLiteral("-"));
}

void ServerSelector::show(QObject *context, const MediaListModel &item, const QVariant &season,
                          const QVariant &episode) {
    ServerSelectorHelper::show(context, item, optionalNumber(season), optionalNumber(episode));
    // Carries the raw variants rather than the parsed numbers, so listeners see exactly what QML
    // passed.
    Q_EMIT showRequested(item, season, episode);
}
