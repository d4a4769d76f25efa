/*
 * Builds the addresses the program requests. Service addresses, pinned hosts and the signing key
 * are read from Env on each call, and build settings come from compile definitions. Movie-database
 * addresses join baseUrl() with fixed query strings, the shared filter lists below, and _today()
 * as the upper date bound, which a test can fix through setClock.
 */
#include "core/constants/api_constants.h"

#include "env.h"

#include <QUrl>

// Build settings arrive as compile definitions of this file (cmake/settings.cmake).
#ifndef ZEN_IMAGE_SERVER_URL
#define ZEN_IMAGE_SERVER_URL ""
#endif
#ifndef ZEN_SIGNING_HOST_MARKER
#define ZEN_SIGNING_HOST_MARKER ""
#endif
#ifndef ZEN_FALLBACK_SIGNING_KEY
#define ZEN_FALLBACK_SIGNING_KEY ""
#endif
#ifndef ZEN_PRODUCT_WEBSITE
#define ZEN_PRODUCT_WEBSITE ""
#endif
#ifndef ZEN_EMBED_HOST
#define ZEN_EMBED_HOST ""
#endif
#ifndef ZEN_STREAM_SITE_HOST
#define ZEN_STREAM_SITE_HOST ""
#endif
#ifndef ZEN_MOVIEBOX_SITE_HOST
#define ZEN_MOVIEBOX_SITE_HOST ""
#endif

namespace {

// Language codes joined by '|' so that the whole list fills the single with_original_language
// parameter.
const QString kLanguages = QStringLiteral("hi|ta|te|ml|kn|bn|mr|pa|gu|or|as|ur|en");
const QString kSeriesNetworks = QStringLiteral("213|1024|3919|2739|3559|3543|3662|6185|3186|2486");
// Comma-separated and shared by every series query here; customHistoryRecommendations appends one
// more id to it.
const QString kExcludedSeriesGenres = QStringLiteral("10764,10767,10766,10763");
const QString kReleaseTypes = QStringLiteral("2|3|4|5|6");

// A function-local static, so the clock is built on first use whatever the static initialisation
// order is. While it holds no function, _today() uses the system clock.
std::function<QDateTime()> &clockFunction() {
    static std::function<QDateTime()> now;
    return now;
}

QString num(qint64 n) { return QString::number(n); }

// Non-negative remainder.
qint64 floorMod(qint64 a, qint64 m) {
    // C++ % keeps the sign of a: for a = -7 and m = 3, r is -1 and the result is 2. m must not be
    // zero.
    const qint64 r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace

const std::array<StreamingPlatform, 8> ApiConstants::_streamingPlatforms = {{
    {QStringLiteral("Netflix"), QStringLiteral("213"), QStringLiteral("8")},
    {QStringLiteral("Amazon Prime"), QStringLiteral("1024"), QStringLiteral("119")},
    {QStringLiteral("JioCinema"), QStringLiteral("4008"), QStringLiteral("220")},
    {QStringLiteral("Crunchyroll"), QStringLiteral("1112"), QStringLiteral("283")},
    {QStringLiteral("SonyLIV"), QStringLiteral("2646"), QStringLiteral("237")},
    {QStringLiteral("ZEE5"), QStringLiteral("2590"), QStringLiteral("232")},
    {QStringLiteral("Alt Balaji"), QStringLiteral("2112"), QStringLiteral("319")},
    {QStringLiteral("ULLU"), QStringLiteral("2902"), QStringLiteral("1765")},
}};

QString ApiConstants::baseUrl() { return Env::get(EnvKey::TmdbBaseUrl); }
QString ApiConstants::imageBaseUrl() { return Env::get(EnvKey::TmdbImageBaseUrl); }
QString ApiConstants::backendUrl() { return Env::get(EnvKey::BackendUrl); }
QString ApiConstants::zumriUrl() { return Env::get(EnvKey::ZumriUrl); }
QString ApiConstants::movieUrl() { return Env::get(EnvKey::MovieUrl); }
QString ApiConstants::subtitleUrl() { return Env::get(EnvKey::SubtitleUrl); }
QString ApiConstants::sportsBaseUrl() { return Env::get(EnvKey::SportsBaseUrl); }

QString ApiConstants::tmdbHost() { return Env::get(EnvKey::TmdbHost); }
QString ApiConstants::tmdbFingerprint() { return Env::get(EnvKey::TmdbFingerprint); }
QString ApiConstants::backendHost() { return Env::get(EnvKey::BackendHost); }
QString ApiConstants::serverFingerprint() { return Env::get(EnvKey::ServerFingerprint); }
QString ApiConstants::zumriHost() { return Env::get(EnvKey::ZumriHost); }
QString ApiConstants::zumriFingerprint() { return Env::get(EnvKey::ZumriFingerprint); }
QString ApiConstants::movieHost() { return Env::get(EnvKey::MovieHost); }
QString ApiConstants::movieboxFingerprint() { return Env::get(EnvKey::MovieboxFingerprint); }
QString ApiConstants::subtitleHost() { return Env::get(EnvKey::SubtitleHost); }
QString ApiConstants::subtitleFingerprint() { return Env::get(EnvKey::SubtitleFingerprint); }
QString ApiConstants::sportsHost() { return Env::get(EnvKey::SportsHost); }
QString ApiConstants::sportsFingerprint() { return Env::get(EnvKey::SportsFingerprint); }

// Built afresh on each call in a fixed order. A host whose keys are absent still yields a pair,
// with empty host and fingerprint, rather than being left out.
QList<HostPin> ApiConstants::hostPins() {
    return {
        {tmdbHost(), tmdbFingerprint()},         {backendHost(), serverFingerprint()},
        {zumriHost(), zumriFingerprint()},       {movieHost(), movieboxFingerprint()},
        {subtitleHost(), subtitleFingerprint()}, {sportsHost(), sportsFingerprint()},
    };
}

QString ApiConstants::signingKey() {
    // maybeGet tells an absent key from an empty one. Here a value that is blank after trimming
    // also counts as absent, while a usable value is returned untrimmed.
    const auto key = Env::maybeGet(EnvKey::BackendSecretKey);
    if (key && !key->trimmed().isEmpty()) return *key;
    return fallbackSigningKey();
}

QString ApiConstants::imageServerUrl() { return QStringLiteral(ZEN_IMAGE_SERVER_URL); }
QString ApiConstants::signingHostMarker() { return QStringLiteral(ZEN_SIGNING_HOST_MARKER); }
QString ApiConstants::fallbackSigningKey() { return QStringLiteral(ZEN_FALLBACK_SIGNING_KEY); }
QString ApiConstants::productWebsite() { return QStringLiteral(ZEN_PRODUCT_WEBSITE); }
QString ApiConstants::embedHost() { return QStringLiteral(ZEN_EMBED_HOST); }
QString ApiConstants::webPlayerAdDomains() { return QStringLiteral(ZEN_WEB_PLAYER_AD_DOMAINS); }
QString ApiConstants::streamSiteHost() { return QStringLiteral(ZEN_STREAM_SITE_HOST); }
QString ApiConstants::movieBoxSiteHost() { return QStringLiteral(ZEN_MOVIEBOX_SITE_HOST); }

QString ApiConstants::posterBaseUrl() { return imageBaseUrl() + QStringLiteral("w500"); }
QString ApiConstants::liveSportsEvents() { return sportsBaseUrl() + QStringLiteral("/api/live/events"); }

QStringList ApiConstants::streamingPlatforms() {
    QStringList names;
    for (const auto &p : _streamingPlatforms) names.append(p.name);
    return names;
}

QString ApiConstants::trending() { return baseUrl() + QStringLiteral("/trending/movie/day"); }

// Films from the origin country in kLanguages, sorted by popularity and released between a fixed
// start date and today. They must be of kReleaseTypes and have at least 20 votes; the end date is
// recomputed on each call.
QString ApiConstants::popularMovies() {
    return baseUrl() + QStringLiteral("/discover/movie?with_origin_country=IN&with_original_language=") + kLanguages +
           QStringLiteral("&sort_by=popularity.desc&primary_release_date.gte=2018-01-01&primary_release_date.lte=") +
           _today() + QStringLiteral("&with_release_type=") + kReleaseTypes + QStringLiteral("&vote_count.gte=20");
}

// Series counterpart, limited to kSeriesNetworks with kExcludedSeriesGenres removed, first aired
// between a fixed date and today, with at least 5 votes.
QString ApiConstants::popularSeries() {
    return baseUrl() + QStringLiteral("/discover/tv?with_origin_country=IN&with_original_language=") + kLanguages +
           QStringLiteral("&with_networks=") + kSeriesNetworks + QStringLiteral("&without_genres=") +
           kExcludedSeriesGenres + QStringLiteral("&first_air_date.gte=2016-01-01&first_air_date.lte=") + _today() +
           QStringLiteral("&sort_by=popularity.desc&vote_count.gte=5");
}

QString ApiConstants::indiaTopMovies() {
    return baseUrl() + QStringLiteral("/discover/movie?with_origin_country=IN&with_original_language=") + kLanguages +
           QStringLiteral("&sort_by=popularity.desc&primary_release_date.lte=") + _today() + QStringLiteral("&page=1");
}

// append_to_response asks for the credits in the same response, which saves a second request.
QString ApiConstants::movieDetails(qint64 id) {
    return baseUrl() + QStringLiteral("/movie/") + num(id) + QStringLiteral("?append_to_response=credits");
}

QString ApiConstants::seriesDetails(qint64 id) {
    return baseUrl() + QStringLiteral("/tv/") + num(id) + QStringLiteral("?append_to_response=credits");
}

QString ApiConstants::seriesSeasons(qint64 id) {
    return baseUrl() + QStringLiteral("/tv/") + num(id) + QStringLiteral("?append_to_response=seasons");
}

QString ApiConstants::tvSeasonDetails(qint64 seriesId, qint64 seasonNumber) {
    return baseUrl() + QStringLiteral("/tv/") + num(seriesId) + QStringLiteral("/season/") + num(seasonNumber);
}

QString ApiConstants::personDetails(qint64 id) {
    return baseUrl() + QStringLiteral("/person/") + num(id) + QStringLiteral("?append_to_response=combined_credits");
}

// The query is percent-encoded so that '&', '=' or spaces cannot split or end the parameter. Adult
// results are always excluded.
QString ApiConstants::searchMulti(const QString &query, qint64 page) {
    return baseUrl() + QStringLiteral("/search/multi?query=") + encodeComponent(query) + QStringLiteral("&page=") +
           num(page) + QStringLiteral("&include_adult=false");
}

QString ApiConstants::discoverByGenre(qint64 genreId, qint64 page, const QString &mediaType) {
    // Only the exact text "tv" selects the series query; any other mediaType, including an empty
    // one, gets the film query.
    if (mediaType == QLatin1String("tv")) {
        // Film genres with a differently numbered series counterpart.
        if (genreId == 28) genreId = 10759;
        else if (genreId == 878) genreId = 10765;
        // The remapped id goes into with_genres. For example, genreId 28 with "tv" asks for 10759,
        // the series genre that genreMatchSet pairs with it.
        return baseUrl() + QStringLiteral("/discover/tv?&with_networks=") + kSeriesNetworks +
               QStringLiteral("&without_genres=") + kExcludedSeriesGenres + QStringLiteral("&with_genres=") +
               num(genreId) + QStringLiteral("&first_air_date.gte=2015-01-01&first_air_date.lte=") + _today() +
               QStringLiteral("&sort_by=popularity.desc&vote_count.gte=3&page=") + num(page);
    }
    return baseUrl() + QStringLiteral("/discover/movie?&with_genres=") + num(genreId) +
           QStringLiteral("&primary_release_date.lte=") + _today() + QStringLiteral("&with_release_type=") +
           kReleaseTypes + QStringLiteral("&sort_by=popularity.desc&vote_count.gte=3&page=") + num(page);
}

// The id is encoded because it comes from the caller. Here only "movie" picks the film query, the
// opposite default to discoverByGenre. Films are matched by watch provider in region IN and series
// by network, the two ids networkIdFromTitle returns.
QString ApiConstants::discoverByNetwork(const QString &platformId, qint64 page, const QString &mediaType) {
    const QString id = encodeComponent(platformId);
    if (mediaType == QLatin1String("movie")) {
        return baseUrl() + QStringLiteral("/discover/movie?with_watch_providers=") + id +
               QStringLiteral("&watch_region=IN&primary_release_date.lte=") + _today() +
               QStringLiteral("&sort_by=popularity.desc&page=") + num(page);
    }
    return baseUrl() + QStringLiteral("/discover/tv?with_networks=") + id + QStringLiteral("&first_air_date.lte=") +
           _today() + QStringLiteral("&sort_by=popularity.desc&page=") + num(page);
}

QString ApiConstants::networkIdFromTitle(const QString &platformName, const QString &mediaType) {
    const QString wanted = platformName.toLower();
    for (const auto &p : _streamingPlatforms) {
        if (p.name.toLower() == wanted)
            return mediaType == QLatin1String("tv") ? p.tvNetworkId : p.movieProviderId;
    }
    return {};
}

QString ApiConstants::customHistoryRecommendations(const QList<qint64> &genreIds, qint64 seed,
                                                   std::optional<qint64> castId, const QString &mediaType) {
    // With three or more ids, two neighbours are taken from a start in 0..size-2, so start + 1
    // stays in range. For ids [a, b, c, d], seed 5 gives 5 mod 3 = 2, so c and d are used; seed -1
    // also gives 2. With fewer than three ids, all of them are used.
    QStringList genres;
    if (genreIds.size() >= 3) {
        const qsizetype start = qsizetype(floorMod(seed, qint64(genreIds.size() - 1)));
        genres << num(genreIds[start]) << num(genreIds[start + 1]);
    } else {
        for (qint64 g : genreIds) genres << num(g);
    }

    const bool tv = mediaType == QLatin1String("tv");
    const bool hasCast = castId && *castId > 0;
    // Series sort by popularity for an even seed (negative ones too, through floorMod) and by vote
    // average for an odd seed. Films always sort by vote average.
    const QString sort =
        tv && floorMod(seed, 2) == 0 ? QStringLiteral("popularity.desc") : QStringLiteral("vote_average.desc");
    // A cast filter or a seed below 1 pins page 1. Otherwise seed % 3 + 1 cycles through 1..3, so
    // seed 7 gives page 2. The seed < 1 test keeps % from seeing a negative seed.
    const qint64 page = hasCast || seed < 1 ? 1 : seed % 3 + 1;

    // The media type comes from a route parameter: encoded so it stays one path segment.
    QString url = baseUrl() + QStringLiteral("/discover/") + encodeComponent(mediaType) + QStringLiteral("?");
    if (tv) {
        // Series also exclude 10759, the series genre that genreMatchSet pairs with action, on top
        // of kExcludedSeriesGenres.
        url += QStringLiteral("&with_networks=") + kSeriesNetworks + QStringLiteral("&without_genres=") +
               kExcludedSeriesGenres + QStringLiteral(",10759&vote_count.gte=5&first_air_date.lte=") + _today();
    } else {
        url += QStringLiteral("&primary_release_date.gte=2010-01-01&primary_release_date.lte=") + _today() +
               QStringLiteral("&with_release_type=") + kReleaseTypes + QStringLiteral("&vote_count.gte=5");
    }
    // With no genres the parameter is left out rather than sent empty.
    if (!genres.isEmpty()) url += QStringLiteral("&with_genres=") + genres.join(QLatin1Char('|'));
    if (hasCast) url += QStringLiteral("&with_cast=") + num(*castId);
    url += QStringLiteral("&sort_by=") + sort + QStringLiteral("&page=") + num(page);
    return url;
}

QString ApiConstants::_today() {
    // An installed clock takes precedence. Converting to local time means a clock returning UTC
    // still yields the local calendar day.
    const QDateTime now = clockFunction() ? clockFunction()() : QDateTime::currentDateTime();
    const QDate d = now.toLocalTime().date();
    // Month and day are zero-padded to two digits, giving the yyyy-MM-dd form that the date
    // filters use.
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

void ApiConstants::setClock(std::function<QDateTime()> now) { clockFunction() = std::move(now); }

QString ApiConstants::encodeComponent(const QString &text) {
    // toPercentEncoding encodes the UTF-8 bytes and by default keeps letters, digits and - . _ ~;
    // the extra list also keeps ! * ' ( ). The result is ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}
