// The QML face of SearchBloc: properties follow the states, result rows refresh in place.
#include "search_bloc_test_support.h"

#include "features/search/presentation/search_face.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

namespace {

class SearchFaceTest : public searchtest::SearchBlocFixture {
protected:
    // Looks the role up by its name in roleNames(); a name the model lacks gives key 0, which is
    // Qt::DisplayRole.
    static QVariant cell(QAbstractItemModel *model, int row, const QByteArray &role) {
        return model->data(model->index(row, 0), model->roleNames().key(role));
    }
    static QList<qint64> rowIds(QAbstractItemModel *model) {
        QList<qint64> ids;
        for (int row = 0; row < model->rowCount(); ++row) ids.append(cell(model, row, "id").toLongLong());
        return ids;
    }
    // True once the status has left Loading; false if spinUntil gives up first, which the tests
    // assert against.
    bool settle(SearchFace &face) {
        return testsupport::spinUntil([&] { return face.status() != LoadStatus::Loading; });
    }
};

// The saved history shows before any search, and each settled search puts its text first in the
// history.
TEST_F(SearchFaceTest, PropertiesFollowTheStatesAndInvokablesDriveTheHolder) {
    saveHistory({"alien"});
    answers[QStringLiteral("dune")] = {{1, 2}};
    SearchFace face(makeBloc());
    EXPECT_EQ(face.status(), LoadStatus::Initial);
    EXPECT_EQ(face.history(), QStringList{"alien"});
    EXPECT_EQ(face.results()->rowCount(), 0);

    // Counts face notifications from here on: typing makes one for Loading and the answer one for
    // Loaded, so 2 is expected below.
    QSignalSpy changes(&face, &StateFace::stateChanged);
    // The trailing blank is trimmed: the settled query and the saved history read "dune", and the
    // status turns Loading before the timer fires.
    face.changeQuery(QStringLiteral("dune "));
    EXPECT_EQ(face.status(), LoadStatus::Loading);
    ASSERT_TRUE(timer->fire());
    ASSERT_TRUE(settle(face));
    EXPECT_EQ(face.status(), LoadStatus::Loaded);
    EXPECT_EQ(face.query(), QStringLiteral("dune"));
    EXPECT_EQ(face.history(), (QStringList{"dune", "alien"}));
    EXPECT_EQ(rowIds(face.results()), (QList<qint64>{1, 2}));
    EXPECT_EQ(cell(face.results(), 0, "title").toString(), QStringLiteral("Film 1"));
    EXPECT_EQ(cell(face.results(), 0, "mediaType").toString(), QStringLiteral("movie"));
    EXPECT_EQ(cell(face.results(), 0, "year").toString(), QStringLiteral("2020"));
    EXPECT_EQ(face.resultAt(1).id(), 2);
    EXPECT_EQ(face.resultAt(2).id(), 0);
    EXPECT_FALSE(face.nothingFound());
    EXPECT_EQ(changes.count(), 2);

    // A search that finds nothing has settled too: loaded, with nothing found and no rows.
    face.changeQuery(QStringLiteral("zzz"));
    // No answer is set for "zzz", so the fake returns empty pages.
    ASSERT_TRUE(timer->fire());
    ASSERT_TRUE(settle(face));
    EXPECT_EQ(face.status(), LoadStatus::Loaded);
    EXPECT_TRUE(face.nothingFound());
    EXPECT_EQ(face.query(), QStringLiteral("zzz"));
    EXPECT_EQ(face.results()->rowCount(), 0);

    // An empty text goes back to Initial at once, with no timer to fire, and drops the rows.
    face.changeQuery(QString());
    EXPECT_EQ(face.status(), LoadStatus::Initial);
    EXPECT_FALSE(face.nothingFound());
    EXPECT_EQ(face.results()->rowCount(), 0);
    face.clearHistory();
    EXPECT_TRUE(face.history().isEmpty());
}

TEST_F(SearchFaceTest, ResultRowsRefreshInPlaceAndStayWhileLoading) {
    answers[QStringLiteral("dune")] = {{1, 2, 3}};
    answers[QStringLiteral("dune 2")] = {{3, 1, 4}};
    SearchFace face(makeBloc());
    QAbstractItemModel *rows = face.results();
    face.changeQuery(QStringLiteral("dune"));
    ASSERT_TRUE(timer->fire());
    ASSERT_TRUE(settle(face));
    ASSERT_EQ(rowIds(rows), (QList<qint64>{1, 2, 3}));

    // Row 2 holds id 3; the next answer puts id 3 first, so this index should move to row 0
    // instead of being invalidated.
    const QPersistentModelIndex third(rows->index(2, 0));
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    face.changeQuery(QStringLiteral("dune 2"));
    EXPECT_EQ(rowIds(rows), (QList<qint64>{1, 2, 3}));  // loading keeps the rows
    ASSERT_TRUE(timer->fire());
    ASSERT_TRUE(settle(face));

    EXPECT_EQ(rowIds(rows), (QList<qint64>{3, 1, 4}));
    ASSERT_TRUE(third.isValid());
    EXPECT_EQ(third.row(), 0);
    // No reset: the rows were changed in place, which is what kept the persistent index valid.
    EXPECT_EQ(resets.count(), 0);
}

}  // namespace
