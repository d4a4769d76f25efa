// The demo titles of playback_demo_titles.h over the playback routes' answers for every other title.
#include "playback_demo_titles.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace fakes {

namespace {

// An address on this fake of a media file that does not exist (answered 404).
QString goneMedia(const FakeRequest &request, const QString &name) {
    // Built from the request's Host header, so the address points back at the same fake the client
    // reached. The names used are under /media/gone/, e.g. "gone/source_2.mp4".
    return QStringLiteral("https://") + QString::fromLatin1(request.header("Host")) + QStringLiteral("/media/gone/") +
           name + QStringLiteral(".mp4");
}

}  // namespace

bool isPlaybackDemoTitle(qint64 id) {
    return id == kFailoverDemoFilm || id == kUnplayableDemoFilm || id == kSlowSourcesDemoFilm || id == kLongClipDemoFilm;
}

QJsonArray movieBoxDemoStreams(const FakeRequest &request, QJsonArray streams) {
    // A missing or non-numeric tmdbId reads as 0, which is none of the demo films, so the streams
    // pass through unchanged.
    const qint64 id = request.query.queryItemValue(QStringLiteral("tmdbId")).toLongLong();
    // A broken copy of the first stream is put in front, so three streams become four, and the
    // first one tried fails.
    if (id == kFailoverDemoFilm && !streams.isEmpty()) {
        // The player tries Hindi streams first, best quality first: a broken Hindi one in 1080p goes first.
        QJsonObject first = streams.first().toObject();
        first.insert(QStringLiteral("url"), goneMedia(request, QStringLiteral("first_source")));
        first.insert(QStringLiteral("provider"), QStringLiteral("Hindi Dub"));
        first.insert(QStringLiteral("quality"), QStringLiteral("1080p"));
        streams.prepend(first);
    } else if (id == kLongClipDemoFilm) {
        // Only the 40 s clip is kept. If no stream ends with that path, the loop finds nothing and
        // all streams are returned unchanged.
        for (const QJsonValue &v : std::as_const(streams))
            if (v.toObject().value(QStringLiteral("url")).toString().endsWith(QLatin1String("/media/clip_40s.mp4")))
                return QJsonArray{v};
    } else if (id == kUnplayableDemoFilm) {
        // Every URL is replaced, numbered from 1: the third stream gets
        // ".../media/gone/source_3.mp4".
        for (qsizetype i = 0; i < streams.size(); ++i) {
            QJsonObject entry = streams[i].toObject();
            entry.insert(QStringLiteral("url"), goneMedia(request, QStringLiteral("source_%1").arg(i + 1)));
            streams[i] = entry;
        }
    }
    return streams;
}

FakeReply backendDemoSourcesReply(const FakeRequest &request, QJsonArray sources) {
    // "/sources/5015" splits at "/" into "", "sources" and "5015", so section 2 is the id.
    const qint64 id = request.path.section(QLatin1Char('/'), 2, 2).toLongLong();
    if (id == kFailoverDemoFilm && !sources.isEmpty()) {
        QJsonObject first = sources.first().toObject();
        // The "-gone" suffix keeps the broken copy's id distinct, e.g. "n-hls-gone" next to
        // "n-hls".
        first.insert(QStringLiteral("id"), first.value(QStringLiteral("id")).toString() + QStringLiteral("-gone"));
        first.insert(QStringLiteral("org_uri"), goneMedia(request, QStringLiteral("first_source")));
        sources.prepend(first);
    }
    FakeReply reply = FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("sources"), sources}})
                                          .toJson(QJsonDocument::Compact));
    // The 10000 here is the 10 s delay the header describes for this film.
    if (id == kSlowSourcesDemoFilm) reply.delayed(10000);
    return reply;
}

}  // namespace fakes
