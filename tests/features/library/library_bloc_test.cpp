// LibraryBloc over the real history and folder stores on temporary encrypted boxes.
#include "features/library/presentation/library_bloc.h"
#include "library_store_key.h"

#include "core/bloc/state_recorder.h"
#include "support/storage_test_support.h"

#include <QCoroTimer>

#include <chrono>

namespace {

using storagetest::run;

// Records differ in lastWatchedAt by `minute`, so a larger minute counts as watched later; the
// tests expect history to list the latest first.
MediaListModel watchedItem(qint64 id, double progress = 0.2, int minute = 0) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Title %1").arg(id);
    f.progress = progress;
    f.lastWatchedAt = QDateTime(QDate(2026, 1, 1), QTime(8, minute));
    return MediaListModel(f);
}

bool isLoaded(const LibraryState &s) { return std::holds_alternative<LibraryLoaded>(s); }
bool isLoading(const LibraryState &s) { return std::holds_alternative<LibraryLoading>(s); }

// Only for a LibraryLoaded state; std::get throws std::bad_variant_access on any other.
QList<qint64> historyIds(const LibraryState &s) {
    QList<qint64> ids;
    for (const auto &m : std::get<LibraryLoaded>(s).history) ids.append(m.id());
    return ids;
}

QStringList folderTitles(const LibraryState &s) {
    QStringList titles;
    for (const auto &p : std::get<LibraryLoaded>(s).playlists) titles.append(p.title());
    return titles;
}

// "title:id,id" per folder.
QStringList folderContents(const QList<PlaylistModel> &playlists) {
    // An empty folder reads as its title and a colon only, for example "A:".
    QStringList out;
    for (const auto &p : playlists) {
        QStringList ids;
        for (const auto &m : p.mediaItems()) ids.append(QString::number(m.id()));
        out.append(p.title() + QLatin1Char(':') + ids.join(QLatin1Char(',')));
    }
    return out;
}

// The real folder store, whose folder creations first wait a little (so later events reach the holder while
// the creation's handler is still running) or fail when told to.
class SlowPlaylists : public PlaylistRepository {
public:
    using PlaylistRepository::PlaylistRepository;
    QCoro::Task<void> createPlaylist(QString title, QString iconName) override {
        // The sleep comes before the failure check, so a failing creation also takes time, and the
        // store is never written when it fails.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (failCreate) throw std::runtime_error("scripted failure");
        co_await PlaylistRepository::createPlaylist(std::move(title), std::move(iconName));
    }
    // Set by a test to make every later creation throw.
    bool failCreate = false;
};

// The folders a fresh store comes with, in the order the bloc lists them.
const QStringList kDefaults{QStringLiteral("Weekend Binge"), QStringLiteral("Sci-Fi Masterpieces"),
                            QStringLiteral("Blockbuster Action")};

class LibraryBlocTest : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        historyBox = open(QString::fromLatin1(LibraryRepository::kBoxName), librarystoretest::options());
        foldersBox = open(QString::fromLatin1(PlaylistRepository::kBoxName), librarystoretest::options());
        // The folder store's clock returns one more than the last value on each call, so each call
        // sees a later time.
        playlists = std::make_shared<SlowPlaylists>([this] { return ++now; });
        bloc = std::make_unique<LibraryBloc>(std::make_shared<LibraryRepository>(), playlists);
        recorder = std::make_unique<StateRecorder<LibraryBloc>>(*bloc);
    }
    void TearDown() override {
        // The recorder is released before the bloc it watches, and the bloc before the boxes
        // close.
        recorder.reset();
        bloc.reset();
        BoxTestBase::TearDown();
    }
    // Loads and waits for the load's LibraryLoaded; answers it.
    LibraryState loadAndWait() {
        const std::size_t from = recorder->size();
        bloc->add(LibraryLoadRequested{});
        // Finishes only on a LibraryLoaded that directly follows a LibraryLoading, so a Loaded
        // from an earlier event does not count as this load's.
        EXPECT_TRUE(testsupport::spinUntil([&] {
            return recorder->size() >= from + 2 && isLoaded(recorder->last()) &&
                   isLoading(recorder->states().at(recorder->size() - 2));
        }));
        return recorder->last();
    }
    // The states the events emitted: a load sent after them comes after their states, since handlers run in order.
    std::vector<LibraryState> statesOf(std::vector<LibraryEvent> events) {
        recorder->clear();
        for (auto &event : events) bloc->add(std::move(event));
        loadAndWait();
        std::vector<LibraryState> states = recorder->states();
        // Drops the load's own Loading and Loaded from the end; what remains is what the events
        // themselves emitted.
        states.resize(states.size() - 2);
        return states;
    }

    // Starting value of the clock handed to the folder store.
    qint64 now = 1765000000000;
    std::shared_ptr<Box> historyBox;
    std::shared_ptr<Box> foldersBox;
    std::shared_ptr<SlowPlaylists> playlists;
    std::unique_ptr<LibraryBloc> bloc;
    std::unique_ptr<StateRecorder<LibraryBloc>> recorder;
};

TEST_F(LibraryBlocTest, AFreshBoxLoadsThroughLoadingToTheDefaultFolders) {
    EXPECT_TRUE(std::holds_alternative<LibraryInitial>(bloc->state()));
    bloc->add(LibraryLoadRequested{});
    ASSERT_TRUE(recorder->waitForCount(2));
    EXPECT_TRUE(isLoading(recorder->states().at(0)));
    ASSERT_TRUE(isLoaded(recorder->states().at(1)));
    EXPECT_TRUE(historyIds(recorder->states().at(1)).isEmpty());
    EXPECT_EQ(folderTitles(recorder->states().at(1)), kDefaults);
}

TEST_F(LibraryBlocTest, EachChangeEmitsExactlyOneLoadedAndNoLoading) {
    loadAndWait();
    // Records 1 and 2 are saved straight into the store, after the load, so only later states show
    // them. The cases run in order, and each one builds on the stores the previous cases left.
    run(LibraryRepository().saveProgress(watchedItem(1, 0.2, 1)));
    run(LibraryRepository().saveProgress(watchedItem(2, 0.2, 2)));
    const struct {
        const char *name;
        LibraryEvent event;
        std::function<void(const LibraryState &)> check;
    } cases[] = {
        {"item removed", LibraryItemRemoved{1},
         [](const LibraryState &s) { EXPECT_EQ(historyIds(s), (QList<qint64>{2})); }},
        {"progress updated", LibraryProgressUpdated{watchedItem(3, 0.1, 9)},
         [](const LibraryState &s) { EXPECT_EQ(historyIds(s), (QList<qint64>{3, 2})); }},
        {"folder created", PlaylistCreated{QStringLiteral("Mine"), QStringLiteral("favorite")},
         [](const LibraryState &s) {
             // The created folder takes second place, after the first default.
             EXPECT_EQ(folderTitles(s), (QStringList{"Weekend Binge", "Mine", "Sci-Fi Masterpieces", "Blockbuster Action"}));
         }},
        {"title toggled into a folder", PlaylistMediaToggled{QStringLiteral("3"), watchedItem(2)},
         [](const LibraryState &s) {
             // Folder ids are strings; "3" is Blockbuster Action, the last folder listed.
             EXPECT_EQ(folderContents(std::get<LibraryLoaded>(s).playlists).last(), QStringLiteral("Blockbuster Action:2"));
         }},
        {"folder deleted", PlaylistDeleted{QStringLiteral("2")},
         [](const LibraryState &s) { EXPECT_EQ(folderTitles(s), (QStringList{"Weekend Binge", "Mine", "Blockbuster Action"})); }},
        {"history cleared", LibraryHistoryCleared{},
         [](const LibraryState &s) { EXPECT_TRUE(historyIds(s).isEmpty()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto states = statesOf({c.event});
        ASSERT_EQ(states.size(), 1u);
        ASSERT_TRUE(isLoaded(states.front()));
        c.check(states.front());
    }
}

TEST_F(LibraryBlocTest, ATickEmitsNothingAndTheNextLoadShowsIt) {
    run(LibraryRepository().saveProgress(watchedItem(5, 0.2)));
    loadAndWait();
    // A tick stores progress but emits no state; the next load shows 0.75 and 90000.
    EXPECT_TRUE(statesOf({LibraryProgressTick{5, 0.75, 90000, 1, 3}}).empty());
    const auto &loaded = std::get<LibraryLoaded>(recorder->last());
    ASSERT_EQ(loaded.history.size(), 1);
    EXPECT_DOUBLE_EQ(loaded.history.first().progress(), 0.75);
    EXPECT_EQ(loaded.history.first().lastPositionMs(), 90000);

    // A tick for a title without a record creates none.
    EXPECT_TRUE(statesOf({LibraryProgressTick{6, 0.5, 1000, std::nullopt, std::nullopt}}).empty());
    // History still holds title 5 only.
    EXPECT_EQ(historyIds(recorder->last()), (QList<qint64>{5}));
}

// A player page that closed has the library read again: one LibraryLoaded, no loading state, with what the
// reports before it stored. A stored record is read after every event sent before it, a slow one included.
TEST_F(LibraryBlocTest, AReloadAfterReportsShowsThemAndAStoredRecordIsReadAfterEarlierEvents) {
    run(LibraryRepository().saveProgress(watchedItem(5, 0.1)));
    loadAndWait();
    recorder->clear();
    bloc->add(LibraryProgressTick{5, 0.3, 42000, std::nullopt, std::nullopt});
    bloc->add(LibraryReloadRequested{});
    // The reload emits a Loaded with no Loading before it, and the tick sent before it emits
    // nothing.
    ASSERT_TRUE(recorder->waitForCount(1));
    // Gives any second state time to arrive, so the size check below can see it.
    testsupport::spinFor(100);
    ASSERT_EQ(recorder->size(), 1u);
    ASSERT_TRUE(isLoaded(recorder->last()));
    const auto &loaded = std::get<LibraryLoaded>(recorder->last());
    ASSERT_EQ(loaded.history.size(), 1);
    EXPECT_EQ(loaded.history.first().lastPositionMs(), 42000);
    EXPECT_DOUBLE_EQ(loaded.history.first().progress(), 0.3);
    EXPECT_EQ(folderTitles(recorder->last()), kDefaults);

    bloc->add(PlaylistCreated{QStringLiteral("Slow"), QStringLiteral("favorite")});
    bloc->add(LibraryProgressTick{5, 0.5, 75000, 2, 4});
    // The tick is queued behind a slow creation, yet storedRecord sees it, because the read waits
    // for every event sent earlier.
    const std::optional<MediaListModel> stored = run(bloc->storedRecord(5));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->lastPositionMs(), 75000);
    EXPECT_EQ(stored->episodeNumber(), 4);
    // A title with no record gives an empty optional.
    EXPECT_FALSE(run(bloc->storedRecord(6)).has_value());
}

TEST_F(LibraryBlocTest, DeletingTheLastFolderBringsTheDefaultsBack) {
    loadAndWait();
    // Deleting all three folders one by one; after the last delete, the defaults come back in the
    // third state.
    const auto states = statesOf({PlaylistDeleted{QStringLiteral("1")}, PlaylistDeleted{QStringLiteral("2")},
                                  PlaylistDeleted{QStringLiteral("3")}});
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(folderTitles(states.at(0)), (QStringList{"Sci-Fi Masterpieces", "Blockbuster Action"}));
    EXPECT_EQ(folderTitles(states.at(1)), (QStringList{"Blockbuster Action"}));
    EXPECT_EQ(folderTitles(states.at(2)), kDefaults);
}

TEST_F(LibraryBlocTest, ABurstInOneTurnEndsWithStatesInEventOrderMatchingTheStores) {
    loadAndWait();
    recorder->clear();
    // Sent without returning to the event loop; each LibraryLoaded must show the stores after its own event.
    // The first creation waits in the store, so every later event arrives while a handler is running.
    const std::vector<LibraryEvent> burst = {
        PlaylistCreated{QStringLiteral("A"), QStringLiteral("favorite")},
        LibraryProgressUpdated{watchedItem(1, 0.2, 1)},
        PlaylistMediaToggled{QStringLiteral("1"), watchedItem(1)},
        LibraryProgressTick{1, 0.6, 6000, std::nullopt, std::nullopt},
        LibraryProgressUpdated{watchedItem(2, 0.3, 2)},
        LibraryLoadRequested{},
        PlaylistMediaToggled{QStringLiteral("1"), watchedItem(2)},
        PlaylistMediaToggled{QStringLiteral("1"), watchedItem(1)},
        PlaylistDeleted{QStringLiteral("2")},
        LibraryItemRemoved{1},
        PlaylistCreated{QStringLiteral("B"), QStringLiteral("bookmark")},
        LibraryHistoryCleared{},
    };
    // Twelve events are sent. The tick emits no state, and the load adds one Loading, so eleven
    // Loaded states are expected.
    for (const auto &event : burst) bloc->add(event);
    // The tick makes title 1 the latest watched.
    const QStringList expected[] = {
        {"Weekend Binge:", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "Weekend Binge:", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "Weekend Binge:1", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "h2", "Weekend Binge:1", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "h2", "Weekend Binge:1", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "h2", "Weekend Binge:1,2", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "h2", "Weekend Binge:2", "A:", "Sci-Fi Masterpieces:", "Blockbuster Action:"},
        {"h1", "h2", "Weekend Binge:2", "A:", "Blockbuster Action:"},
        {"h2", "Weekend Binge:2", "A:", "Blockbuster Action:"},
        {"h2", "Weekend Binge:2", "A:", "B:", "Blockbuster Action:"},
        {"Weekend Binge:2", "A:", "B:", "Blockbuster Action:"},
    };
    const std::size_t loadedCount = std::size(expected);
    ASSERT_TRUE(testsupport::spinUntil([&] {
        // Waits until all eleven Loaded states have been emitted.
        return std::count_if(recorder->states().begin(), recorder->states().end(), isLoaded) >= long(loadedCount);
    }));
    std::size_t i = 0;
    for (const LibraryState &state : recorder->states()) {
        if (!isLoaded(state)) continue;
        // Stops the test if more Loaded states arrive than expected.
        ASSERT_LT(i, loadedCount);
        QStringList seen;
        for (qint64 id : historyIds(state)) seen.append(QStringLiteral("h%1").arg(id));
        seen.append(folderContents(std::get<LibraryLoaded>(state).playlists));
        EXPECT_EQ(seen, expected[i]) << "state " << i;
        ++i;
    }
    // The one Loading is the load's, between the fourth and fifth Loaded.
    ASSERT_EQ(std::count_if(recorder->states().begin(), recorder->states().end(), isLoading), 1);
    EXPECT_TRUE(isLoading(recorder->states().at(4)));
}

TEST_F(LibraryBlocTest, ATickNeverOverwritesALaterSaveOfTheSameTitle) {
    run(LibraryRepository().saveProgress(watchedItem(8, 0.2)));
    // Both wait behind a slow creation, then run in their order.
    bloc->add(PlaylistCreated{QStringLiteral("Slow"), QStringLiteral("favorite")});
    bloc->add(LibraryProgressTick{8, 0.9, 99000, std::nullopt, std::nullopt});
    bloc->add(LibraryProgressUpdated{watchedItem(8, 0.1, 30)});
    ASSERT_TRUE(recorder->waitForCount(2));
    // Read straight from the box, not through the bloc.
    const MediaListModel stored = MediaListModel::fromJson(historyBox->get(BoxKey(8)).toMap());
    // The tick was queued before the update and ran first, so the update's 0.1 and position 0 are
    // what remain.
    EXPECT_DOUBLE_EQ(stored.progress(), 0.1);
    EXPECT_EQ(stored.lastPositionMs(), 0);
}

TEST_F(LibraryBlocTest, HandlersWaitingAtTheGateStopWhenTheHolderClosesOrGoes) {
    // Lists the folder titles that start with F, that is, only this test's creations, read
    // straight from the box.
    auto createdFolders = [this] {
        QStringList titles;
        for (const engine::Value &v : foldersBox->values()) {
            const QString title = v[QStringLiteral("title")].toString();
            if (title.startsWith(QLatin1Char('F'))) titles.append(title);
        }
        return titles;
    };
    for (const bool deleteInstead : {false, true}) {
        SCOPED_TRACE(deleteInstead ? "deleted" : "closed");
        // Empties the folder store, defaults included, so each pass starts with no F folders.
        run(foldersBox->clear());
        // Five creations and a load are queued; the first creation then sits in SlowPlaylists'
        // sleep.
        for (int i = 0; i < 5; ++i) bloc->add(PlaylistCreated{QStringLiteral("F%1").arg(i), QStringLiteral("favorite")});
        bloc->add(LibraryLoadRequested{});
        const std::size_t atClose = recorder->size();
        const QStringList createdAtClose = createdFolders();
        if (deleteInstead) {
            // The recorder must go before the bloc it watches.
            recorder.reset();
            bloc.reset();  // the gate's waiters outlive the holder
        } else {
            bloc->close();
        }
        // The first creation was waiting in the store; it finishes its write, and nothing after it runs.
        EXPECT_TRUE(testsupport::spinUntil([&] { return !createdFolders().isEmpty(); }));
        // Only to see that nothing after it runs.
        testsupport::spinFor(50);
        // Nothing had been written at the close, because the first creation was still sleeping.
        EXPECT_TRUE(createdAtClose.isEmpty());
        EXPECT_EQ(createdFolders(), QStringList{QStringLiteral("F0")});
        if (!deleteInstead) {
            // A closed bloc emits no further state. In the deleted pass the recorder is already
            // gone, so this is not checked there.
            EXPECT_EQ(recorder->size(), atClose);
        }
        recorder.reset();
        // A new bloc over the same folder store, for the next pass and for TearDown.
        bloc = std::make_unique<LibraryBloc>(std::make_shared<LibraryRepository>(), playlists);
        recorder = std::make_unique<StateRecorder<LibraryBloc>>(*bloc);
    }
}

TEST_F(LibraryBlocTest, AFailingStoreCallEndsInTheHandlersErrorAndTheHolderGoesOn) {
    loadAndWait();
    // Every creation now throws inside the store.
    playlists->failCreate = true;
    const auto states = statesOf({PlaylistCreated{QStringLiteral("X"), QStringLiteral("favorite")}});
    ASSERT_EQ(states.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<LibraryError>(states.front()));
    // The bloc shows its own text, not the exception's, and the load that follows still succeeds
    // with the default folders unchanged.
    EXPECT_EQ(std::get<LibraryError>(states.front()).message, QStringLiteral("Failed to create playlist."));
    EXPECT_EQ(folderTitles(recorder->last()), kDefaults);
}

}  // namespace
