// The title page's download rules: which running downloads belong to a title, their average, the source
// sheet's tabs, labels and lines, the download's title, the percentage and the download button's tap.
#include "features/media_details/presentation/download_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace media_details_downloads;

// Defaults to mp4 and an https address with a host, so each case sets only the field it tests.
MovieBoxSource source(const QString &provider, const QString &quality, const QString &format = QStringLiteral("mp4"),
                      const QString &url = QStringLiteral("https://cdn.test/a.mp4")) {
    MovieBoxSource s;
    s.url = url;
    s.quality = quality;
    s.format = format;
    s.provider = provider;
    return s;
}

// Reduces rows to their keys, so row lists compare as ordered string lists.
QStringList keys(const QList<RunningRow> &rows) {
    QStringList out;
    for (const RunningRow &row : rows) out.append(row.key);
    return out;
}

TEST(DownloadRules, TitlePrefixNeedsTheUnderscore) {
    struct Case {
        const char *key;
        qint64 id;
        bool belongs;
    };
    // The key's leading id must equal the title id exactly and be followed by "_". So "123_" is
    // not title 12, "012_" is not 12 either, a bare "12" has no underscore, and "12_" alone is
    // enough.
    const Case cases[] = {
        {"12_720p_0_0", 12, true},   {"123_720p_0_0", 12, false}, {"12_720p_0_0", 123, false},
        {"123_720p_0_0", 123, true}, {"1_Default_2_5", 1, true},  {"12", 12, false},
        {"012_720p_0_0", 12, false}, {"12_", 12, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(belongsTo(QString::fromLatin1(c.key), c.id), c.belongs) << c.key << " / " << c.id;
}

TEST(DownloadRules, RowsAndAverageOfOneTitleInMapOrder) {
    const QList<RunningRow> running = {
        {QStringLiteral("12_720p_1_2"), QStringLiteral("S (S1 E2)"), 0.2},
        {QStringLiteral("123_1080p_0_0"), QStringLiteral("Other"), 0.9},
        {QStringLiteral("12_720p_1_1"), QStringLiteral("S (S1 E1)"), 0.6},
    };
    // Rows keep their input order (S1 E2 before S1 E1). Rows of other titles, including ids
    // sharing a prefix, are left out.
    EXPECT_EQ(keys(titleRows(running, 12)), (QStringList{QStringLiteral("12_720p_1_2"), QStringLiteral("12_720p_1_1")}));
    EXPECT_EQ(keys(titleRows(running, 123)), QStringList{QStringLiteral("123_1080p_0_0")});
    EXPECT_TRUE(titleRows(running, 1).isEmpty());
    EXPECT_TRUE(isDownloading(running, 12));
    EXPECT_TRUE(isDownloading(running, 123));
    EXPECT_FALSE(isDownloading(running, 1));
    // The average is the mean over the title's rows: (0.2 + 0.6) / 2 = 0.4. No rows, or a single
    // row at 0, gives 0.
    EXPECT_DOUBLE_EQ(averageProgress(running, 12), 0.4);
    EXPECT_DOUBLE_EQ(averageProgress(running, 123), 0.9);
    EXPECT_DOUBLE_EQ(averageProgress(running, 7), 0);
    EXPECT_DOUBLE_EQ(averageProgress({{QStringLiteral("7_a_0_0"), {}, 0}}, 7), 0);
}

TEST(DownloadRules, ProviderTabsInFirstAppearanceOrder) {
    // A source without a provider belongs to the "Default" tab. Tabs follow first appearance, so
    // the order is Default, B, A even though A sorts first.
    const QList<MovieBoxSource> sources = {source({}, QStringLiteral("360p")), source({}, QStringLiteral("720p")),
                                           source(QStringLiteral("B"), QStringLiteral("1080p")),
                                           source(QStringLiteral("A"), QStringLiteral("480p")),
                                           source(QStringLiteral("B"), QStringLiteral("720p"))};
    EXPECT_EQ(providerTabs(sources), (QStringList{QStringLiteral("Default"), QStringLiteral("B"), QStringLiteral("A")}));
    const auto defaults = sourcesOf(sources, QStringLiteral("Default"));
    ASSERT_EQ(defaults.size(), 2);
    EXPECT_EQ(defaults[0].quality, QStringLiteral("360p"));
    EXPECT_EQ(defaults[1].quality, QStringLiteral("720p"));
    const auto b = sourcesOf(sources, QStringLiteral("B"));
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[1].quality, QStringLiteral("720p"));
    // An empty tab name matches nothing. The unnamed sources are reachable only under "Default".
    EXPECT_TRUE(sourcesOf(sources, QString()).isEmpty());
    EXPECT_TRUE(providerTabs({}).isEmpty());
    // A provider literally named "Default" shares the tab of the unnamed ones.
    EXPECT_EQ(providerTabs({source(QStringLiteral("Default"), {}), source({}, {})}), QStringList{QStringLiteral("Default")});
}

TEST(DownloadRules, QualityLabelAndFormatLine) {
    struct Case {
        MovieBoxSource source;
        QString label;
        QString line;
    };
    // An empty quality labels as "Default", but the format line leaves it blank after "Quality: ".
    // The format is upper-cased in the line, and an empty one leaves a double space.
    const Case cases[] = {
        {source({}, QStringLiteral("720p"), QStringLiteral("mp4")), QStringLiteral("720p"),
         QStringLiteral("Format: MP4 • Quality: 720p")},
        {source({}, {}, QStringLiteral("mkv")), QStringLiteral("Default"), QStringLiteral("Format: MKV • Quality: ")},
        {source({}, QStringLiteral("HD 1080"), {}), QStringLiteral("HD 1080"), QStringLiteral("Format:  • Quality: HD 1080")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(qualityLabel(c.source), c.label);
        EXPECT_EQ(formatLine(c.source), c.line);
    }
}

TEST(DownloadRules, OnlyHttpAddressesWithAHostAreOffered) {
    struct Case {
        const char *url;
        bool offered;
    };
    // Offered only for http or https in any case, with a host. Neither a path-only address nor a
    // ".mp4" ending is enough on its own.
    const Case cases[] = {
        {"https://cdn.test/a.mp4", true}, {"HTTP://cdn.test/a.mkv", true}, {"ftp://cdn.test/a.mp4", false},
        {"file:///etc/passwd.mp4", false}, {"https:///a.mp4", false},     {"/a.mp4", false},
        {"", false},                       {"javascript:alert(1)//.mp4", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isOfferable(source({}, {}, {}, QString::fromLatin1(c.url))), c.offered) << c.url;
    // offerable keeps the offered sources in their input order. Here only the second source
    // survives.
    const auto kept = offerable({source({}, QStringLiteral("a"), {}, QStringLiteral("ftp://x/a.mp4")),
                                 source({}, QStringLiteral("b"))});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].quality, QStringLiteral("b"));
}

TEST(DownloadRules, DownloadTitle) {
    struct Case {
        QString title;
        bool series;
        std::optional<int> season, episode;
        QString expected;
    };
    // A series title gains " (S2 E5)" only when both season and episode are given. With either
    // missing, or for a film, the plain title is kept. An empty title becomes "Untitled".
    const Case cases[] = {
        {QStringLiteral("Harbour Lights"), true, 2, 5, QStringLiteral("Harbour Lights (S2 E5)")},
        {QString(), true, 1, 2, QStringLiteral("Untitled (S1 E2)")},
        {QStringLiteral("Harbour Lights"), true, std::nullopt, std::nullopt, QStringLiteral("Harbour Lights")},
        {QStringLiteral("Harbour Lights"), true, 2, std::nullopt, QStringLiteral("Harbour Lights")},
        {QStringLiteral("Night Train"), false, 1, 1, QStringLiteral("Night Train")},
        {QString(), false, std::nullopt, std::nullopt, QStringLiteral("Untitled")},
    };
    for (const Case &c : cases) EXPECT_EQ(downloadTitle(c.title, c.series, c.season, c.episode), c.expected);
}

TEST(DownloadRules, PercentageCutsTheFraction) {
    struct Case {
        double progress;
        int percent;
    };
    // Percentages truncate rather than round: 0.999 gives 99 and 0.0049 gives 0. Negative values
    // and NaN give 0, and exactly 1 gives 100.
    const Case cases[] = {
        {0, 0},   {0.5, 50},  {0.999, 99}, {-0.1, 0}, {1, 100}, {0.29, 29}, {0.57, 57},
        {0.0049, 0}, {0.01, 1}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases) EXPECT_EQ(percentage(c.progress), c.percent) << c.progress;
}

TEST(DownloadRules, DownloadButtonTap) {
    using Kind = DownloadTap::Kind;
    struct Case {
        const char *name;
        bool downloading, series, loaded, hasSeasons;
        QList<int> numbered;
        Kind kind;
        std::optional<int> season;
    };
    // Decision order: a running download always opens the progress sheet. A film opens the source
    // sheet. A series that is not loaded, or has no seasons, is still loading. Otherwise the
    // episodes chooser opens on the first entry of numbered ({2,3} gives 2). An empty numbered
    // list (only season 0) gives Nothing. A season is set only for the chooser.
    const Case cases[] = {
        {"downloading film", true, false, false, false, {}, Kind::ProgressSheet, std::nullopt},
        {"downloading series", true, true, true, true, {1}, Kind::ProgressSheet, std::nullopt},
        {"film", false, false, false, false, {}, Kind::SourceSheet, std::nullopt},
        {"series loading", false, true, false, false, {}, Kind::StillLoading, std::nullopt},
        {"series without seasons", false, true, true, false, {}, Kind::StillLoading, std::nullopt},
        {"series from season 1", false, true, true, true, {1, 2}, Kind::EpisodesChooser, 1},
        {"series from season 2", false, true, true, true, {2, 3}, Kind::EpisodesChooser, 2},
        {"only a season 0", false, true, true, true, {}, Kind::Nothing, std::nullopt},
    };
    for (const Case &c : cases) {
        const DownloadTap tap = downloadTap(c.downloading, c.series, c.loaded, c.hasSeasons, c.numbered);
        EXPECT_EQ(tap.kind, c.kind) << c.name;
        EXPECT_EQ(tap.season, c.season) << c.name;
    }
}

}  // namespace

// The title's rows as the button and the progress sheet read them, from the states the holder publishes.
#include "features/media_details/presentation/title_downloads_face.h"

namespace {

TEST(TitleDownloadsFace, RowsTextsAndTheClearedSignalFollowLoadedStatesOnly) {
    TitleDownloadsFace face;
    // The face shows only rows whose keys belong to title 12.
    face.setTitleId(12);
    int cleared = 0;
    // Counts titleCleared emissions. The count is read right after each apply.
    QObject::connect(&face, &TitleDownloadsFace::titleCleared, [&cleared] { ++cleared; });
    const QList<RunningRow> running = {{QStringLiteral("12_720p_1_1"), QStringLiteral("S (S1 E1)"), 0},
                                       {QStringLiteral("123_720p_0_0"), QStringLiteral("Other"), 0.3},
                                       {QStringLiteral("12_720p_1_2"), QStringLiteral("S (S1 E2)"), 0.5},
                                       {QStringLiteral("12_1080p_1_3"), QStringLiteral("S (S1 E3)"), 0.999},
                                       {QStringLiteral("12_480p_1_4"), QStringLiteral("S (S1 E4)"), -0.1}};
    // The true flag marks a loaded state. The four rows of title 12 are kept in order, and the
    // title 123 row is dropped.
    face.apply(true, running);
    ASSERT_EQ(face.rows()->count(), 4);
    struct Expected {
        const char *key;
        int percent;
        const char *completed;
    };
    // Zero and negative progress both show "Starting...". 0.5 shows "50% completed", and 0.999
    // truncates to 99.
    const Expected expected[] = {{"12_720p_1_1", 0, "Starting..."},
                                 {"12_720p_1_2", 50, "50% completed"},
                                 {"12_1080p_1_3", 99, "99% completed"},
                                 {"12_480p_1_4", 0, "Starting..."}};
    for (int i = 0; i < 4; ++i) {
        const QVariantMap row = face.rows()->get(i);
        EXPECT_EQ(row.value(QStringLiteral("key")).toString(), QString::fromLatin1(expected[i].key));
        EXPECT_EQ(row.value(QStringLiteral("percent")).toInt(), expected[i].percent) << expected[i].key;
        EXPECT_EQ(row.value(QStringLiteral("completedText")).toString(), QString::fromLatin1(expected[i].completed));
    }
    EXPECT_TRUE(face.downloading());
    // isRunning looks at every running key, not just this title's rows. The title 123 download
    // counts even though it is not in rows.
    EXPECT_TRUE(face.isRunning(QStringLiteral("123_720p_0_0")));
    EXPECT_EQ(cleared, 0);

    // A state other than loaded changes nothing and says nothing.
    face.apply(false, {});
    EXPECT_EQ(face.rows()->count(), 4);
    EXPECT_EQ(cleared, 0);

    // Another title's downloads only: cleared, on every such state.
    face.apply(true, {running[1]});
    EXPECT_EQ(face.rows()->count(), 0);
    EXPECT_FALSE(face.downloading());
    EXPECT_DOUBLE_EQ(face.averageProgress(), 0);
    EXPECT_EQ(cleared, 1);
    // An empty loaded state also counts as cleared. The signal fires on each such state, not only
    // on the change, so the count goes from 1 to 2.
    face.apply(true, {});
    EXPECT_EQ(cleared, 2);
}

}  // namespace
