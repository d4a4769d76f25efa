#include "features/player/presentation/play_request.h"

#include "core/models/variant_values.h"

PlayRequest PlayRequest::fromRoute(const QVariantMap &values) {
    using namespace variant_values;
    PlayRequest request;
    request.id = values.value(QStringLiteral("mediaId")).toLongLong();
    request.mediaType = values.value(QStringLiteral("mediaType")).toString();
    request.title = values.value(QStringLiteral("title")).toString();
    request.subtitle = optionalText(values, QStringLiteral("subtitle"));
    request.seasonNumber = optionalInt(values, QStringLiteral("seasonNumber"));
    request.episodeNumber = optionalInt(values, QStringLiteral("episodeNumber"));
    request.startPositionMs = optionalNumber(values.value(QStringLiteral("startPositionMs")));
    return request;
}
