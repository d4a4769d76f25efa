#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqml.h>

// A list model for QML whose rows are maps keyed by one of their roles. setRows() turns the current rows into
// the new ones with row removals, moves, insertions and changes of only the roles that differ, never a reset,
// so the delegates of rows that stay (and their focus and the list's scroll position) survive a refresh.
// Rows with the same key are told apart by their order among themselves.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The faces make their row models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `roles` are the names delegates read; `keyRole` (one of them or not) identifies a row.
    KeyedListModel(QList<QByteArray> roles, QByteArray keyRole, QObject *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // The whole row, or an empty map outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QString> identities(const QList<QVariantMap> &rows) const;
    void update(int row, const QVariantMap &values);

    QList<QByteArray> m_roles;
    QByteArray m_keyRole;
    QList<QVariantMap> m_rows;
    QList<QString> m_ids;
};
