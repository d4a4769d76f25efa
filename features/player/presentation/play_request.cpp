/*
 * Builds a PlayRequest from the route parameters, copying the fields and narrowing the optional
 * 64-bit season and episode numbers to int while keeping absent ones absent.
 */
#include "features/player/presentation/play_request.h"

PlayRequest PlayRequest::from(const PlayerParams &params) {
    PlayRequest request;
    request.id = params.mediaId;
    request.mediaType = params.mediaType;
    request.title = params.title;
    request.subtitle = params.subtitle;
    const auto narrow = [](std::optional<qint64> n) { return n ? std::optional<int>(int(*n)) : std::nullopt; };
    request.seasonNumber = narrow(params.seasonNumber);
    request.episodeNumber = narrow(params.episodeNumber);
    request.startPositionMs = params.startPositionMs;
    return request;
}
