// Playback routes of the fakes: MovieBox streams and their media, the subtitle service, the stream backend's
// servers and sources, the own backend's web-player list and the series' season list. The media clips are made
// at build time with ffmpeg (ZEN_FAKES_MEDIA_DIR) and served with byte ranges.
#include "fake_services.h"
#include "playback_routes.h"
#include "playback_demo_titles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#ifndef ZEN_FAKES_FIXTURES_DIR
// Without the build's definitions, the fixture and media paths begin at "/", e.g.
// playbackMediaPath("clip_6s.mp4") gives "/clip_6s.mp4".
#define ZEN_FAKES_FIXTURES_DIR ""
#endif
#ifndef ZEN_FAKES_MEDIA_DIR
#define ZEN_FAKES_MEDIA_DIR ""
#endif

#include <optional>

namespace fakes {

namespace {

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The origin a client used to reach this fake.
QString originOf(const FakeRequest &request) { return QStringLiteral("https://") + QString::fromLatin1(request.header("Host")); }

// Picked by extension only: "hls/clip.m3u8" is an HLS playlist, its ".ts" segments are MPEG-TS,
// and anything else, .mp4 included, is served as video/mp4.
QByteArray mediaType(const QString &path) {
    if (path.endsWith(QLatin1String(".m3u8"))) return "application/vnd.apple.mpegurl";
    if (path.endsWith(QLatin1String(".ts"))) return "video/mp2t";
    if (path.endsWith(QLatin1String(".srt"))) return "application/x-subrip";
    return "video/mp4";
}

// Files to download, under /media/downloads/: the clips themselves (playable once downloaded) and generated
// files "sample_<megabytes>mb.mp4". They need none of the playback headers.
std::optional<FakeReply> downloadable(const QString &relative, const FakeRequest &request) {
    // Group 1 is the whole stem. Group 2, the megabyte count, is set only for generated samples,
    // with one to four digits.
    static const QRegularExpression form(QStringLiteral("^downloads/(clip_6s|clip_40s|sample_(\\d{1,4})mb)\\.mp4$"));
    const QRegularExpressionMatch m = form.match(relative);
    if (!m.hasMatch()) return std::nullopt;
    if (m.captured(2).isEmpty()) return FakeReply::file(playbackMediaPath(m.captured(1) + QStringLiteral(".mp4")), request, "video/mp4");
    FakeFile file;
    // "downloads/sample_25mb.mp4" gives 25 × 1024 × 1024 = 26214400 bytes with seed 25; the
    // product is computed in 64 bits.
    file.size = m.captured(2).toLongLong() * 1024 * 1024;
    file.seed = quint32(m.captured(2).toUInt());
    return FakeReply::file(file, request);
}

// Serves files of the media folder under /media/; a request missing one of `required` (name, exact value) is
// answered 403, except for the files to download.
void installMedia(FakeServer &server, const HeaderList &required) {
    // `required` is captured by value, so the route keeps its own copy of the header list.
    server.route("GET", QStringLiteral("/media/*"), [required](const FakeRequest &request) {
        // Downloads are checked before the headers, so they are served without the playback
        // headers.
        if (auto reply = downloadable(request.path.mid(int(qstrlen("/media/"))), request)) return *reply;
        // Values must match exactly: a missing header, or a Referer with any other value, gets
        // 403.
        for (const auto &[name, value] : required)
            if (request.header(name) != value) return FakeReply::json(QByteArray(R"({"error":"Forbidden"})"), 403);
        const QString relative = request.path.mid(int(qstrlen("/media/")));
        // Only slash-separated segments of letters, digits and underscores, ending in one
        // lower-case extension, are served. "hls/clip.m3u8" passes, while "../x.mp4" and "a.b.mp4"
        // get 404 before any file is opened.
        static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*\\.[a-z0-9]+$"));
        if (!safe.match(relative).hasMatch()) return FakeReply::json(QByteArray(R"({"error":"Not found"})"), 404);
        return FakeReply::file(playbackMediaPath(relative), request, mediaType(relative));
    });
}

QJsonObject stream(const QString &url, const char *quality, const char *format, const char *provider,
                   const QJsonObject &headers) {
    return QJsonObject{{QStringLiteral("url"), url},
                       {QStringLiteral("quality"), QString::fromLatin1(quality)},
                       {QStringLiteral("format"), QString::fromLatin1(format)},
                       {QStringLiteral("provider"), QString::fromLatin1(provider)},
                       {QStringLiteral("headers"), headers}};
}

}  // namespace

// The macro and "/" are adjacent literals, so they join at compile time into one prefix.
QString playbackMediaPath(const QString &relativePath) {
    return QStringLiteral(ZEN_FAKES_MEDIA_DIR "/") + relativePath;
}

// These three exact pairs go into every stream's "headers" and are the ones the media route
// checks, so a player must send them to get the media.
HeaderList movieBoxMediaHeaders() {
    return {qMakePair(QByteArray("Referer"), QByteArray("https://moviebox.example/")),
            qMakePair(QByteArray("User-Agent"), QByteArray("ZenFakePlayer/1.0")),
            qMakePair(QByteArray("X-Stream-Token"), QByteArray("zen,token"))};
}

FakeReply movieBoxPlaybackStreams(const FakeRequest &request) {
    // Every title has the same three streams: the 6 s clip (Hindi provider), the 40 s clip and the HLS copy (the demo
    // titles excepted).
    QJsonObject headers;
    // The JSON headers come from the same list the media route requires, so the two cannot drift
    // apart.
    for (const auto &[name, value] : movieBoxMediaHeaders())
        headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    // The base comes from the Host header, so the stream URLs name the address the client used.
    const QString media = originOf(request) + QStringLiteral("/media/");
    // Without demo changes the order is the 40 s clip at 1080p, the 6 s Hindi clip at 720p and the
    // HLS copy at 480p; movieBoxDemoStreams rewrites this list for the demo film ids.
    const QJsonArray streams = movieBoxDemoStreams(
        request, {stream(media + QStringLiteral("clip_40s.mp4"), "1080p", "mp4", "MovieBox", headers),
                  stream(media + QStringLiteral("clip_6s.mp4"), "720p", "mp4", "Hindi Dub", headers),
                  stream(media + QStringLiteral("hls/clip.m3u8"), "480p", "hls", "MovieBox", headers)});
    return FakeReply::json(compact(QJsonObject{{QStringLiteral("streams"), streams}}));
}

void installMovieBoxPlaybackRoutes(FakeServer &server) {
    server.route("GET", QStringLiteral("/api/moviebox/streams"), movieBoxPlaybackStreams);
    installMedia(server, movieBoxMediaHeaders());
}

void installSubtitlePlaybackRoutes(FakeServer &server) {
    // GET /{type}/{id} and /tv/{id}/{season}/{episode}: one English subtitle, the SRT fixture.
    const auto list = [](const FakeRequest &request) {
        const QJsonObject entry{{QStringLiteral("id"), QStringLiteral("en-1")},
                                {QStringLiteral("language"), QStringLiteral("en")},
                                {QStringLiteral("language_name"), QStringLiteral("English")},
                                {QStringLiteral("url"), originOf(request) + QStringLiteral("/files/clip.srt")},
                                {QStringLiteral("provider"), QStringLiteral("fake")},
                                {QStringLiteral("format"), QStringLiteral("srt")},
                                {QStringLiteral("hearing_impaired"), false},
                                {QStringLiteral("download_count"), 7}};
        return FakeReply::json(compact(QJsonObject{{QStringLiteral("subtitles"), QJsonArray{entry}}}));
    };
    // The wildcards cover both "/movie/5001" and "/tv/6001/1/2".
    server.route("GET", QStringLiteral("/movie/*"), list);
    server.route("GET", QStringLiteral("/tv/*"), list);
    server.route("GET", QStringLiteral("/files/clip.srt"), [](const FakeRequest &request) {
        return FakeReply::file(QStringLiteral(ZEN_FAKES_FIXTURES_DIR "/playback/clip.srt"), request,
                               "application/x-subrip");
    });
}

// nitro: the 6 s clip (Hindi) and the HLS copy; mbox: the 40 s clip; any other scraper reports an error.
FakeReply streamBackendSources(const FakeRequest &request) {
    // The provider query picks the sources, and each source repeats it in its "provider" field.
    const QString provider = request.query.queryItemValue(QStringLiteral("provider"));
    const QString media = originOf(request) + QStringLiteral("/media/");
    const auto source = [&](const char *id, const QString &file, const char *quality, const char *label) {
        return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("org_uri"), media + file},
                           {QStringLiteral("quality"), QString::fromLatin1(quality)},
                           {QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("provider"), provider},
                           {QStringLiteral("type"), QStringLiteral("mp4")}};
    };
    QJsonArray sources;
    if (provider == QLatin1String("nitro")) {
        sources = {source("n-hls", QStringLiteral("hls/clip.m3u8"), "480p", "English"),
                   source("n-6s", QStringLiteral("clip_6s.mp4"), "720p", "Hindi")};
    } else if (provider == QLatin1String("mbox")) {
        sources = {source("m-40s", QStringLiteral("clip_40s.mp4"), "1080p", "English")};
    } else {
        // An unknown scraper gets an error object instead of a sources list, and this answer skips
        // the demo-title changes.
        return FakeReply::json(QByteArray(R"({"error":"Unknown provider"})"));
    }
    return backendDemoSourcesReply(request, sources);
}

void installStreamBackendPlaybackRoutes(FakeServer &server) {
    // The nitro entry is the template; mbox and offline copy it and change only a few keys.
    const QJsonObject nitro{{QStringLiteral("id"), 1},           {QStringLiteral("name"), QStringLiteral("Nitro")},
                            {QStringLiteral("scraper"), QStringLiteral("nitro")},
                            {QStringLiteral("quality"), QStringLiteral("1080p")},
                            {QStringLiteral("web_support"), true}, {QStringLiteral("dl_support"), false},
                            {QStringLiteral("high_priority"), 1},
                            {QStringLiteral("types"), QJsonArray{QStringLiteral("movie"), QStringLiteral("tv")}}};
    QJsonObject mbox = nitro;
    // The mbox id is inserted as the string "2", while nitro's and offline's ids are the numbers 1
    // and 3.
    mbox.insert(QStringLiteral("id"), QStringLiteral("2"));
    mbox.insert(QStringLiteral("name"), QStringLiteral("MBox"));
    mbox.insert(QStringLiteral("scraper"), QStringLiteral("mbox"));
    QJsonObject offline = nitro;
    offline.insert(QStringLiteral("id"), 3);
    offline.insert(QStringLiteral("name"), QStringLiteral("Desktop only"));
    offline.insert(QStringLiteral("scraper"), QStringLiteral("holly"));
    // Apart from its name, id and scraper, offline differs from nitro only in web_support false.
    offline.insert(QStringLiteral("web_support"), false);
    // The server list is a fixed reply built once at install; only the sources depend on the
    // request.
    server.route("GET", QStringLiteral("/servers"),
                 FakeReply::json(compact(QJsonObject{{QStringLiteral("servers"), QJsonArray{nitro, mbox, offline}}})));
    server.route("GET", QStringLiteral("/sources/*"), streamBackendSources);
    // No required headers here, so any client can fetch the stream backend's media.
    installMedia(server, {});
}

// The own backend's web-player list: two players whose pages lie under `embed` (an address ending in "/"), and a
// disabled one.
FakeReply webPlayerList(const QString &embed) {
    // One lists enabled, type and languages. Two lists only a query and priority 2. Off has
    // enabled false and priority 0. They are answered in the order w2, w1, w3, which is not sorted
    // by priority.
    const QJsonObject one{{QStringLiteral("_id"), QStringLiteral("w1")},
                          {QStringLiteral("name"), QStringLiteral("Fake Web One")},
                          {QStringLiteral("baseUrl"), embed + QStringLiteral("one")},
                          {QStringLiteral("badge"), QStringLiteral("HD")},
                          {QStringLiteral("enabled"), true},
                          {QStringLiteral("priority"), 1},
                          {QStringLiteral("type"), QStringLiteral("both")},
                          {QStringLiteral("languages"), QJsonArray{QStringLiteral("en")}}};
    const QJsonObject two{{QStringLiteral("_id"), QStringLiteral("w2")},
                          {QStringLiteral("name"), QStringLiteral("Fake Web Two")},
                          {QStringLiteral("baseUrl"), embed + QStringLiteral("two")},
                          {QStringLiteral("query"), QStringLiteral("autoplay=1")},
                          {QStringLiteral("priority"), 2}};
    const QJsonObject off{{QStringLiteral("_id"), QStringLiteral("w3")},
                          {QStringLiteral("name"), QStringLiteral("Switched Off")},
                          {QStringLiteral("baseUrl"), embed + QStringLiteral("off")},
                          {QStringLiteral("enabled"), false},
                          {QStringLiteral("priority"), 0}};
    return FakeReply::json(compact(QJsonObject{{QStringLiteral("success"), true},
                                               {QStringLiteral("servers"), QJsonArray{two, one, off}}}));
}

void installWebPlayerListRoutes(FakeServer &server) {
    // Two web players on this fake (their pages are small placeholders) and a disabled one.
    server.route("GET", QStringLiteral("/api/app/servers"), [](const FakeRequest &request) {
        return webPlayerList(originOf(request) + QStringLiteral("/embed/"));
    });
    server.route("GET", QStringLiteral("/embed/*"), [](const FakeRequest &) {
        // The body is set directly and typed as HTML, so every player page under /embed/ is the
        // same black placeholder.
        FakeReply page = FakeReply::empty(200);
        page.body = "<!doctype html><html><body style=\"background:#000;color:#fff\">Fake web player</body></html>";
        page.header("Content-Type", "text/html; charset=utf-8");
        return page;
    });
}

}  // namespace fakes
