// The title and person pages in the running program against the demo services, walked as a user walks them: the
// probe (window_probe) clicks named items in turn, reports what was on screen at each click and the texts asked
// for, and the demo services print every request they receive.
#include "demo_program_fixture.h"

#include <QImage>
#include <QRegularExpression>

namespace {

class DetailsProcessTest : public DemoProgramTest {
protected:
    void SetUp() override {
        DemoProgramTest::SetUp();
        ASSERT_TRUE(startServices()) << qPrintable(servicesOutput());
    }

    // The program watched and driven by the window probe.
    // With `until`, the window is kept until the services' output satisfies it.
    Run runProgram(const QString &screenshot, QList<QPair<QString, QString>> probe,
                   const std::function<bool(const QString &)> &until = {}) {
        probe.append({QStringLiteral("PROBE_SCREENSHOT"), screenshot});
        return launch(WINDOW_PROBE, probe, 120000, until);
    }
};

// The request lines whose target starts with `path`.
QStringList requestsFor(const QStringList &lines, const QString &path) {
    const QRegularExpression re(QStringLiteral("^request \\[[^\\]]+\\] GET ") + QRegularExpression::escape(path));
    return lines.filter(re);
}

// A series from its season to the source chooser: the first season tile (the demo's "The Firewall" starts at
// season 2) opens the episodes of that season, the first episode opens the chooser, and its native row plays
// that episode: the stream request names season 2, episode 1, and the player shows the episode playing.
TEST_F(DetailsProcessTest, ASeriesSeasonOpensItsEpisodesAndAnEpisodeOpensTheChooser) {
    const QString screenshot = artifact("details_series_path.png");
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/tv/6002")},
                     {QStringLiteral("PROBE_CLICK"),
                      QStringLiteral("seasonTile,TvEpisodeTile,=webPlayerRow_0,nativeRow,"
                                     "=movieBoxPlayerScreen.face.controller.position")},
                     {QStringLiteral("PROBE_SEEN"), QStringLiteral("TvEpisodesDialogContent,chooserHeading")},
                     {QStringLiteral("PROBE_TEXTS"), QStringLiteral("playerTitle,playerSubtitleLine")},
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}},
        // Kept once the player has asked for the episode's streams.
        [](const QString &output) { return output.contains(QLatin1String("/api/moviebox/streams")); });
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-report-when seen\n"))) << qPrintable(run.out);
    // The episodes were open when an episode was chosen, the chooser when its native row was.
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click seasonTile seen=[]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click TvEpisodeTile seen=[TvEpisodesDialogContent]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click nativeRow seen=[chooserHeading]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait movieBoxPlayerScreen.face.controller.position seen=[]\n")))
        << qPrintable(run.out);
    const QStringList lines = requests();
    EXPECT_FALSE(requestsFor(lines, QStringLiteral("/3/tv/6002/season/2")).isEmpty()) << qPrintable(lines.join('\n'));
    const QStringList streams = requestsFor(lines, QStringLiteral("/api/moviebox/streams"));
    ASSERT_FALSE(streams.isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(streams.first().contains(QStringLiteral("season=2"))) << qPrintable(streams.first());
    EXPECT_TRUE(streams.first().contains(QStringLiteral("episode=1"))) << qPrintable(streams.first());
    // The picture: the player's title and episode line over the playing clip's test pattern.
    EXPECT_TRUE(run.out.contains(QStringLiteral("text playerTitle=[The Firewall]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text playerSubtitleLine=[Season 2 • Episode 1]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(shownWhole(run.out, QStringLiteral("playerTitle"))) << qPrintable(run.out);
    EXPECT_TRUE(shownWhole(run.out, QStringLiteral("playerSubtitleLine"))) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_TRUE(drawsText(run.out, image, QStringLiteral("playerTitle")));
    EXPECT_TRUE(drawsText(run.out, image, QStringLiteral("playerSubtitleLine")));
    EXPECT_GT(distinctColoursIn(image, middleOf(image)), 20);
}

// A person's filmography from its filter to a credit: the series chip of the demo's "Rohan Mehta" (three films,
// two series) leaves the series, in the person's order, and the first opens its title page.
TEST_F(DetailsProcessTest, APersonsSeriesFilterLeadsToTheTitlePageOfACredit) {
    const QString screenshot = artifact("details_person_path.png");
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/person/9002")},
                     // Tall enough that the filter chips and the credits lie inside the window.
                     {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1280x1700")},
                     {QStringLiteral("PROBE_CLICK"), QStringLiteral("=personName,chip_tv,creditTile,=castTile")},
                     {QStringLiteral("PROBE_SEEN"), QStringLiteral("DesktopPersonDetailsScreen,DesktopMediaDetailsScreen")},
                     {QStringLiteral("PROBE_TEXTS"), QStringLiteral("title")},
                     {QStringLiteral("PROBE_PICTURES"), QStringLiteral("DesktopMediaDetailsScreen/poster")},
                     // The title page's cast shows once it has loaded: nothing more to wait for.
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click chip_tv seen=[DesktopPersonDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click creditTile seen=[DesktopPersonDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait castTile seen=[DesktopMediaDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text title=[Kings of Kochi]\n"))) << qPrintable(run.out);
    const QStringList lines = requests();
    EXPECT_FALSE(requestsFor(lines, QStringLiteral("/3/person/9002")).isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(requestsFor(lines, QStringLiteral("/3/tv/6004")).isEmpty()) << qPrintable(lines.join('\n'));
    // The picture: the credit's title page, its title whole beside its poster.
    EXPECT_TRUE(shownWhole(run.out, QStringLiteral("title"))) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_TRUE(drawsText(run.out, image, QStringLiteral("title")));
    EXPECT_TRUE(showsPicture(run.out, image, QStringLiteral("DesktopMediaDetailsScreen/poster"), QPointF(0.2, 0.2)));
}

// A person page opens at its top in windows of common sizes, with few credits: the name shows whole under the bar,
// and at 1600x1000 the person's picture and the first credit's poster with it.
TEST_F(DetailsProcessTest, APersonPageOpensAtItsTopInCommonWindowSizes) {
    struct Case {
        const char *location;
        const char *size;
        const char *name;
        const char *file;  // a screenshot kept and checked, or none
    } cases[] = {
        {"/person/9002", "1600x1000", "Rohan Mehta", "details_person_1600x1000.png"},  // five credits
        {"/person/9003", "1920x1080", "Meera Nair", nullptr},                          // four
        {"/person/9004", "1920x1080", "Kabir Sethi", nullptr},                         // three
        {"/person/9005", "1920x1080", "Tara Express", nullptr},                        // two, no biography
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.location) + " at " + c.size);
        const QString screenshot = c.file ? artifact(c.file) : QString();
        QList<QPair<QString, QString>> probe = {
            {QStringLiteral("PROBE_GO"), QString::fromLatin1(c.location)},
            {QStringLiteral("PROBE_RESIZE"), QString::fromLatin1(c.size)},
            // Kept once the person has arrived and the first credit is laid out.
            {QStringLiteral("PROBE_CLICK"), QStringLiteral("=personName.text,=creditTile")},
            {QStringLiteral("PROBE_TEXTS"), QStringLiteral("personName")},
            // Time for anything that moves the page once it has arrived.
            {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("500")}};
        if (c.file)
            probe.append({QStringLiteral("PROBE_PICTURES"),
                          QStringLiteral("DesktopPersonDetailsScreen/personProfilePicture;creditsGrid/creditTile")});
        const Run run = runProgram(screenshot, probe);
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("text personName=[%1]\n").arg(QLatin1String(c.name))))
            << qPrintable(run.out);
        EXPECT_TRUE(shownWhole(run.out, QStringLiteral("personName"))) << qPrintable(run.out);
        if (!c.file) continue;
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        EXPECT_EQ(image.size(), QSize(1600, 1000));
        EXPECT_TRUE(drawsText(run.out, image, QStringLiteral("personName")));
        EXPECT_TRUE(showsPicture(run.out, image, QStringLiteral("DesktopPersonDetailsScreen/personProfilePicture"),
                                 QPointF(0.5, 0.12)));
        EXPECT_TRUE(showsPicture(run.out, image, QStringLiteral("creditsGrid/creditTile"), QPointF(0.15, 0.15)));
    }
}

// The keyboard on a title page: ten Tabs then Space leave the window open, as it was (not minimised, not maximised,
// the same size). Every item a Tab gives the focus to shows it (its pixels change), none is the title bar's (its
// buttons are the pointer's, as a desktop's own window buttons are), and Space acts on a control so shown or on
// nothing.
TEST_F(DetailsProcessTest, TabsThenSpaceOnATitlePageLeaveTheWindowAsItWas) {
    QStringList steps{QStringLiteral("=castTile")};
    for (int i = 0; i < 10; ++i) steps << QStringLiteral("key:Tab");
    steps << QStringLiteral("key:Space");
    const Run run = runProgram(QString(), {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
                                           {QStringLiteral("PROBE_CLICK"), steps.join(QLatin1Char(','))},
                                           {QStringLiteral("PROBE_SEEN"), QStringLiteral("chooserHeading")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    const QRegularExpression keyLine(QStringLiteral("^probe-key (\\S+) from=\\[([^\\]]*)\\] to=\\[([^\\]]*)\\] "
                                                    "drawn=(\\d) window=(\\d+x\\d+) states=(\\d+) "),
                                     QRegularExpression::MultilineOption);
    QStringList keys;
    QSet<QString> shownFocus;
    QString firstSize;
    for (auto it = keyLine.globalMatch(run.out); it.hasNext();) {
        const auto m = it.next();
        keys << m.captured(1);
        if (firstSize.isEmpty()) firstSize = m.captured(5);
        const QString to = m.captured(3);
        SCOPED_TRACE(qPrintable(m.captured(0)));
        EXPECT_EQ(m.captured(5).toStdString(), firstSize.toStdString());
        EXPECT_EQ(m.captured(6).toInt(), 0);  // neither minimised, maximised nor full screen
        if (m.captured(1) == QLatin1String("Space")) {
            // Space acted on what had the focus: nothing, or a control that showed it.
            const QString on = m.captured(2);
            EXPECT_TRUE(on.isEmpty() || shownFocus.contains(on)) << "Space on " << qPrintable(on);
            continue;
        }
        EXPECT_FALSE(to.endsWith(QLatin1String("<customDesktopTitleBar"))) << "focus on " << qPrintable(to);
        if (!to.isEmpty() && m.captured(2) != to)
            EXPECT_EQ(m.captured(4).toInt(), 1) << "focus not shown: " << qPrintable(to);
        if (m.captured(4) == QLatin1String("1")) shownFocus.insert(to);
    }
    EXPECT_EQ(keys.join(QLatin1Char(' ')).toStdString(), "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Space")
        << qPrintable(run.out);
    // The window after the keys: open, neither maximised nor full screen, the size it had.
    ASSERT_TRUE(run.out.contains(QStringLiteral("\nreport "))) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_EQ(run.field(QStringLiteral("visible")).toStdString(), "1");
    EXPECT_EQ(run.field(QStringLiteral("maximised")).toStdString(), "0");
    EXPECT_EQ((run.field(QStringLiteral("w")) + QLatin1Char('x') + run.field(QStringLiteral("h"))).toStdString(),
              firstSize.toStdString());
}

}  // namespace
