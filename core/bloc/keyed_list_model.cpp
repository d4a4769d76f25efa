/*
 * Implements KeyedListModel's diffing refresh. A row's identity is its key-role value plus its
 * occurrence number among rows with that key, kept in m_ids in step with m_rows. setRows() removes
 * unwanted rows, then moves or inserts the rest into target order through QAbstractListModel's
 * begin/end notifications, updating matched rows in place. Role numbers are Qt::UserRole + 1 +
 * position in m_roles, the same in roleNames(), data() and update().
 */
#include "core/bloc/keyed_list_model.h"

#include <QSet>

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QByteArray keyRole, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles)), m_keyRole(std::move(keyRole)) {}

// Each id is the key, a NUL and the count of earlier rows with that key, so keys a, b, a give
// a+NUL+0, b+NUL+0 and a+NUL+1; a row without the key reads as an empty key.
QList<QString> KeyedListModel::identities(const QList<QVariantMap> &rows) const {
    QHash<QString, int> seen;
    QList<QString> ids;
    ids.reserve(rows.size());
    const QString keyName = QString::fromUtf8(m_keyRole);
    for (const QVariantMap &row : rows) {
        const QString key = row.value(keyName).toString();
        ids.append(key + QChar(0) + QString::number(seen[key]++));
    }
    return ids;
}

void KeyedListModel::setRows(const QList<QVariantMap> &rows) {
    const int oldCount = count();
    // The first rows come in one insertion; their identities wait for the next change.
    if (m_rows.isEmpty()) {
        if (rows.isEmpty()) return;
        beginInsertRows(QModelIndex(), 0, int(rows.size() - 1));
        m_rows = rows;
        m_ids.clear();
        endInsertRows();
        Q_EMIT countChanged();
        return;
    }
    // After the first fill m_ids is empty, so the current identities are computed here before
    // diffing.
    if (m_ids.size() != m_rows.size()) m_ids = identities(m_rows);
    const QList<QString> target = identities(rows);
    const QSet<QString> wanted(target.cbegin(), target.cend());

    // Rows that go, in runs from the end.
    for (qsizetype last = m_ids.size() - 1; last >= 0;) {
        if (wanted.contains(m_ids.at(last))) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_ids.at(first - 1))) --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        m_ids.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Every row left is wanted; put each wanted row in its place, moving or inserting it.
    const QSet<QString> present(m_ids.cbegin(), m_ids.cend());
    // Example: ids A, B, C becoming C, A, D removes B, moves C from 1 to 0, keeps A in place, then
    // inserts D at 2.
    for (qsizetype i = 0; i < target.size(); ++i) {
        if (i < m_ids.size() && m_ids.at(i) == target.at(i)) {
            update(int(i), rows.at(i));
            continue;
        }
        if (present.contains(target.at(i))) {
            // Searching from i + 1 works because positions before i already hold their targets and
            // position i holds a different id.
            const qsizetype from = m_ids.indexOf(target.at(i), i + 1);
            beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(i));
            m_rows.move(from, i);
            m_ids.move(from, i);
            endMoveRows();
            update(int(i), rows.at(i));
            continue;
        }
        // Consecutive new rows are inserted as one range, and the loop resumes after that range.
        qsizetype end = i + 1;
        while (end < target.size() && !present.contains(target.at(end))) ++end;
        beginInsertRows(QModelIndex(), int(i), int(end - 1));
        for (qsizetype k = i; k < end; ++k) {
            m_rows.insert(k, rows.at(k));
            m_ids.insert(k, target.at(k));
        }
        endInsertRows();
        i = end - 1;
    }

    if (count() != oldCount) Q_EMIT countChanged();
}

void KeyedListModel::update(int row, const QVariantMap &values) {
    QVariantMap &current = m_rows[row];
    // Equal maps send no signal; otherwise only roles whose values differ are reported, though the
    // whole map, keys outside the roles included, is stored.
    if (current == values) return;
    QList<int> changed;
    for (qsizetype r = 0; r < m_roles.size(); ++r) {
        const QString name = QString::fromUtf8(m_roles.at(r));
        if (current.value(name) != values.value(name)) changed.append(Qt::UserRole + 1 + int(r));
    }
    current = values;
    if (!changed.isEmpty()) Q_EMIT dataChanged(index(row), index(row), changed);
}

QVariantMap KeyedListModel::get(int row) const {
    return row >= 0 && row < count() ? m_rows.at(row) : QVariantMap();
}

int KeyedListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const int r = role - Qt::UserRole - 1;
    if (r < 0 || r >= m_roles.size()) return {};
    return m_rows.at(index.row()).value(QString::fromUtf8(m_roles.at(r)));
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (qsizetype r = 0; r < m_roles.size(); ++r) names.insert(Qt::UserRole + 1 + int(r), m_roles.at(r));
    return names;
}
