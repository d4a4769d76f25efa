#pragma once

#include "fake_server.h"

#include <QJsonArray>

namespace fakes {

// Catalogue films whose playback takes the players' harder paths, in the demo and the tests that run it:
//   5015 "The Last Ferry": the MovieBox stream tried first and the first stream-backend source answer 404, so each
//        player moves on to the next one (the MovieBox player after one retry, the server player after its load
//        watchdog).
//   5021 "Frontline": every MovieBox stream answers 404; the MovieBox player ends on its error panel.
//   5006 "Deep Orbit": the stream backend answers its sources after 10 s; the server player resolves that long.
//   5024 "Cloud Atlas Street": one MovieBox stream, the 40 s clip (bench/player_page.sh times its playback).
inline constexpr qint64 kFailoverDemoFilm = 5015;
inline constexpr qint64 kUnplayableDemoFilm = 5021;
inline constexpr qint64 kSlowSourcesDemoFilm = 5006;
inline constexpr qint64 kLongClipDemoFilm = 5024;

// Whether `id` is one of the films above.
bool isPlaybackDemoTitle(qint64 id);

// The MovieBox streams answered for `request`'s title: `streams`, changed for the demo titles.
QJsonArray movieBoxDemoStreams(const FakeRequest &request, QJsonArray streams);
// The stream backend's answer with `sources` for `request`'s title (/sources/{id}), changed for the demo titles.
FakeReply backendDemoSourcesReply(const FakeRequest &request, QJsonArray sources);

}  // namespace fakes
