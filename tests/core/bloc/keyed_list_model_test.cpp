// KeyedListModel refreshes rows in place: rows that stay keep their identity (persistent indexes, hence
// delegates, focus and scroll position), only changed roles are announced, and nothing resets the model.
#include "core/bloc/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// The tests rely on roles being numbered from Qt::UserRole + 1 in the order of the names passed to
// the constructor, so "key" is UserRole + 1 and "title" is UserRole + 2; the roleNames check at
// the end confirms the title role.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTitleRole = Qt::UserRole + 2;

// Builds one row per key, whose title is the key upper-cased plus titleSuffix, so key "c" gets
// title "C".
QList<QVariantMap> rowsOf(const QStringList &keys, const QString &titleSuffix = {}) {
    QList<QVariantMap> rows;
    for (const QString &key : keys)
        rows.append({{QStringLiteral("key"), key}, {QStringLiteral("title"), key.toUpper() + titleSuffix}});
    return rows;
}

// Reads the key role of each row in order, giving the visible key sequence to compare with the
// expected list.
QStringList keysOf(const QAbstractItemModel &model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) keys << model.index(row, 0).data(kKeyRole).toString();
    return keys;
}

// SkipEmptyParts makes an empty string give an empty list rather than a list holding one empty
// key.
QStringList split(const char *keys) {
    return QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts);
}

TEST(KeyedListModel, RefreshKeepsEveryStayingRowAndNeverResets) {
    struct Case {
        const char *before;
        const char *after;
    };
    // Each case covers one kind of refresh: filling from empty, emptying, appending, prepending,
    // removing from the middle, reversing, rotating both ways, mixing kept and new keys, replacing
    // everything, and duplicate keys, where "a a b" to "b a a" must match the nth "a" before with
    // the nth "a" after.
    const Case cases[] = {
        {"", "a b c"},          {"a b c", ""},          {"a b c", "a b c d e"}, {"a b c", "x y a b c"},
        {"a b c d e", "a e"},   {"a b c d", "d c b a"}, {"a b c d", "b c d a"},  {"a b c d", "d a b c"},
        {"a b c d", "c x a y"}, {"a b c", "x y z"},     {"a a b", "b a a"},      {"a b a", "a c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        KeyedListModel model({"key", "title"}, "key");
        // Fatal mode stops the test at the first mismatch between the signals the model emits and
        // the rows it reports, so every insert, remove and move in the refresh is checked as it
        // happens.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(rowsOf(split(c.before)));

        // Remember where every key (with its occurrence) sits before the refresh.
        std::map<std::pair<QString, int>, QPersistentModelIndex> before;
        std::map<QString, int> seen;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString key = model.index(row, 0).data(kKeyRole).toString();
            // A row's identity is its key plus how many times that key was already seen, so in "a
            // b a" the rows are (a,0), (b,0) and (a,1); the persistent index then follows that row
            // through inserts, removes and moves.
            before[{key, seen[key]++}] = QPersistentModelIndex(model.index(row, 0));
        }
        // The spies are created after the first fill so only the refresh is counted; a reset or
        // layout change would rebuild or reshuffle persistent indexes instead of moving rows.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);

        model.setRows(rowsOf(split(c.after)));

        EXPECT_EQ(keysOf(model), split(c.after));
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(layouts.count(), 0);
        std::map<QString, int> seenAfter;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString key = model.index(row, 0).data(kKeyRole).toString();
            // Looks up the same (key, occurrence) pair as before the refresh; a key that is new to
            // the list has no entry and is skipped.
            const auto found = before.find({key, seenAfter[key]++});
            if (found == before.end()) continue;
            // A kept row's old persistent index must now point at its new row; if the row had been
            // removed and reinserted, the old index would be invalid or point elsewhere.
            EXPECT_EQ(found->second.row(), row) << "row " << key.toStdString() << " was replaced, not kept";
            before.erase(found);
        }
        // Entries still left had no counterpart after the refresh, so their rows must have been
        // removed and their indexes invalidated, e.g. b, c and d in "a b c d e" to "a e".
        for (const auto &[identity, index] : before)
            EXPECT_FALSE(index.isValid()) << identity.first.toStdString() << " should be gone";
    }
}

TEST(KeyedListModel, OnlyChangedRowsAndRolesAreAnnounced) {
    KeyedListModel model({"key", "title"}, "key");
    model.setRows(rowsOf({"a", "b", "c"}));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);

    // Same keys and same titles, so no role differs and no dataChanged may be sent.
    model.setRows(rowsOf({"a", "b", "c"}));
    EXPECT_EQ(changes.count(), 0) << "an identical refresh announces nothing";

    QList<QVariantMap> edited = rowsOf({"a", "b", "c"});
    // Only the title of row 1 (key "b") changes, so one dataChanged from row 1 to row 1 naming
    // just the title role is expected, not the unchanged key role.
    edited[1][QStringLiteral("title")] = QStringLiteral("Bee");
    model.setRows(edited);

    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(changes.at(0).at(2).value<QList<int>>(), QList<int>{kTitleRole});
    EXPECT_EQ(model.index(1, 0).data(kTitleRole).toString(), QStringLiteral("Bee"));
    // A changed value must be updated in place, not by removing and reinserting the row.
    EXPECT_EQ(inserts.count() + removes.count(), 0);
}

TEST(KeyedListModel, ConsecutiveNewRowsArriveInOneInsertion) {
    KeyedListModel model({"key", "title"}, "key");
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counts(&model, &KeyedListModel::countChanged);

    // Eight keys into an empty model; rowsInserted carries parent, first and last, so one
    // insertion of rows 0 to 7 and a single countChanged are expected rather than eight of each.
    model.setRows(rowsOf(split("a b c d e f g h")));

    ASSERT_EQ(inserts.count(), 1);
    EXPECT_EQ(inserts.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserts.at(0).at(2).toInt(), 7);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(model.count(), 8);
    EXPECT_EQ(model.get(2).value(QStringLiteral("title")).toString(), QStringLiteral("C"));
    // Asking for row 8 of an 8-row model returns an empty map instead of failing.
    EXPECT_TRUE(model.get(8).isEmpty());
    // roleNames maps the title role back to the name "title", the name QML delegates use to read
    // it.
    EXPECT_EQ(model.roleNames().value(kTitleRole), QByteArray("title"));
}

}  // namespace
