/*
 * Test helpers for the library pages that build on the library sheets' fixture. They turn QML maps
 * into records and write those records through short-lived repositories, waiting on each call.
 * They also swap the layout chooser's television query, which starts as "not television" and gets
 * back its earlier value when the fixture is destroyed.
 */
#include "library_screens_fixture.h"

#include "features/library/data/library_repository.h"
#include "features/playlist/data/playlist_repository.h"
#include "features/watchlist/data/watchlist_repository.h"

#include <QCoroTask>
#include <QDateTime>

namespace {

// A missing key or a null value gives nullopt, so the field stays unset. Any other value, even an
// empty string, becomes a present text.
std::optional<QString> optionalText(const QVariantMap &m, const char *key) {
    const QVariant v = m.value(QLatin1String(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

// Same rule as optionalText: only a missing or null value gives nullopt. Non-numeric text still
// gives a present number from toLongLong, normally 0.
std::optional<qint64> optionalNumber(const QVariantMap &m, const char *key) {
    const QVariant v = m.value(QLatin1String(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace

// The old query is saved before the one that always answers false replaces it. The destructor puts
// the saved one back, so later tests see the query that was there before this fixture.
LibraryScreensFixture::LibraryScreensFixture(QObject *parent)
    : LibrarySheetsFixture(parent), m_savedQuery(LayoutChooser::setTelevisionQuery([] { return false; })) {}

LibraryScreensFixture::~LibraryScreensFixture() { LayoutChooser::setTelevisionQuery(m_savedQuery); }

// Missing keys fall back here: mediaType becomes "movie" and the numbers become 0.0. The seasons,
// episodes and paths stay unset unless given.
MediaListModel LibraryScreensFixture::record(const QVariantMap &m) {
    MediaListModel::Fields f;
    f.id = m.value(QStringLiteral("id")).toLongLong();
    f.title = optionalText(m, "title");
    f.mediaType = m.value(QStringLiteral("mediaType"), QStringLiteral("movie")).toString();
    f.seasonNumber = optionalNumber(m, "seasonNumber");
    f.episodeNumber = optionalNumber(m, "episodeNumber");
    f.voteAverage = m.value(QStringLiteral("voteAverage"), 0.0).toDouble();
    f.popularity = m.value(QStringLiteral("popularity"), 0.0).toDouble();
    f.overview = m.value(QStringLiteral("overview")).toString();
    f.posterPath = optionalText(m, "posterPath");
    f.backdropPath = optionalText(m, "backdropPath");
    f.releaseDate = optionalText(m, "releaseDate");
    f.progress = m.value(QStringLiteral("progress"), 0.0).toDouble();
    // lastWatchedAt counts back from the present UTC time. For example, minutesAgo 5 gives now
    // minus 300 seconds, and a missing key gives now.
    f.lastWatchedAt = QDateTime::currentDateTimeUtc().addSecs(-60 * m.value(QStringLiteral("minutesAgo"), 0).toLongLong());
    return MediaListModel(f);
}

// The record goes straight into the store, so a bloc that already loaded will not show it until
// reload() sends another load request.
void LibraryScreensFixture::addHistory(const QVariantMap &fields) {
    LibraryRepository repository;
    QCoro::waitFor(repository.saveProgress(record(fields)));
}

void LibraryScreensFixture::addToWatchlist(const QVariantMap &fields) {
    WatchlistRepository repository;
    QCoro::waitFor(repository.toggleWatchlist(record(fields)));
}

// Counts every item fetchLibraryItems returns, blocking until the fetch ends.
int LibraryScreensFixture::storedHistory() const {
    LibraryRepository repository;
    return int(QCoro::waitFor(repository.fetchLibraryItems()).size());
}

// Scans the stored playlists in order and returns the first with a matching id. An invalid
// QVariant, undefined in QML, means no match.
QVariant LibraryScreensFixture::folder(const QString &id) const {
    PlaylistRepository repository;
    for (const PlaylistModel &p : QCoro::waitFor(repository.fetchPlaylists()))
        if (p.id() == id) return QVariant::fromValue(p);
    return {};
}

// Nothing is saved here; the destructor still restores the query saved at construction, however
// often this runs.
void LibraryScreensFixture::setTelevision(bool television) {
    LayoutChooser::setTelevisionQuery([television] { return television; });
}
