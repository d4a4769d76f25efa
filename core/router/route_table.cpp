#include "core/router/route_table.h"

#include "core/constants/api_constants.h"

#include <QByteArrayView>
#include <QJSValue>
#include <QLoggingCategory>
#include <QMetaType>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcRouter, "zentaphor.router")

QString transitionName(PageKind kind) {
    switch (kind) {
    case PageKind::Sliding: return QStringLiteral("slide");
    case PageKind::Fade: return QStringLiteral("fade");
    case PageKind::Default: break;
    }
    return QStringLiteral("default");
}

namespace {

// --- reading extras ---------------------------------------------------------------------------------------

// Values from QML arrive wrapped as JavaScript values: unwrap them (maps, lists, numbers, texts, flags).
QVariant plain(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>()) return value.value<QJSValue>().toVariant();
    return value;
}

bool isAbsent(const QVariant &value) {
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

std::optional<QVariantMap> asMap(const QVariant &value) {
    const int type = value.metaType().id();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) return value.toMap();
    return std::nullopt;
}

// An integer of any width; a double only when it holds a whole number (QML numbers arrive as doubles).
std::optional<qint64> asInteger(const QVariant &value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e15) return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}

QString describeKind(const QVariant &value) {
    if (isAbsent(value)) return QStringLiteral("nothing");
    return QString::fromLatin1(value.metaType().name());
}

[[noreturn]] void fail(const QString &path, const QString &why) {
    throw RouteBuildError(QStringLiteral("%1: %2").arg(path, why));
}

// An optional map extra: empty when absent; any other kind fails.
QVariantMap optionalMap(const QString &path, const QVariant &extra) {
    if (isAbsent(extra)) return {};
    const auto map = asMap(extra);
    if (!map) fail(path, QStringLiteral("the extra must be a map, not %1").arg(describeKind(extra)));
    return *map;
}

QVariantMap requiredMap(const QString &path, const QVariant &extra) {
    if (isAbsent(extra)) fail(path, QStringLiteral("the extra map is required"));
    return optionalMap(path, extra);
}

// Text or none: the value, or nothing when absent; any other kind fails.
QVariant optionalText(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) return {};
    if (value.metaType().id() != QMetaType::QString)
        fail(path, QStringLiteral("\"%1\" must be a text, not %2").arg(key, describeKind(value)));
    return value.toString();
}

QString requiredText(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = optionalText(path, map, key);
    if (!value.isValid()) fail(path, QStringLiteral("\"%1\" is required").arg(key));
    return value.toString();
}

QVariant optionalInteger(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) return {};
    const auto number = asInteger(value);
    if (!number) fail(path, QStringLiteral("\"%1\" must be an integer, not %2").arg(key, describeKind(value)));
    return *number;
}

qint64 requiredInteger(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = optionalInteger(path, map, key);
    if (!value.isValid()) fail(path, QStringLiteral("\"%1\" is required").arg(key));
    return value.toLongLong();
}

QVariant optionalFlag(const QString &path, const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) return {};
    if (value.metaType().id() != QMetaType::Bool)
        fail(path, QStringLiteral("\"%1\" must be a flag, not %2").arg(key, describeKind(value)));
    return value.toBool();
}

qint64 requiredId(const QString &path, const QMap<QString, QString> &parameters) {
    const auto id = parseDecimalId(parameters.value(QStringLiteral("id")));
    if (!id) fail(path, QStringLiteral("the id must be a decimal integer"));
    return *id;
}

bool isWebAddressWithHost(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// --- page values of each route ------------------------------------------------------------------------------

QVariantMap noValues(const QMap<QString, QString> &, const QVariant &) { return {}; }

QVariantMap mediaDetails(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString type = parameters.value(QStringLiteral("type"));
    const qint64 id = parseDecimalId(parameters.value(QStringLiteral("id"))).value_or(0);
    const MediaListModel item = extra.metaType() == QMetaType::fromType<MediaListModel>()
                                    ? extra.value<MediaListModel>()
                                    : RouteTable::placeholderMedia(id, type);
    return {{QStringLiteral("type"), type}, {QStringLiteral("id"), id}, {QStringLiteral("item"), QVariant::fromValue(item)}};
}

QVariantMap personDetails(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString path = QStringLiteral("/person/:id");
    const qint64 id = requiredId(path, parameters);
    const QVariantMap map = optionalMap(path, extra);
    const QVariant name = optionalText(path, map, QStringLiteral("name"));
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name.isValid() ? name.toString() : QStringLiteral("Cast Member")},
            {QStringLiteral("profileUrl"), optionalText(path, map, QStringLiteral("profileUrl"))}};
}

QVariantMap genreMedia(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString path = QStringLiteral("/genre/:id");
    const qint64 id = requiredId(path, parameters);
    const QVariant title = optionalText(path, optionalMap(path, extra), QStringLiteral("title"));
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title.isValid() ? title.toString() : QStringLiteral("Genre")}};
}

QVariantMap networkMedia(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString path = QStringLiteral("/network/:id");
    const QVariant title = optionalText(path, optionalMap(path, extra), QStringLiteral("title"));
    return {{QStringLiteral("id"), parameters.value(QStringLiteral("id"))},
            {QStringLiteral("title"), title.isValid() ? title.toString() : QStringLiteral("Network")}};
}

// The player parameters both player routes read.
QVariantMap playerValues(const QString &path, const QVariantMap &map) {
    return {{QStringLiteral("mediaId"), requiredInteger(path, map, QStringLiteral("mediaId"))},
            {QStringLiteral("mediaType"), requiredText(path, map, QStringLiteral("mediaType"))},
            {QStringLiteral("title"), requiredText(path, map, QStringLiteral("title"))},
            {QStringLiteral("subtitle"), optionalText(path, map, QStringLiteral("subtitle"))},
            {QStringLiteral("seasonNumber"), optionalInteger(path, map, QStringLiteral("seasonNumber"))},
            {QStringLiteral("episodeNumber"), optionalInteger(path, map, QStringLiteral("episodeNumber"))},
            {QStringLiteral("startPositionMs"), optionalInteger(path, map, QStringLiteral("startPositionMs"))}};
}

QVariantMap player(const QMap<QString, QString> &, const QVariant &extra) {
    const QString path = QStringLiteral("/player");
    const QVariantMap map = requiredMap(path, extra);
    QVariantMap values = playerValues(path, map);
    values.insert(QStringLiteral("streamUrl"), optionalText(path, map, QStringLiteral("streamUrl")));
    values.insert(QStringLiteral("isOffline"), optionalFlag(path, map, QStringLiteral("isOffline")));
    return values;
}

QVariantMap movieBoxPlayer(const QMap<QString, QString> &, const QVariant &extra) {
    const QString path = QStringLiteral("/moviebox-player");
    return playerValues(path, requiredMap(path, extra));
}

// Only an http(s) address with a host is shown; anything else gets the default page, and the refusal is logged.
QVariantMap embedPlayer(const QMap<QString, QString> &, const QVariant &extra) {
    QString url = RouteTable::defaultEmbedPage();
    if (!isAbsent(extra)) {
        if (extra.metaType().id() == QMetaType::QString && isWebAddressWithHost(extra.toString()))
            url = extra.toString();
        else
            qCDebug(lcRouter).noquote() << "[Router] /embed-player refused an extra that is not an http(s) address"
                                           " with a host; showing the default page";
    }
    return {{QStringLiteral("url"), url}};
}

QVariantMap playlistDetails(const QMap<QString, QString> &, const QVariant &extra) {
    // The folder record of the library; checked by type name so that the table does not depend on it.
    if (isAbsent(extra) || QByteArrayView(extra.metaType().name()) != QByteArrayView("PlaylistModel"))
        fail(QStringLiteral("/playlist-details"),
             QStringLiteral("the extra must be a PlaylistModel, not %1").arg(describeKind(extra)));
    return {{QStringLiteral("playlist"), extra}};
}

RouteDefinition route(const QString &path, const QString &name, PageKind kind, const QString &screen,
                      RouteDefinition::Builder build = noValues, const QString &holder = {}) {
    return RouteDefinition{RoutePattern(path), name, kind, -1, false, screen, holder, std::move(build)};
}

RouteDefinition branchRoute(int branch, bool root, const QString &path, const QString &name, PageKind kind,
                            const QString &screen) {
    RouteDefinition definition = route(path, name, kind, screen);
    definition.branch = branch;
    definition.branchRoot = root;
    return definition;
}

}  // namespace

RouteTable::RouteTable() {
    using K = PageKind;
    routes_ = {
        // The tabbed shell: one branch per tab, each with its own stack.
        branchRoute(0, true, QStringLiteral("/"), QStringLiteral("Home"), K::Sliding, QStringLiteral("HomeScreen")),
        branchRoute(1, true, QStringLiteral("/search"), QStringLiteral("search"), K::Default,
                    QStringLiteral("SearchScreen")),
        branchRoute(1, false, QStringLiteral("/search/active-search"), QStringLiteral("Active Search"), K::Default,
                    QStringLiteral("ActiveSearchScreen")),
        branchRoute(2, true, QStringLiteral("/library/watchlist"), QStringLiteral("Watchlist"), K::Sliding,
                    QStringLiteral("WatchlistScreen")),
        branchRoute(3, true, QStringLiteral("/library"), QStringLiteral("Library"), K::Sliding,
                    QStringLiteral("LibraryScreen")),
        // Top-level pages, above the shell.
        route(QStringLiteral("/library/history"), QStringLiteral("History"), K::Sliding,
              QStringLiteral("WatchHistoryScreen")),
        route(QStringLiteral("/media/:type/:id"), QStringLiteral("Media Details"), K::Sliding,
              QStringLiteral("MediaDetailsScreen"), mediaDetails, QStringLiteral("MediaDetailsBloc")),
        route(QStringLiteral("/player"), QStringLiteral("player"), K::Fade, QStringLiteral("VideoPlayerScreen"), player,
              QStringLiteral("PlayerBloc")),
        route(QStringLiteral("/moviebox-player"), QStringLiteral("moviebox_player"), K::Fade,
              QStringLiteral("MovieBoxPlayerScreen"), movieBoxPlayer, QStringLiteral("MovieBoxPlayerBloc")),
        route(QStringLiteral("/embed-player"), {}, K::Default, QStringLiteral("VideoEmbedPlayerScreen"), embedPlayer),
        route(QStringLiteral("/person/:id"), QStringLiteral("person_details"), K::Default,
              QStringLiteral("PersonDetailsScreen"), personDetails, QStringLiteral("PersonDetailsBloc")),
        route(QStringLiteral("/genre/:id"), QStringLiteral("genre_media"), K::Default,
              QStringLiteral("GenreMediaScreen"), genreMedia, QStringLiteral("GenreMediaBloc")),
        route(QStringLiteral("/network/:id"), QStringLiteral("network_media"), K::Default,
              QStringLiteral("NetworkMediaScreen"), networkMedia, QStringLiteral("NetworkMediaBloc")),
        route(QStringLiteral("/library/settings"), QStringLiteral("Settings"), K::Sliding,
              QStringLiteral("SettingsScreen")),
        route(QStringLiteral("/downloads"), QStringLiteral("Downloads"), K::Sliding, QStringLiteral("DownloadsScreen")),
        route(QStringLiteral("/playlist-details"), {}, K::Default, QStringLiteral("PlaylistDetailsScreen"),
              playlistDetails),
        route(QStringLiteral("/live-sports"), {}, K::Default, QStringLiteral("LiveSportsScreen"), noValues,
              QStringLiteral("LiveSportsBloc")),
    };
}

const RouteTable &RouteTable::router() {
    static const RouteTable table;
    return table;
}

const QStringList &RouteTable::branchLocations() {
    static const QStringList locations{QStringLiteral("/"), QStringLiteral("/search"),
                                       QStringLiteral("/library/watchlist"), QStringLiteral("/library")};
    return locations;
}

QString RouteTable::defaultEmbedPage() { return ApiConstants::embedHost() + QStringLiteral("/embed/movie/1368337"); }

MediaListModel RouteTable::placeholderMedia(qint64 id, const QString &type) {
    MediaListModel::Fields fields;
    fields.id = id;
    fields.mediaType = type;
    fields.title = QStringLiteral("Loading...");
    fields.overview = QString();
    fields.posterPath = QString();
    fields.backdropPath = QString();
    return MediaListModel(fields);
}

const RouteDefinition *RouteTable::named(const QString &name) const {
    if (name.isEmpty()) return nullptr;
    for (const RouteDefinition &definition : routes_)
        if (definition.name == name) return &definition;
    return nullptr;
}

const RouteDefinition *RouteTable::withPattern(const QString &pattern) const {
    for (const RouteDefinition &definition : routes_)
        if (definition.pattern.pattern() == pattern) return &definition;
    return nullptr;
}

RouteResolution RouteTable::resolve(const QString &location, const QVariant &extra) const {
    RouteResolution resolution;
    resolution.location = locationPath(location);
    resolution.extra = plain(extra);
    for (const RouteDefinition &definition : routes_) {
        auto parameters = definition.pattern.match(location);
        if (!parameters) continue;
        resolution.route = &definition;
        resolution.parameters = *parameters;
        try {
            resolution.values = definition.build(*parameters, resolution.extra);
            resolution.outcome = RouteResolution::Outcome::Page;
        } catch (const RouteBuildError &error) {
            resolution.outcome = RouteResolution::Outcome::BuildFailed;
            resolution.error = QString::fromStdString(error.what());
            qCDebug(lcRouter).noquote() << "[Router] The page could not be built:" << resolution.error;
        }
        return resolution;
    }
    resolution.outcome = RouteResolution::Outcome::NotFound;
    resolution.error = QStringLiteral("No route matches %1").arg(resolution.location);
    qCDebug(lcRouter).noquote() << "[Router]" << resolution.error;
    return resolution;
}

std::optional<QString> RouteTable::locationOf(const QString &name, const QMap<QString, QString> &parameters) const {
    const RouteDefinition *definition = named(name);
    if (!definition) return std::nullopt;
    return definition->pattern.compose(parameters);
}
