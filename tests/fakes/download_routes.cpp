// MovieBox streams for the title page's downloads. The film 5002 and the series 6002 offer file sources of two
// providers (mp4 and mkv; one source without a provider, one without a quality) beside an HLS stream; the film
// 5003 offers only HLS, so it has nothing to download. The files are the 40 s clip, served in paced steps so a
// download's progress shows; they need none of the playback media's request headers.
#include "fake_services.h"
#include "playback_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace fakes {

namespace {

// The 40 s clip (about 4 MB) takes some 15 s at this rate.
constexpr qint64 kBytesPerSecond = 256 * 1024;

QJsonObject stream(const QString &url, const QString &quality, const QString &format, const QString &provider) {
    return QJsonObject{{QStringLiteral("url"), url},
                       {QStringLiteral("quality"), quality},
                       {QStringLiteral("format"), format},
                       {QStringLiteral("provider"), provider}};
}

FakeReply streams(const QJsonArray &list) {
    return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("streams"), list}}).toJson(QJsonDocument::Compact));
}

}  // namespace

void installDownloadStreamRoutes(FakeServer &server) {
    server.route("GET", QStringLiteral("/api/moviebox/streams"), [](const FakeRequest &request) {
        const QString id = request.query.queryItemValue(QStringLiteral("tmdbId"));
        const QString origin = QStringLiteral("https://") + QString::fromLatin1(request.header("Host"));
        const QString files = origin + QStringLiteral("/downloads/");
        const QString hls = origin + QStringLiteral("/media/hls/clip.m3u8");
        if (id == QLatin1String("5002") || id == QLatin1String("6002")) {
            const QString season = request.query.queryItemValue(QStringLiteral("season"));
            const QString episode = request.query.queryItemValue(QStringLiteral("episode"));
            const QString stem = id + (season.isEmpty() ? QString() : QStringLiteral("_s") + season + QStringLiteral("e") + episode);
            return streams({stream(files + stem + QStringLiteral("_720.mp4"), QStringLiteral("720p"), QStringLiteral("mp4"), {}),
                            stream(files + stem + QStringLiteral("_1080.mkv"), QStringLiteral("1080p"), QStringLiteral("mkv"), {}),
                            stream(files + stem + QStringLiteral("_dub.mp4"), {}, QStringLiteral("mp4"), QStringLiteral("Hindi Dub")),
                            stream(hls, QStringLiteral("480p"), QStringLiteral("hls"), QStringLiteral("MovieBox"))});
        }
        if (id == QLatin1String("5003"))
            return streams({stream(hls, QStringLiteral("480p"), QStringLiteral("hls"), QStringLiteral("MovieBox"))});
        return movieBoxPlaybackStreams(request);
    });
    server.route("GET", QStringLiteral("/downloads/*"), [](const FakeRequest &request) {
        static const QRegularExpression name(QStringLiteral("^/downloads/[A-Za-z0-9_]+\\.(mp4|mkv)$"));
        if (!name.match(request.path).hasMatch()) return FakeReply::json(QByteArray(R"({"error":"Not found"})"), 404);
        FakeReply reply = FakeReply::file(playbackMediaPath(QStringLiteral("clip_40s.mp4")), request, "video/mp4");
        if (reply.status != 200 && reply.status != 206) return reply;
        // The same answer, sent at the rate.
        auto body = std::make_shared<FakeBodyStream>();
        const QByteArray bytes = reply.body;
        body->length = bytes.size();
        body->bytes = [bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); };
        body->bytesPerSecond = kBytesPerSecond;
        reply.body.clear();
        reply.stream = std::move(body);
        return reply;
    });
}

}  // namespace fakes
