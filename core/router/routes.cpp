/*
 * Builds the location and extra for each screen the app opens, as RouteTarget pairs, and pushes
 * them through the AppRouter singleton for the QML-callable open* calls. Segments taken from free
 * text are percent-encoded, while numeric ids are written with QString::number. The open* wrappers
 * mostly reuse the static builders. History, Downloads and Settings go to AppRouter by route name,
 * and the search tab goes there through go() rather than a push.
 */
#include "core/router/routes.h"

#include "core/router/app_router.h"
#include "core/router/route_extras.h"

#include <QMetaType>
#include <QUrl>
#include <QVariantMap>

namespace {

// toPercentEncoding leaves only unreserved ASCII unencoded, so reading the result as Latin-1 loses
// nothing. For example, "Sci Fi/Kids" becomes "Sci%20Fi%2FKids", a single path segment.
QString segment(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

void push(const RouteTarget &target) {
    // An empty location, as locationOf returns for an item it cannot place, pushes nothing instead
    // of reaching the router.
    if (!target.location.isEmpty()) AppRouter::instance()->push(target.location, target.extra);
}

}  // namespace

Routes::Routes(QObject *parent) : QObject(parent) {}

Routes *Routes::create(QQmlEngine *, QJSEngine *) { return new Routes; }

QString Routes::titleLocation(const QString &type, qint64 id) {
    return QStringLiteral("/media/") + segment(type) + QLatin1Char('/') + QString::number(id);
}

RouteTarget Routes::title(const MediaListModel &item) {
    return {titleLocation(item.mediaType(), item.id()), QVariant::fromValue(item)};
}

RouteTarget Routes::person(qint64 id, const std::optional<QString> &name, const std::optional<QString> &picture) {
    // Both keys are always present; a missing name or picture becomes a null QVariant rather than
    // an absent key.
    const QVariantMap extra{{QStringLiteral("name"), name ? QVariant(*name) : QVariant()},
                            {QStringLiteral("profileUrl"), picture ? QVariant(*picture) : QVariant()}};
    return {QStringLiteral("/person/") + QString::number(id), extra};
}

RouteTarget Routes::genre(qint64 id, const QString &name) {
    return {QStringLiteral("/genre/") + QString::number(id), QVariantMap{{QStringLiteral("title"), name}}};
}

RouteTarget Routes::network(const QString &name) {
    return {QStringLiteral("/network/") + segment(name), QVariantMap{{QStringLiteral("title"), name}}};
}

QString Routes::locationOf(const QVariant &item) {
    const QVariant value = RouteExtras::plain(item);
    if (value.metaType() == QMetaType::fromType<MediaListModel>()) return title(value.value<MediaListModel>()).location;
    // A map, or an object with the same properties (a list model's row).
    const QObject *object = value.metaType().flags().testFlag(QMetaType::PointerToQObject) ? value.value<QObject *>()
                                                                                           : nullptr;
    const QVariantMap map = value.toMap();
    // field reads a QObject property when the value holds a QObject pointer, and a map entry
    // otherwise. For any other type toMap gives an empty map, so both fields come out empty and
    // the result is "".
    const auto field = [&](const char *name) {
        return object ? object->property(name) : map.value(QString::fromLatin1(name));
    };
    const auto id = RouteExtras::asInteger(field("id"));
    const QString type = field("mediaType").toString();
    // An id that asInteger rejects, or an empty mediaType, gives "". For example, {mediaType:
    // "tv"} with no id opens nothing.
    if (!id || type.isEmpty()) return {};
    return titleLocation(type, *id);
}

void Routes::openTitle(const QVariant &item) {
    const QVariant value = RouteExtras::plain(item);
    // The unwrapped value serves both as the source of the location and as the extra, so the page
    // receives the same item that placed it.
    push({locationOf(value), value});
}

void Routes::openPerson(qint64 id, const QString &name, const QString &picture) {
    const auto given = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    push(person(id, given(name), given(picture)));
}

void Routes::openGenre(qint64 id, const QString &name) { push(genre(id, name)); }

void Routes::openNetwork(const QString &name) { push(network(name)); }

// --- the library's pages, the settings and the search tab ---

RouteTarget Routes::folder(const QVariant &folder) {
    return {QStringLiteral("/playlist-details"), RouteExtras::plain(folder)};
}

void Routes::openFolder(const QVariant &folder) { push(Routes::folder(folder)); }

void Routes::openHistory() { AppRouter::instance()->pushNamed(QStringLiteral("History")); }

void Routes::openDownloads() { AppRouter::instance()->pushNamed(QStringLiteral("Downloads")); }

void Routes::openSettings() { AppRouter::instance()->pushNamed(QStringLiteral("Settings")); }

void Routes::showSearchTab() { AppRouter::instance()->go(QStringLiteral("/search")); }

RouteTarget Routes::activeSearch(const QString &initialQuery) {
    return {QStringLiteral("/search/active-search"), initialQuery.isEmpty() ? QVariant() : QVariant(initialQuery)};
}

namespace {
const QString kPlayerLocation = QStringLiteral("/player");
}  // namespace

RouteTarget Routes::player(const PlayerParams &parameters) { return {kPlayerLocation, parameters.toMap()}; }

RouteTarget Routes::movieBoxPlayer(const PlayerParams &parameters) {
    return {QStringLiteral("/moviebox-player"), parameters.toMap()};
}

RouteTarget Routes::embedPlayer(const QString &address) { return {QStringLiteral("/embed-player"), address}; }

// The raw map goes out unchecked here; openPlayer does not go through PlayerParams the way
// player() does.
void Routes::openPlayer(const QVariantMap &parameters) { push({kPlayerLocation, parameters}); }

void Routes::openEmbedPlayer(const QString &address) { push(embedPlayer(address)); }
