// The native players in the running program against the demo services (zen_demo_services, the program trusting
// their authority through with_trusted_ca, as scripts/run --demo starts them): a player page that was covered by
// another page and uncovered again is alive. The player probe (player_probe.cpp) drives the program from the
// inside and prints what it saw; the picture of the uncovered player stays in the artifacts folder.
#include "demo_program_fixture.h"

#include <QImage>

namespace {

class PlayerProcessTest : public DemoProgramTest {
protected:
    // The program with the player probe preloaded.
    Run runProgram(const QList<QPair<QString, QString>> &probeEnv) { return launch(PLAYER_PROBE, probeEnv, 150000); }
};

}  // namespace

// A player page on top is alive, however it got there: after a page pushed over it was popped, and when it was
// opened twice at once and the copy on top was left (the lower one covered as it opened). Its
// video draws new frames of the moving stream in full, a pointer movement shows its controls, and a click on the
// centre button and then Space each play or pause it.
TEST_F(PlayerProcessTest, AnUncoveredPlayerShowsItsPictureAndAnswersThePointerAndKeys) {
    ASSERT_TRUE(startServices());
    struct Case {
        const char *route;
        const char *cover;
        const char *file;
    } cases[] = {
        {"/moviebox-player", "none", "player_on_top_moviebox.png"},
        {"/moviebox-player", "pushed", "player_uncovered_moviebox.png"},
        {"/moviebox-player", "twice", "player_uncovered_moviebox_twice.png"},
        {"/player", "pushed", "player_uncovered_server.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.cover);
        const QString screenshot = artifact(c.file);
        const Run run = runProgram({{QStringLiteral("PLAYER_PROBE_ROUTE"), QString::fromLatin1(c.route)},
                                    {QStringLiteral("PLAYER_PROBE_EXTRA"),
                                     QStringLiteral(R"({"mediaId":603,"mediaType":"movie","title":"Demo Film"})")},
                                    {QStringLiteral("PLAYER_PROBE_COVER"), QString::fromLatin1(c.cover)},
                                    {QStringLiteral("PLAYER_PROBE_SCREENSHOT"), screenshot}});
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_FALSE(run.crashed) << qPrintable(run.out);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out);
        EXPECT_FALSE(run.out.contains(QStringLiteral("player-probe timeout"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe uncovered\n"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe frames opacity=1.00\n")))
            << "the picture moves again, drawn in full: " << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe controls shown\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe pointer toggles"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe space toggles\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe done\n"))) << qPrintable(run.out);
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        // The clip's test pattern fills the middle of the page: many colours, not a black area.
        EXPECT_GT(distinctColoursIn(image, middleOf(image)), 20);
    }
}
