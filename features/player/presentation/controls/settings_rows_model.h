#pragma once

#include "features/player/presentation/controls/player_settings_rows.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqml.h>

// Rows of a player's settings drawer page or television dialog for the views: the roles of SettingsRow, its
// `index` as "position" (clear of a delegate's own index). New rows change only the rows that differ (the
// delegates of the others stay, with their focus); a new count resets the model.
class SettingsRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player face")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, IconRole, TitleRole, ValueRole, SelectedRole, AutoFocusRole, IndexRole,
                RateRole };

    explicit SettingsRowsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setRows(const QList<player_settings::SettingsRow> &rows);
    const QList<player_settings::SettingsRow> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // The row at `row` as a map of its roles (empty past the end).
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<player_settings::SettingsRow> m_rows;
};
