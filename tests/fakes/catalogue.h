#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace fakes {

// The "results" list of a fixture file under tests/fakes/fixtures/ (e.g. "movie_database/catalogue_movies.json");
// a missing file raises std::runtime_error.
QJsonArray fixtureResults(const QString &relativePath);

// Every film, series and person the movie-database fake knows, read once from its fixtures: the home rows'
// titles first, then the rest of the catalogue, each id once per kind.
struct Catalogue {
    QJsonArray films;
    QJsonArray series;
    QJsonArray people;
    QHash<qint64, QJsonObject> filmsById;
    QHash<qint64, QJsonObject> seriesById;
};

const Catalogue &catalogue();

}  // namespace fakes
