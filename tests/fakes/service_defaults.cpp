// Default answers of each fake web service. Add a service's endpoints here (with fixtures under fixtures/) so
// every test that starts FakeServices gets them; a test overrides any of them with FakeServer::route.
#include "fake_services.h"

#include <QCryptographicHash>
#include <QSize>
#include <QtEndian>

#include <array>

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
    if (path.contains(QLatin1String("/w185/"))) return backdrop ? QSize(96, 54) : QSize(37, 56);
    if (path.contains(QLatin1String("/original/"))) return backdrop ? QSize(320, 180) : QSize(120, 180);
    return backdrop ? QSize(160, 90) : QSize(60, 90);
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

void installImageServerDefaults(FakeServer &server) {
    // Every picture under /t/p/<size>/ exists: a PNG whose colour follows from its path.
    server.route("GET", QStringLiteral("/t/p/*"), [](const FakeRequest &request) {
        const QByteArray digest = QCryptographicHash::hash(request.path.toUtf8(), QCryptographicHash::Sha256);
        const quint32 colour = quint32(64 + quint8(digest[0]) / 2) << 16 | quint32(64 + quint8(digest[1]) / 2) << 8 |
                               quint32(64 + quint8(digest[2]) / 2);
        const QSize size = pictureSize(request.path);
        FakeReply reply;
        reply.body = generatedPng(size.width(), size.height(), colour);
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
    server.route("GET", QStringLiteral("/3/trending/movie/day"), FakeReply::fixture(QStringLiteral("movie_database/trending_movie_day.json")));
    // The home rows: top films of India (no vote floor), popular films (vote floor 20), popular series.
    server.route("GET", QStringLiteral("/3/discover/movie"), [](const FakeRequest &request) {
        if (request.query.hasQueryItem(QStringLiteral("vote_count.gte")))
            return FakeReply::fixture(QStringLiteral("movie_database/discover_popular_movies.json"));
        return FakeReply::fixture(QStringLiteral("movie_database/discover_india_top_movies.json"));
    });
    server.route("GET", QStringLiteral("/3/discover/tv"),
                 FakeReply::fixture(QStringLiteral("movie_database/discover_popular_series.json")));
    // TMDB_IMAGE_BASE_URL of the generated .env points here.
    installImageServerDefaults(server);
}

void installBackendDefaults(FakeServer &server) {
    server.setFallback([](const FakeRequest &) { return FakeReply::json(QByteArray(R"({"error":"Not found"})"), 404); });
}

void installStreamBackendDefaults(FakeServer &server) { (void)server; }

void installMovieBoxDefaults(FakeServer &server) { (void)server; }

void installSubtitlesDefaults(FakeServer &server) { (void)server; }

void installSportsDefaults(FakeServer &server) { (void)server; }

}  // namespace fakes
