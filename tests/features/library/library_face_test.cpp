// LibraryFace and WatchlistFace over real holders: rows keyed by id change in place, never by a reset.
#include "features/library/presentation/library_face.h"
#include "features/library/presentation/playlist_details_face.h"
#include "features/watchlist/presentation/watchlist_face.h"
#include "library_store_key.h"

#include "support/storage_test_support.h"

#include <QSignalSpy>

namespace {

using storagetest::run;

// Builds a record whose id sets its title and whose watch time moves one minute later per minute.
// The tests expect later watch times to sort first in history and higher popularity to sort first
// in the watchlist.
MediaListModel shownItem(qint64 id, int minute = 0, double popularity = 1) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Title %1").arg(id);
    f.popularity = popularity;
    f.lastWatchedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(minute * 60);
    return MediaListModel(f);
}

// Opens the history and folder boxes with the shared test options before each test, so
// repositories created in a test body find their boxes open.
class LibraryFaceTest : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        open(QString::fromLatin1(LibraryRepository::kBoxName), librarystoretest::options());
        open(QString::fromLatin1(PlaylistRepository::kBoxName), librarystoretest::options());
    }
};

// Ids 1 to 50 are saved with minute equal to id, so id 50 is the newest and must be row 0. A fresh
// folder box is expected to load as three folders. Toggling title 7 into folder "2" must then
// touch only that folder's row, and no history row at all.
TEST_F(LibraryFaceTest, AFolderToggleWithFiftyHistoryRowsChangesRowsAndNeverResets) {
    LibraryRepository history;
    // This repository writes to the same open box before the face exists, so the face's load sees
    // all 50 rows.
    for (int id = 1; id <= 50; ++id) run(history.saveProgress(shownItem(id, id)));
    LibraryFace face(std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>()));
    EXPECT_EQ(face.status(), LoadStatus::Initial);
    face.load();
    // Loading is asynchronous; spinUntil runs the event loop until the status turns Loaded or
    // gives up.
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }));
    ASSERT_EQ(face.history()->count(), 50);
    EXPECT_EQ(face.history()->get(0).value(QStringLiteral("id")).toLongLong(), 50);
    ASSERT_EQ(face.playlists()->count(), 3);

    // The spies are attached after the load, so the signals from loading the rows are not counted.
    QSignalSpy historyReset(face.history(), &QAbstractItemModel::modelReset);
    QSignalSpy historyInserted(face.history(), &QAbstractItemModel::rowsInserted);
    QSignalSpy historyRemoved(face.history(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy historyMoved(face.history(), &QAbstractItemModel::rowsMoved);
    QSignalSpy historyChanged(face.history(), &QAbstractItemModel::dataChanged);
    QSignalSpy foldersReset(face.playlists(), &QAbstractItemModel::modelReset);
    QSignalSpy foldersInserted(face.playlists(), &QAbstractItemModel::rowsInserted);
    QSignalSpy foldersChanged(face.playlists(), &QAbstractItemModel::dataChanged);
    QSignalSpy states(&face, &StateFace::stateChanged);

    face.togglePlaylistMedia(QStringLiteral("2"), shownItem(7));
    ASSERT_TRUE(testsupport::spinUntil([&] { return states.count() > 0; }));
    // Adding a title to a folder is not a history change, so the history model must emit no
    // structural signal.
    EXPECT_EQ(historyReset.count() + historyInserted.count() + historyRemoved.count() + historyMoved.count(), 0);
    EXPECT_EQ(historyChanged.count(), 0);
    EXPECT_EQ(foldersReset.count() + foldersInserted.count(), 0);
    ASSERT_GE(foldersChanged.count(), 1);
    // Folders sit in key order "1", "2", "3", so folder "2" is row 1, and every dataChanged must
    // start and end on that row.
    for (const QList<QVariant> &change : foldersChanged) {  // only the toggled folder's row
        EXPECT_EQ(change.at(0).value<QModelIndex>().row(), 1);
        EXPECT_EQ(change.at(1).value<QModelIndex>().row(), 1);
    }
    const QVariantMap folder = face.playlists()->get(1);
    EXPECT_EQ(folder.value(QStringLiteral("itemCount")).toInt(), 1);
    EXPECT_EQ(folder.value(QStringLiteral("mediaIds")).toList(), QVariantList{QVariant(qint64(7))});
    EXPECT_EQ(face.playlist(QStringLiteral("2")).value<PlaylistModel>().itemCount(), 1);
    // Lookups of an unknown folder key or media id give an invalid QVariant, not an empty model.
    EXPECT_FALSE(face.playlist(QStringLiteral("9")).isValid());
    EXPECT_EQ(face.media(12).value<MediaListModel>().title(), std::optional<QString>(QStringLiteral("Title 12")));
    EXPECT_FALSE(face.media(99).isValid());

    // A new folder is one inserted row at its key-order place; the others stay.
    face.createPlaylist(QStringLiteral("Mine"), QStringLiteral("favorite"));
    // The folder count going from 3 to 4 marks the create as done.
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.playlists()->count() == 4; }));
    EXPECT_EQ(foldersReset.count(), 0);
    ASSERT_EQ(foldersInserted.count(), 1);
    // Argument 1 of rowsInserted is the first inserted row. The new folder lands at row 1, ahead
    // of folder "2", with one insert and no reset.
    EXPECT_EQ(foldersInserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(face.playlists()->get(1).value(QStringLiteral("title")).toString(), QStringLiteral("Mine"));
}

// The details face shows the route's copy until the holder loads, then follows the live folder
// "2". That folder starts empty and gains titles 11, 12 and 13 before the single-row removal is
// checked.
TEST_F(LibraryFaceTest, TheFolderPageFaceChangesOneRowPerToggleAndKeepsTheRoutesCopy) {
    LibraryFace library(std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>()));
    const PlaylistModel routeCopy(QStringLiteral("2"), QStringLiteral("Sci-Fi Masterpieces"),
                                  QStringLiteral("rocket_launch"), {shownItem(90)});
    // The library face is passed by pointer, and the folder face reads the live folder from it.
    PlaylistDetailsFace folder(routeCopy, &library);
    // Before the holder has loaded: the route's copy.
    ASSERT_EQ(folder.items()->count(), 1);
    EXPECT_EQ(folder.title(), QStringLiteral("Sci-Fi Masterpieces"));

    library.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return library.status() == LoadStatus::Loaded; }));
    // Once loaded, the live folder replaces the route's copy, which held title 90.
    EXPECT_EQ(folder.items()->count(), 0);  // the live folder is empty
    for (qint64 id : {11, 12, 13}) {
        library.togglePlaylistMedia(QStringLiteral("2"), shownItem(id));
        // Each toggle adds one row, so id 11 is awaited at 1 row, 12 at 2 and 13 at 3, which is
        // int(id - 10).
        ASSERT_TRUE(testsupport::spinUntil([&] { return folder.items()->count() == int(id - 10); }));
    }

    QSignalSpy reset(folder.items(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(folder.items(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(folder.items(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(folder.items(), &QAbstractItemModel::dataChanged);
    QSignalSpy named(&folder, &PlaylistDetailsFace::shownChanged);
    // Removing 12 from [11, 12, 13] must remove row 1 alone: first and last rows are both 1.
    folder.remove(12);
    ASSERT_TRUE(testsupport::spinUntil([&] { return folder.items()->count() == 2; }));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 1);
    EXPECT_EQ(inserted.count() + reset.count() + changed.count(), 0);
    EXPECT_EQ(folder.media(13).value<MediaListModel>().title(), std::optional<QString>(QStringLiteral("Title 13")));
    EXPECT_FALSE(folder.media(12).isValid());

    // A change to another folder leaves these rows alone.
    library.togglePlaylistMedia(QStringLiteral("3"), shownItem(14));
    ASSERT_TRUE(testsupport::spinUntil([&] { return library.playlist(QStringLiteral("3")).value<PlaylistModel>().itemCount() == 1; }));
    // The single signal counted is the removal above, so the toggle into folder "3" added none.
    EXPECT_EQ(removed.count() + inserted.count() + reset.count() + changed.count(), 1);
    EXPECT_EQ(named.count(), 0);

    // Deleted elsewhere: the route's copy again.
    library.deletePlaylist(QStringLiteral("2"));
    // Of the three folders, two remain after "2" is deleted.
    ASSERT_TRUE(testsupport::spinUntil([&] { return library.playlists()->count() == 2; }));
    // With its folder gone, the face goes back to the route's copy, title 90, by row changes
    // rather than a reset.
    ASSERT_EQ(folder.items()->count(), 1);
    EXPECT_EQ(folder.items()->get(0).value(QStringLiteral("id")).toLongLong(), 90);
    EXPECT_EQ(reset.count(), 0);
    folder.remove(90);  // still sent, to a folder that is gone: nothing changes
    // Only to see that nothing more happens.
    testsupport::spinFor(50);
    EXPECT_EQ(library.playlists()->count(), 2);
}

// A page opened over a loaded history (the history page over the library page's holder, a page opened again)
// takes the rows already made from that list; a changed list still gets rows of its own on every face.
TEST_F(LibraryFaceTest, FacesOverOneLoadedHistoryShareItsRowsAndFollowAChange) {
    LibraryRepository history;
    for (int id = 1; id <= 20; ++id) run(history.saveProgress(shownItem(id, id)));
    auto bloc = std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>());
    LibraryFace first(bloc, false);
    first.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return first.status() == LoadStatus::Loaded; }));
    ASSERT_EQ(first.history()->count(), 20);

    // A face built over a bloc that has already loaded has its 20 rows at once, with no load call.
    // Each row shares its data with the first face's row at the same index.
    LibraryFace second(bloc, false);
    ASSERT_EQ(second.history()->count(), 20);
    for (int row = 0; row < 20; ++row)
        EXPECT_TRUE(second.history()->rows().at(row).isSharedWith(first.history()->rows().at(row))) << row;

    // Removing id 20, the newest, must reach both faces: 19 rows, with id 19 on top and id 1 at
    // the bottom.
    first.removeItem(20);
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return first.history()->count() == 19 && second.history()->count() == 19;
    }));
    for (LibraryFace *face : {&first, &second}) {
        EXPECT_EQ(face->history()->get(0).value(QStringLiteral("id")).toLongLong(), 19);
        EXPECT_EQ(face->history()->get(18).value(QStringLiteral("id")).toLongLong(), 1);
    }
    // A face created after the change starts from the current 19-row list.
    LibraryFace third(bloc, false);
    ASSERT_EQ(third.history()->count(), 19);
    EXPECT_EQ(third.history()->get(0).value(QStringLiteral("id")).toLongLong(), 19);
    bloc->close();
}

// Toggling adds a title when it is absent and removes it when present. Popularity 50 puts id 2
// above id 1 at 10. The third toggle removes id 1 again, and no reset is emitted at any point.
TEST_F(LibraryFaceTest, TheWatchlistFaceFollowsTogglesInPlace) {
    WatchlistFace face(std::make_shared<WatchlistBloc>(std::make_shared<WatchlistRepository>()));
    QSignalSpy reset(face.items(), &QAbstractItemModel::modelReset);
    face.toggle(shownItem(1, 0, 10));
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.items()->count() == 1; }));
    face.toggle(shownItem(2, 0, 50));
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.items()->count() == 2; }));
    EXPECT_EQ(face.items()->get(0).value(QStringLiteral("id")).toLongLong(), 2);
    EXPECT_DOUBLE_EQ(face.media(1).value<MediaListModel>().popularity(), 10);
    face.toggle(shownItem(1, 0, 10));
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.items()->count() == 1; }));
    EXPECT_EQ(reset.count(), 0);
    // The face reports Loaded after the toggles, with no explicit load call.
    EXPECT_EQ(face.status(), LoadStatus::Loaded);
}

// A face made without a bloc ignores load and createPlaylist: its status stays Initial and it has
// no folder rows.
TEST(LibraryFaceWithoutHolder, StaysInitialAndIgnoresRequests) {
    LibraryFace face;
    face.load();
    face.createPlaylist(QStringLiteral("x"), QStringLiteral("favorite"));
    EXPECT_EQ(face.status(), LoadStatus::Initial);
    EXPECT_EQ(face.playlists()->count(), 0);
}

}  // namespace
