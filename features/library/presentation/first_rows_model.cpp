/*
 * Shows the first `limit` rows of a source model, or all of them when the limit is negative, as a
 * list of persistent indexes into the source. Source row changes and limit changes go through
 * follow, which compares the kept indexes with the wanted rows and emits remove, move and insert
 * signals, so views keep their delegates. Only a source reset or a source switch becomes a reset
 * here. Data changes are forwarded row for row, since follow keeps entry i at source row i.
 */
#include "features/library/presentation/first_rows_model.h"

#include <QSet>

#include <algorithm>

FirstRowsModel::FirstRowsModel(QObject *parent) : QAbstractListModel(parent) {}

void FirstRowsModel::setSource(QAbstractItemModel *source) {
    if (source == m_source) return;
    attach(source);
}

void FirstRowsModel::attach(QAbstractItemModel *source) {
    // Old connections are removed first so the previous source can no longer drive this model.
    for (const auto &c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    const int before = count();
    beginResetModel();
    m_source = source;
    m_rows.clear();
    if (source) {
        const auto follow = [this] { this->follow(); };
        m_connections = {
            connect(source, &QAbstractItemModel::rowsInserted, this, follow),
            connect(source, &QAbstractItemModel::rowsRemoved, this, follow),
            connect(source, &QAbstractItemModel::rowsMoved, this, follow),
            connect(source, &QAbstractItemModel::layoutChanged, this, follow),
            connect(source, &QAbstractItemModel::dataChanged, this, &FirstRowsModel::forwardDataChanged),
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(source, &QAbstractItemModel::modelReset, this,
                    [this] {
                        const int was = count();
                        m_rows.clear();
                        // Between the two reset signals the rows are rebuilt from scratch rather
                        // than diffed.
                        for (int r = 0, n = wanted(); r < n; ++r) m_rows.append(m_source->index(r, 0));
                        endResetModel();
                        if (count() != was) emit countChanged();
                    }),
            // By then the pointer to it is already cleared.
            connect(source, &QObject::destroyed, this, [this] { attach(nullptr); }),
        };
        for (int r = 0, n = wanted(); r < n; ++r) m_rows.append(source->index(r, 0));
    }
    endResetModel();
    emit sourceChanged();
    if (count() != before) emit countChanged();
}

void FirstRowsModel::setLimit(int limit) {
    if (limit == m_limit) return;
    m_limit = limit;
    // A limit change is diffed like a source change: going from 3 to 1 removes rows 1 and 2 in one
    // run.
    follow();
    emit limitChanged();
}

int FirstRowsModel::wanted() const {
    const int all = m_source ? m_source->rowCount() : 0;
    return m_limit < 0 ? all : std::min(all, m_limit);
}

void FirstRowsModel::follow() {
    const int before = count();
    const int wanted = this->wanted();
    // A persistent index becomes invalid when its source row is removed and changes its row() when
    // rows shift, so this test catches both cases.
    const auto stays = [&](qsizetype i) { return m_rows.at(i).isValid() && m_rows.at(i).row() < wanted; };

    // Rows that left the source or moved past the limit, in runs from the end.
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        // Walking from the end keeps earlier positions valid while later runs are removed.
        if (stays(last)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !stays(first - 1)) --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Every row left is wanted; put each source row in its place, moving or inserting it.
    QSet<int> shown;
    for (const QPersistentModelIndex &i : std::as_const(m_rows)) shown.insert(i.row());
    for (int i = 0; i < wanted; ++i) {
        // Entries before i already hold source rows 0 to i-1, so a shown row i can only sit later
        // in the list, and the search below finds it.
        if (i < m_rows.size() && m_rows.at(i).row() == i) continue;
        if (shown.contains(i)) {
            qsizetype from = i + 1;
            while (m_rows.at(from).row() != i) ++from;
            beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), i);
            m_rows.move(from, i);
            endMoveRows();
            continue;
        }
        // Missing rows are inserted in consecutive runs. With limit 3 and rows [0,1,2] shown, a
        // row inserted at the top of the source shifts them to [1,2,3]. The removal pass drops 3,
        // then row 0 is inserted alone because row 1 is already shown, giving [0,1,2].
        int end = i + 1;
        while (end < wanted && !shown.contains(end)) ++end;
        beginInsertRows(QModelIndex(), i, end - 1);
        for (int r = i; r < end; ++r) m_rows.insert(r, m_source->index(r, 0));
        endInsertRows();
        i = end - 1;
    }
    if (count() != before) emit countChanged();
}

void FirstRowsModel::forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                        const QList<int> &roles) {
    const int first = topLeft.row();
    // Clipped to the shown rows: with 3 shown, a change to source rows 2 to 6 is forwarded as row
    // 2 only, and one starting at row 3 is dropped.
    const int last = std::min(bottomRight.row(), count() - 1);
    if (first > last) return;
    emit dataChanged(index(first), index(last), roles);
}

int FirstRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant FirstRowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    // Reads through the persistent index, so the data comes from whichever source row it now
    // tracks.
    return m_rows.at(index.row()).data(role);
}

QHash<int, QByteArray> FirstRowsModel::roleNames() const {
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}
