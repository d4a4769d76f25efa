/*
 * Checks the pure text helpers used by the library views, each called with literal input and no
 * shared state. A parameterized table feeds one record into three episode-label rules that differ
 * on missing season and episode numbers. The other tests pin down the year suffix, the count text,
 * the folder glyph names, when a rating is shown, the placeholder texts and the media-type filter
 * with its empty message.
 */
#include "features/library/presentation/library_labels.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <ostream>

using namespace library_labels;

namespace {

// One input, a media type with optional season and episode, together with the expected output of
// each of the three label rules.
struct EpisodeCase {
    const char *name;
    QString mediaType;
    std::optional<qint64> season;
    std::optional<qint64> episode;
    QString byEpisode;         // mobile cover
    QString byKindDefaultOne;  // desktop and television cards
    QString byKindAndSeason;   // desktop history card, television tile
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EpisodeCase &c, std::ostream *os) { *os << c.name; }

class EpisodeLabels : public testing::TestWithParam<EpisodeCase> {};

// The type label is "TV Series" for "tv" and "Movie" for any other type. Only byKindAndSeason
// takes it, and returns it for a series with no season.
TEST_P(EpisodeLabels, EachViewUsesItsOwnRule) {
    const EpisodeCase &c = GetParam();
    const QString typeLabel = c.mediaType == QStringLiteral("tv") ? QStringLiteral("TV Series") : QStringLiteral("Movie");
    EXPECT_EQ(byEpisode(c.mediaType, c.season, c.episode), c.byEpisode);
    EXPECT_EQ(byKindDefaultOne(c.mediaType, c.season, c.episode), c.byKindDefaultOne);
    EXPECT_EQ(byKindAndSeason(c.mediaType, c.season, c.episode, typeLabel), c.byKindAndSeason);
}

// The rows trace the rules. byEpisode reads the episode alone: with one, it prints S(season or 1)
// • E(episode) for any type, and without one, "Series" or "Movie". byKindDefaultOne fills missing
// series numbers with 1 and gives films "Movie". byKindAndSeason needs a season, fills the episode
// with 1, and otherwise falls back to the type label. The final lambda turns each case's name into
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Library, EpisodeLabels,
    testing::Values(
        EpisodeCase{"SeriesEpisode", "tv", 2, 5, "S2 • E5", "S2 E5", "S2 • E5"},
        EpisodeCase{"SeriesWithoutNumbers", "tv", std::nullopt, std::nullopt, "Series", "S1 E1", "TV Series"},
        EpisodeCase{"SeasonWithoutEpisode", "tv", 3, std::nullopt, "Series", "S3 E1", "S3 • E1"},
        EpisodeCase{"EpisodeWithoutSeason", "tv", std::nullopt, 4, "S1 • E4", "S1 E4", "TV Series"},
        EpisodeCase{"Film", "movie", std::nullopt, std::nullopt, "Movie", "Movie", "Movie"},
        // Numbers on a film record change nothing but the mobile cover, which reads the episode only.
        EpisodeCase{"FilmWithNumbers", "movie", 1, 2, "S1 • E2", "Movie", "Movie"}),
    [](const testing::TestParamInfo<EpisodeCase> &info) { return info.param.name; });

// The " • " separator and the year are added only when the year text is not empty.
TEST(LibraryLabels, TypeOnlyAddsTheYearWhenKnown) {
    EXPECT_EQ(typeOnly("TV Series", "2019"), "TV Series • 2019");
    EXPECT_EQ(typeOnly("Movie", ""), "Movie");
}

// The word stays "items" for every count, 1 included.
TEST(LibraryLabels, FolderCountNeverUsesTheSingular) {
    EXPECT_EQ(folderCount(0), "0 items");
    EXPECT_EQ(folderCount(1), "1 items");
    EXPECT_EQ(folderCount(12), "12 items");
}

// Only the listed glyph names pass through, and "folder_rounded" maps to "folder". The match is
// case-sensitive, so "Bookmark" falls back. Empty text, "folder" and names such as "constructor"
// or "toString" all give "folder".
TEST(LibraryLabels, FolderGlyphsOfTheSixNamesAndTheFolderForAnyOther) {
    const std::pair<QString, QString> cases[] = {
        {"folder_rounded", "folder"}, {"local_activity", "local_activity"}, {"rocket_launch", "rocket_launch"},
        {"flash_on", "flash_on"},     {"favorite", "favorite"},             {"bookmark", "bookmark"},
        {"", "folder"},               {"Bookmark", "folder"},               {"folder", "folder"},
        {"constructor", "folder"},    {"__proto__", "folder"},              {"toString", "folder"},
    };
    // The name is streamed with a failure so the failing row can be identified.
    for (const auto &[name, glyph] : cases) EXPECT_EQ(folderGlyph(name), glyph) << name.toStdString();
}

// Without always, a vote of zero or below hides the rating. 0.04 is above zero, so its rounded
// text "0.0" is shown. What appears is the rating text passed in, not a reformatted vote.
TEST(LibraryLabels, RatingShowsAboveZeroInTheLibraryAndAlwaysInTheWatchlist) {
    struct Case {
        double vote;
        QString rating;
        bool always;
        QString shown;
    };
    for (const Case &c : {Case{0.0, "0.0", false, ""}, Case{0.0, "0.0", true, "0.0"}, Case{7.25, "7.3", false, "7.3"},
                          Case{7.25, "7.3", true, "7.3"}, Case{0.04, "0.0", false, "0.0"}, Case{-1, "-1.0", false, ""}})
        EXPECT_EQ(ratingText(c.vote, c.rating, c.always), c.shown) << c.vote << " always " << c.always;
}

TEST(LibraryLabels, MissingTextsHaveTheirStandIns) {
    EXPECT_EQ(titleOrUntitled(""), "Untitled");
    EXPECT_EQ(titleOrUntitled("Dune"), "Dune");
    EXPECT_EQ(overviewOrPlaceholder(""), "No synopsis available.");
    EXPECT_EQ(overviewOrPlaceholder("A desert."), "A desert.");
}

// "All" lets every type through; any other filter must equal the type. The empty message turns
// "movie" into "movies" and "tv" into "series", then appends the given suffix.
TEST(LibraryLabels, FiltersAndTheirEmptyTexts) {
    EXPECT_TRUE(passesFilter("movie", "All"));
    EXPECT_TRUE(passesFilter("tv", "All"));
    EXPECT_TRUE(passesFilter("tv", "tv"));
    EXPECT_FALSE(passesFilter("movie", "tv"));
    EXPECT_FALSE(passesFilter("tv", "movie"));
    EXPECT_EQ(noneOfFilter("movie", " found."), "No saved movies found.");
    EXPECT_EQ(noneOfFilter("tv", " found in this playlist."), "No saved series found in this playlist.");
}

}  // namespace
