/*
 * Stands in for the home face in QML tests. The test writes status, error and selected genre
 * directly, and fills six keyed row models from movie-database-style maps. Each face method the
 * views call only records the call and emits requestsChanged. Row entries pass through
 * MediaListModel::fromJson and then HomeFace::rowOf, so each row map is built by the face's own
 * row function.
 */
#include "home_face_fixture.h"

#include "engine/value.h"
#include "features/home/presentation/home_face.h"

namespace {

// All six row models share these fourteen roles and are keyed by the "key" role.
QList<QByteArray> rowRoles() {
    return {"key",         "id",   "mediaType", "title",     "overview",     "posterUrl",     "backdropUrl",
            "year",        "rating", "typeLabel", "progress", "seasonNumber", "episodeNumber", "item"};
}

}  // namespace

HomeFaceFixture::HomeFaceFixture(QObject *parent)
    : QObject(parent),
      trending_(rowRoles(), "key"),
      indiaTopMovies_(rowRoles(), "key"),
      popularMovies_(rowRoles(), "key"),
      popularSeries_(rowRoles(), "key"),
      hero_(rowRoles(), "key"),
      continueWatching_(rowRoles(), "key") {}

void HomeFaceFixture::setStatus(const QString &status) {
    status_ = status;
    Q_EMIT stateChanged();
}

void HomeFaceFixture::setErrorMessage(const QString &message) {
    errorMessage_ = message;
    Q_EMIT stateChanged();
}

void HomeFaceFixture::setSelectedGenreId(const QVariant &id) {
    // A null QVariant of any type is stored as a plain invalid QVariant, so a null genre reads the
    // same whichever type it came with.
    selectedGenreId_ = id.isNull() ? QVariant() : id;
    Q_EMIT stateChanged();
}

QVariantList HomeFaceFixture::genres() { return HomeFace::genres(); }

MediaListModel HomeFaceFixture::item(const QVariantMap &json) {
    return MediaListModel::fromJson(engine::Value::fromVariant(json).toMap(), QStringLiteral("movie"));
}

KeyedListModel *HomeFaceFixture::rowModel(const QString &row) {
    if (row == QLatin1String("trending")) return &trending_;
    if (row == QLatin1String("indiaTopMovies")) return &indiaTopMovies_;
    if (row == QLatin1String("popularMovies")) return &popularMovies_;
    if (row == QLatin1String("popularSeries")) return &popularSeries_;
    if (row == QLatin1String("hero")) return &hero_;
    if (row == QLatin1String("continueWatching")) return &continueWatching_;
    // Any other name gives nullptr, which setRow treats as nothing to do.
    return nullptr;
}

void HomeFaceFixture::setRow(const QString &row, const QVariantList &items) {
    KeyedListModel *model = rowModel(row);
    if (!model) return;
    QList<QVariantMap> rows;
    // Each map becomes a MediaListModel whose media type defaults to "movie", then a row map. The
    // whole model is replaced in one setRows call, not appended to.
    for (const QVariant &json : items) rows.append(HomeFace::rowOf(item(json.toMap())));
    model->setRows(rows);
}

void HomeFaceFixture::refresh() {
    ++refreshes_;
    Q_EMIT requestsChanged();
}

void HomeFaceFixture::selectGenre(const QVariant &genreId) {
    // The same null normalisation as setSelectedGenreId. Selections keep their call order, repeats
    // included.
    selectedGenres_.append(genreId.isNull() ? QVariant() : genreId);
    Q_EMIT requestsChanged();
}

void HomeFaceFixture::updateContinueWatching() {
    ++continueWatchingUpdates_;
    Q_EMIT requestsChanged();
}

void HomeFaceFixture::toggleWatchlist(const MediaListModel &item) {
    // Only the id is recorded, so two items with the same id look alike in toggled.
    toggled_.append(item.id());
    Q_EMIT requestsChanged();
}

void HomeFaceFixture::checkWatchlist(qint64 mediaId) {
    watchlistChecks_.append(mediaId);
    Q_EMIT requestsChanged();
}
