#include "core/router/route_holders.h"

#include "features/genre_media/presentation/genre_media_face.h"
#include "features/live_sports/presentation/live_sports_face.h"
#include "features/network_media/presentation/network_media_face.h"
#include "features/moviebox_player/presentation/moviebox_player_screen_state.h"
#include "features/player/presentation/video_player_screen_state.h"

#include <QHash>

namespace {

QHash<QString, RouteHolderFactory> &factories() {
    static QHash<QString, RouteHolderFactory> map;
    return map;
}

QHash<QString, QUrl> &pages() {
    static QHash<QString, QUrl> map;
    return map;
}

}  // namespace

void RouteHolders::define(const QString &pattern, RouteHolderFactory factory) {
    factories().insert(pattern, std::move(factory));
}

RouteHolderFactory RouteHolders::factoryFor(const QString &pattern) { return factories().value(pattern); }

void RouteHolders::clear() { factories().clear(); }

void RoutePages::define(const QString &screen, const QUrl &page) { pages().insert(screen, page); }

QUrl RoutePages::pageFor(const QString &screen) { return pages().value(screen, placeholderPage()); }

QUrl RoutePages::placeholderPage() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/core/router/RoutePlaceholderPage.qml"));
}

QUrl RoutePages::errorPage() { return QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/core/router/RouteErrorPage.qml")); }

void installRouteHolders() {
    RoutePages::define(
        QStringLiteral("GenreMediaScreen"),
        QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/genre_media/presentation/GenreMediaScreen.qml")));
    RoutePages::define(
        QStringLiteral("NetworkMediaScreen"),
        QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/network_media/presentation/NetworkMediaScreen.qml")));
    RoutePages::define(
        QStringLiteral("LiveSportsScreen"),
        QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/live_sports/presentation/LiveSportsScreen.qml")));
    // The listing layouts and the live sports screen send their own first request.
    RouteHolders::define(QStringLiteral("/genre/:id"),
                         holderFromRegistry<GenreMediaBloc>(nullptr, [](std::shared_ptr<GenreMediaBloc> bloc) {
                             return new GenreMediaFace(std::move(bloc));
                         }));
    RouteHolders::define(QStringLiteral("/network/:id"),
                         holderFromRegistry<NetworkMediaBloc>(nullptr, [](std::shared_ptr<NetworkMediaBloc> bloc) {
                             return new NetworkMediaFace(std::move(bloc));
                         }));
    RouteHolders::define(QStringLiteral("/live-sports"),
                         holderFromRegistry<LiveSportsBloc>(nullptr, [](std::shared_ptr<LiveSportsBloc> bloc) {
                             return new LiveSportsFace(std::move(bloc));
                         }));
    RoutePages::define(QStringLiteral("HomeScreen"),
                       QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/home/presentation/HomeScreen.qml")));
    RoutePages::define(QStringLiteral("SearchScreen"),
                       QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/search/presentation/SearchScreen.qml")));
    RoutePages::define(
        QStringLiteral("ActiveSearchScreen"),
        QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/search/presentation/ActiveSearchScreen.qml")));

    // Both players: a new holder from the registry with its initialise request, and the page's own state.
    RoutePages::define(
        QStringLiteral("MovieBoxPlayerScreen"),
        QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/moviebox_player/presentation/MovieBoxPlayerScreen.qml")));
    RoutePages::define(QStringLiteral("VideoPlayerScreen"),
                       QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/player/presentation/VideoPlayerScreen.qml")));
    RouteHolders::define(QStringLiteral("/moviebox-player"), [](const RouteArguments &a) {
        std::shared_ptr<MovieBoxPlayerBloc> bloc = sl.get<MovieBoxPlayerBloc>();
        bloc->add(MovieBoxPlayerInitializeRequested::fromRoute(a.values));
        return RouteHolder{bloc, new MovieBoxPlayerScreenState(bloc, a.values)};
    });
    RouteHolders::define(QStringLiteral("/player"), [](const RouteArguments &a) {
        std::shared_ptr<PlayerBloc> bloc = sl.get<PlayerBloc>();
        bloc->add(PlayerInitializeRequested::fromRoute(a.values));
        return RouteHolder{bloc, new VideoPlayerScreenState(bloc, a.values)};
    });

    // Pages: a screen without a page of its own shows the placeholder page; the features add theirs here, as
    // RoutePages::define(QStringLiteral("HomeScreen"),
    //                    QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/home/presentation/HomeScreen.qml")));
    //
    // Each route's holder comes from the registry; the route adds only the first event named here. The lines
    // are enabled as the features land (include their headers above).
    //
    // /media/:type/:id: a new MediaDetailsBloc, sent MediaDetailsRequested with the parsed id and the type.
    // RouteHolders::define(QStringLiteral("/media/:type/:id"), holderFromRegistry<MediaDetailsBloc>(
    //     [](const RouteArguments &a) { return MediaDetailsRequested{a.integer(QStringLiteral("id")),
    //                                                                a.text(QStringLiteral("type"))}; },
    //     [](std::shared_ptr<MediaDetailsBloc> bloc) { return new MediaDetailsFace(std::move(bloc)); }));
    //
    // /person/:id: a new PersonDetailsBloc, no event (the page's layouts request the details).
    // RouteHolders::define(QStringLiteral("/person/:id"), holderFromRegistry<PersonDetailsBloc>(nullptr,
    //     [](std::shared_ptr<PersonDetailsBloc> bloc) { return new PersonDetailsFace(std::move(bloc)); }));
    //
    // /genre/:id: a new GenreMediaBloc, no event.
    // RouteHolders::define(QStringLiteral("/genre/:id"), holderFromRegistry<GenreMediaBloc>(nullptr,
    //     [](std::shared_ptr<GenreMediaBloc> bloc) { return new GenreMediaFace(std::move(bloc)); }));
    //
    // /network/:id: a new NetworkMediaBloc, no event.
    // RouteHolders::define(QStringLiteral("/network/:id"), holderFromRegistry<NetworkMediaBloc>(nullptr,
    //     [](std::shared_ptr<NetworkMediaBloc> bloc) { return new NetworkMediaFace(std::move(bloc)); }));
    //
    // /live-sports: a new LiveSportsBloc, no event (its screen sends the first request).
    // RouteHolders::define(QStringLiteral("/live-sports"), holderFromRegistry<LiveSportsBloc>(nullptr,
    //     [](std::shared_ptr<LiveSportsBloc> bloc) { return new LiveSportsFace(std::move(bloc)); }));
    //
    // /player: a new PlayerBloc, sent PlayerInitializeRequested with the player parameters, route flag true.
    // RouteHolders::define(QStringLiteral("/player"), holderFromRegistry<PlayerBloc>(
    //     [](const RouteArguments &a) { return PlayerInitializeRequested::fromRoute(a.values, true); }, ...));
    //
    // /moviebox-player: a new MovieBoxPlayerBloc, sent MovieBoxPlayerInitializeRequested with the seven
    // values, route flag false.
    // RouteHolders::define(QStringLiteral("/moviebox-player"), holderFromRegistry<MovieBoxPlayerBloc>(
    //     [](const RouteArguments &a) { return MovieBoxPlayerInitializeRequested::fromRoute(a.values, false); },
    //     ...));
}
