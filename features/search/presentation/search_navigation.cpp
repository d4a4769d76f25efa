/*
 * Maps the search pages' actions to routes. Each open method builds a RouteTarget through Routes
 * and hands its location and extra to AppRouter::instance()->push. Results go by media type:
 * "person" leads to the person page and anything else to the title page. The genre tiles come from
 * a fixed table converted into QVariantMaps for QML, and initialQueryOf reads back the text the
 * active-search route was opened with.
 */
#include "features/search/presentation/search_navigation.h"

#include "core/constants/api_constants.h"
#include "core/router/app_router.h"
#include "core/router/route_scope.h"
#include "core/router/routes.h"

#include <QColor>
#include <QVariantMap>

namespace {

// One genre tile; start and end are the 0xRRGGBB values QML receives as startColor and endColor.
struct ExploreGenre {
    qint64 id;
    const char *title;
    const char *icon;  // ligature of the Material Icons font
    QRgb start;
    QRgb end;
};

// The order here is the order exploreGenres returns.
constexpr ExploreGenre kExploreGenres[] = {
    {28, "Action", "flash_on", 0xFF5E62, 0xFF9966},
    {878, "Sci-Fi", "rocket_launch", 0x654EA3, 0xEAAFC8},
    {18, "Drama", "theater_comedy", 0x11998E, 0x38EF7D},
    {27, "Horror", "nights_stay", 0x434343, 0x000000},
    {35, "Comedy", "sentiment_very_satisfied", 0xF7971E, 0xFFD200},
    {16, "Animation", "animation", 0x4E54C8, 0x8F94FB},
    {53, "Thriller", "psychology", 0xE53935, 0xE35D5B},
    {10749, "Romance", "favorite", 0xFF416C, 0xFF4B2B},
};

}  // namespace

SearchNavigation::SearchNavigation(QObject *parent) : QObject(parent) {}

// Builds a new instance for each call; the QML engine owns what this returns as the singleton.
SearchNavigation *SearchNavigation::create(QQmlEngine *, QJSEngine *) { return new SearchNavigation; }

SearchNavigation::Target SearchNavigation::resultTarget(const MediaListModel &item) {
    // Only the exact lowercase string "person" selects the person page.
    if (item.mediaType() == QLatin1String("person")) return Routes::person(item.id(), item.title(), item.posterUrl());
    return Routes::title(item);
}

SearchNavigation::Target SearchNavigation::networkTarget(const QString &platformName) {
    return Routes::network(platformName);
}

SearchNavigation::Target SearchNavigation::genreTarget(qint64 genreId, const QString &title) {
    return Routes::genre(genreId, title);
}

void SearchNavigation::openResult(const MediaListModel &item) {
    // No haptics on the desktop.
    const Target target = resultTarget(item);
    AppRouter::instance()->push(target.location, target.extra);
}

// Delegates to the constants, so the tiles follow that table's order.
QStringList SearchNavigation::streamingPlatforms() { return ApiConstants::streamingPlatforms(); }

QVariantList SearchNavigation::exploreGenres() {
    QVariantList genres;
    for (const ExploreGenre &genre : kExploreGenres) {
        // The colours are QColor so QML binds them as colours; the id stays a qint64 for
        // openGenre.
        genres.append(QVariantMap{{QStringLiteral("id"), genre.id},
                                  {QStringLiteral("title"), QString::fromLatin1(genre.title)},
                                  {QStringLiteral("icon"), QString::fromLatin1(genre.icon)},
                                  {QStringLiteral("startColor"), QColor(genre.start)},
                                  {QStringLiteral("endColor"), QColor(genre.end)}});
    }
    return genres;
}

void SearchNavigation::openNetwork(const QString &platformName) const {
    const Target target = networkTarget(platformName);
    AppRouter::instance()->push(target.location, target.extra);
}

void SearchNavigation::openGenre(qint64 genreId, const QString &title) const {
    const Target target = genreTarget(genreId, title);
    AppRouter::instance()->push(target.location, target.extra);
}

void SearchNavigation::openActiveSearch(const QString &initialQuery) const {
    const Target target = Routes::activeSearch(initialQuery);
    AppRouter::instance()->push(target.location, target.extra);
}

QString SearchNavigation::initialQueryOf(RouteScope *route) {
    if (!route) return {};
    const QVariant extra = route->resolution().extra;
    // Only a string extra counts. An extra of another type, or an invalid one, gives "", so a
    // route opened with a map never seeds the field.
    return extra.metaType().id() == QMetaType::QString ? extra.toString() : QString();
}
