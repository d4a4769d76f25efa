#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// One row of the streaming-platform table: the movie database's network id of the platform's series and its
// watch-provider id of the platform's films.
struct StreamingPlatform {
    QString name;
    QString tvNetworkId;
    QString movieProviderId;
};

// A pinned host and the SHA-256 fingerprint of its certificate, as the configuration gives them.
struct HostPin {
    QString host;
    QString fingerprint;
};

// Service addresses and the movie-database request addresses.
// Configuration getters read the loaded .env on every call (nothing cached): a missing key reads as "", and any read
// before Env::load raises NotInitializedError. Build-setting getters return values fixed when the App was compiled.
class ApiConstants {
public:
    ApiConstants() = delete;

    // --- .env: service addresses ---
    static QString baseUrl();        // TMDB_BASE_URL, no trailing "/"
    static QString imageBaseUrl();   // TMDB_IMAGE_BASE_URL, ends in "/"
    static QString backendUrl();     // BACKEND_URL
    static QString zumriUrl();       // ZUMRI_URL
    static QString movieUrl();       // MOVIE_URL
    static QString subtitleUrl();    // SUBTITLE_URL
    static QString sportsBaseUrl();  // SPORTS_BASE_URL

    // --- .env: pinned hosts and fingerprints ---
    static QString tmdbHost();
    static QString tmdbFingerprint();
    static QString backendHost();
    static QString serverFingerprint();
    static QString zumriHost();
    static QString zumriFingerprint();
    static QString movieHost();
    static QString movieboxFingerprint();
    static QString subtitleHost();
    static QString subtitleFingerprint();
    static QString sportsHost();
    static QString sportsFingerprint();
    // The six host/fingerprint pairs: movie database, backend, Zumri, MovieBox, subtitles, live sports.
    static QList<HostPin> hostPins();

    // --- .env: keys ---
    // BACKEND_SECRET_KEY; when it is missing or blank, the fallback signing key (which may itself be empty).
    static QString signingKey();

    // --- build settings ---
    static QString imageServerUrl();      // scheme and host of the image server, no trailing "/"
    static QString signingHostMarker();   // requests whose host contains it are signed
    static QString fallbackSigningKey();  // may be empty
    static QString productWebsite();      // named in the share texts and opened by the update dialog
    static QString embedHost();           // scheme and host of the web player's default embed page
    static QString webPlayerAdDomains();  // the web player's ad-network domains, separated by commas
    static QString streamSiteHost();      // host sent as Referer/Origin with stream-backend streams
    static QString movieBoxSiteHost();    // host sent as Referer/Origin with MovieBox downloads

    // --- derived addresses ---
    static QString posterBaseUrl();     // imageBaseUrl() + "w500"
    static QString liveSportsEvents();  // sportsBaseUrl() + "/api/live/events"
    static QStringList streamingPlatforms();  // the platform names in table order

    // --- movie-database request addresses ---
    static QString trending();
    static QString popularMovies();
    static QString popularSeries();
    static QString indiaTopMovies();
    static QString movieDetails(qint64 id);
    static QString seriesDetails(qint64 id);
    static QString seriesSeasons(qint64 id);
    static QString tvSeasonDetails(qint64 seriesId, qint64 seasonNumber);
    static QString personDetails(qint64 id);
    static QString searchMulti(const QString &query, qint64 page);
    static QString discoverByGenre(qint64 genreId, qint64 page, const QString &mediaType);
    static QString discoverByNetwork(const QString &platformId, qint64 page, const QString &mediaType);
    // The platform's series network id ("tv") or film provider id (any other type); "" for an unknown name.
    static QString networkIdFromTitle(const QString &platformName, const QString &mediaType);
    static QString customHistoryRecommendations(const QList<qint64> &genreIds, qint64 seed,
                                                std::optional<qint64> castId, const QString &mediaType);

    static const std::array<StreamingPlatform, 8> _streamingPlatforms;

    // Today's local date as yyyy-MM-dd, from the clock.
    static QString _today();
    // Replaces the clock behind _today(); an empty function restores the system clock.
    static void setClock(std::function<QDateTime()> now);

    // A text percent-encoded as one URI component (UTF-8; letters, digits and - _ . ! ~ * ' ( ) kept).
    static QString encodeComponent(const QString &text);
};
