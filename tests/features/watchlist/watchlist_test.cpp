/*
 * Tests the saved-titles store and its state holder. The repository keeps titles in one named
 * storage box that is opened only on first use and is not encrypted. Toggling adds a title or
 * removes whatever has its id, and fetching returns titles most popular first. Concurrent first
 * uses from separate repositories share the same box. WatchlistBloc answers a toggle with Loaded
 * alone, and a load request with Loading then Loaded.
 */
#include "features/watchlist/data/watchlist_repository.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include "core/bloc/state_recorder.h"
#include "support/catalogue.h"
#include "support/storage_test_support.h"

#include <QFile>

namespace {

using storagetest::run;

// The "Saved <id>" name is what the first test looks for as plain text in the box file.
MediaListModel title(qint64 id, double popularity = 1.0, const QString &type = QStringLiteral("movie")) {
    return testsupport::CatalogueEntry(id).named(QStringLiteral("Saved %1").arg(id)).popularity(popularity).type(type);
}

QList<qint64> idsOf(const QList<MediaListModel> &items) {
    QList<qint64> ids;
    for (const auto &i : items) ids.append(i.id());
    return ids;
}

class WatchlistTest : public storagetest::BoxTestBase {
protected:
    WatchlistRepository repository;
};

// The box is not open until the first query and is then empty and unencrypted; after one toggle
// the title's name is readable in the file.
TEST_F(WatchlistTest, FirstUseOpensAPlainBoxAndAnswersFalse) {
    const QString name = QString::fromLatin1(WatchlistRepository::kBoxName);
    EXPECT_FALSE(Boxes::isOpen(name));
    EXPECT_FALSE(run(repository.isInWatchlist(42)));
    ASSERT_TRUE(Boxes::isOpen(name));
    const auto box = Boxes::box(name);
    EXPECT_TRUE(box->isEmpty());
    EXPECT_FALSE(box->isEncrypted());

    // Readable without the application's key: the title's text is in the file as it is.
    run(repository.toggleWatchlist(title(7)));
    EXPECT_TRUE(storagetest::readFile(boxPath(name)).contains("Saved 7"));
}

// Removal matches by id alone: toggling a series that shares the film's id removes the film.
TEST_F(WatchlistTest, ToggleAddsThenRemovesByIdAlone) {
    run(repository.toggleWatchlist(title(5, 1.0, QStringLiteral("movie"))));
    EXPECT_TRUE(run(repository.isInWatchlist(5)));
    run(repository.toggleWatchlist(title(5, 1.0, QStringLiteral("tv"))));  // the series with the film's id
    EXPECT_FALSE(run(repository.isInWatchlist(5)));
    EXPECT_TRUE(run(repository.fetchWatchlist()).isEmpty());
}

// Popularities 12.5, 80 and 3 sort descending into ids 2, 1, 3.
TEST_F(WatchlistTest, WatchlistComesMostPopularFirst) {
    run(repository.toggleWatchlist(title(1, 12.5)));
    run(repository.toggleWatchlist(title(2, 80)));
    run(repository.toggleWatchlist(title(3, 3)));
    EXPECT_EQ(idsOf(run(repository.fetchWatchlist())), (QList<qint64>{2, 1, 3}));
}

// Both coroutines are created before either runs, so both reach first use together and must end up
// on one box that holds the title.
TEST_F(WatchlistTest, ConcurrentFirstUsesShareOneBox) {
    WatchlistRepository other;
    auto a = repository.isInWatchlist(1);
    auto b = other.toggleWatchlist(title(1));
    run(std::move(b));
    run(std::move(a));
    EXPECT_TRUE(run(repository.isInWatchlist(1)));
}

TEST_F(WatchlistTest, BlocTogglesStraightToLoadedAndLoadsThroughLoading) {
    auto repo = std::make_shared<WatchlistRepository>();
    WatchlistBloc bloc(repo);
    StateRecorder<WatchlistBloc> recorder(bloc);
    EXPECT_TRUE(std::holds_alternative<WatchlistInitial>(bloc.state()));

    // A toggle goes straight to Loaded with the new list, without a Loading state first.
    bloc.add(WatchlistToggleItem{title(4, 10)});
    ASSERT_TRUE(recorder.waitForCount(1));
    ASSERT_TRUE(std::holds_alternative<WatchlistLoaded>(recorder.states().at(0)));
    EXPECT_EQ(idsOf(std::get<WatchlistLoaded>(recorder.states().at(0)).items), (QList<qint64>{4}));

    recorder.clear();
    bloc.add(WatchlistLoadRequested{});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(std::holds_alternative<WatchlistLoading>(recorder.states().at(0)));
    EXPECT_TRUE(std::holds_alternative<WatchlistLoaded>(recorder.states().at(1)));

    recorder.clear();
    // Toggling the same id again removes it, leaving Loaded with an empty list.
    bloc.add(WatchlistToggleItem{title(4, 10)});
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_TRUE(std::get<WatchlistLoaded>(recorder.last()).items.isEmpty());
    bloc.close();
}

}  // namespace
