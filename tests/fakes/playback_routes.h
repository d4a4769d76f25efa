#pragma once

#include "fake_server.h"

#include <QString>

namespace fakes {

// Playback routes, installed by the services' defaults (playback_routes.cpp).
void installMovieBoxPlaybackRoutes(FakeServer &server);
void installSubtitlePlaybackRoutes(FakeServer &server);
void installStreamBackendPlaybackRoutes(FakeServer &server);
void installWebPlayerListRoutes(FakeServer &server);
// The MovieBox streams every title has unless a later route says otherwise.
FakeReply movieBoxPlaybackStreams(const FakeRequest &request);
// The stream backend's sources (/sources/{id}?provider=…) every title has unless a later route says otherwise.
FakeReply streamBackendSources(const FakeRequest &request);
// The own backend's web-player list (/api/app/servers): two players whose pages lie under `embed` (an address
// ending in "/") and a disabled one.
FakeReply webPlayerList(const QString &embed);
// MovieBox streams for the download path: file sources of two titles and one title without any
// (download_routes.cpp).
void installDownloadStreamRoutes(FakeServer &server);

// A file of the generated media folder: clip_6s.mp4, clip_40s.mp4 (H.264 + AAC), video_only.mp4 and
// hls/clip.m3u8 with its segments.
QString playbackMediaPath(const QString &relativePath);
// The headers the MovieBox media route requires (one value holds a comma).
HeaderList movieBoxMediaHeaders();

}  // namespace fakes
