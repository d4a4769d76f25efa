// The folder store over a real encrypted box, read back through a reopened box as the next start would.
#include "features/playlist/data/playlist_model.h"
#include "features/playlist/data/playlist_repository.h"

#include "core/models/model_read_error.h"
#include "core/services/box_cipher.h"
#include "support/catalogue.h"
#include "support/storage_test_support.h"

#include <functional>

namespace {

using storagetest::run;

using testsupport::title;

// Titles in list order, so comparing against kDefaults checks both the names and their order.
QStringList titlesOf(const QList<PlaylistModel> &playlists) {
    QStringList titles;
    for (const auto &p : playlists) titles.append(p.title());
    return titles;
}

// Media ids of one folder in stored order; the media type is dropped, so a film and a series that
// share an id look the same here.
QList<qint64> idsIn(const PlaylistModel &playlist) {
    QList<qint64> ids;
    for (const auto &m : playlist.mediaItems()) ids.append(m.id());
    return ids;
}

// The three default titles in the order a fresh read returns them; the tests address these folders
// by the ids "1", "2" and "3".
const QStringList kDefaults{QStringLiteral("Weekend Binge"), QStringLiteral("Sci-Fi Masterpieces"),
                            QStringLiteral("Blockbuster Action")};

// Each test starts with the playlist box open under the repository's own box name, so the
// repository under test and the box the test inspects or reopens are the same encrypted file.
class PlaylistStore : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        // Opened before any repository call; the repository reads and writes through this open
        // box.
        box = open(QString::fromLatin1(PlaylistRepository::kBoxName), options());
    }
    // Built on every call so that the first open and every reopen use the same 32-byte key and the
    // map value type.
    static BoxOpenOptions options() {
        BoxOpenOptions o;
        o.cipher = std::make_shared<BoxCipher>(QByteArray(32, 'p'));
        o.valueType = BoxValueType::Map;
        return o;
    }
    // What the store answers after the box was closed and opened again.
    QList<PlaylistModel> fetchAfterReopen() {
        // Replaces the held box, so direct box calls later in a test go to the reopened one rather
        // than the closed one.
        box = reopen(box, options());
        return run(repository.fetchPlaylists());
    }
    // Looks a folder up by id after a reopen; an unknown id fails the test but still returns an
    // empty model, so the caller's own checks can run.
    PlaylistModel folder(const QString &id) {
        for (const auto &p : fetchAfterReopen())
            if (p.id() == id) return p;
        ADD_FAILURE() << "no folder " << qPrintable(id);
        return {};
    }

    // Milliseconds the repository reads as its clock; a folder created now gets the id
    // "1765000000000", and tests move this value to control later ids.
    qint64 now = 1765000000000;
    std::shared_ptr<Box> box;
    // The lambda captures this, so any change to now reaches the repository without building it
    // again.
    PlaylistRepository repository{[this] { return now; }};
};

// An empty box yields the three defaults with fixed icons and no titles, and they were stored,
// since they come back after a reopen.
TEST_F(PlaylistStore, DefaultsComeOnTheFirstReadAndAfterDeletingAllThree) {
    const auto first = run(repository.fetchPlaylists());
    EXPECT_EQ(titlesOf(first), kDefaults);
    EXPECT_EQ(first.at(0).iconName(), QStringLiteral("local_activity"));
    EXPECT_EQ(first.at(1).iconName(), QStringLiteral("rocket_launch"));
    EXPECT_EQ(first.at(2).iconName(), QStringLiteral("flash_on"));
    for (const auto &p : first) EXPECT_TRUE(p.mediaItems().isEmpty());
    EXPECT_EQ(titlesOf(fetchAfterReopen()), kDefaults);

    // Deleting all three leaves nothing on disk, as the isEmpty check after the reopen shows, yet
    // the next read seeds the defaults again.
    for (const QString id : {"1", "2", "3"}) run(repository.deletePlaylist(id));
    box = reopen(box, options());
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(titlesOf(fetchAfterReopen()), kDefaults);
}

TEST_F(PlaylistStore, TheDefaultsAreOneAppend) {
    run(repository.fetchPlaylists());
    // Written with putAll: the three frames lie back to back from the start of the file to its end, one buffer,
    // so a process killed part-way never leaves one default that keeps the others from coming back.
    const qint64 size = storagetest::readFile(boxPath(QString::fromLatin1(PlaylistRepository::kBoxName))).size();
    // Running end of the previous frame; starting at 0 requires the first default to begin the
    // file.
    qint64 end = 0;
    // Each frame must start exactly where the one before ended, e.g. frame "2" at the offset plus
    // length of frame "1".
    for (const char *id : {"1", "2", "3"}) {
        const auto frame = box->frameLocation(BoxKey(id));
        ASSERT_TRUE(frame) << id;
        EXPECT_EQ(frame->offset, end) << id;
        end = frame->offset + frame->length;
    }
    // The third frame ends at the end of the file, so the first read wrote nothing else.
    EXPECT_EQ(end, size);
}

TEST_F(PlaylistStore, NewFoldersSitBetweenTheFirstAndSecondDefaultInCreationOrder) {
    run(repository.fetchPlaylists());
    run(repository.createPlaylist(QStringLiteral("Late Night"), QStringLiteral("favorite")));
    // Moves the clock 5 s on, so the second folder gets a different, larger id than the first.
    now += 5000;
    run(repository.createPlaylist(QStringLiteral("Road Trip"), QStringLiteral("bookmark")));
    const auto playlists = fetchAfterReopen();
    // New folders follow the first default and precede the other two, oldest first.
    EXPECT_EQ(titlesOf(playlists), (QStringList{"Weekend Binge", "Late Night", "Road Trip", "Sci-Fi Masterpieces",
                                                "Blockbuster Action"}));
    // The earlier folder's id is the clock value at its creation, now minus the 5000 ms step.
    EXPECT_EQ(playlists.at(1).id(), QString::number(now - 5000));
    EXPECT_EQ(playlists.at(1).iconName(), QStringLiteral("favorite"));
    EXPECT_TRUE(playlists.at(1).mediaItems().isEmpty());
}

// The clock never moves here, so all three creates see the same now.
TEST_F(PlaylistStore, TwoFoldersInOneMillisecondAreBothKept) {
    run(repository.fetchPlaylists());
    run(repository.createPlaylist(QStringLiteral("First"), QStringLiteral("folder_rounded")));
    run(repository.createPlaylist(QStringLiteral("Second"), QStringLiteral("folder_rounded")));
    run(repository.createPlaylist(QStringLiteral("Third"), QStringLiteral("folder_rounded")));
    const auto playlists = fetchAfterReopen();
    // Three defaults plus three new folders: none of the creates overwrote another.
    ASSERT_EQ(playlists.size(), 6);
    EXPECT_EQ(titlesOf(playlists.mid(1, 3)), (QStringList{"First", "Second", "Third"}));
    // A clashing id is raised by one per folder, giving now, now + 1 and now + 2 in creation
    // order.
    EXPECT_EQ(playlists.at(1).id(), QString::number(now));
    EXPECT_EQ(playlists.at(2).id(), QString::number(now + 1));
    EXPECT_EQ(playlists.at(3).id(), QString::number(now + 2));
}

TEST_F(PlaylistStore, ToggleAppendsByIdAloneAndADoubleToggleRestoresTheFolder) {
    run(repository.fetchPlaylists());
    run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(10)));
    run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(20)));
    // Raw stored value of folder "2" holding 10 and 20, compared later to show that adding and
    // removing 30 leaves the record as it was.
    const engine::Value before = box->get(BoxKey("2"));
    EXPECT_EQ(idsIn(folder(QStringLiteral("2"))), (QList<qint64>{10, 20}));

    run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(30)));
    EXPECT_EQ(idsIn(folder(QStringLiteral("2"))), (QList<qint64>{10, 20, 30}));
    // Adding film 30 and then toggling 30 as a series gives a stored value equal to the one taken
    // before 30 was added.
    run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(30, QStringLiteral("tv"))));
    EXPECT_EQ(box->get(BoxKey("2")), before);

    // The series with the film's id takes the film out.
    run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(10, QStringLiteral("tv"))));
    EXPECT_EQ(idsIn(folder(QStringLiteral("2"))), (QList<qint64>{20}));
}

TEST_F(PlaylistStore, AMissingFolderIdCreatesNothing) {
    run(repository.fetchPlaylists());
    run(repository.toggleMediaInPlaylist(QStringLiteral("404"), title(1)));
    // Toggling into an unknown id must not write a record under that key.
    EXPECT_FALSE(box->contains(BoxKey("404")));
    // The folder list is still just the defaults after a reopen.
    EXPECT_EQ(titlesOf(fetchAfterReopen()), kDefaults);
}

TEST_F(PlaylistStore, StoredRecordsReadTheirDefaultsOrEmptyTheWholeList) {
    struct Case {
        const char *name;
        engine::ValueMap record;
        bool reads;
    };
    // Each case is stored next to a valid folder; reads = false means the whole fetch comes back
    // empty, not just without that record.
    const std::vector<Case> cases = {
        {"no icon name, no titles", {{"id", "9"}, {"title", "Bare"}}, true},
        {"null icon name and titles", {{"id", "9"}, {"title", "Bare"}, {"iconName", nullptr}, {"mediaItems", nullptr}}, true},
        {"a title without media_type", {{"id", "9"}, {"title", "Bare"}, {"mediaItems", engine::ValueList{engine::Value(engine::ValueMap{{"id", 5}})}}}, true},
        {"no title", {{"id", "9"}}, false},
        {"an id that is a number", {{"id", 9}, {"title", "Bare"}}, false},
        {"a title entry that is no map", {{"id", "9"}, {"title", "Bare"}, {"mediaItems", engine::ValueList{engine::Value(5)}}}, false},
        {"titles that are no list", {{"id", "9"}, {"title", "Bare"}, {"mediaItems", "none"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared between cases so only folder "1" and the case record exist; with records present
        // the defaults are not added.
        run(box->clear());
        // A valid folder written through toJson, so an empty result shows that one bad record
        // drops every folder.
        run(box->put(BoxKey("1"), engine::Value(PlaylistModel(QStringLiteral("1"), QStringLiteral("Kept"),
                                                              QStringLiteral("favorite"), {title(1)}).toJson())));
        run(box->put(BoxKey("9"), engine::Value(c.record)));
        const auto playlists = fetchAfterReopen();
        if (!c.reads) {
            EXPECT_TRUE(playlists.isEmpty());
            continue;
        }
        // The kept folder and the case record, nothing seeded.
        ASSERT_EQ(playlists.size(), 2);
        // A missing or null icon reads as folder_rounded, and titles stored without media_type
        // read as movie.
        EXPECT_EQ(playlists.at(1).iconName(), QStringLiteral("folder_rounded"));
        for (const auto &item : playlists.at(1).mediaItems()) EXPECT_EQ(item.mediaType(), QStringLiteral("movie"));
    }
}

TEST_F(PlaylistStore, AClosedBoxAnswersEmptyAndTakesNoWrites) {
    // Closes every box, so the repository finds its box closed.
    run(Boxes::closeAll());
    // A closed box yields an empty list rather than the defaults, and none of the writes below may
    // throw.
    EXPECT_TRUE(run(repository.fetchPlaylists()).isEmpty());
    EXPECT_NO_THROW(run(repository.createPlaylist(QStringLiteral("x"), QStringLiteral("favorite"))));
    EXPECT_NO_THROW(run(repository.toggleMediaInPlaylist(QStringLiteral("1"), title(1))));
    EXPECT_NO_THROW(run(repository.deletePlaylist(QStringLiteral("1"))));
    // Opens the box again so the fixture holds an open box when the test ends.
    box = open(QString::fromLatin1(PlaylistRepository::kBoxName), options());
}

TEST_F(PlaylistStore, TheKeptFoldersAnswerAsAFreshReadAfterEveryWrite) {
    // Flattens each folder to "id=title:ids", so two reads are compared on id, title and media
    // order in one check.
    auto shown = [](const QList<PlaylistModel> &playlists) {
        QStringList s;
        for (const auto &p : playlists) {
            QStringList ids;
            for (qint64 id : idsIn(p)) ids.append(QString::number(id));
            s.append(p.id() + QLatin1Char('=') + p.title() + QLatin1Char(':') + ids.join(QLatin1Char(',')));
        }
        return s;
    };
    ASSERT_EQ(titlesOf(run(repository.fetchPlaylists())), kDefaults);
    // Writes in order, each followed by the comparison in the loop below; the steps build on each
    // other's state.
    const struct {
        const char *name;
        std::function<void()> write;
    } steps[] = {
        {"toggle in", [&] { run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(5))); }},
        {"toggle another in", [&] { run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(6, "tv"))); }},
        {"toggle out", [&] { run(repository.toggleMediaInPlaylist(QStringLiteral("2"), title(5))); }},
        {"toggle into a missing folder", [&] { run(repository.toggleMediaInPlaylist(QStringLiteral("8"), title(5))); }},
        {"create", [&] { run(repository.createPlaylist(QStringLiteral("Mine"), QStringLiteral("favorite"))); }},
        {"delete", [&] { run(repository.deletePlaylist(QStringLiteral("1"))); }},
        {"delete a missing folder", [&] { run(repository.deletePlaylist(QStringLiteral("1"))); }},
        {"a write by another store", [&] { run(PlaylistRepository().toggleMediaInPlaylist(QStringLiteral("3"), title(7))); }},
        {"the next own write after it", [&] { run(repository.toggleMediaInPlaylist(QStringLiteral("3"), title(8))); }},
        {"delete all", [&] {
             // Deletes every folder the store lists, including any added by earlier steps.
             for (const auto &p : run(repository.fetchPlaylists())) run(repository.deletePlaylist(p.id()));
         }},
    };
    // After each write, the fixture's repository must answer exactly like a new repository reading
    // the same box, including after a write made by a second instance.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        EXPECT_EQ(shown(run(repository.fetchPlaylists())), shown(run(PlaylistRepository().fetchPlaylists())));
    }
    // With every folder deleted, the next read brings the defaults back.
    EXPECT_EQ(titlesOf(run(repository.fetchPlaylists())), kDefaults);
    const QList<PlaylistModel> first = run(repository.fetchPlaylists());
    // Two reads with no write between share the same list data.
    EXPECT_TRUE(run(repository.fetchPlaylists()).isSharedWith(first));
}

TEST(PlaylistModelJson, WritesFourKeysInOrderAndReadsThemBack) {
    const PlaylistModel playlist(QStringLiteral("17"), QStringLiteral("Mine"), QStringLiteral("bookmark"),
                                 {title(3), title(4, QStringLiteral("tv"))});
    const engine::ValueMap json = playlist.toJson();
    // Keys come out in this fixed order.
    EXPECT_EQ(json.keys(), (QList<QString>{"id", "title", "iconName", "mediaItems"}));
    const PlaylistModel back = PlaylistModel::fromJson(json);
    EXPECT_EQ(back.id(), QStringLiteral("17"));
    EXPECT_EQ(back.title(), QStringLiteral("Mine"));
    EXPECT_EQ(back.iconName(), QStringLiteral("bookmark"));
    // Titles come back in stored order.
    EXPECT_EQ(idsIn(back), (QList<qint64>{3, 4}));
    // A title's media type survives the round trip.
    EXPECT_EQ(back.mediaItems().at(1).mediaType(), QStringLiteral("tv"));
    // The type's Qt meta type name is exactly "PlaylistModel".
    EXPECT_STREQ(QMetaType::fromType<PlaylistModel>().name(), "PlaylistModel");
}

}  // namespace
