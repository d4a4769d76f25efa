// SearchBloc over the real repository and the movie-database fake, with a debounce timer the tests fire.
#include "search_bloc_test_support.h"

#include "core/di/service_locator.h"
#include "features/analytics/data/analytics_api_service.h"
#include "features/analytics/data/analytics_repository.h"

#include <stdexcept>

namespace {

using searchtest::SearchBlocFixture;
using searchtest::ManualTimer;
using std::chrono::milliseconds;

// True when the state variant currently holds the alternative S.
template<typename S>
bool is(const SearchState &state) {
    return std::holds_alternative<S>(state);
}

// Status names of the recorded states in emission order, so whole sequences can be compared.
QStringList statusesOf(const std::vector<SearchState> &states) {
    QStringList out;
    for (const SearchState &s : states) out.append(statusOf(s));
    return out;
}

class SearchBlocTest : public SearchBlocFixture {};

// --- Start ---

TEST_F(SearchBlocTest, StartsIdleWithTheHistoryNewestFirst) {
    // With nothing saved, the first state carries an empty history.
    EXPECT_EQ(historyOf(makeBloc()->state()), QStringList());
    saveHistory({"alien", "dune"});
    const auto bloc = makeBloc();
    ASSERT_TRUE(is<SearchIdle>(bloc->state()));
    // History is saved oldest first and shown newest first, so "alien", "dune" reads as "dune",
    // "alien".
    EXPECT_EQ(historyOf(bloc->state()), (QStringList{"dune", "alien"}));
}

// --- Debounce ---

TEST_F(SearchBlocTest, EditsWithinTheDebounceEmitLoadingEachAndRunOneSearchForTheLastTrimmedText) {
    // Answers are keyed by the exact text searched, so only the trimmed final text finds anything.
    answers[QStringLiteral("dun")] = {{1, 2}};
    const auto bloc = makeBloc();
    StateRecorder<SearchBloc> recorder(*bloc);
    // Each edit emits loading and restarts the 450 ms timer; no search is sent until it fires.
    for (const char *text : {"d", "du", " dun "}) type(*bloc, text);

    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "loading", "loading"}));
    EXPECT_EQ(timers.starts, (std::vector<milliseconds>{milliseconds(450), milliseconds(450), milliseconds(450)}));
    EXPECT_TRUE(tmdb().requestsTo(searchtest::kSearchPath).isEmpty());

    // Firing reports true only while the timer is active.
    ASSERT_TRUE(timer->fire());
    // The fourth state is the result that follows the three loadings.
    ASSERT_TRUE(recorder.waitForCount(4));
    const auto *success = std::get_if<SearchSuccess>(&recorder.last());
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->query, QStringLiteral("dun"));
    EXPECT_EQ(searchtest::idsOf(success->results), (QList<qint64>{1, 2}));
    EXPECT_EQ(success->history, QStringList{"dun"});
    EXPECT_EQ(searchedTexts(), (QStringList{"dun", "dun"}));  // pages 1 and 2 of one search
    EXPECT_TRUE(reported.isEmpty());                            // three characters are not reported
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SearchBlocTest, TelevisionWaitsThreeSecondsAndAFailedQueryCountsAsDesktop) {
    const struct {
        const char *name;
        // The television check decides the delay; a check that throws falls back to the desktop
        // delay, as the third row shows.
        std::function<bool()> isTv;
        milliseconds expected;
    } table[] = {
        {"desktop", [] { return false; }, milliseconds(450)},
        {"television", [] { return true; }, milliseconds(3000)},
        {"query fails", []() -> bool { throw std::runtime_error("no television query"); }, milliseconds(450)},
    };
    for (const auto &c : table) {
        // Cleared for each row so only that bloc's single timer start is compared.
        timers.starts.clear();
        const auto bloc = makeBloc(c.isTv);
        type(*bloc, "dune");
        EXPECT_EQ(timers.starts, std::vector<milliseconds>{c.expected}) << c.name;
    }
}

TEST_F(SearchBlocTest, BlankQueryCancelsThePendingRunAndEndsIdle) {
    saveHistory({"alien"});
    answers[QStringLiteral("dune")] = {{1}};
    const auto bloc = makeBloc();
    StateRecorder<SearchBloc> recorder(*bloc);
    type(*bloc, "dune");
    // Text that is blank after trimming stops the pending timer and emits idle at once, so firing
    // afterwards finds nothing to run.
    type(*bloc, "  ");

    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(timer->fire());
    ASSERT_TRUE(recorder.waitForCount(2));
    // Only to see that no search follows.
    testsupport::spinFor(50);
    // Only the loading from "dune" and then idle; the history keeps just the saved "alien".
    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "idle"}));
    EXPECT_EQ(historyOf(recorder.last()), QStringList{"alien"});
    EXPECT_TRUE(tmdb().requestsTo(searchtest::kSearchPath).isEmpty());
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(SearchBlocTest, TheRealTimerRunsOneSearchAfterThePause) {
    answers[QStringLiteral("dune")] = {{1}};
    // Built with the real timer, so the search runs only after the event loop lets the delay pass.
    const auto bloc = std::make_shared<SearchBloc>(repository(), options(/*manualTimer=*/false));
    StateRecorder<SearchBloc> recorder(*bloc);
    type(*bloc, "du");
    type(*bloc, "dune");
    ASSERT_TRUE(recorder.waitUntil([](const SearchState &s) { return is<SearchSuccess>(s); }));
    // Two edits give two loadings but one success, searched for the last text only.
    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "loading", "success"}));
    EXPECT_EQ(searchedTexts(), (QStringList{"dune", "dune"}));
}

// --- Results, analytics and history ---

TEST_F(SearchBlocTest, QueryIsSearchedReportedAndSavedWithoutSurroundingBlanks) {
    answers[QStringLiteral("dune")] = {{1}};
    const auto bloc = makeBloc();
    // Surrounding blanks are removed before the search, the report and the history save alike.
    const SearchState settled = search(*bloc, "  dune  ");
    ASSERT_TRUE(is<SearchSuccess>(settled));
    EXPECT_EQ(queryOf(settled), QStringLiteral("dune"));
    EXPECT_EQ(searchedTexts(), (QStringList{"dune", "dune"}));
    EXPECT_EQ(reported, QStringList{"dune"});
    EXPECT_EQ(storedHistory(), QStringList{"dune"});
}

TEST_F(SearchBlocTest, NothingFoundEmitsEmptyReportsAndLeavesTheHistory) {
    saveHistory({"alien"});
    const auto bloc = makeBloc();
    const SearchState settled = search(*bloc, "nothing");
    // No results give the empty state; the query is still reported but not added to the history.
    ASSERT_TRUE(is<SearchEmpty>(settled));
    EXPECT_EQ(queryOf(settled), QStringLiteral("nothing"));
    EXPECT_EQ(historyOf(settled), QStringList{"alien"});
    EXPECT_EQ(storedHistory(), QStringList{"alien"});
    EXPECT_EQ(reported, QStringList{"nothing"});
}

TEST_F(SearchBlocTest, ARepositoryFailureShowsAsEmpty) {
    // The search endpoint answers 500 here.
    tmdb().route("GET", searchtest::kSearchPath, fakes::FakeReply::json(QByteArray("{}"), 500));
    const auto bloc = makeBloc();
    // A failed search settles as empty, not as an error.
    EXPECT_TRUE(is<SearchEmpty>(search(*bloc, "dune")));
}

TEST_F(SearchBlocTest, ADuplicateInAnotherCaseMovesToTheFrontInItsNewSpelling) {
    saveHistory({"Dune", "Alien", "Heat"});
    answers[QStringLiteral("dUNE")] = {{1}};
    const auto bloc = makeBloc();
    const SearchState settled = search(*bloc, "dUNE");
    // Matching against saved entries ignores case: the old "Dune" goes and the new spelling is put
    // first, with "Heat" and "Alien" behind it newest first.
    EXPECT_EQ(historyOf(settled), (QStringList{"dUNE", "Heat", "Alien"}));
    EXPECT_EQ(storedHistory(), (QStringList{"dUNE", "Heat", "Alien"}));
}

TEST_F(SearchBlocTest, TheSixteenthQueryEvictsTheOldestAndFifteenRemainAfterReopening) {
    QStringList saved;
    // Zero-padded names, "query 01" to "query 15", saved oldest first.
    for (int i = 1; i <= 15; ++i) saved.append(QStringLiteral("query %1").arg(i, 2, 10, QLatin1Char('0')));
    saveHistory(saved);
    answers[QStringLiteral("query 16")] = {{1}};
    const auto bloc = makeBloc();
    const QStringList history = historyOf(search(*bloc, "query 16"));
    // At most 15 entries: adding a sixteenth drops "query 01" and leaves "query 16" down to "query
    // 02".
    ASSERT_EQ(history.size(), 15);
    EXPECT_EQ(history.first(), QStringLiteral("query 16"));
    EXPECT_EQ(history.last(), QStringLiteral("query 02"));
    EXPECT_FALSE(history.contains(QStringLiteral("query 01")));

    // The stored history keeps the same fifteen entries after the history box is reopened.
    reopenHistory();
    EXPECT_EQ(storedHistory(), history);
}

TEST_F(SearchBlocTest, OneSearchEventPerSettledQueryOfFourCharactersOrMore) {
    const struct {
        const char *typed;
        bool found;
        bool reported;
    } table[] = {
        {"abc", true, false},   {" abc ", true, false}, {"abcd", true, true},
        {"nothing", false, true}, {"ünïç", true, true},
    };
    QStringList expected;
    const auto bloc = makeBloc();
    for (const auto &c : table) {
        // Answers are keyed by the trimmed text, which is what the bloc searches and reports.
        const QString query = QString::fromUtf8(c.typed).trimmed();
        if (c.found) answers[query] = {{1}};
        search(*bloc, c.typed);
        // The expected list accumulates, so each row checks every report made so far.
        if (c.reported) expected.append(query);
        EXPECT_EQ(reported, expected) << c.typed;
    }
}

TEST_F(SearchBlocTest, TheDefaultReportGoesThroughTheRegistrysAnalytics) {
    answers[QStringLiteral("dune")] = {{1}};
    // The analytics repository needs its own box open.
    storagetest::run(Boxes::open(QString::fromLatin1(AnalyticsRepository::kBoxName)));
    std::shared_ptr<ApiClient> analyticsClient(client());
    // Registered lazily in the service locator; the bloc built without an injected report looks it
    // up there when it reports.
    sl.registerLazySingleton<AnalyticsRepository>([analyticsClient] {
        return std::make_shared<AnalyticsRepository>(std::make_shared<AnalyticsApiService>(analyticsClient),
                                                     []() -> QCoro::Task<QString> { co_return QString(); });
    });
    // No report is passed in, so reporting goes through the registry.
    const auto bloc = std::make_shared<SearchBloc>(repository(), options(true, /*injectReport=*/false));
    EXPECT_TRUE(is<SearchSuccess>(search(*bloc, "dune")));

    const QString path = QStringLiteral("/api/app/analytics");
    // The report request is sent without blocking the search, so the test waits for it to appear.
    ASSERT_TRUE(testsupport::spinUntil([&] { return !backend().requestsTo(path).isEmpty(); }));
    const fakes::FakeRequest sent = backend().requestsTo(path).first();
    EXPECT_EQ(sent.json()["event"].toString(), QStringLiteral("search"));
    EXPECT_EQ(sent.json()["query"].toString(), QStringLiteral("dune"));
}

TEST_F(SearchBlocTest, AnalyticsThatCannotBeLookedUpEndsInErrorWithTheHistory) {
    saveHistory({"alien"});
    answers[QStringLiteral("dune")] = {{1}};
    // No analytics is registered in this test, so looking it up fails once a query is long enough
    // to report.
    const auto bloc = std::make_shared<SearchBloc>(repository(), options(true, /*injectReport=*/false));
    const SearchState settled = search(*bloc, "dune");
    // The failed lookup ends the search in error even though results were found, and the state
    // still carries the history.
    ASSERT_TRUE(is<SearchError>(settled));
    EXPECT_EQ(historyOf(settled), QStringList{"alien"});
    // Short queries are not reported, so they never reach the registry.
    answers[QStringLiteral("abc")] = {{1}};
    EXPECT_TRUE(is<SearchSuccess>(search(*bloc, "abc")));
}

TEST_F(SearchBlocTest, ClearAllWhileResultsAreShownEndsIdleWithAnEmptyHistory) {
    saveHistory({"alien"});
    answers[QStringLiteral("dune")] = {{1}};
    const auto bloc = makeBloc();
    ASSERT_TRUE(is<SearchSuccess>(search(*bloc, "dune")));
    // Attached after the search settled, so only the states emitted by the clear are counted.
    StateRecorder<SearchBloc> recorder(*bloc);
    bloc->add(SearchHistoryCleared());
    // Exactly one state follows the clear: idle, with no loading in between.
    ASSERT_EQ(recorder.size(), 1u);
    EXPECT_TRUE(is<SearchIdle>(recorder.last()));
    EXPECT_TRUE(historyOf(recorder.last()).isEmpty());
    // The history box itself is emptied, not only the shown list.
    EXPECT_EQ(history->length(), 0);
}

TEST_F(SearchBlocTest, WithoutTheHistoryBoxStatesCarryNoHistoryAndASaveEndsInError) {
    answers[QStringLiteral("dune")] = {{1}};
    // Closed before the bloc is built, so it starts without a history.
    storagetest::run(history->close());
    const auto bloc = makeBloc();
    EXPECT_TRUE(historyOf(bloc->state()).isEmpty());

    StateRecorder<SearchBloc> recorder(*bloc);
    EXPECT_TRUE(is<SearchEmpty>(search(*bloc, "nothing")));
    // A search with results tries to save the query and ends in error; the search without results
    // saves nothing and ends empty.
    EXPECT_TRUE(is<SearchError>(search(*bloc, "dune")));  // found something, and the save failed
    bloc->add(SearchHistoryCleared());
    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "empty", "loading", "error", "idle"}));
    for (const SearchState &s : recorder.states()) EXPECT_TRUE(historyOf(s).isEmpty());
    // Both queries are reported even though no history could be saved.
    EXPECT_EQ(reported, (QStringList{"nothing", "dune"}));
}

// --- Only the newest query's run changes the state ---

TEST_F(SearchBlocTest, ARunOvertakenByANewerQueryEmitsNothingButKeepsItsSideEffects) {
    const auto slow = std::make_shared<fakes::FakeHold>();
    // The answers for "slow" wait on this hold until it is released.
    answers[QStringLiteral("slow")] = {{1}, 0, slow};
    answers[QStringLiteral("fast")] = {{2}};
    const auto bloc = makeBloc();
    StateRecorder<SearchBloc> recorder(*bloc);
    type(*bloc, "slow");
    ASSERT_TRUE(timer->fire());
    type(*bloc, "fast");
    // Firing again starts the newer run while the older one is still held.
    ASSERT_TRUE(timer->fire());

    ASSERT_TRUE(recorder.waitUntil([](const SearchState &s) { return is<SearchSuccess>(s); }));
    // The older run's answers come after the newer run has shown its results.
    slow->release();
    // Waits until the queries of both runs are stored.
    ASSERT_TRUE(testsupport::spinUntil([&] { return storedHistory().size() == 2; }));
    // Only to see that no later state follows.
    testsupport::spinFor(50);
    // Only the newest run's success is emitted; the released older run adds no state.
    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "loading", "success"}));
    EXPECT_EQ(queryOf(bloc->state()), QStringLiteral("fast"));
    EXPECT_EQ(storedHistory(), (QStringList{"slow", "fast"}));  // the overtaken run still saved its query
}

TEST_F(SearchBlocTest, ARunFinishingWhileTheNewerQueryWaitsLeavesItLoading) {
    answers[QStringLiteral("slow")] = {{1}, 300};
    answers[QStringLiteral("newer")] = {{2}};
    const auto bloc = makeBloc();
    StateRecorder<SearchBloc> recorder(*bloc);
    type(*bloc, "slow");
    ASSERT_TRUE(timer->fire());
    // Restarts the timer without firing it, so the newer run has not begun when the slow run
    // finishes.
    type(*bloc, "newer");

    // The report shows that the slow run has finished.
    ASSERT_TRUE(testsupport::spinUntil([&] { return reported.contains(QStringLiteral("slow")); }));
    // Only to see that no later state follows.
    testsupport::spinFor(50);
    // The slow run's result is not emitted; the state stays at the newer text's loading.
    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "loading"}));

    // Firing now runs the newer query, whose result becomes the third state.
    ASSERT_TRUE(timer->fire());
    ASSERT_TRUE(recorder.waitForCount(3));
    EXPECT_EQ(queryOf(recorder.last()), QStringLiteral("newer"));
}

TEST_F(SearchBlocTest, ARunFinishingAfterTheFieldWasClearedLeavesItIdle) {
    answers[QStringLiteral("slow")] = {{1}, 300};
    const auto bloc = makeBloc();
    StateRecorder<SearchBloc> recorder(*bloc);
    type(*bloc, "slow");
    ASSERT_TRUE(timer->fire());
    // Empty text emits idle at once; the slow run, finishing later, must not replace it.
    type(*bloc, "");

    ASSERT_TRUE(testsupport::spinUntil([&] { return !storedHistory().isEmpty(); }));
    // Only to see that no later state follows.
    testsupport::spinFor(50);
    EXPECT_EQ(statusesOf(recorder.states()), (QStringList{"loading", "idle"}));
    EXPECT_TRUE(is<SearchIdle>(bloc->state()));
    // The slow run still saved its query.
    EXPECT_EQ(storedHistory(), QStringList{"slow"});
}

// --- Closing ---

TEST_F(SearchBlocTest, ClosingCancelsThePendingTimerAndStopsARunningSearch) {
    const auto slow = std::make_shared<fakes::FakeHold>();
    answers[QStringLiteral("slow")] = {{1}, 0, slow};
    const auto pending = makeBloc();
    type(*pending, "dune");
    // Closing before the timer fires stops the timer, so "dune" is never searched.
    pending->close();
    EXPECT_FALSE(timer->isActive());

    const auto running = makeBloc();
    type(*running, "slow");
    ASSERT_TRUE(timer->fire());
    // Both page requests are held before the close, so the close happens mid-search.
    ASSERT_TRUE(testsupport::spinUntil([&] { return slow->waiting() == 2; }));  // pages 1 and 2
    running->close();
    apitest::ClientLog log;
    // Releases the held answers only after the close.
    slow->release();
    // Waits until both held search requests have been answered.
    ASSERT_TRUE(testsupport::spinUntil([&] { return log.answered(searchtest::kSearchPath) == 2; }));
    // Only to see that the answers after the close change nothing.
    testsupport::spinFor(50);
    // After the close the bloc stays in loading: no result, report or history save follows the
    // late answers.
    EXPECT_TRUE(is<SearchLoading>(running->state()));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(storedHistory().isEmpty());
    EXPECT_EQ(searchedTexts(), (QStringList{"slow", "slow"}));
}

}  // namespace
