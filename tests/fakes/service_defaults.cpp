// Default answers of each fake web service. Add a service's endpoints here (with fixtures under fixtures/) so
// every test that starts FakeServices gets them; a test overrides any of them with FakeServer::route.
#include "fake_services.h"
#include "playback_routes.h"
#include "catalogue.h"
#include "details_routes.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <stdexcept>

#ifndef ZEN_FAKES_FIXTURES_DIR
#define ZEN_FAKES_FIXTURES_DIR ""
#endif
#ifndef ZEN_FAKES_APP_VERSION
#define ZEN_FAKES_APP_VERSION "1.0.0"
#endif

namespace fakes {

namespace {

quint32 crc32Of(const QByteArray &bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value) {
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(value, out.data());
    return out;
}

QByteArray pngChunk(const char *type, const QByteArray &data) {
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32Of(typed));
}

// The size of a picture by the size segment of its address ("w185", "w500", "original").
QSize pictureSize(const QString &path) {
    const bool backdrop = path.contains(QLatin1String("/fx_b_"));
    if (path.contains(QLatin1String("/w185/"))) return backdrop ? QSize(96, 54) : QSize(74, 111);
    if (path.contains(QLatin1String("/original/"))) return backdrop ? QSize(640, 360) : QSize(400, 600);
    return backdrop ? QSize(320, 180) : QSize(200, 300);
}

// A 5x7 dot font for the initials drawn into generated pictures: seven rows of five bits per glyph.
const QHash<QChar, std::array<quint8, 7>> &dotFont() {
    static const QHash<QChar, std::array<quint8, 7>> font = {
        {u'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {u'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {u'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {u'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
        {u'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {u'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {u'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {u'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {u'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {u'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {u'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {u'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {u'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {u'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
        {u'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {u'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {u'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {u'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {u'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {u'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {u'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {u'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {u'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {u'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {u'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {u'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {u'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {u'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {u'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {u'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {u'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {u'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {u'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {u'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {u'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {u'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    };
    return font;
}

// Up to two initials of a title: the first letter or digit of its first two words.
QString initialsOf(const QString &title) {
    QString out;
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const QChar c : word) {
            if (dotFont().contains(c.toUpper())) {
                out += c.toUpper();
                break;
            }
        }
        if (out.size() == 2) break;
    }
    return out;
}

// --- The fixture catalogue: every film, series and person the movie-database fake knows ---

// The title or name of the catalogue entry whose poster, backdrop or profile picture is at `picturePath`
// ("/fx_p_5001.png"); empty for a path of no entry.
QString titleOfPicture(const QString &picturePath) {
    static const QHash<QString, QString> titles = [] {
        QHash<QString, QString> out;
        const Catalogue &c = catalogue();
        for (const QJsonArray *list : {&c.films, &c.series, &c.people}) {
            for (const QJsonValue &v : *list) {
                const QJsonObject o = v.toObject();
                const QString title = o.value(QStringLiteral("title")).toString(o.value(QStringLiteral("name")).toString());
                for (const char *key : {"poster_path", "backdrop_path", "profile_path"}) {
                    const QString path = o.value(QLatin1String(key)).toString();
                    if (!path.isEmpty()) out.insert(path, title);
                }
            }
        }
        return out;
    }();
    return titles.value(picturePath);
}

QJsonArray withMediaType(const QJsonArray &entries, const QString &mediaType) {
    QJsonArray out;
    for (const QJsonValue &v : entries) {
        QJsonObject o = v.toObject();
        o.insert(QStringLiteral("media_type"), mediaType);
        out.append(o);
    }
    return out;
}

// One page of a list in the movie database's paged envelope; a page past the end has no results.
FakeReply pagedAnswer(const QJsonArray &all, const FakeRequest &request, int pageSize) {
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    const int total = int(all.size());
    const int pages = std::max(1, (total + pageSize - 1) / pageSize);
    QJsonArray results;
    for (int i = (page - 1) * pageSize; i < std::min(total, page * pageSize); ++i) results.append(all.at(i));
    const QJsonObject body{{QStringLiteral("page"), page},
                           {QStringLiteral("results"), results},
                           {QStringLiteral("total_pages"), pages},
                           {QStringLiteral("total_results"), total}};
    return FakeReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Ids of a discover filter: "28", "28,12" (all of) or "28|12" (any of) all name the ids 28 and 12.
QSet<qint64> filterIds(const FakeRequest &request, const QString &key) {
    QSet<qint64> ids;
    const QString value = request.query.queryItemValue(key, QUrl::FullyDecoded);
    for (const QString &part : value.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
        ids.insert(part.trimmed().toLongLong());
    return ids;
}

// A genre's page: the titles of that genre first, then the rest of the catalogue, so every genre pages.
QJsonArray byGenre(const QJsonArray &titles, const QSet<qint64> &genres) {
    QJsonArray matching, rest;
    for (const QJsonValue &v : titles) {
        bool match = false;
        for (const QJsonValue &g : v.toObject().value(QStringLiteral("genre_ids")).toArray())
            match = match || genres.contains(g.toInteger());
        (match ? matching : rest).append(v);
    }
    for (const QJsonValue &v : rest) matching.append(v);
    return matching;
}

// A streaming service's titles: the catalogue in an order of its own per service id.
QJsonArray byService(const QJsonArray &titles, const QString &serviceId) {
    if (titles.isEmpty()) return titles;
    const qsizetype shift = qsizetype(qHash(serviceId) % quint64(titles.size()));
    QJsonArray out;
    for (qsizetype i = 0; i < titles.size(); ++i) out.append(titles.at((i + shift) % titles.size()));
    return out;
}

constexpr int kDiscoverPageSize = 10;
constexpr int kSearchPageSize = 20;
constexpr int kTrendingPageSize = 20;

// The day's trending films: the catalogue's films, most popular first.
FakeReply trendingFilms(const FakeRequest &request) {
    QList<QJsonObject> films;
    for (const QJsonValue &v : withMediaType(catalogue().films, QStringLiteral("movie"))) films.append(v.toObject());
    std::stable_sort(films.begin(), films.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("popularity")).toDouble() > b.value(QStringLiteral("popularity")).toDouble();
    });
    QJsonArray all;
    for (const QJsonObject &o : films) all.append(o);
    return pagedAnswer(all, request, kTrendingPageSize);
}

FakeReply discoverFilms(const FakeRequest &request) {
    const Catalogue &c = catalogue();
    if (request.query.hasQueryItem(QStringLiteral("with_cast"))) return discoverByCast(request, QStringLiteral("movie"));
    if (request.query.hasQueryItem(QStringLiteral("with_genres")))
        return pagedAnswer(byGenre(c.films, filterIds(request, QStringLiteral("with_genres"))), request,
                           kDiscoverPageSize);
    if (request.query.hasQueryItem(QStringLiteral("with_watch_providers")))
        return pagedAnswer(byService(c.films, request.query.queryItemValue(QStringLiteral("with_watch_providers"))),
                           request, kDiscoverPageSize);
    // The home rows: top films of India (no vote floor), popular films (vote floor 20).
    if (request.query.hasQueryItem(QStringLiteral("vote_count.gte")))
        return FakeReply::fixture(QStringLiteral("movie_database/discover_popular_movies.json"));
    return FakeReply::fixture(QStringLiteral("movie_database/discover_india_top_movies.json"));
}

FakeReply discoverSeries(const FakeRequest &request) {
    const Catalogue &c = catalogue();
    if (request.query.hasQueryItem(QStringLiteral("with_cast"))) return discoverByCast(request, QStringLiteral("tv"));
    if (request.query.hasQueryItem(QStringLiteral("with_genres")))
        return pagedAnswer(byGenre(c.series, filterIds(request, QStringLiteral("with_genres"))), request,
                           kDiscoverPageSize);
    // The home row of popular series asks for titles of India from several networks at once.
    if (request.query.hasQueryItem(QStringLiteral("with_networks")) &&
        !request.query.hasQueryItem(QStringLiteral("with_origin_country")))
        return pagedAnswer(byService(c.series, request.query.queryItemValue(QStringLiteral("with_networks"))), request,
                           kDiscoverPageSize);
    return FakeReply::fixture(QStringLiteral("movie_database/discover_popular_series.json"));
}

bool nameMatches(const QJsonObject &entry, const QString &needle) {
    for (const char *key : {"title", "name", "original_title", "original_name"})
        if (entry.value(QLatin1String(key)).toString().contains(needle, Qt::CaseInsensitive)) return true;
    return false;
}

// Films, series and people whose title or name contains the query (ignoring case), most popular first.
FakeReply searchMulti(const FakeRequest &request) {
    const QString needle = request.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed();
    const Catalogue &c = catalogue();
    QList<QJsonObject> found;
    if (!needle.isEmpty()) {
        const auto collect = [&](const QJsonArray &entries, const QString &mediaType) {
            for (const QJsonValue &v : withMediaType(entries, mediaType))
                if (nameMatches(v.toObject(), needle)) found.append(v.toObject());
        };
        collect(c.films, QStringLiteral("movie"));
        collect(c.series, QStringLiteral("tv"));
        collect(c.people, QStringLiteral("person"));
    }
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("popularity")).toDouble() > b.value(QStringLiteral("popularity")).toDouble();
    });
    QJsonArray all;
    for (const QJsonObject &o : found) all.append(o);
    return pagedAnswer(all, request, kSearchPageSize);
}

// The live-sports fixture with its times placed around now ("@NOW-35m@") and its feeds on this server ("@ORIGIN@").
QByteArray liveEvents(const QString &origin) {
    QFile file(QStringLiteral(ZEN_FAKES_FIXTURES_DIR "/sports/live_events.json"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture: sports/live_events.json");
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("@ORIGIN@"), origin);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    static const QRegularExpression time(QStringLiteral("@NOW([+-]\\d+)m@"));
    QString out;
    qsizetype last = 0;
    for (auto it = time.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += now.addSecs(m.captured(1).toLongLong() * 60).toString(Qt::ISODate);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out.toUtf8();
}

}  // namespace

QByteArray generatedPng(int width, int height, quint32 rgb) {
    QByteArray header;
    header += bigEndian(quint32(width));
    header += bigEndian(quint32(height));
    header += QByteArray("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    QByteArray pixels;
    pixels.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        pixels += char(0);  // no filter
        // A darker lower third, so a picture is not one flat block.
        const int shade = y > height * 2 / 3 ? 2 : 1;
        for (int x = 0; x < width; ++x) {
            pixels += char(((rgb >> 16) & 0xFF) / shade);
            pixels += char(((rgb >> 8) & 0xFF) / shade);
            pixels += char((rgb & 0xFF) / shade);
        }
    }
    const QByteArray zlib = qCompress(pixels).mid(4);  // qCompress prefixes the length to a zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", {});
}

quint32 generatedPictureColour(const QString &path) {
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return quint32(64 + quint8(digest[0]) / 2) << 16 | quint32(64 + quint8(digest[1]) / 2) << 8 |
           quint32(64 + quint8(digest[2]) / 2);
}

QImage generatedPicture(const QString &path) {
    const QSize size = pictureSize(path);
    const QColor base = QColor::fromRgb(generatedPictureColour(path));
    QImage image(size, QImage::Format_RGB32);
    image.fill(base);
    // A darker lower third, so a picture is not one flat block.
    const QColor dark = base.darker(200);
    for (int y = size.height() * 2 / 3 + 1; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixelColor(x, y, dark);
    // The initials of the catalogue title the picture belongs to, light on the colour, within the middle 40 %
    // of the width and the band from 20 % to 60 % of the height.
    const QString initials = initialsOf(titleOfPicture(path.section(QLatin1Char('/'), -1).prepend(QLatin1Char('/'))));
    if (initials.isEmpty()) return image;
    const int columns = int(initials.size()) * 6 - 1;
    const int dot = std::max(1, std::min(size.width() * 2 / 5 / columns, size.height() / 4 / 7));
    const int left = (size.width() - columns * dot) / 2;
    const int top = size.height() / 5 + (size.height() * 2 / 5 - 7 * dot) / 2;
    const QColor ink = QColor::fromRgbF(0.55f + 0.45f * base.redF(), 0.55f + 0.45f * base.greenF(), 0.55f + 0.45f * base.blueF());
    for (int g = 0; g < initials.size(); ++g) {
        const auto &rows = dotFont().value(initials.at(g));
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[size_t(row)] & (0x10 >> col))
                    for (int dy = 0; dy < dot; ++dy)
                        for (int dx = 0; dx < dot; ++dx)
                            image.setPixelColor(left + (g * 6 + col) * dot + dx, top + row * dot + dy, ink);
    }
    return image;
}

void installImageServerDefaults(FakeServer &server) {
    // Every picture under /t/p/<size>/ exists: a PNG whose colour follows from its path, with the initials of
    // the catalogue title it belongs to.
    server.route("GET", QStringLiteral("/t/p/*"), [](const FakeRequest &request) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        generatedPicture(request.path).save(&buffer, "PNG");
        FakeReply reply;
        reply.body = png;
        reply.header("Content-Type", "image/png");
        return reply;
    });
}

void installMovieDatabaseDefaults(FakeServer &server) {
    // The movie database's own error form for unknown resources.
    server.setFallback([](const FakeRequest &) {
        return FakeReply::json(
            QByteArray(R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})"),
            404);
    });
    server.route("GET", QStringLiteral("/3/trending/movie/day"), trendingFilms);
    // The home rows, the genre listings (with_genres) and the streaming-service listings (films by
    // with_watch_providers, series by one with_networks id), paged from the catalogue.
    server.route("GET", QStringLiteral("/3/discover/movie"), discoverFilms);
    server.route("GET", QStringLiteral("/3/discover/tv"), discoverSeries);
    server.route("GET", QStringLiteral("/3/search/multi"), searchMulti);
    installPersonRoutes(server);
    installDetailsRoutes(server);
    // TMDB_IMAGE_BASE_URL of the generated .env points here.
    installImageServerDefaults(server);
}

void installBackendDefaults(FakeServer &server) {
    server.setFallback([](const FakeRequest &) { return FakeReply::json(QByteArray(R"({"error":"Not found"})"), 404); });
    server.route("GET", QStringLiteral("/api/app/feature-flags"), FakeReply::fixture(QStringLiteral("backend/feature_flags.json")));
    // No advertisement links.
    server.route("GET", QStringLiteral("/api/app/ad-links"), FakeReply::fixture(QStringLiteral("backend/ad_links.json")));
    // The latest published version is the one being built: no update.
    const QJsonObject version{{QStringLiteral("_id"), QStringLiteral("v-current")},
                              {QStringLiteral("version"), QStringLiteral(ZEN_FAKES_APP_VERSION)},
                              {QStringLiteral("minimumSupported"), true},
                              {QStringLiteral("latest"), true},
                              {QStringLiteral("forceUpdate"), false},
                              {QStringLiteral("updateUrl"), QString()},
                              {QStringLiteral("releaseNotes"), QString()}};
    const QJsonObject versions{{QStringLiteral("success"), true}, {QStringLiteral("versions"), QJsonArray{version}}};
    server.route("GET", QStringLiteral("/api/app/versions"),
                 FakeReply::json(QJsonDocument(versions).toJson(QJsonDocument::Compact)));
    server.route("POST", QStringLiteral("/api/app/analytics"), FakeReply::empty(204));
    installWebPlayerListRoutes(server);
}

void installStreamBackendDefaults(FakeServer &server) { installStreamBackendPlaybackRoutes(server); }

void installMovieBoxDefaults(FakeServer &server) {
    installMovieBoxPlaybackRoutes(server);
    installDownloadStreamRoutes(server);
}

void installSubtitlesDefaults(FakeServer &server) { installSubtitlePlaybackRoutes(server); }

void installSportsDefaults(FakeServer &server) {
    server.route("GET", QStringLiteral("/api/live/events"), [&server](const FakeRequest &) {
        return FakeReply::json(liveEvents(server.origin()));
    });
}

}  // namespace fakes
