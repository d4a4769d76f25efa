// The source chooser's choice against the real library holder and history store: where the player starts and
// what the history then holds, when the item the chooser was given is older than the stored record, carries no
// position, or names another episode than the stored one.
#include "core/bloc/state_recorder.h"
#include "core/router/player_params.h"
#include "core/services/box_cipher.h"
#include "features/library/presentation/library_bloc.h"
#include "features/player/presentation/server_selector_face.h"
#include "support/storage_test_support.h"

#include <gtest/gtest.h>

namespace {

using storagetest::run;
using testsupport::spinUntil;

BoxOpenOptions libraryBoxOptions() {
    BoxOpenOptions o;
    o.cipher = std::make_shared<BoxCipher>(QByteArray("resume-choice-test-key-32-bytes!"));
    o.valueType = BoxValueType::Map;
    return o;
}

// A title as a catalogue row lists it: no progress, no position, no episode.
MediaListModel catalogueItem(qint64 id, const QString &type) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Title %1").arg(id);
    f.mediaType = type;
    return MediaListModel(f);
}

// The title as a history card holds it.
MediaListModel historyItem(qint64 id, const QString &type, qint64 positionMs, std::optional<qint64> season = {},
                           std::optional<qint64> episode = {}) {
    MediaListModel::Fields f = catalogueItem(id, type).fields();
    f.progress = 0.1;
    f.lastPositionMs = positionMs;
    f.seasonNumber = season;
    f.episodeNumber = episode;
    f.lastWatchedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return MediaListModel(f);
}

class ResumeChoiceTest : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        open(QString::fromLatin1(LibraryRepository::kBoxName), libraryBoxOptions());
        open(QString::fromLatin1(PlaylistRepository::kBoxName), libraryBoxOptions());
        repository = std::make_shared<LibraryRepository>();
        library = std::make_shared<LibraryBloc>(repository);
        AppProviders::provide<LibraryBloc>(library);
        ServerSelectorHooks hooks;
        hooks.featureEnabled = [](const ViewContext &, const QString &, bool defaultValue) { return defaultValue; };
        hooks.sendPlayStart = [](const QString &, const QString &, const QString &) {};
        hooks.adGate = [](ViewContext) -> QCoro::Task<std::optional<bool>> { co_return true; };
        hooks.push = [this](const QString &location, const QVariant &extra) { pushes.append({location, extra}); };
        hooks.now = [] { return QDateTime(QDate(2026, 2, 1), QTime(20, 0)); };
        // The history record goes to the application-wide holder (the default).
        ServerSelectorHooks::setForTesting(hooks);
    }
    void TearDown() override {
        ServerSelectorHooks::resetForTesting();
        AppProviders::remove<LibraryBloc>();
        library.reset();
        BoxTestBase::TearDown();
    }

    // Stores `record` through the holder, as the chooser did when that watch began.
    void stored(const MediaListModel &record) {
        StateRecorder<LibraryBloc> states(*library);
        library->add(LibraryProgressUpdated{record});
        ASSERT_TRUE(states.waitForCount(1));
    }

    // The chooser's native or server row chosen for `item` (and the episode): the player parameters it pushed,
    // once the history record it made is stored.
    PlayerParams choose(const MediaListModel &item, std::optional<qint64> season, std::optional<qint64> episode,
                        bool server = false) {
        StateRecorder<LibraryBloc> states(*library);
        const qsizetype before = pushes.size();
        ServerSelectorFace face;
        face.setItem(item);
        face.setSeasonNumber(season ? QVariant(*season) : QVariant());
        face.setEpisodeNumber(episode ? QVariant(*episode) : QVariant());
        if (server)
            face.chooseServer();
        else
            face.chooseNative();
        EXPECT_TRUE(spinUntil([&] { return pushes.size() > before; }));
        EXPECT_TRUE(states.waitForCount(1));
        return pushes.size() > before ? PlayerParams::fromMap(pushes.last().second.toMap()) : PlayerParams{};
    }

    MediaListModel storedRecord(qint64 id) {
        for (const MediaListModel &m : run(repository->fetchLibraryItems()))
            if (m.id() == id) return m;
        ADD_FAILURE() << "no record " << id;
        return {};
    }

    std::shared_ptr<LibraryRepository> repository;
    std::shared_ptr<LibraryBloc> library;
    QList<QPair<QString, QVariant>> pushes;
};

// The stored record is the newest truth: a card from the last reload holds the position of the watch's start,
// the reports moved the record on since. The player starts where the reports left it, and the new record keeps it.
TEST_F(ResumeChoiceTest, AChoiceFromAStaleCardStartsWhereTheReportsLeftTheTitle) {
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server row" : "native row");
        const MediaListModel card = historyItem(603, QStringLiteral("movie"), 12000);
        stored(card);
        library->add(LibraryProgressTick{603, 0.3, 42000, std::nullopt, std::nullopt});
        const PlayerParams params = choose(card, std::nullopt, std::nullopt, server);
        EXPECT_EQ(params.mediaId, 603);
        EXPECT_EQ(params.startPositionMs.value_or(0), 42000);
        EXPECT_EQ(storedRecord(603).lastPositionMs(), 42000);
        EXPECT_DOUBLE_EQ(storedRecord(603).progress(), 0.1);
    }
}

// Watch Now on a title page, or an episode of the episodes list, hands the chooser a catalogue item without a
// position: the stored one of the same title, season and episode is kept. Another episode, or a record of another
// title, starts at the beginning and stores no position of the one before.
TEST_F(ResumeChoiceTest, ACatalogueItemResumesTheStoredPositionOfTheSameEpisodeOnly) {
    struct Case {
        const char *name;
        MediaListModel storedRecord;
        MediaListModel given;
        std::optional<qint64> season, episode;
        qint64 start;
        std::optional<qint64> recordSeason, recordEpisode;
    } cases[] = {
        {"film in progress", historyItem(603, "movie", 42000), catalogueItem(603, "movie"), {}, {}, 42000, {}, {}},
        {"same episode from the list", historyItem(1399, "tv", 95000, 2, 5), catalogueItem(1399, "tv"), 2, 5, 95000,
         2, 5},
        {"another episode from the list", historyItem(1399, "tv", 95000, 2, 5), catalogueItem(1399, "tv"), 2, 6, 0,
         2, 6},
        {"another season", historyItem(1399, "tv", 95000, 2, 5), catalogueItem(1399, "tv"), 3, 5, 0, 3, 5},
        // The title page opened from a history card hands over that card, whose position is its own episode's.
        {"another episode of a history card", historyItem(1399, "tv", 95000, 2, 5),
         historyItem(1399, "tv", 95000, 2, 5), 2, 6, 0, 2, 6},
        {"a stale card of the episode", historyItem(1399, "tv", 95000, 2, 5), historyItem(1399, "tv", 30000, 2, 5), 2,
         5, 95000, 2, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(repository->clearLibrary());
        stored(c.storedRecord);
        const PlayerParams params = choose(c.given, c.season, c.episode);
        EXPECT_EQ(params.startPositionMs.value_or(0), c.start);
        EXPECT_EQ(params.seasonNumber, c.season);
        EXPECT_EQ(params.episodeNumber, c.episode);
        const MediaListModel record = storedRecord(c.given.id());
        EXPECT_EQ(record.lastPositionMs(), c.start);
        EXPECT_EQ(record.seasonNumber(), c.recordSeason);
        EXPECT_EQ(record.episodeNumber(), c.recordEpisode);
    }
}

}  // namespace
