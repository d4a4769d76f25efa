/*
 * Demo routes for the MovieBox, stream-backend and backend fakes. Stream and source queries answer
 * with the demo clip under /media/ on the host that was asked, except for playback demo titles or
 * unknown providers, which go to the playback routes' handlers. The backend's server list names
 * the web player pages under the given origin.
 */
#include "demo_routes.h"

#include "playback_demo_titles.h"
#include "playback_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fakes {

namespace {

QString mediaOrigin(const FakeRequest &request) {
    return QStringLiteral("https://") + QString::fromLatin1(request.header("Host")) + QStringLiteral("/media/");
}

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Two qualities of the demo clip, the Hindi one first (the MovieBox player's first choice).
FakeReply movieBoxStreams(const FakeRequest &request) {
    // A missing or non-numeric tmdbId reads as 0.
    if (isPlaybackDemoTitle(request.query.queryItemValue(QStringLiteral("tmdbId")).toLongLong()))
        return movieBoxPlaybackStreams(request);
    // The MovieBox media headers go into each stream entry so the client sends them when fetching
    // the clip.
    QJsonObject headers;
    for (const auto &[name, value] : movieBoxMediaHeaders())
        headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    const QString clip = mediaOrigin(request) + QLatin1String(kDemoClip);
    const auto stream = [&](const char *quality, const char *provider) {
        return QJsonObject{{QStringLiteral("url"), clip},
                           {QStringLiteral("quality"), QString::fromLatin1(quality)},
                           {QStringLiteral("format"), QStringLiteral("mp4")},
                           {QStringLiteral("provider"), QString::fromLatin1(provider)},
                           {QStringLiteral("headers"), headers}};
    };
    // Both entries point at the same clip; only quality and provider differ.
    return FakeReply::json(compact(QJsonObject{
        {QStringLiteral("streams"), QJsonArray{stream("720p", "Hindi Dub"), stream("1080p", "MovieBox")}}}));
}

// One source of the demo clip per known scraper.
FakeReply backendSources(const FakeRequest &request) {
    // The title id is the third '/'-separated section: "/sources/123" splits into "", "sources",
    // "123", giving 123.
    if (isPlaybackDemoTitle(request.path.section(QLatin1Char('/'), 2, 2).toLongLong())) return streamBackendSources(request);
    const QString provider = request.query.queryItemValue(QStringLiteral("provider"));
    // Only the "nitro" (720p) and "mbox" (1080p) providers get a demo source; any other provider
    // is answered by streamBackendSources.
    const char *quality = provider == QLatin1String("nitro") ? "720p" : provider == QLatin1String("mbox") ? "1080p" : nullptr;
    if (!quality) return streamBackendSources(request);
    const QJsonObject source{{QStringLiteral("id"), provider + QStringLiteral("-demo")},
                             {QStringLiteral("org_uri"), mediaOrigin(request) + QLatin1String(kDemoClip)},
                             {QStringLiteral("quality"), QString::fromLatin1(quality)},
                             {QStringLiteral("label"), QStringLiteral("English")},
                             {QStringLiteral("provider"), provider},
                             {QStringLiteral("type"), QStringLiteral("mp4")}};
    return FakeReply::json(compact(QJsonObject{{QStringLiteral("sources"), QJsonArray{source}}}));
}

}  // namespace

void installDemoRoutes(FakeServices &services, const QString &webPlayerOrigin) {
    services.movieBox().route("GET", QStringLiteral("/api/moviebox/streams"), movieBoxStreams);
    services.streamBackend().route("GET", QStringLiteral("/sources/*"), backendSources);
    const QString embed = webPlayerOrigin + QStringLiteral("/embed/");
    services.backend().route("GET", QStringLiteral("/api/app/servers"),
                             [embed](const FakeRequest &) { return webPlayerList(embed); });
}

}  // namespace fakes
