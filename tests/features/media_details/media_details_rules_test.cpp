// The rules every title-page layout shares: shown values, action item, Watch Now, start-up guard, watchlist flag.
#include "scripted_details_repository.h"

#include "core/constants/env.h"
#include "features/media_details/presentation/media_details_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace media_details_view;
using detailstest::seriesWithSeasons;

// Card builder: id 77, overview "Card overview" and poster "/card_p.png", with a film type unless
// another is given.
MediaListModel card(std::optional<QString> title, double vote, std::optional<QString> date,
                    const QString &type = QStringLiteral("movie")) {
    MediaListModel::Fields f;
    f.id = 77;
    f.mediaType = type;
    f.title = std::move(title);
    f.voteAverage = vote;
    f.releaseDate = std::move(date);
    f.overview = QStringLiteral("Card overview");
    f.posterPath = QStringLiteral("/card_p.png");
    return MediaListModel(f);
}

// Loaded-film builder: id 77, a runtime of 125 minutes (shown as "2h 5m") and the single genre
// Drama; the overview is empty unless passed.
MovieDetailsModel film(std::optional<QString> title, double vote, std::optional<QString> date, QString overview = {}) {
    MovieDetailsModel m;
    m.id = 77;
    m.title = std::move(title);
    m.voteAverage = vote;
    m.releaseDate = std::move(date);
    m.overview = std::move(overview);
    m.runtime = 125;
    m.genres = {{1, "Drama"}};
    return m;
}

class MediaDetailsRules : public ::testing::Test {
protected:
    // Picture addresses are built on the image base set here, and TearDown clears it so no other
    // test sees it.
    void SetUp() override { Env::loadFromString(QStringLiteral("TMDB_IMAGE_BASE_URL=https://img.test/t/p/\n")); }
    void TearDown() override { Env::reset(); }
};

// How the card and the load state combine into the header values. The rating is rounded to one
// place (7.25 gives "7.3"). A loaded 0 keeps the card's rating, and 0 on both hides it. A loaded
// date of four or more characters gives the year, while "19" keeps the card's. An empty or missing
// loaded title falls back to the card's.
TEST_F(MediaDetailsRules, PageValuesTable) {
    const struct {
        const char *name;
        MediaListModel card;
        MediaDetailsState state;
        const char *title;
        const char *rating;
        bool showRating;
        const char *year;
        const char *overview;
        const char *length;
        bool placeholders;
    } cases[] = {
        {"card only", card("Card", 7.25, "2020-01-01"), MediaDetailsInitial{}, "Card", "7.3", true, "2020", "Card overview", "", false},
        {"loaded 0 keeps the card's rating", card("Card", 6.5, "2020-01-01"),
         MovieDetailsLoaded{film("Loaded", 0, "2024-02-02"), {}}, "Loaded", "6.5", true, "2024", "Card overview", "2h 5m", false},
        {"0.0 everywhere hides the rating", card("Card", 0, "2020-01-01"),
         MovieDetailsLoaded{film("Loaded", 0, std::nullopt), {}}, "Loaded", "0.0", false, "2020", "Card overview", "2h 5m", false},
        {"four-character date gives the year", card("Card", 5, "2020-01-01"),
         MovieDetailsLoaded{film("", 8.04, "1999", "Loaded overview"), {}}, "Card", "8.0", true, "1999", "Loaded overview", "2h 5m", false},
        {"two-character date keeps the card's year", card("Card", 5, "2020-01-01"),
         MovieDetailsLoaded{film(std::nullopt, 5, "19"), {}}, "Card", "5.0", true, "2020", "Card overview", "2h 5m", false},
        {"no card title while loading: placeholders", card(std::nullopt, 0, std::nullopt), MediaDetailsLoading{}, "", "0.0",
         false, "", "Card overview", "", true},
        {"placeholder card title", card("Loading...", 0, std::nullopt), MediaDetailsLoading{}, "Loading...", "0.0", false, "",
         "Card overview", "", false},
        {"no title at all after the load", card("", 0, std::nullopt), MovieDetailsLoaded{film("", 0, std::nullopt), {}}, "",
         "0.0", false, "", "Card overview", "2h 5m", false},
        {"error keeps the card", card("Card", 7, "2021-05-05"), MediaDetailsError{}, "Card", "7.0", true, "2021",
         "Card overview", "", false},
        {"series name and seasons label", card("Card", 7, "2021-05-05", "tv"),
         SeriesDetailsLoaded{seriesWithSeasons(77, {1, 2}), 1, {}, true, {}}, "Series 77", "7.0", true, "2021", "Card overview",
         "2 Seasons", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // `pageValues` takes the card and the state; the loaded values replace the card's only
        // where the rows above show them present.
        const PageValues v = pageValues(c.card, c.state);
        EXPECT_EQ(v.title, QString::fromUtf8(c.title));
        EXPECT_EQ(v.rating, QString::fromLatin1(c.rating));
        EXPECT_EQ(v.showRating, c.showRating);
        EXPECT_EQ(v.year, QString::fromLatin1(c.year));
        EXPECT_EQ(v.overview, QString::fromLatin1(c.overview));
        EXPECT_EQ(v.lengthText, QString::fromLatin1(c.length));
        EXPECT_EQ(v.headPlaceholders, c.placeholders);
    }
}

// What the layouts show of the values: the fallbacks, the fact line, the picture and the seasons heading (the
// seasons numbered above 0, where the length counts every season).
TEST_F(MediaDetailsRules, ShownValuesTable) {
    // The raw overview keeps its blank line, whitespace-only line and trailing spaces; only the
    // preview drops the empty lines and trims ("First.\nSecond.").
    MovieDetailsModel untold = film("Loaded", 7, "2024-02-02");
    untold.overview = QStringLiteral("First.\n\n  \nSecond.  ");
    // With a backdrop, the picture is the backdrop at original size ("/original/b.png"); otherwise
    // it is the card's poster at w500.
    MovieDetailsModel backdropped = film("Loaded", 7, std::nullopt);
    backdropped.backdropPath = QStringLiteral("/b.png");
    const QString none = QStringLiteral("No synopsis available for this title.");
    const struct {
        const char *name;
        MediaListModel card;
        MediaDetailsState state;
        const char *title;
        QStringList facts;
        QString overview;
        QString preview;
        const char *picture;  // the end of the address
        const char *seasons;
    } cases[] = {
        {"card while loading", card("Card", 7, "2020-01-01"), MediaDetailsLoading{}, "Card", {"Movie", "2020"},
         "Card overview", "Card overview", "/w500/card_p.png", "0 Seasons"},
        {"no year, no length", card("Card", 7, std::nullopt), MediaDetailsError{}, "Card", {"Movie"}, "Card overview",
         "Card overview", "/w500/card_p.png", "0 Seasons"},
        {"loaded film: year and runtime; the backdrop first", card("", 0, std::nullopt),
         MovieDetailsLoaded{backdropped, {}}, "Loaded", {"Movie", "2h 5m"}, "Card overview", "Card overview",
         "/original/b.png", "0 Seasons"},
        {"no title anywhere", card("", 0, std::nullopt), MovieDetailsLoaded{film("", 0, std::nullopt), {}}, "Untitled",
         {"Movie", "2h 5m"}, "Card overview", "Card overview", "/w500/card_p.png", "0 Seasons"},
        {"blank lines leave the preview only", card("Card", 7, std::nullopt), MovieDetailsLoaded{untold, {}}, "Loaded",
         {"Movie", "2024", "2h 5m"}, "First.\n\n  \nSecond.  ", "First.\nSecond.", "/w500/card_p.png", "0 Seasons"},
        {"series: its type and the numbered seasons", card("Card", 7, "2021-05-05", "tv"),
         SeriesDetailsLoaded{seriesWithSeasons(77, {0, 1, 2}), 1, {}, true, {}}, "Series 77",
         {"TV Series", "2021", "3 Seasons"}, "Card overview", "Card overview", "/w500/card_p.png", "2 Seasons"},
        {"series with specials only", card("Card", 7, "2021-05-05", "tv"),
         SeriesDetailsLoaded{seriesWithSeasons(77, {0}), 0, {}, true, {}}, "Series 77", {"TV Series", "2021", "1 Season"},
         "Card overview", "Card overview", "/w500/card_p.png", "0 Seasons"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PageValues v = pageValues(c.card, c.state);
        EXPECT_EQ(v.shownTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(v.facts, c.facts);
        EXPECT_EQ(v.shownOverview, c.overview);
        EXPECT_EQ(v.overviewPreview, c.preview);
        EXPECT_TRUE(v.pictureUrl.endsWith(QLatin1String(c.picture))) << qPrintable(v.pictureUrl);
        EXPECT_EQ(v.seasonCount, QString::fromLatin1(c.seasons));
    }
    // Nothing told anywhere: the same words in every view, and no picture.
    MediaListModel::Fields bare;
    bare.id = 3;
    const PageValues empty = pageValues(MediaListModel(bare), MediaDetailsError{});
    EXPECT_EQ(empty.shownOverview, none);
    EXPECT_EQ(empty.overviewPreview, none);
    EXPECT_EQ(empty.pictureUrl, "");
}

TEST_F(MediaDetailsRules, LoadedPicturesReplaceTheCardsOnlyWhenPresent) {
    MovieDetailsModel loaded = film("L", 1, std::nullopt);
    loaded.backdropPath = QStringLiteral("/b.png");
    const PageValues v = pageValues(card("C", 1, std::nullopt), MovieDetailsLoaded{loaded, {}});
    // The loaded film has no poster, so the card's poster stays, while its backdrop replaces the
    // card's missing one.
    EXPECT_TRUE(v.posterUrl.endsWith("/t/p/w500/card_p.png"));
    EXPECT_TRUE(v.backdropUrl.endsWith("/t/p/original/b.png"));
    EXPECT_EQ(v.genreNames, QStringList{"Drama"});
}

// A titled card is itself the action item, keeping its own title and date rather than the loaded
// ones. An untitled card gets an item built from the shown values: the card's id and type ("tv",
// even with a film loaded), the loaded title and overview, and the vote as shown (8.26 becomes
// 8.3), with no release date.
TEST_F(MediaDetailsRules, ActionItemIsTheCardUnlessItHasNoTitle) {
    const MediaListModel titled = card("Card", 7, "2020-01-01");
    const PageValues shown = pageValues(titled, MovieDetailsLoaded{film("Loaded", 8, std::nullopt), {}});
    EXPECT_EQ(actionItem(titled, shown).title(), std::optional<QString>("Card"));
    EXPECT_EQ(actionItem(titled, shown).releaseDate(), std::optional<QString>("2020-01-01"));

    const MediaListModel untitled = card("", 0, "2020-01-01", "tv");
    const PageValues loaded = pageValues(untitled, MovieDetailsLoaded{film("Loaded", 8.26, std::nullopt, "Told"), {}});
    const MediaListModel made = actionItem(untitled, loaded);
    EXPECT_EQ(made.id(), 77);
    EXPECT_EQ(made.mediaType(), "tv");
    EXPECT_EQ(made.title(), std::optional<QString>("Loaded"));
    EXPECT_EQ(made.overview(), "Told");
    EXPECT_DOUBLE_EQ(made.voteAverage(), 8.3);
    EXPECT_FALSE(made.releaseDate().has_value());
    // A full address in the path field passes through the record's getter unchanged.
    EXPECT_EQ(made.posterUrl(), std::optional<QString>(loaded.posterUrl));
}

// A page opened by its address starts from a placeholder card ("Loading...", no pictures): once loaded, what is
// played, recorded and kept is the loaded title, not the placeholder.
TEST_F(MediaDetailsRules, ActionItemOfAPlaceholderCardIsTheLoadedTitle) {
    MediaListModel::Fields f;
    f.id = 5001;
    f.title = QStringLiteral("Loading...");
    f.posterPath = QString();
    f.backdropPath = QString();
    const MediaListModel placeholder(f);
    // While still loading, the placeholder card has a title, "Loading...", so it is used as it is.
    EXPECT_EQ(actionItem(placeholder, pageValues(placeholder, MediaDetailsLoading{})).title(),
              std::optional<QString>("Loading..."));
    MovieDetailsModel details = film("Loaded", 8, std::nullopt);
    details.posterPath = QStringLiteral("/l.png");
    const PageValues loaded = pageValues(placeholder, MovieDetailsLoaded{details, {}});
    // Once loaded, the item carries the loaded title and the loaded poster address, under the
    // placeholder's id 5001.
    const MediaListModel made = actionItem(placeholder, loaded);
    EXPECT_EQ(made.id(), 5001);
    EXPECT_EQ(made.title(), std::optional<QString>("Loaded"));
    ASSERT_TRUE(loaded.posterUrl.endsWith(QLatin1String("/l.png"))) << qPrintable(loaded.posterUrl);
    EXPECT_EQ(made.posterUrl(), std::optional<QString>(loaded.posterUrl));
}

// A film is always played, with no season or episode. An unloaded or failed series plays season 1,
// episode 1. A loaded series opens the episodes chooser: season 1 where listed, even after season
// 3; season 2 for {2, 3}; and season 1 for specials only.
TEST_F(MediaDetailsRules, WatchNowTable) {
    using Kind = WatchNowTarget::Kind;
    const struct {
        const char *name;
        bool series;
        MediaDetailsState state;
        Kind kind;
        std::optional<qint64> season;
        std::optional<qint64> episode;
    } cases[] = {
        {"film", false, MovieDetailsLoaded{}, Kind::Play, std::nullopt, std::nullopt},
        {"film loading", false, MediaDetailsLoading{}, Kind::Play, std::nullopt, std::nullopt},
        {"series loading", true, MediaDetailsLoading{}, Kind::Play, 1, 1},
        {"series failed", true, MediaDetailsError{}, Kind::Play, 1, 1},
        {"series with season 1", true, SeriesDetailsLoaded{seriesWithSeasons(1, {0, 1, 2}), 2, {}, false, {}},
         Kind::EpisodesChooser, 1, std::nullopt},
        {"series numbered from 2", true, SeriesDetailsLoaded{seriesWithSeasons(1, {2, 3}), 2, {}, false, {}},
         Kind::EpisodesChooser, 2, std::nullopt},
        {"season 1 listed later", true, SeriesDetailsLoaded{seriesWithSeasons(1, {3, 1}), 3, {}, false, {}},
         Kind::EpisodesChooser, 1, std::nullopt},
        {"only specials", true, SeriesDetailsLoaded{seriesWithSeasons(1, {0}), 0, {}, false, {}}, Kind::EpisodesChooser, 1,
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WatchNowTarget t = watchNowTarget(c.series, c.state);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.season, c.season);
        EXPECT_EQ(t.episode, c.episode);
    }
}

TEST_F(MediaDetailsRules, StartupRequestOnlyForAnUntouchedHolder) {
    // A start-up request is needed only in the Initial state with the second argument false; each
    // of the other three calls turns one of these around.
    EXPECT_TRUE(needsStartupRequest(MediaDetailsInitial{}, false));
    EXPECT_FALSE(needsStartupRequest(MediaDetailsInitial{}, true));
    EXPECT_FALSE(needsStartupRequest(MediaDetailsLoading{}, false));
    EXPECT_FALSE(needsStartupRequest(MediaDetailsError{}, true));
}

TEST_F(MediaDetailsRules, WatchlistFlagIgnoresAnAnswerOvertakenByAToggle) {
    // Each `ask` hands out a ticket; a toggle made after that ask makes the ticket's answer stale.
    // A stale answer is refused (`answer` returns false) and the toggled value stays.
    WatchlistFlag flag;
    const auto ticket = flag.ask();
    flag.toggle();
    EXPECT_TRUE(flag.value());
    EXPECT_FALSE(flag.answer(ticket, false));  // the store answered for the state before the toggle
    EXPECT_TRUE(flag.value());

    WatchlistFlag fresh;
    // An answer that changes the value returns true; the same answer again returns false because
    // nothing changed.
    EXPECT_TRUE(fresh.answer(fresh.ask(), true));
    EXPECT_TRUE(fresh.value());
    EXPECT_FALSE(fresh.answer(fresh.ask(), true));  // no change
}

}  // namespace
