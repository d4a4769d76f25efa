/*
 * Reads the movie-database fake's fixture files and merges them into one catalogue of films,
 * series and people, built on the first call to catalogue() and shared afterwards. Each file's
 * "results" list is appended in a fixed file order, so titles of earlier files come first, and an
 * id already present for that kind is skipped.
 */
#include "catalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

#include <stdexcept>

#ifndef ZEN_FAKES_FIXTURES_DIR
// With no directory given by the build, fixture paths start at "/" followed by the relative path.
#define ZEN_FAKES_FIXTURES_DIR ""
#endif

namespace fakes {

namespace {

// Appends the entries of `from` not yet in `byId`, in their order; with `mediaType` set, only the entries
// without a media type or with that one.
void appendNew(QJsonArray &into, QHash<qint64, QJsonObject> &byId, const QJsonArray &from,
               const QString &mediaType = {}) {
    // The first entry seen for an id wins, later duplicates are dropped; an entry without
    // media_type always passes the filter, and one without an id counts as id 0.
    for (const QJsonValue &v : from) {
        const QJsonObject o = v.toObject();
        if (!mediaType.isEmpty() && o.contains(QStringLiteral("media_type")) &&
            o.value(QStringLiteral("media_type")).toString() != mediaType)
            continue;
        const qint64 id = o.value(QStringLiteral("id")).toInteger();
        if (byId.contains(id)) continue;
        byId.insert(id, o);
        into.append(o);
    }
}

}  // namespace

QJsonArray fixtureResults(const QString &relativePath) {
    QFile file(QStringLiteral(ZEN_FAKES_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture: " + relativePath.toStdString());
    // Unparsable JSON or a missing "results" key gives an empty array rather than an exception;
    // only a file that cannot be opened throws.
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("results")).toArray();
}

const Catalogue &catalogue() {
    // A function-local static is initialised once, so the fixture files are read only on the first
    // call.
    static const Catalogue c = [] {
        Catalogue out;
        const QString movie = QStringLiteral("movie");
        const QString tv = QStringLiteral("tv");
        for (const char *f : {"trending_movie_day.json", "discover_india_top_movies.json",
                              "discover_popular_movies.json", "catalogue_movies.json"})
            appendNew(out.films, out.filmsById, fixtureResults(QStringLiteral("movie_database/") + QLatin1String(f)),
                      movie);
        for (const char *f : {"discover_popular_series.json", "catalogue_series.json"})
            appendNew(out.series, out.seriesById, fixtureResults(QStringLiteral("movie_database/") + QLatin1String(f)),
                      tv);
        // People are deduplicated by id through a local map discarded afterwards, and no media
        // type filter applies to them.
        QHash<qint64, QJsonObject> people;
        appendNew(out.people, people, fixtureResults(QStringLiteral("movie_database/catalogue_people.json")));
        return out;
    }();
    return c;
}

}  // namespace fakes
