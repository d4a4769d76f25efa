/*
 * Builds the display texts of the library views as free functions, and offers them to QML through
 * the LibraryLabels singleton. The singleton only turns QVariant season and episode values into
 * optionals and forwards each call. MediaTypeFilterModel is a proxy that keeps the source rows
 * whose "mediaType" role passes passesFilter. It emits countChanged whenever its row count can
 * change.
 */
#include "features/library/presentation/library_labels.h"

#include "core/models/variant_values.h"

#include <QHash>

namespace library_labels {

namespace {

// The media type value that marks a series; every other value is treated as a movie.
const QString kSeries = QStringLiteral("tv");

}  // namespace

QString byEpisode(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode) {
    // The episode alone selects this form: episode 5 with no season gives "S1 • E5", even for a
    // non-series type.
    if (episode)
        return QStringLiteral("S%1 • E%2").arg(season.value_or(1)).arg(*episode);
    // With no episode, "tv" gives "Series" and any other type gives "Movie".
    return mediaType == kSeries ? QStringLiteral("Series") : QStringLiteral("Movie");
}

QString byKindDefaultOne(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode) {
    // Any non-series gives "Movie" whatever its episode; a series with neither number gives "S1
    // E1".
    if (mediaType != kSeries) return QStringLiteral("Movie");
    return QStringLiteral("S%1 E%2").arg(season.value_or(1)).arg(episode.value_or(1));
}

QString byKindAndSeason(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode,
                        const QString &typeLabel) {
    // A series needs a season for this form: season 3 with no episode gives "S3 • E1", while a
    // series with an episode but no season falls back to `typeLabel`.
    if (mediaType == kSeries && season) return QStringLiteral("S%1 • E%2").arg(*season).arg(episode.value_or(1));
    return typeLabel;
}

QString typeOnly(const QString &typeLabel, const QString &year) {
    // An empty year gives the label alone, with no trailing separator.
    return year.isEmpty() ? typeLabel : typeLabel + QStringLiteral(" • ") + year;
}

// There is no singular form: 1 gives "1 items".
QString folderCount(int count) { return QString::number(count) + QStringLiteral(" items"); }

QString folderGlyph(const QString &iconName) {
    // The folder icon names and their glyphs in the icon font.
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("folder_rounded"), QStringLiteral("folder")},
        {QStringLiteral("local_activity"), QStringLiteral("local_activity")},
        {QStringLiteral("rocket_launch"), QStringLiteral("rocket_launch")},
        {QStringLiteral("flash_on"), QStringLiteral("flash_on")},
        {QStringLiteral("favorite"), QStringLiteral("favorite")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmark")},
    };
    // Any name not in the table gives "folder", the same glyph as "folder_rounded".
    return glyphs.value(iconName, QStringLiteral("folder"));
}

QString ratingText(double voteAverage, const QString &rating, bool always) {
    // `!(voteAverage > 0)` also treats NaN as no rating; with `always` set, the rating text is
    // returned even for a zero average.
    if (!always && !(voteAverage > 0)) return {};
    return rating;
}

QString titleOrUntitled(const QString &title) { return title.isEmpty() ? QStringLiteral("Untitled") : title; }

QString overviewOrPlaceholder(const QString &overview) {
    return overview.isEmpty() ? QStringLiteral("No synopsis available.") : overview;
}

bool passesFilter(const QString &mediaType, const QString &filter) {
    // The match is exact and case-sensitive; "All" accepts every type, including an empty one.
    return filter == QStringLiteral("All") || mediaType == filter;
}

QString noneOfFilter(const QString &filter, const QString &ending) {
    // Any filter other than "movie" gives "series", "All" included.
    return QStringLiteral("No saved ") +
           (filter == QStringLiteral("movie") ? QStringLiteral("movies") : QStringLiteral("series")) + ending;
}

}  // namespace library_labels

using variant_values::optionalNumber;

QString LibraryLabels::byEpisode(const QString &mediaType, const QVariant &season, const QVariant &episode) {
    // optionalNumber turns undefined or null into an empty optional before the call is forwarded.
    return library_labels::byEpisode(mediaType, optionalNumber(season), optionalNumber(episode));
}

QString LibraryLabels::byKindDefaultOne(const QString &mediaType, const QVariant &season, const QVariant &episode) {
    return library_labels::byKindDefaultOne(mediaType, optionalNumber(season), optionalNumber(episode));
}

QString LibraryLabels::byKindAndSeason(const QString &mediaType, const QVariant &season, const QVariant &episode,
                                       const QString &typeLabel) {
    return library_labels::byKindAndSeason(mediaType, optionalNumber(season), optionalNumber(episode), typeLabel);
}

QString LibraryLabels::typeOnly(const QString &typeLabel, const QString &year) {
    return library_labels::typeOnly(typeLabel, year);
}

QString LibraryLabels::folderCount(int count) { return library_labels::folderCount(count); }

QString LibraryLabels::folderGlyph(const QString &iconName) { return library_labels::folderGlyph(iconName); }

QString LibraryLabels::ratingText(double voteAverage, const QString &rating, bool always) {
    return library_labels::ratingText(voteAverage, rating, always);
}

QString LibraryLabels::titleOrUntitled(const QString &title) { return library_labels::titleOrUntitled(title); }

QString LibraryLabels::overviewOrPlaceholder(const QString &overview) {
    return library_labels::overviewOrPlaceholder(overview);
}

bool LibraryLabels::passesFilter(const QString &mediaType, const QString &filter) {
    return library_labels::passesFilter(mediaType, filter);
}

QString LibraryLabels::noneOfFilter(const QString &filter, const QString &ending) {
    return library_labels::noneOfFilter(filter, ending);
}

MediaTypeFilterModel::MediaTypeFilterModel(QObject *parent) : QSortFilterProxyModel(parent) {
    // count is rowCount(), so each signal that can change the number of proxy rows also emits
    // countChanged.
    connect(this, &QAbstractItemModel::rowsInserted, this, &MediaTypeFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &MediaTypeFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &MediaTypeFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &MediaTypeFilterModel::countChanged);
}

void MediaTypeFilterModel::setSource(QAbstractItemModel *source) {
    if (source == sourceModel()) return;
    setSourceModel(source);
    // The role is looked up by name once per source; -1 when the source has no "mediaType", and
    // then every row passes.
    m_typeRole = source ? source->roleNames().key(QByteArrayLiteral("mediaType"), -1) : -1;
    // A change of a row's media type moves it in or out of the filter.
    setDynamicSortFilter(true);
    emit sourceChanged();
    emit countChanged();
}

void MediaTypeFilterModel::setFilter(const QString &filter) {
    if (filter == m_filter) return;
    m_filter = filter;
    // Re-runs filterAcceptsRow over every source row with the new filter.
    invalidateFilter();
    emit filterChanged();
    emit countChanged();
}

// An out-of-range row maps to an invalid index, whose row is -1.
int MediaTypeFilterModel::sourceRow(int row) const { return mapToSource(index(row, 0)).row(); }

bool MediaTypeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    // Without a type role, filtering is off and every row is accepted.
    if (m_typeRole < 0) return true;
    const QModelIndex i = sourceModel()->index(sourceRow, 0, sourceParent);
    return library_labels::passesFilter(sourceModel()->data(i, m_typeRole).toString(), m_filter);
}
