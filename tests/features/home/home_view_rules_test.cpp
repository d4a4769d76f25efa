/*
 * Table tests of the home screen's view rules: episode labels, picture choice, scroll arrows and
 * steps, title ids from QML values, the rating line and the side inset. Each test walks its cases
 * through home_view's plain functions, or through HomeViewRules' QVariant wrappers where values
 * come from QML.
 */
#include "features/home/presentation/home_view_rules.h"

#include "core/models/media_list_model.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct EpisodeCase {
    const char *mediaType;
    std::optional<qint64> season;
    std::optional<qint64> episode;
    const char *label;
};

TEST(HomeViewRulesTest, EpisodeLabel) {
    // Only the exact type "tv" gets an episode label, and a missing season or episode counts as 1.
    // Any other type, "TV" included, reads "Movie".
    const EpisodeCase cases[] = {
        {"tv", 2, 5, "S2 E5"},
        {"tv", std::nullopt, std::nullopt, "S1 E1"},
        {"tv", 3, std::nullopt, "S3 E1"},
        {"tv", std::nullopt, 7, "S1 E7"},
        {"movie", 2, 5, "Movie"},
        {"movie", std::nullopt, std::nullopt, "Movie"},
        {"person", std::nullopt, std::nullopt, "Movie"},
        {"TV", 1, 2, "Movie"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(home_view::episodeLabel(QString::fromLatin1(c.mediaType), c.season, c.episode),
                  QString::fromLatin1(c.label))
            << c.mediaType;
    // From QML: undefined and null read as absent.
    EXPECT_EQ(HomeViewRules::episodeLabel(QStringLiteral("tv"), QVariant(), QVariant::fromValue(nullptr)),
              QStringLiteral("S1 E1"));
    // Set QVariant numbers are read as the season and episode.
    EXPECT_EQ(HomeViewRules::episodeLabel(QStringLiteral("tv"), QVariant(4), QVariant(10)), QStringLiteral("S4 E10"));
}

TEST(HomeViewRulesTest, PictureChoice) {
    struct Case {
        const char *backdrop;
        const char *poster;
        const char *picture;
    };
    // The backdrop is preferred, and the poster is used only when the backdrop is empty. Both
    // empty give an empty picture.
    const Case cases[] = {
        {"https://img/b.jpg", "https://img/p.jpg", "https://img/b.jpg"},
        {"", "https://img/p.jpg", "https://img/p.jpg"},
        {"https://img/b.jpg", "", "https://img/b.jpg"},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(home_view::pictureOf(QString::fromLatin1(c.backdrop), QString::fromLatin1(c.poster)),
                  QString::fromLatin1(c.picture));
}

TEST(HomeViewRulesTest, ArrowFlagsAndScrollStep) {
    struct Case {
        double offset;
        double max;
        bool left;
        bool right;
    };
    // The left arrow shows only past an offset of 20 (20 hides it, 20.5 shows it). The right arrow
    // shows only below max minus 20 (979 shows it, 980 hides it). A max of 0 hides both, and a
    // negative offset counts as the start.
    const Case cases[] = {
        {0, 1000, false, true},    {20, 1000, false, true},  {20.5, 1000, true, true}, {480, 1000, true, true},
        {979, 1000, true, true},   {980, 1000, true, false}, {990, 1000, true, false}, {1000, 1000, true, false},
        {0, 0, false, false},      {-30, 1000, false, true},
    };
    for (const auto &c : cases) {
        const auto flags = home_view::arrowFlags(c.offset, c.max);
        EXPECT_EQ(flags.left, c.left) << c.offset << " of " << c.max;
        EXPECT_EQ(flags.right, c.right) << c.offset << " of " << c.max;
    }

    struct Step {
        double offset;
        double delta;
        double max;
        double target;
    };
    // The target is offset plus delta, clamped to 0..max. For example, 480 + 500 gives 980, 990 +
    // 500 clamps to 1000, and 480 − 500 clamps to 0.
    const Step steps[] = {
        {480, -500, 1000, 0}, {480, 500, 1000, 980}, {990, 500, 1000, 1000}, {700, -500, 1000, 200},
        {0, 500, 0, 0},       {0, -500, 1000, 0},
    };
    for (const auto &s : steps) EXPECT_DOUBLE_EQ(home_view::scrollTarget(s.offset, s.delta, s.max), s.target);
}

TEST(HomeViewRulesTest, TitleIdOfAnItemOnly) {
    MediaListModel::Fields titled;
    titled.id = 77;
    struct Case {
        const char *name;
        QVariant item;
        QVariant id;
    };
    // Only a MediaListModel with an id yields one. A model without an id, an undefined value, a
    // plain number, or a map that has an id key all give an invalid QVariant.
    const Case cases[] = {
        {"a title", QVariant::fromValue(MediaListModel(titled)), QVariant(qint64(77))},
        {"a title without an id", QVariant::fromValue(MediaListModel(MediaListModel::Fields{})), QVariant()},
        {"undefined", QVariant(), QVariant()},
        {"a number", QVariant(77), QVariant()},
        {"a map with an id", QVariantMap{{QStringLiteral("id"), 77}}, QVariant()},
    };
    for (const auto &c : cases) EXPECT_EQ(HomeViewRules::titleId(c.item), c.id) << c.name;
}

TEST(HomeViewRulesTest, RatingLineAndSideInset) {
    EXPECT_EQ(home_view::ratingLine(QStringLiteral("7.3"), QStringLiteral("2024")), QStringLiteral("7.3 • 2024"));
    // The separator is kept even when the year is empty.
    EXPECT_EQ(home_view::ratingLine(QStringLiteral("0.0"), QString()), QStringLiteral("0.0 • "));
    // 18 when the first value is at most the second (400 and 800, 800 and 800); 32 when it is
    // larger (900 and 500).
    EXPECT_EQ(home_view::mobileSideInset(400, 800), 18);
    EXPECT_EQ(home_view::mobileSideInset(800, 800), 18);
    EXPECT_EQ(home_view::mobileSideInset(900, 500), 32);
}

}  // namespace
