#pragma once
// Helpers of the search tests: result entries, paged answers of the movie-database fake and a fixture with the
// loopback fakes and a fresh box home.

#include "core/api/api_test_support.h"
#include "core/models/media_list_model.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"
#include "engine/value.h"


namespace searchtest {

using fakes::FakeReply;
using fakes::FakeRequest;

inline const QString kSearchPath = QStringLiteral("/3/search/multi");

inline int pageOf(const FakeRequest &request) { return request.query.queryItemValue(QStringLiteral("page")).toInt(); }

inline QString searchedText(const FakeRequest &request) {
    return request.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
}

// One result entry: the id and the given JSON members (`fields` without braces).
inline engine::Value entry(qint64 id, const char *fields) {
    const QByteArray json = "{\"id\":" + QByteArray::number(id) + "," + QByteArray(fields) + "}";
    bool ok = false;
    engine::Value value = engine::Value::fromJsonText(json, &ok);
    EXPECT_TRUE(ok) << json.constData();
    return value;
}

// A released film that every filter keeps.
inline engine::Value film(qint64 id) {
    return entry(id, QByteArray(R"("media_type":"movie","poster_path":"/f.jpg","release_date":"2020-01-01","title":"Film )" +
                                QByteArray::number(id) + "\"")
                         .constData());
}

inline engine::Value page(const engine::ValueList &results) {
    engine::ValueMap body;
    body.insert(QStringLiteral("page"), 1);
    body.insert(QStringLiteral("results"), results);
    body.insert(QStringLiteral("total_pages"), 2);
    return body;
}

inline QList<qint64> idsOf(const QList<MediaListModel> &items) {
    QList<qint64> ids;
    for (const MediaListModel &item : items) ids.append(item.id());
    return ids;
}

class SearchApiFixture : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_home.openBoxesIn();
    }
    void TearDown() override {
        m_home.leave();
        ApiFixture::TearDown();
    }

    // Answers page 1 and page 2 of every multi-search; page 1 after `firstDelayMs`.
    void routePages(FakeReply first, FakeReply second) {
        tmdb().route("GET", kSearchPath,
                     [first, second](const FakeRequest &request) { return pageOf(request) == 1 ? first : second; });
    }
    void routePages(const engine::Value &first, const engine::Value &second) {
        routePages(FakeReply::json(first), FakeReply::json(second));
    }

    QString home() const { return m_home.path(); }

private:
    testsupport::TestHome m_home;
};

}  // namespace searchtest
