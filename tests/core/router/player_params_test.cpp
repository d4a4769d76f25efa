// The player parameters: the map each opener builds, read back by the route's decoder and the players.
#include "core/router/player_params.h"
#include "core/router/route_extras.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace {

// Sets only the three values every map carries and leaves each optional one unset, so each case
// adds just what it checks.
PlayerParams params(qint64 id, const QString &type, const QString &title) {
    PlayerParams p;
    p.mediaId = id;
    p.mediaType = type;
    p.title = title;
    return p;
}

// Builds a list item with id 8 and type "tv". Its title and release date may be absent, so the
// openers' fallbacks can be seen.
MediaListModel item(std::optional<QString> title, std::optional<QString> releaseDate, qint64 lastPositionMs) {
    MediaListModel::Fields f;
    f.id = 8;
    f.mediaType = QStringLiteral("tv");
    f.title = std::move(title);
    f.releaseDate = std::move(releaseDate);
    f.lastPositionMs = lastPositionMs;
    return MediaListModel(f);
}

// Joins the map as key=value pairs in key order. It is used only to print the whole map when a key
// check fails.
std::string describe(const QVariantMap &map) {
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) parts << it.key() + QLatin1Char('=') + it.value().toString();
    return parts.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

TEST(PlayerParamsTest, TheMapLeavesAbsentValuesOutAndReadsBackTheSame) {
    PlayerParams full = params(42, QStringLiteral("tv"), QStringLiteral("Show"));
    full.subtitle = QStringLiteral("Offline Mode • 720p");
    full.seasonNumber = 2;
    full.episodeNumber = 3;
    full.startPositionMs = 1500;
    full.streamUrl = QStringLiteral("/data/media/show.mp4");
    full.isOffline = false;
    // The empty title is still written, since the expected keys for this case hold all three of
    // the always-present ones.
    PlayerParams startAtZero = params(8, QStringLiteral("movie"), QString());
    startAtZero.startPositionMs = 0;  // a start at 0 is a start, not an absent one
    struct Case {
        const char *name;
        PlayerParams value;
        QStringList keys;
    };
    // These three keys are written even when a value is empty. Every other key appears only when
    // its value is set.
    const QStringList always{"mediaId", "mediaType", "title"};
    const std::vector<Case> cases = {
        {"minimal", params(42, QStringLiteral("tv"), QStringLiteral("Show")), always},
        {"every value", full,
         always +
             QStringList{"subtitle", "seasonNumber", "episodeNumber", "startPositionMs", "streamUrl", "isOffline"}},
        {"start at zero, empty title", startAtZero, always + QStringList{"startPositionMs"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap map = c.value.toMap();
        QStringList expected = c.keys;
        // The expected list is sorted to match the order QVariantMap gives its keys.
        expected.sort();
        EXPECT_EQ(map.keys(), expected) << describe(map);
        // The id must be stored as a 64-bit integer even though 42 would fit an int.
        EXPECT_EQ(map.value(QStringLiteral("mediaId")).metaType().id(), QMetaType::LongLong);
        EXPECT_TRUE(PlayerParams::fromMap(map) == c.value);
        // Read back through the route decoder with the stream values requested, the map must give
        // the same value.
        EXPECT_TRUE(PlayerParams::fromExtra(QStringLiteral("/player"), map, true) == c.value);
        // With the stream flag false, streamUrl and isOffline are left out of the result even
        // though the map holds them. Only the other values must match.
        PlayerParams withoutStream = c.value;
        withoutStream.streamUrl.reset();
        withoutStream.isOffline.reset();
        EXPECT_TRUE(PlayerParams::fromExtra(QStringLiteral("/moviebox-player"), map, false) == withoutStream);
    }
}

TEST(PlayerParamsTest, NullValuesReadAsAbsent) {
    // A null pointer and an invalid QVariant both read as an absent value. Each optional field
    // then stays unset instead of failing the decode.
    const QVariantMap map{{"mediaId", 5},
                          {"mediaType", "movie"},
                          {"title", "Film"},
                          {"subtitle", QVariant::fromValue(nullptr)},
                          {"seasonNumber", QVariant()},
                          {"startPositionMs", QVariant::fromValue(nullptr)},
                          {"isOffline", QVariant()}};
    EXPECT_TRUE(PlayerParams::fromMap(map) == params(5, QStringLiteral("movie"), QStringLiteral("Film")));
    EXPECT_TRUE(PlayerParams::fromExtra(QStringLiteral("/player"), map, true) ==
                params(5, QStringLiteral("movie"), QStringLiteral("Film")));
}

TEST(PlayerParamsTest, TheDecoderTakesQmlNumbersAndRefusesWhatDoesNotFit) {
    // The id comes as a double, the way numbers arrive from QML. 42.0 is whole, so it decodes to
    // 42.
    const QVariantMap base{{"mediaId", 42.0}, {"mediaType", "tv"}, {"title", "Show"}};
    // Applies each change to a copy of the base map: a valid value adds or replaces its key, and
    // an invalid QVariant removes the key.
    const auto with = [&](std::initializer_list<std::pair<QString, QVariant>> changes) {
        QVariantMap map = base;
        for (const auto &[key, value] : changes) {
            if (value.isValid())
                map.insert(key, value);
            else
                map.remove(key);
        }
        return QVariant(map);
    };
    PlayerParams decoded = params(42, QStringLiteral("tv"), QStringLiteral("Show"));
    decoded.seasonNumber = 2;
    decoded.startPositionMs = 1500;
    decoded.isOffline = true;
    // seasonNumber given as 2.0 and startPositionMs given as an int both decode. isOffline is kept
    // because the stream flag is true.
    EXPECT_TRUE(PlayerParams::fromExtra(QStringLiteral("/player"),
                                        with({{"seasonNumber", 2.0}, {"startPositionMs", 1500}, {"isOffline", true}}),
                                        true) == decoded);

    struct Refused {
        const char *name;
        QVariant extra;
        bool withStream;
    };
    // Each row must throw RouteBuildError. The causes are a missing or non-map extra, a missing or
    // text id, a missing type or title, a fraction where a whole number is needed, or an optional
    // value of the wrong kind. The stream rows pass true, because with false those keys are not
    // read, as the check after the loop shows.
    const std::vector<Refused> refused = {
        {"no extra", QVariant(), true},
        {"not a map", QStringLiteral("42"), true},
        {"without mediaId", with({{"mediaId", QVariant()}}), true},
        {"mediaId as text", with({{"mediaId", "42"}}), true},
        {"without mediaType", with({{"mediaType", QVariant()}}), false},
        {"without title", with({{"title", QVariant()}}), true},
        {"season not whole", with({{"seasonNumber", 1.5}}), true},
        {"start as text", with({{"startPositionMs", "0"}}), false},
        {"subtitle not a text", with({{"subtitle", 3}}), false},
        {"isOffline not a flag", with({{"isOffline", "yes"}}), true},
        {"streamUrl not a text", with({{"streamUrl", 5}}), true},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(PlayerParams::fromExtra(QStringLiteral("/player"), r.extra, r.withStream), RouteBuildError);
    }
    // The MovieBox player does not read the stream values, whatever they hold.
    EXPECT_NO_THROW(PlayerParams::fromExtra(QStringLiteral("/moviebox-player"),
                                            with({{"streamUrl", 5}, {"isOffline", "no"}}), false));
}

TEST(PlayerParamsTest, EachOpenerBuildsItsParameters) {
    struct Case {
        const char *name;
        PlayerParams built;
        QVariantMap expected;
    };
    // forChoice builds the subtitle from season and episode and passes the resume position
    // through. With no title it falls back to "Playing", and with no episode it writes neither
    // subtitle nor episodeNumber, while a start of 0 is still written. forTelevisionServer keeps
    // an empty title, uses the release year as the subtitle and always starts at 0, even with
    // 95000 saved. forDownload adds the quality subtitle, the file and isOffline, but no start
    // position.
    const std::vector<Case> cases = {
        {"chooser, an episode with a resume position",
         PlayerParams::forChoice(item(QStringLiteral("Show"), {}, 95000), 3, 7),
         {{"mediaId", 8}, {"mediaType", "tv"}, {"title", "Show"}, {"subtitle", "Season 3 • Episode 7"},
          {"seasonNumber", 3}, {"episodeNumber", 7}, {"startPositionMs", 95000}}},
        {"chooser, no title, a season only", PlayerParams::forChoice(item({}, {}, 0), 2, {}),
         {{"mediaId", 8}, {"mediaType", "tv"}, {"title", "Playing"}, {"seasonNumber", 2}, {"startPositionMs", 0}}},
        {"television server row",
         PlayerParams::forTelevisionServer(item({}, QStringLiteral("2019-04-01"), 95000), 1, 2),
         {{"mediaId", 8}, {"mediaType", "tv"}, {"title", ""}, {"subtitle", "2019"}, {"seasonNumber", 1},
          {"episodeNumber", 2}, {"startPositionMs", 0}}},
        {"a finished download", PlayerParams::forDownload(5, QStringLiteral("movie"), QStringLiteral("Film (720p)"),
                                                          QStringLiteral("720p"), QStringLiteral("/m/f.mp4"), {}, {}),
         {{"mediaId", 5}, {"mediaType", "movie"}, {"title", "Film (720p)"}, {"subtitle", "Offline Mode • 720p"},
          {"streamUrl", "/m/f.mp4"}, {"isOffline", true}}},
        {"a finished episode", PlayerParams::forDownload(8, QStringLiteral("tv"), QStringLiteral("Show (S1 E2)"),
                                                         QStringLiteral("720p"), QStringLiteral("/m/e.mp4"), 1, 2),
         {{"mediaId", 8}, {"mediaType", "tv"}, {"title", "Show (S1 E2)"}, {"subtitle", "Offline Mode • 720p"},
          {"seasonNumber", 1}, {"episodeNumber", 2}, {"streamUrl", "/m/e.mp4"}, {"isOffline", true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap map = c.built.toMap();
        // Keys are compared first, so an extra or missing key fails even where the values agree.
        // The values are compared as text, so 8 matches 8 whatever integer type holds it.
        EXPECT_EQ(map.keys(), c.expected.keys()) << describe(map);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(map.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
    }
}
