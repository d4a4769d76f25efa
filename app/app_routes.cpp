/*
 * Builds the application's route table. Each row ties a path pattern to a page file, a tab branch,
 * an optional state-holder factory and an optional decoder that turns the path parameters and the
 * navigation extra into a map of values. Holder factories read those same keys back through
 * RouteArguments, so a decoder's keys and value types must match what its holder reads. For
 * example, mediaDetails writes a qint64 "id" and a MediaListModel "item", which the media-details
 * holder reads with integer and value<MediaListModel>. install hands the rows to the process-wide
 * AppRouter only while it has no table.
 */
#include "app/app_routes.h"

#include "core/constants/api_constants.h"
#include "core/di/service_locator.h"
#include "core/router/player_params.h"
#include "core/router/app_router.h"
#include "features/genre_media/presentation/genre_media_face.h"
#include "features/library/presentation/playlist_details_face.h"
#include "features/live_sports/presentation/live_sports_face.h"
#include "features/media_details/presentation/media_details_face.h"
#include "features/moviebox_player/presentation/moviebox_player_face.h"
#include "features/network_media/presentation/network_media_face.h"
#include "features/person_details/presentation/person_details_face.h"
#include "features/player/presentation/video_player_face.h"
#include "features/settings/presentation/settings_page_face.h"

#include <QLoggingCategory>

// Only declared here; embedPlayer logs its refusals to this category.
Q_DECLARE_LOGGING_CATEGORY(lcRouter)

using namespace RouteExtras;
using namespace Qt::StringLiterals;

namespace {

// --- what each route hands its page ---------------------------------------------------------------------------

QVariantMap mediaDetails(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString type = parameters.value(QStringLiteral("type"));
    // A path id that is not decimal becomes 0 rather than failing the route, so "/media/movie/abc"
    // opens with id 0.
    const qint64 id = parseDecimalId(parameters.value(QStringLiteral("id"))).value_or(0);
    // The extra is used only when it holds exactly a MediaListModel; any other extra, or none,
    // falls back to a placeholder built from the path's id and type.
    const MediaListModel item = extra.metaType() == QMetaType::fromType<MediaListModel>()
                                    ? extra.value<MediaListModel>()
                                    : AppRoutes::placeholderMedia(id, type);
    return {{QStringLiteral("type"), type}, {QStringLiteral("id"), id}, {QStringLiteral("item"), QVariant::fromValue(item)}};
}

QVariantMap personDetails(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString path = QStringLiteral("/person/:id");
    // Unlike mediaDetails, a missing or non-decimal id goes through requiredId instead of silently
    // becoming 0.
    const qint64 id = requiredId(path, parameters);
    const QVariantMap map = optionalMap(path, extra);
    const QVariant name = optionalText(path, map, QStringLiteral("name"));
    // An invalid QVariant from optionalText means no usable name, and the page gets "Cast Member".
    // profileUrl is passed on as returned, so it may be an invalid QVariant.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name.isValid() ? name.toString() : QStringLiteral("Cast Member")},
            {QStringLiteral("profileUrl"), optionalText(path, map, QStringLiteral("profileUrl"))}};
}

QVariantMap genreMedia(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString path = QStringLiteral("/genre/:id");
    const qint64 id = requiredId(path, parameters);
    const QVariant title = optionalText(path, optionalMap(path, extra), QStringLiteral("title"));
    // A title absent from the extra map falls back to "Genre".
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title.isValid() ? title.toString() : QStringLiteral("Genre")}};
}

QVariantMap networkMedia(const QMap<QString, QString> &parameters, const QVariant &extra) {
    const QString path = QStringLiteral("/network/:id");
    const QVariant title = optionalText(path, optionalMap(path, extra), QStringLiteral("title"));
    // The id stays as the path's raw text, not a parsed number, so the network face's key is read
    // from a string value.
    return {{QStringLiteral("id"), parameters.value(QStringLiteral("id"))},
            {QStringLiteral("title"), title.isValid() ? title.toString() : QStringLiteral("Network")}};
}

QVariantMap player(const QMap<QString, QString> &, const QVariant &extra) {
    // Both player decoders build PlayerParams from the extra under their own path and differ only
    // in the boolean passed to fromExtra; playerHolder reads the resulting map back with
    // ofRouteValues.
    return PlayerParams::fromExtra(QStringLiteral("/player"), extra, true).toRouteValues();
}

QVariantMap movieBoxPlayer(const QMap<QString, QString> &, const QVariant &extra) {
    return PlayerParams::fromExtra(QStringLiteral("/moviebox-player"), extra, false).toRouteValues();
}

// Only an http(s) address with a host is shown; without an extra the default page is. Anything else leaves the
// page without an address (its error view shows), and the refusal is logged.
QVariantMap embedPlayer(const QMap<QString, QString> &, const QVariant &extra) {
    QString url = AppRoutes::defaultEmbedPage();
    if (!isAbsent(extra)) {
        // The extra must be a QString itself; a QUrl or any other type takes the refusal branch
        // even when it holds a valid address.
        if (extra.metaType().id() == QMetaType::QString && isWebAddressWithHost(extra.toString())) {
            url = extra.toString();
        } else {
            // Clearing the default here makes a refused extra show the error view instead of
            // silently loading the default page.
            url.clear();
            qCDebug(lcRouter).noquote() << "[Router] /embed-player refused an extra that is not an http(s) address"
                                           " with a host";
        }
    }
    return {{QStringLiteral("url"), url}};
}

QVariantMap playlistDetails(const QMap<QString, QString> &, const QVariant &extra) {
    // An absent extra and an extra of any type other than PlaylistModel are both reported, with
    // the actual kind, through fail under this route's path.
    if (isAbsent(extra) || extra.metaType() != QMetaType::fromType<PlaylistModel>())
        fail(QStringLiteral("/playlist-details"),
             QStringLiteral("the extra must be a PlaylistModel, not %1").arg(describeKind(extra)));
    // The extra is handed on unchanged under "playlist", where the playlist holder reads it back
    // as a PlaylistModel.
    return {{QStringLiteral("playlist"), extra}};
}

// --- the holders of the routes that have one --------------------------------------------------------------------

// The listing layouts and the live sports screen send their own first request; a listing's face keeps the
// key and title its page was opened with.
template<typename Bloc, typename Face>
RouteHolderFactory withFace() {
    // A null first-event maker means the route sends nothing on creation; the face gets only the
    // bloc.
    return holderFromRegistry<Bloc>(nullptr, [](std::shared_ptr<Bloc> bloc) { return new Face(std::move(bloc)); });
}

template<typename Bloc, typename Face>
RouteHolderFactory withListingFace() {
    // The id is converted to the face's own Key type and the title is read as text. Both come from
    // the listing decoders, which always write a title ("Genre" or "Network" when the extra has
    // none).
    return holderFromRegistry<Bloc>(nullptr, [](std::shared_ptr<Bloc> bloc, const RouteArguments &a) {
        return new Face(std::move(bloc), a.value(u"id"_s).value<typename Face::Key>(), a.text(u"title"_s));
    });
}

// The shell around a page: a tab of the bar, a page under the bar, a page the connectivity pill keeps off.
RouteChrome tab(const QString &label, const QString &icon) { return {false, true, label, icon}; }
// Same two flags as tab() but with no label or icon; the rows below use it for pages that are not
// tabs.
const RouteChrome kUnderTheBar{false, true, {}, {}};
// Used by both player routes and /downloads.
const RouteChrome kWithoutPill{true, false, {}, {}};

// page("features/home/presentation/HomeScreen.qml") resolves to
// "qrc:/qt/qml/Zentaphor/features/home/presentation/HomeScreen.qml".
QUrl page(const char *file) { return QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/") + QLatin1String(file)); }

// A player route: a new holder from the registry, sent its initialise request, and the page's own state.
template<typename Bloc, typename Request, typename State>
RouteHolderFactory playerHolder() {
    return [](const RouteArguments &a) {
        std::shared_ptr<Bloc> bloc = sl.get<Bloc>();
        // The params are rebuilt from the values the player decoder wrote with toRouteValues, so
        // both sides must keep the same keys.
        const PlayerParams params = PlayerParams::ofRouteValues(a.values);
        // The initialise request is sent before the page state is made, so the state is built over
        // a bloc that has already been asked to start.
        bloc->add(Request::from(params));
        return RouteHolder{bloc, new State(bloc, params)};
    };
}

}  // namespace

namespace AppRoutes {

// Tab rows carry branch indexes 0 to 3 and are marked as branch roots; /search/active-search stays
// in branch 1 under its tab, and every top-level page uses -1. An empty holder or decoder entry
// means the route has none.
std::vector<RouteDefinition> rows() {
    using K = PageKind;
    // pattern, name, kind, branch, branch root, screen, page, holder, decoder, chrome
    return {
        // The tabbed shell: one branch per tab, each with its own stack.
        {RoutePattern(u"/"_s), u"Home"_s, K::Sliding, 0, true, u"HomeScreen"_s,
         page("features/home/presentation/HomeScreen.qml"), {}, {}, tab(u"Home"_s, u"home"_s)},
        {RoutePattern(u"/search"_s), u"search"_s, K::Default, 1, true, u"SearchScreen"_s,
         page("features/search/presentation/SearchScreen.qml"), {}, {}, tab(u"Search"_s, u"search"_s)},
        {RoutePattern(u"/search/active-search"_s), u"Active Search"_s, K::Default, 1, false, u"ActiveSearchScreen"_s,
         page("features/search/presentation/ActiveSearchScreen.qml"), {}, {}, kUnderTheBar},
        {RoutePattern(u"/library/watchlist"_s), u"Watchlist"_s, K::Sliding, 2, true, u"WatchlistScreen"_s,
         page("features/watchlist/presentation/WatchlistScreen.qml"), {}, {}, tab(u"Watchlist"_s, u"bookmark"_s)},
        {RoutePattern(u"/library"_s), u"Library"_s, K::Sliding, 3, true, u"LibraryScreen"_s,
         page("features/library/presentation/LibraryScreen.qml"), {}, {}, tab(u"Library"_s, u"video_library"_s)},
        // Top-level pages, above the shell.
        {RoutePattern(u"/library/history"_s), u"History"_s, K::Sliding, -1, false, u"WatchHistoryScreen"_s,
         page("features/library/presentation/WatchHistoryScreen.qml"), {}, {}, kUnderTheBar},
        {RoutePattern(u"/media/:type/:id"_s), u"Media Details"_s, K::Sliding, -1, false, u"MediaDetailsScreen"_s,
         page("features/media_details/presentation/pages/MediaDetailsScreen.qml"),
         holderFromRegistry<MediaDetailsBloc>(
             [](const RouteArguments &a) {
                 // The request uses the decoded id, so a non-decimal path id asks for id 0.
                 return MediaDetailsRequested{a.integer(u"id"_s), a.text(u"type"_s)};
             },
             [](std::shared_ptr<MediaDetailsBloc> bloc, const RouteArguments &a) {
                 // The item is either the caller's MediaListModel or the "Loading..." placeholder
                 // made by mediaDetails.
                 return new MediaDetailsFace(std::move(bloc), a.value(u"item"_s).value<MediaListModel>());
             }),
         mediaDetails, {}},
        {RoutePattern(u"/player"_s), u"player"_s, K::Fade, -1, false, u"VideoPlayerScreen"_s,
         page("features/player/presentation/VideoPlayerScreen.qml"),
         playerHolder<PlayerBloc, PlayerInitializeRequested, VideoPlayerFace>(), player, kWithoutPill},
        {RoutePattern(u"/moviebox-player"_s), u"moviebox_player"_s, K::Fade, -1, false, u"MovieBoxPlayerScreen"_s,
         page("features/moviebox_player/presentation/MovieBoxPlayerScreen.qml"),
         playerHolder<MovieBoxPlayerBloc, MovieBoxPlayerInitializeRequested, MovieBoxPlayerFace>(),
         movieBoxPlayer, kWithoutPill},
        {RoutePattern(u"/embed-player"_s), {}, K::Default, -1, false, u"VideoEmbedPlayerScreen"_s,
         page("features/player/presentation/VideoEmbedPlayerPage.qml"), {}, embedPlayer, {}},
        {RoutePattern(u"/person/:id"_s), u"person_details"_s, K::Default, -1, false, u"PersonDetailsScreen"_s,
         page("features/person_details/presentation/pages/PersonDetailsScreen.qml"),
         holderFromRegistry<PersonDetailsBloc>(nullptr,
                                               [](std::shared_ptr<PersonDetailsBloc> bloc, const RouteArguments &a) {
                                                   // No first event is sent here; the face receives
                                                   // only the bloc and the decoded id.
                                                   return new PersonDetailsFace(std::move(bloc), a.integer(u"id"_s));
                                               }),
         personDetails, {}},
        {RoutePattern(u"/genre/:id"_s), u"genre_media"_s, K::Default, -1, false, u"GenreMediaScreen"_s,
         page("features/genre_media/presentation/GenreMediaScreen.qml"), withListingFace<GenreMediaBloc, GenreMediaFace>(),
         genreMedia, {}},
        {RoutePattern(u"/network/:id"_s), u"network_media"_s, K::Default, -1, false, u"NetworkMediaScreen"_s,
         page("features/network_media/presentation/NetworkMediaScreen.qml"),
         withListingFace<NetworkMediaBloc, NetworkMediaFace>(), networkMedia, {}},
        // The page's state over the application-wide settings holder, which it never closes.
        {RoutePattern(u"/library/settings"_s), u"Settings"_s, K::Sliding, -1, false, u"SettingsScreen"_s,
         page("features/settings/presentation/SettingsScreen.qml"),
         [](const RouteArguments &) { return RouteHolder{nullptr, new SettingsPageFace()}; }, {},
         RouteChrome{true, true, {}, {}}},
        {RoutePattern(u"/downloads"_s), u"Downloads"_s, K::Sliding, -1, false, u"DownloadsScreen"_s,
         page("features/downloads/presentation/DownloadsScreen.qml"), {}, {}, kWithoutPill},
        {RoutePattern(u"/playlist-details"_s), {}, K::Default, -1, false, u"PlaylistDetailsScreen"_s,
         page("features/library/presentation/PlaylistDetailsScreen.qml"),
         // The folder's face over the application-wide library holder, which it never closes.
         [](const RouteArguments &a) {
             // The holder owns no bloc (nullptr), only the face, which is built from the model the
             // decoder checked.
             return RouteHolder{nullptr, new PlaylistDetailsFace(a.value(u"playlist"_s).value<PlaylistModel>())};
         },
         playlistDetails, {}},
        {RoutePattern(u"/live-sports"_s), {}, K::Default, -1, false, u"LiveSportsScreen"_s,
         page("features/live_sports/presentation/LiveSportsScreen.qml"), withFace<LiveSportsBloc, LiveSportsFace>(), {}, {}},
    };
}

void install() {
    AppRouter *router = AppRouter::instance();
    // A router that already has routes keeps them, so building a second root view does not replace
    // or rebuild the table.
    if (!router->hasRoutes()) router->setRoutes(RouteTable(rows()));
}

// The embed host comes from ApiConstants and the path after it is fixed; this page is shown when
// /embed-player gets no extra.
QString defaultEmbedPage() { return ApiConstants::embedHost() + QStringLiteral("/embed/movie/1368337"); }

MediaListModel placeholderMedia(qint64 id, const QString &type) {
    // Only id and mediaType come from the route; the remaining text fields are set empty so the
    // page can render before details arrive.
    MediaListModel::Fields fields;
    fields.id = id;
    fields.mediaType = type;
    fields.title = QStringLiteral("Loading...");
    fields.overview = QString();
    fields.posterPath = QString();
    fields.backdropPath = QString();
    return MediaListModel(fields);
}

}  // namespace AppRoutes
