// The application's route rows: which location opens which page with which values, and which openings fail.
#include "app/app_routes.h"
#include "core/constants/api_constants.h"
#include "core/router/route_table.h"
#include "core/router/app_router.h"
#include "core/router/route_scope.h"
#include "core/router/routes.h"
#include "core/widgets/shell_tabs.h"
#include "features/playlist/data/playlist_model.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <functional>

namespace {

using Outcome = RouteResolution::Outcome;

// Built once, on the first call, from the application's route rows; every test in this file
// resolves against the same table, which is separate from whatever table the AppRouter singleton
// holds.
const RouteTable &appTable() {
    static const RouteTable table(AppRoutes::rows());
    return table;
}

// `QVariantMap::insert` replaces, so a repeated key keeps its last value. A bare integer literal
// lands as an Int variant, which the value check in the first test treats specially.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries) {
    QVariantMap result;
    for (const auto &[key, value] : entries) result.insert(key, value);
    return result;
}

// Starts from the smallest extra a player route accepts. Each change with a valid value adds or
// replaces its key; an invalid QVariant removes the key. For example, {{"mediaId", QVariant()}}
// leaves only mediaType and title, which must fail to build.
QVariantMap playerExtra(std::initializer_list<std::pair<QString, QVariant>> changes = {}) {
    QVariantMap extra = map({{QStringLiteral("mediaId"), 42},
                             {QStringLiteral("mediaType"), QStringLiteral("tv")},
                             {QStringLiteral("title"), QStringLiteral("Show")}});
    for (const auto &[key, value] : changes) {
        if (value.isValid())
            extra.insert(key, value);
        else
            extra.remove(key);
    }
    return extra;
}

// A card with id 42 and type "movie"; as an extra it must reach the title page as its item, and
// composed into a location it gives "/media/movie/42".
MediaListModel card() {
    MediaListModel::Fields fields;
    fields.id = 42;
    fields.mediaType = QStringLiteral("movie");
    fields.title = QStringLiteral("Card Title");
    return MediaListModel(fields);
}

// One resolution to check: `tag` names it in failure traces, and `extra` is passed to resolve
// alongside `location`.
struct Case {
    const char *tag;
    QString location;
    QVariant extra;
    Outcome outcome;
    QString pattern;  // the matched route ("" when none)
    QVariantMap values = {};  // expected among the page's values (an invalid value: absent)
    // Further checks on the resolution; run only when it resolved to a page.
    std::function<void(const RouteResolution &)> check = {};
};

// The value key under which the web player page receives the address it shows.
const QString kEmbed = QStringLiteral("url");

std::vector<Case> cases() {
    const QString media = QStringLiteral("/media/:type/:id");
    const QString person = QStringLiteral("/person/:id");
    const QString player = QStringLiteral("/player");
    const QString movieBox = QStringLiteral("/moviebox-player");
    const QString embed = QStringLiteral("/embed-player");
    // What the web player opens without an extra; the second test pins it to the embed host plus a
    // fixed movie path.
    const QString defaultEmbed = AppRoutes::defaultEmbedPage();
    // With no card as extra, the title page builds a placeholder item from the path values:
    // "Loading..." as title, id and type equal to the page's own values, and everything else
    // empty.
    const auto placeholderTitled = [](const RouteResolution &r) {
        const auto item = r.values.value(QStringLiteral("item")).value<MediaListModel>();
        EXPECT_EQ(item.title().value_or(QString()), QStringLiteral("Loading..."));
        EXPECT_EQ(item.id(), r.values.value(QStringLiteral("id")).toLongLong());
        EXPECT_EQ(item.mediaType(), r.values.value(QStringLiteral("type")).toString());
        EXPECT_EQ(item.overview(), QString());
        // `value_or("none")` tells a present empty path from an absent one: poster and backdrop
        // must be present and empty, while the release date must be absent.
        EXPECT_EQ(item.posterPath().value_or(QStringLiteral("none")), QString());
        EXPECT_EQ(item.backdropPath().value_or(QStringLiteral("none")), QString());
        EXPECT_FALSE(item.releaseDate().has_value());
        EXPECT_EQ(item.voteAverage(), 0.0);
    };
    // Ids are percent-decoded before parsing. "%34%32" becomes "42", while "%2012" becomes " 12"
    // and is rejected. A rejected id gives a title page for title 0, but makes a person or genre
    // page fail to build.
    return {
        // Title pages: any extra; an id that is not a decimal integer opens title 0.
        {"media without extra", "/media/tv/42", {}, Outcome::Page, media,
         map({{"type", "tv"}, {"id", 42}}), placeholderTitled},
        {"media id abc", "/media/movie/abc", {}, Outcome::Page, media, map({{"id", 0}}), placeholderTitled},
        {"media id with trailing letters", "/media/movie/12abc", {}, Outcome::Page, media, map({{"id", 0}})},
        {"media id with a blank", "/media/movie/%2012", {}, Outcome::Page, media, map({{"id", 0}})},
        {"media id in hex", "/media/movie/0x1F", {}, Outcome::Page, media, map({{"id", 0}})},
        {"media id percent-encoded digits", "/media/movie/%34%32", {}, Outcome::Page, media, map({{"id", 42}})},
        {"media with its card", "/media/movie/42", QVariant::fromValue(card()), Outcome::Page, media, {},
         [](const RouteResolution &r) {
             // The card given as extra is the very item the page gets, not a placeholder.
             EXPECT_EQ(r.values.value("item").value<MediaListModel>().title().value_or(QString()), "Card Title");
         }},
        {"media with another extra", "/media/tv/7", map({{"title", "x"}}), Outcome::Page, media, {},
         placeholderTitled},
        // Person pages.
        {"person without extra", "/person/5", {}, Outcome::Page, person,
         map({{"id", 5}, {"name", "Cast Member"}, {"profileUrl", QVariant()}})},
        {"person with extra", "/person/5", map({{"name", "Ana"}, {"profileUrl", "https://img.example/a.jpg"}}),
         Outcome::Page, person, map({{"name", "Ana"}, {"profileUrl", "https://img.example/a.jpg"}})},
        {"person id x", "/person/x", {}, Outcome::BuildFailed, person},
        {"person id with trailing letters", "/person/12abc", {}, Outcome::BuildFailed, person},
        {"person id with a blank", "/person/%2012", {}, Outcome::BuildFailed, person},
        {"person text extra", "/person/5", QStringLiteral("Ana"), Outcome::BuildFailed, person},
        {"person name not a text", "/person/5", map({{"name", 5}}), Outcome::BuildFailed, person},
        // Listings.
        {"genre with title", "/genre/28", map({{"title", "Action"}}), Outcome::Page, "/genre/:id",
         map({{"id", 28}, {"title", "Action"}})},
        {"genre without extra", "/genre/28", {}, Outcome::Page, "/genre/:id", map({{"title", "Genre"}})},
        {"genre id not a number", "/genre/action", {}, Outcome::BuildFailed, "/genre/:id"},
        {"network by name", "/network/Netflix", {}, Outcome::Page, "/network/:id",
         map({{"id", "Netflix"}, {"title", "Network"}})},
        {"network name decoded", "/network/Disney%2B", {}, Outcome::Page, "/network/:id", map({{"id", "Disney+"}})},
        // Players.
        {"player without extra", "/player", {}, Outcome::BuildFailed, player},
        {"player without mediaId", "/player", playerExtra({{"mediaId", QVariant()}}), Outcome::BuildFailed, player},
        {"player mediaId as text", "/player", playerExtra({{"mediaId", "42"}}), Outcome::BuildFailed, player},
        {"player without title", "/player", playerExtra({{"title", QVariant()}}), Outcome::BuildFailed, player},
        {"player isOffline not a flag", "/player", playerExtra({{"isOffline", "yes"}}), Outcome::BuildFailed, player},
        {"player season not an integer", "/player", playerExtra({{"seasonNumber", 1.5}}), Outcome::BuildFailed,
         player},
        {"player extra not a map", "/player", QStringLiteral("42"), Outcome::BuildFailed, player},
        {"player minimal", "/player", playerExtra(), Outcome::Page, player,
         map({{"mediaId", 42}, {"mediaType", "tv"}, {"title", "Show"}}),
         [](const RouteResolution &r) {
             // The optional player values are left out entirely, not stored as null, when the
             // extra lacks them.
             for (const char *key :
                  {"subtitle", "seasonNumber", "episodeNumber", "startPositionMs", "streamUrl", "isOffline"})
                 EXPECT_FALSE(r.values.contains(key)) << key;
         }},
        {"player offline, numbers from QML", "/player",
         playerExtra({{"mediaId", 42.0}, {"seasonNumber", 2.0}, {"episodeNumber", 3}, {"startPositionMs", 1500},
                      {"subtitle", "S2 E3"}, {"streamUrl", "/data/media/show.mp4"}, {"isOffline", true}}),
         Outcome::Page, player,
         map({{"mediaId", 42}, {"seasonNumber", 2}, {"episodeNumber", 3}, {"startPositionMs", 1500},
              {"subtitle", "S2 E3"}, {"streamUrl", "/data/media/show.mp4"}, {"isOffline", true}})},
        {"moviebox ignores streamUrl and isOffline", "/moviebox-player",
         playerExtra({{"streamUrl", 5}, {"isOffline", "no"}}), Outcome::Page, movieBox,
         map({{"mediaId", 42}, {"title", "Show"}}),
         [](const RouteResolution &r) {
             // The MovieBox route ignores these two keys even when they hold wrongly typed values,
             // so the build does not fail on them.
             EXPECT_FALSE(r.values.contains("streamUrl"));
             EXPECT_FALSE(r.values.contains("isOffline"));
         }},
        {"moviebox without mediaType", "/moviebox-player", playerExtra({{"mediaType", QVariant()}}),
         Outcome::BuildFailed, movieBox},
        // The web player shows only an http(s) address with a host; another extra leaves it without an address, so
        // that its error view shows instead of a page nobody chose.
        {"embed default", "/embed-player", {}, Outcome::Page, embed, map({{kEmbed, defaultEmbed}})},
        {"embed https", "/embed-player", QStringLiteral("https://player.example/embed/movie/5?autoplay=1"),
         Outcome::Page, embed, map({{kEmbed, "https://player.example/embed/movie/5?autoplay=1"}})},
        {"embed http", "/embed-player", QStringLiteral("http://player.example/tv/5/1/2"), Outcome::Page, embed,
         map({{kEmbed, "http://player.example/tv/5/1/2"}})},
        {"embed script address", "/embed-player", QStringLiteral("javascript:alert(1)"), Outcome::Page, embed,
         map({{kEmbed, QString()}})},
        {"embed file address", "/embed-player", QStringLiteral("file:///etc/passwd"), Outcome::Page, embed,
         map({{kEmbed, QString()}})},
        {"embed without host", "/embed-player", QStringLiteral("https:///path"), Outcome::Page, embed,
         map({{kEmbed, QString()}})},
        {"embed relative", "/embed-player", QStringLiteral("/embed/movie/1"), Outcome::Page, embed,
         map({{kEmbed, QString()}})},
        {"embed not a text", "/embed-player", 42, Outcome::Page, embed, map({{kEmbed, QString()}})},
        // Shell and constant pages.
        {"home", "/", {}, Outcome::Page, "/"},
        {"search with a query", "/search?q=dune", {}, Outcome::Page, "/search"},
        {"active search", "/search/active-search", {}, Outcome::Page, "/search/active-search"},
        {"history above the shell", "/library/history", {}, Outcome::Page, "/library/history"},
        {"library with a trailing slash", "/library/", {}, Outcome::Page, "/library"},
        {"live sports", "/live-sports", {}, Outcome::Page, "/live-sports"},
        {"playlist without its model", "/playlist-details", {}, Outcome::BuildFailed, "/playlist-details"},
        {"playlist with a map", "/playlist-details", map({{"id", "1"}}), Outcome::BuildFailed, "/playlist-details"},
        // Unknown locations.
        {"unknown", "/nowhere", {}, Outcome::NotFound, ""},
        {"media without id", "/media/tv", {}, Outcome::NotFound, ""},
        {"media with one segment too many", "/media/tv/1/2", {}, Outcome::NotFound, ""},
        {"empty segment", "/person//5", {}, Outcome::NotFound, ""},
        {"case differs", "/Search", {}, Outcome::NotFound, ""},
        {"not a path", "search", {}, Outcome::NotFound, ""},
    };
}

// Each row is resolved with its extra. The outcome, the matched pattern and the listed values are
// compared, and any outcome other than Page must carry an error text.
TEST(RouteTable, LocationsOpenTheirPagesWithTheirValues) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.tag);
        const RouteResolution r = appTable().resolve(c.location, c.extra);
        // Compared as ints so the enum needs no printer; the resolution's error is shown on
        // failure.
        EXPECT_EQ(int(r.outcome), int(c.outcome)) << qPrintable(r.error);
        // No matched route reads as "", which is the pattern every NotFound row expects.
        EXPECT_EQ(r.route ? r.route->pattern.pattern() : QString(), c.pattern);
        if (c.outcome != Outcome::Page) {
            EXPECT_FALSE(r.error.isEmpty());
        }
        // Only the listed values are checked; the page may hold more.
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it) {
            SCOPED_TRACE(qPrintable(it.key()));
            // An invalid expected value means the key must be present but hold an invalid value.
            // "person without extra", for example, needs profileUrl present and null.
            if (!it.value().isValid()) {
                EXPECT_TRUE(r.values.contains(it.key()));
                EXPECT_FALSE(r.values.value(it.key()).isValid()) << qPrintable(r.values.value(it.key()).toString());
            } else if (it.value().metaType().id() == QMetaType::Int) {
                EXPECT_EQ(r.values.value(it.key()).metaType().id(), QMetaType::LongLong);
                EXPECT_EQ(r.values.value(it.key()).toLongLong(), it.value().toLongLong());
            } else {
                EXPECT_EQ(r.values.value(it.key()), it.value());
            }
        }
        // Guarded by ok() so a check never reads values from a failed resolution.
        if (c.check && r.ok()) c.check(r);
    }
}

// Each named route's location, page kind and tab placement. A branch of -1 with branchRoot false
// marks pages outside the shell's tabs.
TEST(RouteTable, NamesKindsAndPlaces) {
    struct Row {
        QString name;
        QString location;
        PageKind kind;
        int branch;
        bool branchRoot;
    };
    const std::vector<Row> rows = {
        {"Home", "/", PageKind::Sliding, 0, true},
        {"search", "/search", PageKind::Default, 1, true},
        {"Active Search", "/search/active-search", PageKind::Default, 1, false},
        {"Watchlist", "/library/watchlist", PageKind::Sliding, 2, true},
        {"Library", "/library", PageKind::Sliding, 3, true},
        {"History", "/library/history", PageKind::Sliding, -1, false},
        {"player", "/player", PageKind::Fade, -1, false},
        {"moviebox_player", "/moviebox-player", PageKind::Fade, -1, false},
        {"Settings", "/library/settings", PageKind::Sliding, -1, false},
        {"Downloads", "/downloads", PageKind::Sliding, -1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(qPrintable(row.name));
        // An unknown name gives null. The ASSERT then ends the whole test, not just this row.
        const RouteDefinition *route = appTable().named(row.name);
        ASSERT_NE(route, nullptr);
        // A name whose pattern has no parameters composes its location without values.
        EXPECT_EQ(appTable().locationOf(row.name).value_or(QString()), row.location);
        EXPECT_EQ(route->kind, row.kind);
        EXPECT_EQ(route->branch, row.branch);
        EXPECT_EQ(route->branchRoot, row.branchRoot);
    }
    // Unnamed routes are reached by their location only.
    for (const QString pattern : {"/embed-player", "/playlist-details", "/live-sports"})
        EXPECT_TRUE(appTable().withPattern(pattern)->name.isEmpty()) << qPrintable(pattern);
    // The routes whose pages have landed have their page, and those with a state holder their factory.
    for (const QString pattern : {"/", "/search", "/search/active-search", "/genre/:id", "/network/:id", "/live-sports"})
        EXPECT_FALSE(appTable().withPattern(pattern)->page.isEmpty()) << qPrintable(pattern);
    // These routes must also carry a factory for a state holder, not only a page.
    for (const QString pattern : {"/genre/:id", "/network/:id", "/live-sports"})
        EXPECT_TRUE(appTable().withPattern(pattern)->holder) << qPrintable(pattern);
    // Branch roots in branch order, 0 to 3, match the rows above.
    EXPECT_EQ(appTable().branchLocations(), QStringList({"/", "/search", "/library/watchlist", "/library"}));
    EXPECT_EQ(AppRoutes::defaultEmbedPage(), ApiConstants::embedHost() + "/embed/movie/1368337");
}

// Values are percent-encoded into their segment: '+' as %2B, space as %20 and '/' as %2F, so the
// slash cannot split the path. Resolving decodes them back to the original text.
TEST(RouteTable, ComposedLocationsAreEncodedAndMatchBack) {
    const RouteTable &table = appTable();
    const auto network = table.locationOf("network_media", {{"id", "Disney+ Hotstar/UK"}});
    ASSERT_TRUE(network);
    EXPECT_EQ(*network, "/network/Disney%2B%20Hotstar%2FUK");
    EXPECT_EQ(table.resolve(*network).values.value("id").toString(), "Disney+ Hotstar/UK");
    EXPECT_EQ(table.locationOf("Media Details", {{"type", "tv"}, {"id", "42"}}).value_or(""), "/media/tv/42");
    // A route whose pattern needs a value that is not given composes no location, as do an unknown
    // or empty name.
    EXPECT_FALSE(table.locationOf("person_details"));  // missing id
    EXPECT_FALSE(table.locationOf("No Such Route"));
    EXPECT_FALSE(table.locationOf(""));
}

// Accepted are an optional leading '-' and ASCII digits, with leading zeros allowed, up to the
// qint64 maximum. Blanks, '+', hex, exponents, decimal points, an empty text, a lone '-', the
// maximum plus one and non-ASCII digits all give no id.
TEST(RouteTable, PathIdsAreStrictDecimalIntegers) {
    struct Row {
        const char *text;
        std::optional<qint64> id;
    };
    const std::vector<Row> rows = {
        {"42", 42},           {"007", 7},         {"-3", -3},           {"9223372036854775807", 9223372036854775807LL},
        {"abc", {}},          {"12abc", {}},      {" 12", {}},          {"12 ", {}},
        {"0x1F", {}},         {"+5", {}},         {"", {}},             {"-", {}},
        {"1e3", {}},          {"4.0", {}},        {"9223372036854775808", {}}, {"١٢", {}},
    };
    // fromUtf8 so the non-ASCII row reaches the parser as its characters, not as Latin-1 bytes.
    for (const Row &row : rows) EXPECT_EQ(parseDecimalId(QString::fromUtf8(row.text)), row.id) << row.text;
}

}  // namespace

// Every location Routes composes opens its page with exactly the values it was composed from.
TEST(Routes, ComposedLocationsRoundTripThroughTheTable) {
    // A location and extra composed by Routes, the pattern they must match and values the page
    // must end up with.
    struct Case {
        const char *tag;
        RouteTarget target;
        QString pattern;
        QVariantMap values;
    };
    // A series card; its location must carry type "tv" and id 1399.
    MediaListModel::Fields series;
    series.id = 1399;
    series.mediaType = QStringLiteral("tv");
    series.title = QStringLiteral("Game of Thrones");
    // A person without a name falls back to "Cast Member" and a null profileUrl, as the same
    // location does without an extra in the first test.
    const std::vector<Case> cases = {
        {"title", Routes::title(MediaListModel(series)), "/media/:type/:id", map({{"type", "tv"}, {"id", 1399}})},
        {"title with a large id", Routes::title(card()), "/media/:type/:id", map({{"type", "movie"}, {"id", 42}})},
        {"person with picture", Routes::person(5, QStringLiteral("Ana de Armas"), QStringLiteral("https://img.example/a b.jpg")),
         "/person/:id", map({{"id", 5}, {"name", "Ana de Armas"}, {"profileUrl", "https://img.example/a b.jpg"}})},
        {"person without picture", Routes::person(6, QStringLiteral("Zoë Saldaña")), "/person/:id",
         map({{"id", 6}, {"name", QStringLiteral("Zoë Saldaña")}, {"profileUrl", QVariant()}})},
        {"person without name", Routes::person(7, std::nullopt), "/person/:id",
         map({{"id", 7}, {"name", "Cast Member"}, {"profileUrl", QVariant()}})},
        {"genre", Routes::genre(10749, QStringLiteral("Romance")), "/genre/:id", map({{"id", 10749}, {"title", "Romance"}})},
        {"genre with a slash", Routes::genre(10765, QStringLiteral("Sci-Fi & Fantasy/Other")), "/genre/:id",
         map({{"id", 10765}, {"title", "Sci-Fi & Fantasy/Other"}})},
        {"network with spaces", Routes::network(QStringLiteral("Amazon Prime")), "/network/:id",
         map({{"id", "Amazon Prime"}, {"title", "Amazon Prime"}})},
        {"network with a slash and a plus", Routes::network(QStringLiteral("Disney+ Hotstar/UK")), "/network/:id",
         map({{"id", "Disney+ Hotstar/UK"}, {"title", "Disney+ Hotstar/UK"}})},
        {"network not ASCII", Routes::network(QStringLiteral("Österreich 東京 #1?")), "/network/:id",
         map({{"id", QStringLiteral("Österreich 東京 #1?")}, {"title", QStringLiteral("Österreich 東京 #1?")}})},
    };
    // Values are compared as text here, so an Int 1399 expected matches a LongLong 1399 resolved.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        const RouteResolution r = appTable().resolve(c.target.location, c.target.extra);
        ASSERT_TRUE(r.ok()) << qPrintable(r.error);
        EXPECT_EQ(r.route->pattern.pattern(), c.pattern);
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it) {
            SCOPED_TRACE(qPrintable(it.key()));
            // Looser than the first test: a missing key also passes, since value() of an absent
            // key is invalid.
            if (!it.value().isValid())
                EXPECT_FALSE(r.values.value(it.key()).isValid());
            else
                EXPECT_EQ(r.values.value(it.key()).toString(), it.value().toString());
        }
    }
    // A title page gets the very item; QML maps with a type and an id compose the same location.
    EXPECT_EQ(appTable().resolve(Routes::title(card()).location, Routes::title(card()).extra)
                  .values.value("item").value<MediaListModel>().title().value_or(QString()),
              "Card Title");
    // A map from QML composes a title location from mediaType and a numeric id, even one that
    // arrives as a double. A map without an id composes "".
    EXPECT_EQ(Routes::locationOf(map({{"mediaType", "movie"}, {"id", 42.0}})), "/media/movie/42");
    EXPECT_EQ(Routes::locationOf(QVariant::fromValue(card())), "/media/movie/42");
    EXPECT_EQ(Routes::locationOf(map({{"title", "no id"}})), "");
}

// The roads to the library's pages, the settings and the search tab open their routes, pushed or, for the tab,
// gone to.
TEST(Routes, TheLibraryRoadsOpenTheirPages) {
    // The router singleton gets the application's table for this test and an empty one at the end.
    AppRouter *router = AppRouter::instance();
    router->setRoutes(RouteTable(AppRoutes::rows()));
    QStringList opened;
    // Makes a slot that records each request as "push <location>" or "go <location>", with "
    // failed" added when the scope could not build its page.
    const auto record = [&](const char *how) {
        return [&opened, how](RouteScope *scope) {
            opened.append(QLatin1String(how) + QLatin1Char(' ') + (scope ? scope->location() : QString()) +
                          (scope && scope->failed() ? QStringLiteral(" failed") : QString()));
        };
    };
    // Connections kept so they can be removed before the lambdas' captures go out of scope.
    const auto pushed = QObject::connect(router, &AppRouter::pushRequested, record("push"));
    const auto gone = QObject::connect(router, &AppRouter::goRequested, record("go"));
    // The folder whose title the resolved playlist value must keep.
    const PlaylistModel folder(QStringLiteral("2"), QStringLiteral("Sci-Fi"), QStringLiteral("rocket_launch"), {});
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[&] { Routes::openFolder(QVariant::fromValue(folder)); }, "push /playlist-details"},
        {[] { Routes::openHistory(); }, "push /library/history"},
        {[] { Routes::openDownloads(); }, "push /downloads"},
        {[] { Routes::openSettings(); }, "push /library/settings"},
        {[] { Routes::showSearchTab(); }, "go /search"},
    };
    // Each road must emit exactly one request, of the expected kind, to a page that built.
    for (const auto &[open, expected] : cases) {
        opened.clear();
        open();
        EXPECT_EQ(opened, QStringList{expected});
    }
    // The folder location with its extra resolves, with the very PlaylistModel available as the
    // page's "playlist" value.
    EXPECT_EQ(appTable().resolve(Routes::folder(QVariant::fromValue(folder)).location,
                                 Routes::folder(QVariant::fromValue(folder)).extra)
                  .values.value("playlist").value<PlaylistModel>().title(),
              "Sci-Fi");
    // The query rides in the extra, not in the path; an empty query gives no extra at all.
    const RouteResolution search = appTable().resolve(Routes::activeSearch("dune").location,
                                                      Routes::activeSearch("dune").extra);
    ASSERT_TRUE(search.ok());
    EXPECT_EQ(search.route->name, "Active Search");
    EXPECT_EQ(search.extra.toString(), "dune");
    EXPECT_FALSE(Routes::activeSearch("").extra.isValid());
    QObject::disconnect(pushed);
    QObject::disconnect(gone);
    // An empty table, so no routes from this test stay in the router.
    router->setRoutes(RouteTable());
}

// The shell's tabs are the branch roots of the table, in branch order, and follow a new table.
TEST(Routes, TheShellTabsAreTheTablesBranchRoots) {
    // The shell tabs read from the router's table; each table set must emit tabsChanged once.
    AppRouter *router = AppRouter::instance();
    ShellTabs tabs;
    int changes = 0;
    QObject::connect(&tabs, &ShellTabs::tabsChanged, [&] { ++changes; });
    // The table before this one is empty (from the previous test's end), so setting the rows is
    // one change.
    router->setRoutes(RouteTable(AppRoutes::rows()));
    EXPECT_EQ(changes, 1);
    // A tab as ShellTabs lists it: a map with its label, route and icon.
    const auto tab = [](const char *label, const char *route, const char *icon) {
        return QVariant(QVariantMap{{"label", label}, {"route", route}, {"icon", icon}});
    };
    EXPECT_EQ(ShellTabs::tabs(), QVariantList({tab("Home", "/", "home"), tab("Search", "/search", "search"),
                                               tab("Watchlist", "/library/watchlist", "bookmark"),
                                               tab("Library", "/library", "video_library")}));
    // With no branch roots there are no tabs.
    router->setRoutes(RouteTable());
    EXPECT_TRUE(ShellTabs::tabs().isEmpty());
}
