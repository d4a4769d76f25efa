#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QtQml/qqml.h>

// The first `limit` rows of a list model, with its roles. It follows the source's row insertions, removals and
// moves with the same small changes of its own (a row pushed past the limit goes, one pulled into it comes), so the
// delegates of rows that stay, and their focus, survive; only a reset of the source resets it.
class FirstRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ source WRITE setSource NOTIFY sourceChanged)
    // Negative for every row.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit FirstRowsModel(QObject *parent = nullptr);

    QAbstractItemModel *source() const { return m_source; }
    void setSource(QAbstractItemModel *source);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void limitChanged();
    void countChanged();

private:
    void attach(QAbstractItemModel *source);
    int wanted() const;
    // Turns the shown rows into the source's first wanted() rows by removals, moves and insertions.
    void follow();
    void forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    QPointer<QAbstractItemModel> m_source;
    int m_limit = -1;
    // The shown rows, in order: after every change of the source, row i is the source's row i.
    QList<QPersistentModelIndex> m_rows;
    QList<QMetaObject::Connection> m_connections;
};
