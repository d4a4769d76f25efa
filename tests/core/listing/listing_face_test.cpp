/*
 * Typed tests run the same checks against GenreTwin and NetworkTwin, each of which builds a bloc
 * fed by a shared PageScript and a face over that bloc for a given name. A test answers the bloc's
 * requests by replying to or failing the last scripted request, then checks the face's status, the
 * rows of its KeyedListModel and the signals the model sent.
 */
#include "scripted_listing_repositories.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace listingtest;

namespace {

template<typename Twin>
class ListingFaceTest : public ::testing::Test {
protected:
    // Shared with the bloc, so the test can answer each request the bloc records.
    std::shared_ptr<PageScript> script = std::make_shared<PageScript>();
    std::shared_ptr<typename Twin::Bloc> bloc = Twin::makeBloc(script);
};

using Twins = ::testing::Types<GenreTwin, NetworkTwin>;
TYPED_TEST_SUITE(ListingFaceTest, Twins);

// A row without an id shows up as 0.
QList<qint64> rowIds(const KeyedListModel &model) {
    QList<qint64> ids;
    for (const QVariantMap &row : model.rows()) ids.append(row.value(QStringLiteral("id")).toLongLong());
    return ids;
}

TYPED_TEST(ListingFaceTest, PagingAppendsRowsInPlace) {
    const auto made = TypeParam::face(this->bloc, QStringLiteral("Action"));
    auto &face = *made;
    KeyedListModel &rows = *face.items();
    EXPECT_EQ(face.status(), LoadStatus::Initial);

    face.fetchInitial();
    EXPECT_EQ(face.status(), LoadStatus::Loading);
    // Replying takes effect at once: the status is Loaded as soon as reply returns.
    this->script->requests.last()->reply(items({1, 2}));
    EXPECT_EQ(face.status(), LoadStatus::Loaded);
    EXPECT_EQ(face.mediaType(), TypeParam::defaultType);
    EXPECT_EQ(rowIds(rows), (QList<qint64>{1, 2}));

    // The spies are attached only after the first page, so they record just what loadMore does.
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

    face.loadMore();
    EXPECT_TRUE(face.isLoadingMore());
    this->script->requests.last()->reply(items({2, 3}));
    EXPECT_FALSE(face.isLoadingMore());
    // The repeated id 2 is kept: the new page is appended as it came, without dropping duplicates.
    EXPECT_EQ(rowIds(rows), (QList<qint64>{1, 2, 2, 3}));
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries parent, first and last, so the two new rows land at positions 2 and 3.
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);  // after the rows already shown
    EXPECT_EQ(inserted.first().at(2).toInt(), 3);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    const QVariantMap row = rows.get(3);
    EXPECT_EQ(row.value(QStringLiteral("title")).toString(), QStringLiteral("Title 3"));
    EXPECT_EQ(face.itemAt(3).id(), 3);
    // Outside the list: an empty item, which opens nothing.
    EXPECT_EQ(face.itemAt(4).id(), 0);
}

TYPED_TEST(ListingFaceTest, SwitchingTypeEmptiesTheRowsUntilTheNewPageArrives) {
    const auto made = TypeParam::face(this->bloc, QStringLiteral("Action"));
    auto &face = *made;
    face.fetchInitial();
    this->script->requests.last()->reply(items({1, 2}));

    // Changing the type clears the rows at once and shows Loading until the new page comes.
    face.changeType(TypeParam::otherType);
    EXPECT_EQ(face.status(), LoadStatus::Loading);
    EXPECT_EQ(face.items()->count(), 0);
    this->script->requests.last()->reply(items({5}));
    EXPECT_EQ(face.mediaType(), TypeParam::otherType);
    EXPECT_EQ(rowIds(*face.items()), (QList<qint64>{5}));
}

TYPED_TEST(ListingFaceTest, ErrorTextAndClosingTheHolder) {
    {
        const auto made = TypeParam::face(this->bloc, QStringLiteral("Drama"));
        auto &face = *made;
        face.fetchInitial();
        this->script->requests.last()->fail();
        EXPECT_EQ(face.status(), LoadStatus::Error);
        // The message names the listing passed to face.
        EXPECT_EQ(face.errorMessage(), QStringLiteral("Failed to load Drama titles."));
    }
    EXPECT_TRUE(this->bloc->isClosed());
}

}  // namespace
