/*
 * Supplies HomeFixture, which sets up the API fixture, opens boxes in a fresh test home, opens the
 * history box with map values, and builds a HomeRepository on the fixture's client. TearDown
 * releases these in reverse order. A test either relies on the default catalogue or calls
 * serveRows, which routes all three paths and splits the movie path on the vote_count.gte query
 * item. item and page build the JSON the fake database returns, and historyItem builds watched
 * records timed relative to one fixed moment.
 */
#pragma once
// Shared by the home tests: the loopback movie database, a fresh box home with `library_box`, and builders of
// list answers and history records.

#include "core/api/api_test_support.h"
#include "core/services/box.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"
#include "features/home/data/home_repository.h"
#include "features/library/data/library_repository.h"

#include <QDateTime>

#include <initializer_list>

namespace hometest {

// The three request paths the home rows use; the movie path serves both the India and the popular
// films rows.
inline const QString kTrendingPath = QStringLiteral("/3/trending/movie/day");
inline const QString kMoviesPath = QStringLiteral("/3/discover/movie");
inline const QString kSeriesPath = QStringLiteral("/3/discover/tv");

// A list item; `type` empty leaves out media_type.
inline engine::ValueMap item(qint64 id, std::initializer_list<qint64> genres = {}, const char *type = "") {
    engine::ValueMap m;
    // The id is stored as a 64-bit integer value.
    m.insert(QStringLiteral("id"), engine::Value(std::int64_t(id)));
    m.insert(QStringLiteral("title"), QStringLiteral("Title %1").arg(id));
    engine::ValueList ids;
    for (qint64 g : genres) ids.append(engine::Value(std::int64_t(g)));
    // genre_ids is left out entirely when no genres are given, rather than written as an empty
    // list.
    if (genres.size() > 0) m.insert(QStringLiteral("genre_ids"), ids);
    if (*type) m.insert(QStringLiteral("media_type"), QString::fromLatin1(type));
    return m;
}

// Wraps items in a one-page answer. For example, three items give page 1, total_pages 1 and
// total_results 3.
inline engine::Value page(const QList<engine::ValueMap> &items) {
    engine::ValueList results;
    for (const auto &i : items) results.append(i);
    engine::ValueMap m;
    m.insert(QStringLiteral("page"), 1);
    m.insert(QStringLiteral("results"), results);
    m.insert(QStringLiteral("total_pages"), 1);
    m.insert(QStringLiteral("total_results"), int(items.size()));
    return m;
}

inline QList<qint64> idsOf(const QList<MediaListModel> &items) {
    QList<qint64> ids;
    for (const auto &i : items) ids.append(i.id());
    return ids;
}

// A history record watched `minutesAgo` minutes before a fixed moment.
inline MediaListModel historyItem(qint64 id, double progress, int minutesAgo) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Watched %1").arg(id);
    f.progress = progress;
    // The fixed moment is moved back by 60 × minutesAgo seconds, so a larger minutesAgo gives an
    // earlier lastWatchedAt.
    f.lastWatchedAt = QDateTime(QDate(2026, 3, 1), QTime(12, 0)).addSecs(-60 * minutesAgo);
    return MediaListModel(f);
}

class HomeFixture : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // A failed ASSERT here ends SetUp early, and gtest then skips the test body.
        ASSERT_TRUE(m_home.isValid());
        m_home.openBoxesIn();
        BoxOpenOptions options;
        options.valueType = BoxValueType::Map;
        // Opened under LibraryRepository's box name with map values, so records written by
        // remember sit where the library reads history.
        m_history = storagetest::run(Boxes::open(QString::fromLatin1(LibraryRepository::kBoxName), options));
        m_client = std::shared_ptr<ApiClient>(client());
        repository = std::make_shared<HomeRepository>(m_client);
    }
    // Releases the repository and client before leaving the test home and before the base
    // TearDown, the reverse of SetUp.
    void TearDown() override {
        repository.reset();
        m_client.reset();
        m_home.leave();
        ApiFixture::TearDown();
    }

    void remember(const MediaListModel &watched) {
        // Stores the record's JSON in the history box, keyed by its id.
        storagetest::run(m_history->put(BoxKey(watched.id()), engine::Value(watched.toJson())));
    }

    // Answers each home row with these items.
    void serveRows(const QList<engine::ValueMap> &trending, const QList<engine::ValueMap> &india,
                   const QList<engine::ValueMap> &movies, const QList<engine::ValueMap> &series,
                   std::shared_ptr<fakes::FakeHold> hold = nullptr) {
        // The same hold, if one is given, is passed to every reply of every row.
        tmdb().route("GET", kTrendingPath, fakes::FakeReply::json(page(trending)).heldBy(hold));
        // Captures by copy, so the lists and the hold live as long as the route does.
        tmdb().route("GET", kMoviesPath, [=](const fakes::FakeRequest &r) {
            const bool popular = r.query.hasQueryItem(QStringLiteral("vote_count.gte"));
            return fakes::FakeReply::json(page(popular ? movies : india)).heldBy(hold);
        });
        tmdb().route("GET", kSeriesPath, fakes::FakeReply::json(page(series)).heldBy(hold));
    }

    std::shared_ptr<HomeRepository> repository;
    // Built without arguments, for tests that read or write the history box through the library.
    std::shared_ptr<LibraryRepository> library = std::make_shared<LibraryRepository>();

private:
    testsupport::TestHome m_home;
    std::shared_ptr<Box> m_history;
    std::shared_ptr<ApiClient> m_client;
};

}  // namespace hometest
