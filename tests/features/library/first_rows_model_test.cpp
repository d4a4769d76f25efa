// FirstRowsModel over a KeyedListModel: it shows the source's first rows and follows every refresh of the
// source with removals, moves and insertions of its own, keeping the rows that stay, never resetting.
#include "features/library/presentation/first_rows_model.h"

#include "core/bloc/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// The tests read key and title through these roles, expecting the source to number its columns
// upward from Qt::UserRole + 1 in the order given.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTitleRole = Qt::UserRole + 2;

// Each title is the upper-cased key plus the suffix; for example, "b" with " (2)" gives "B (2)". A
// new suffix therefore changes titles without touching keys.
QList<QVariantMap> rowsOf(const QStringList &keys, const QString &titleSuffix = {}) {
    QList<QVariantMap> rows;
    for (const QString &key : keys)
        rows.append({{QStringLiteral("key"), key}, {QStringLiteral("title"), key.toUpper() + titleSuffix}});
    return rows;
}

QStringList keysOf(const QAbstractItemModel &model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) keys << model.index(row, 0).data(kKeyRole).toString();
    return keys;
}

// Splits on spaces and drops empty parts, so "" gives no keys.
QStringList split(const char *keys) { return QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts); }

// The rows that the signals of a spy on rowsInserted, rowsRemoved or rowsMoved name, one by one.
int rowsIn(const QSignalSpy &spy) {
    int n = 0;
    // The arguments are parent, first and last. Each signal adds last − first + 1, so a signal for
    // rows 1 to 2 counts 2.
    for (const QList<QVariant> &args : spy) n += args.at(2).toInt() - args.at(1).toInt() + 1;
    return n;
}

TEST(FirstRowsModel, FollowsEveryRefreshOfItsSourceWithTheFewestChanges) {
    struct Case {
        const char *name;
        const char *before;
        const char *after;
        int inserted, removed, moved;
    };
    // A limit of 3.
    const Case cases[] = {
        {"new first row pushes the last out", "a b c d e", "x a b c d e", 1, 1, 0},
        {"two new rows", "a b c d e", "x y a b c d e", 2, 2, 0},
        {"a shown row removed pulls one in", "a b c d e", "a c d e", 1, 1, 0},
        {"two shown rows removed", "a b c d e f", "a d e f", 2, 2, 0},
        {"a row past the limit removed", "a b c d e", "a b c e", 0, 0, 0},
        {"a shown row to the front", "a b c d e", "c a b d e", 0, 0, 1},
        {"a row from past the limit to the front", "a b c d e", "e a b c d", 1, 1, 0},
        {"a row past the limit inserted", "a b c d", "a b c x d", 0, 0, 0},
        {"fewer rows than the limit grow", "a", "a b", 1, 0, 0},
        {"from nothing", "", "a b c d", 3, 0, 0},
        {"to nothing", "a b c d", "", 0, 3, 0},
        {"all new", "a b c d", "x y z w", 3, 3, 0},
        {"reversed", "a b c", "c b a", 0, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyedListModel source({"key", "title"}, "key");
        source.setRows(rowsOf(split(c.before)));
        FirstRowsModel model;
        model.setLimit(3);
        model.setSource(&source);
        // The tester watches every signal the model emits during the refresh and stops the test at
        // the first inconsistent one.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Persistent indexes taken before the refresh must follow their rows. A row that was
        // removed and inserted again would lose its index, and the check below would fail.
        std::map<QString, QPersistentModelIndex> before;
        for (int row = 0; row < model.rowCount(); ++row)
            before[model.index(row, 0).data(kKeyRole).toString()] = QPersistentModelIndex(model.index(row, 0));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy counts(&model, &FirstRowsModel::countChanged);

        source.setRows(rowsOf(split(c.after)));

        EXPECT_EQ(keysOf(model), split(c.after).mid(0, 3));
        EXPECT_EQ(model.count(), model.rowCount());
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(layouts.count(), 0);
        EXPECT_EQ(rowsIn(inserted), c.inserted);
        EXPECT_EQ(rowsIn(removed), c.removed);
        EXPECT_EQ(rowsIn(moved), c.moved);
        // countChanged is required only when the number of shown rows changes, as from "a" to "a
        // b".
        if (split(c.before).mid(0, 3).size() != split(c.after).mid(0, 3).size()) EXPECT_GE(counts.count(), 1);
        // A row shown before and after is the same row, now at its new place.
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto found = before.find(model.index(row, 0).data(kKeyRole).toString());
            if (found != before.end()) EXPECT_EQ(found->second.row(), row);
        }
    }
}

TEST(FirstRowsModel, ForwardsChangedRolesOfShownRowsOnly) {
    KeyedListModel source({"key", "title"}, "key");
    source.setRows(rowsOf(split("a b c d")));
    FirstRowsModel model;
    model.setLimit(2);
    model.setSource(&source);
    EXPECT_EQ(model.roleNames(), source.roleNames());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The keys stay the same and only the titles change, so no row is inserted or removed.
    source.setRows(rowsOf(split("a b c d"), QStringLiteral(" (2)")));

    // Rows a and b changed their title; c and d are not shown.
    ASSERT_EQ(changed.count(), 2);
    for (const QList<QVariant> &args : changed) {
        EXPECT_LT(args.at(1).toModelIndex().row(), 2);
        EXPECT_EQ(args.at(2).value<QList<int>>(), QList<int>{kTitleRole});
    }
    EXPECT_EQ(model.index(1, 0).data(kTitleRole).toString(), QStringLiteral("B (2)"));
}

TEST(FirstRowsModel, TheLimitAndTheSourceCanChange) {
    KeyedListModel source({"key", "title"}, "key");
    source.setRows(rowsOf(split("a b c d e")));
    FirstRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.count(), 0);
    model.setSource(&source);
    // With no limit set, every source row is shown.
    EXPECT_EQ(keysOf(model), split("a b c d e"));  // no limit: every row
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Lowering and raising the limit adds or removes rows, with no reset.
    model.setLimit(2);
    EXPECT_EQ(keysOf(model), split("a b"));
    model.setLimit(4);
    EXPECT_EQ(keysOf(model), split("a b c d"));
    EXPECT_EQ(resets.count(), 0);
    {
        KeyedListModel other({"key", "title"}, "key");
        other.setRows(rowsOf(split("x y")));
        // other is destroyed at the closing brace, while it is still the model's source.
        model.setSource(&other);
        EXPECT_EQ(keysOf(model), split("x y"));
    }
    // The source went away.
    EXPECT_EQ(model.source(), nullptr);
    EXPECT_EQ(model.count(), 0);
}

}  // namespace
