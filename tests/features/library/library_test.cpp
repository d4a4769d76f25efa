/*
 * Tests for LibraryRepository's watch history and for LibraryBloc built on it. The fixture opens
 * the history box as a map box, so each test can plant raw JSON records with store or box->put and
 * read them back with box->get. It can also go through the repository's saveProgress,
 * updateProgressById, removeFromLibrary, clearLibrary and fetchLibraryItems. The tests check the
 * read order and that one unreadable record or a closed box empties the whole answer. They check
 * when a progress report moves a record, and that the repository's kept list always answers like a
 * fresh LibraryRepository reading the same box.
 */
#include "features/library/data/library_repository.h"
#include "features/library/presentation/library_bloc.h"

#include "core/bloc/state_recorder.h"
#include "support/storage_test_support.h"

#include <functional>

namespace {

using storagetest::run;

// Sets only id, media type, progress and last-watched time; every other field keeps its default,
// so the tests that need a position or episode numbers set them on fields() afterwards.
MediaListModel record(qint64 id, std::optional<QDateTime> watchedAt, double progress = 0.5,
                      const QString &type = QStringLiteral("movie")) {
    MediaListModel::Fields f;
    f.id = id;
    f.mediaType = type;
    f.progress = progress;
    f.lastWatchedAt = watchedAt;
    return MediaListModel(f);
}

// All times fall on one fixed day, so order depends only on the hour: at(12) is newer than at(10).
QDateTime at(int hour) { return QDateTime(QDate(2026, 2, 10), QTime(hour, 0)); }

QList<qint64> idsOf(const QList<MediaListModel> &items) {
    QList<qint64> ids;
    for (const auto &i : items) ids.append(i.id());
    return ids;
}

// GoogleTest constructs the members before SetUp, so the repository exists before the box is
// opened; SetUp opens the box under the repository's own box name so both reach the same storage.
class LibraryTest : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        BoxOpenOptions options;
        options.valueType = BoxValueType::Map;
        box = open(QString::fromLatin1(LibraryRepository::kBoxName), options);
    }
    // Writes the record's JSON straight into the box under its id, bypassing the repository, so
    // the repository can only learn of it by reading the box.
    void store(const MediaListModel &m) { run(box->put(BoxKey(m.id()), engine::Value(m.toJson()))); }

    std::shared_ptr<Box> box;
    LibraryRepository repository;
};

// Trace: record 3 at 12:00 is newer than record 1 at 10:00, and record 2 has no time, so the read
// gives 3, 1, 2.
TEST_F(LibraryTest, HistoryComesNewestFirstWithUndatedRecordsLast) {
    EXPECT_TRUE(run(repository.fetchLibraryItems()).isEmpty());
    store(record(1, at(10)));
    store(record(2, std::nullopt));
    store(record(3, at(12)));
    EXPECT_EQ(idsOf(run(repository.fetchLibraryItems())), (QList<qint64>{3, 1, 2}));
}

// Record 2 gets a last_watched_at that does not read as a time; the whole history then comes back
// empty, not just record 1.
TEST_F(LibraryTest, OneUnreadableRecordOrAClosedBoxGivesAnEmptyHistory) {
    store(record(1, at(10)));
    engine::ValueMap bad = record(2, at(11)).toJson();
    bad.insert(QStringLiteral("last_watched_at"), QStringLiteral("yesterday"));
    run(box->put(BoxKey(2), engine::Value(bad)));
    EXPECT_TRUE(run(repository.fetchLibraryItems()).isEmpty());

    // With every box closed, reads still answer empty and a save does not throw.
    run(Boxes::closeAll());
    EXPECT_TRUE(run(repository.fetchLibraryItems()).isEmpty());
    EXPECT_NO_THROW(run(repository.saveProgress(record(5, at(9)))));
}

TEST_F(LibraryTest, ProgressUpdatesMoveOnlyExistingRecords) {
    // Record 7 was never saved, so the update must not create it.
    run(repository.updateProgressById(7, 0.3, 1000, 1, 2));
    EXPECT_FALSE(box->contains(BoxKey(7)));
}

// A record holds one position, its episode's. A report moves it only when it names every number the record
// names: a report of an unnamed or partly named episode (an offline copy played without its numbers) leaves
// the record as it was; a report that names its episode moves the record to that episode and position.
TEST_F(LibraryTest, AReportNeverMovesThePositionOfAnEpisodeItDoesNotName) {
    using N = std::optional<qint64>;
    // Each row gives the stored numbers, the report's numbers, whether the report moves the
    // record, and the numbers expected afterwards; for example, stored 2/5 with a report of season
    // 2 only leaves 2/5 and position 95000.
    const struct {
        const char *name;
        QString type;
        N storedSeason, storedEpisode;
        N season, episode;
        bool moves;
        N season2, episode2;  // the record's numbers afterwards
    } cases[] = {
        {"film", "movie", {}, {}, {}, {}, true, {}, {}},
        {"series without an episode, report without", "tv", {}, {}, {}, {}, true, {}, {}},
        {"series without an episode, report of one", "tv", {}, {}, 1, 1, true, 1, 1},
        {"the same episode", "tv", 2, 5, 2, 5, true, 2, 5},
        {"another episode of the season", "tv", 2, 5, 2, 6, true, 2, 6},
        {"another season's episode", "tv", 2, 5, 1, 1, true, 1, 1},
        {"a report naming no episode", "tv", 2, 5, {}, {}, false, 2, 5},
        {"a report naming only the season", "tv", 2, 5, 2, {}, false, 2, 5},
        {"a report naming only the episode", "tv", 2, 5, {}, 5, false, 2, 5},
        {"a season without an episode, report naming none", "tv", 2, {}, {}, {}, false, 2, {}},
        {"a season without an episode, report of the season", "tv", 2, {}, 2, {}, true, 2, {}},
    };
    // Every case reuses id 7, and saveProgress overwrites the previous case's record, so each case
    // starts from its own stored numbers.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored state: progress 0.6, position 95000 ms, watched at(8); the report below sends
        // progress 0.01 at 2000 ms.
        MediaListModel::Fields f = record(7, at(8), 0.6, c.type).fields();
        f.lastPositionMs = 95000;
        f.seasonNumber = c.storedSeason;
        f.episodeNumber = c.storedEpisode;
        run(repository.saveProgress(MediaListModel(f)));

        run(repository.updateProgressById(7, 0.01, 2000, c.season, c.episode));
        const MediaListModel stored = MediaListModel::fromJson(box->get(BoxKey(7)).toMap());
        EXPECT_EQ(stored.lastPositionMs(), c.moves ? 2000 : 95000);
        EXPECT_DOUBLE_EQ(stored.progress(), c.moves ? 0.01 : 0.6);
        EXPECT_EQ(stored.seasonNumber(), c.season2);
        EXPECT_EQ(stored.episodeNumber(), c.episode2);
        ASSERT_TRUE(stored.lastWatchedAt());
        // A moving report also stamps a new last-watched time, later than at(8); a report that
        // does not move the record leaves the old time.
        if (c.moves)
            EXPECT_GT(*stored.lastWatchedAt(), at(8));
        else
            EXPECT_EQ(*stored.lastWatchedAt(), at(8));
        // Record 7 is the only record, so first() is it; this checks that the repository's read
        // agrees with the box after the update.
        EXPECT_EQ(run(repository.fetchLibraryItems()).first().lastPositionMs(), stored.lastPositionMs());
    }
}

// Records are keyed by id alone, so saving a series with the film's id replaces the film: one
// record, type tv, progress 0.7.
TEST_F(LibraryTest, AFilmAndASeriesWithOneIdShareARecord) {
    run(repository.saveProgress(record(9, at(8), 0.2, QStringLiteral("movie"))));
    run(repository.saveProgress(record(9, at(9), 0.7, QStringLiteral("tv"))));
    const auto items = run(repository.fetchLibraryItems());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().mediaType(), QStringLiteral("tv"));
    EXPECT_DOUBLE_EQ(items.first().progress(), 0.7);
}

// What a history read shows: each record's id, progress and last-watched time, in order.
QStringList shownOf(const QList<MediaListModel> &items) {
    QStringList shown;
    // Undated records print "-", so two undated records compare equal by id and progress alone.
    for (const auto &i : items)
        shown.append(QStringLiteral("%1:%2:%3").arg(i.id()).arg(i.progress()).arg(
            i.lastWatchedAt() ? i.lastWatchedAt()->toString(Qt::ISODateWithMs) : QStringLiteral("-")));
    return shown;
}

// Odd ids 1, 3, 5 get at(1), at(3), at(5) and even ids are undated; the six-record read fills the
// repository's kept list before the steps begin.
TEST_F(LibraryTest, TheKeptHistoryAnswersAsAFreshReadAfterEveryWrite) {
    for (int id = 1; id <= 6; ++id) store(record(id, id % 2 ? std::optional<QDateTime>(at(id)) : std::nullopt));
    ASSERT_EQ(run(repository.fetchLibraryItems()).size(), 6);
    const struct {
        const char *name;
        std::function<void()> write;
    } steps[] = {
        {"save a new record between two", [&] { run(repository.saveProgress(record(7, at(2).addSecs(1800)))); }},
        {"save one with the time of another (id decides)", [&] { run(repository.saveProgress(record(8, at(3)))); }},
        {"save over an existing record", [&] { run(repository.saveProgress(record(3, std::nullopt, 0.9))); }},
        {"tick moves a record to the front", [&] { run(repository.updateProgressById(2, 0.7, 5000, 1, 1)); }},
        {"tick without a record", [&] { run(repository.updateProgressById(99, 0.7, 5000, {}, {})); }},
        {"remove", [&] { run(repository.removeFromLibrary(5)); }},
        {"remove a missing id", [&] { run(repository.removeFromLibrary(42)); }},
        {"a write by another store", [&] { run(LibraryRepository().saveProgress(record(9, at(23)))); }},
        {"the next own write after it", [&] { run(repository.saveProgress(record(10, at(1)))); }},
        {"clear", [&] { run(repository.clearLibrary()); }},
        {"save after clearing", [&] { run(repository.saveProgress(record(11, at(5)))); }},
    };
    // After each write, the kept repository's answer must print exactly like that of a new
    // LibraryRepository, which can only read the box; this includes after a write made by a
    // separate repository instance.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        EXPECT_EQ(shownOf(run(repository.fetchLibraryItems())), shownOf(run(LibraryRepository().fetchLibraryItems())));
    }
    // An unchanged box answers the kept list itself.
    const QList<MediaListModel> first = run(repository.fetchLibraryItems());
    // With no write in between, the second read returns the same shared list data as the first
    // rather than a rebuilt copy.
    EXPECT_TRUE(run(repository.fetchLibraryItems()).isSharedWith(first));

    // A record that no longer reads empties the answer, as a fresh read does, and a later write does not hide it.
    engine::ValueMap bad = record(12, at(9)).toJson();
    bad.insert(QStringLiteral("last_watched_at"), QStringLiteral("yesterday"));
    // Written raw, so the repository does not see this record until it reads it from the box.
    run(box->put(BoxKey(12), engine::Value(bad)));
    EXPECT_TRUE(run(repository.fetchLibraryItems()).isEmpty());
    // A later save through the repository must not bring back a non-empty list while the
    // unreadable record stays in the box.
    run(repository.saveProgress(record(13, at(9))));
    EXPECT_TRUE(run(repository.fetchLibraryItems()).isEmpty());
}

TEST_F(LibraryTest, BlocLoadsAndReloadsAfterChangesButNotAfterTicks) {
    store(record(1, at(10)));
    auto repo = std::make_shared<LibraryRepository>();
    LibraryBloc bloc(repo);
    StateRecorder<LibraryBloc> recorder(bloc);
    EXPECT_TRUE(std::holds_alternative<LibraryInitial>(bloc.state()));

    // A load emits LibraryLoading and then LibraryLoaded holding the stored record 1.
    bloc.add(LibraryLoadRequested{});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(std::holds_alternative<LibraryLoading>(recorder.states().at(0)));
    ASSERT_TRUE(std::holds_alternative<LibraryLoaded>(recorder.states().at(1)));
    EXPECT_EQ(idsOf(std::get<LibraryLoaded>(recorder.states().at(1)).history), (QList<qint64>{1}));

    recorder.clear();
    // The update saves record 2 at 11:00 and emits a single reloaded state; 11:00 is newer than
    // 10:00, so the order is 2, 1.
    bloc.add(LibraryProgressUpdated{record(2, at(11))});
    ASSERT_TRUE(recorder.waitForCount(1));
    ASSERT_TRUE(std::holds_alternative<LibraryLoaded>(recorder.last()));
    EXPECT_EQ(idsOf(std::get<LibraryLoaded>(recorder.last()).history), (QList<qint64>{2, 1}));

    recorder.clear();
    // A tick writes progress 0.8 to record 1 without a reload; spinUntil polls the box until the
    // write lands.
    bloc.add(LibraryProgressTick{1, 0.8, 5000, std::nullopt, std::nullopt});
    EXPECT_TRUE(testsupport::spinUntil(
        [&] { return MediaListModel::fromJson(box->get(BoxKey(1)).toMap()).progress() == 0.8; }));
    // Only to see that the tick emits no state.
    testsupport::spinFor(50);
    EXPECT_EQ(recorder.size(), 0u);
    EXPECT_DOUBLE_EQ(MediaListModel::fromJson(box->get(BoxKey(1)).toMap()).progress(), 0.8);

    // The recorder is still empty after the tick, so waiting for one state checks that the removal
    // emits exactly one reload.
    bloc.add(LibraryItemRemoved{2});
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_EQ(recorder.size(), 1u);
    EXPECT_EQ(idsOf(std::get<LibraryLoaded>(recorder.last()).history), (QList<qint64>{1}));

    recorder.clear();
    bloc.add(LibraryHistoryCleared{});
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_TRUE(std::get<LibraryLoaded>(recorder.last()).history.isEmpty());
    // Closed explicitly before the bloc and recorder go out of scope.
    bloc.close();
}

}  // namespace
