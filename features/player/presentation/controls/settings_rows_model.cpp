/*
 * Holds the settings rows for the list views and applies new lists with as little disruption as it
 * can. setRows compares the new list with the stored one, resets the whole model only when the
 * length changes, and otherwise signals each changed row alone. data serves one SettingsRow field
 * per role, roleNames gives the views their names, and get builds a map of every role for one row
 * from those two.
 */
#include "features/player/presentation/controls/settings_rows_model.h"

using player_settings::SettingsRow;

void SettingsRowsModel::setRows(const QList<SettingsRow> &rows) {
    if (rows == m_rows) return;
    // A new length cannot be matched row for row, so the model resets and the count property is
    // announced.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // With equal lengths only the rows that differ are replaced: changing row 3 of 5 sends a
        // single dataChanged for index 3 and leaves the other delegates in place.
        if (rows[i] == m_rows[i]) continue;
        m_rows[i] = rows[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

QVariant SettingsRowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const SettingsRow &r = m_rows[index.row()];
    switch (role) {
    case KeyRole: return r.key;
    case IconRole: return r.icon;
    case TitleRole: return r.title;
    case ValueRole: return r.value;
    case SelectedRole: return r.selected;
    case AutoFocusRole: return r.autoFocus;
    case IndexRole: return r.index;
    case RateRole: return r.rate;
    default: return {};
    }
}

QHash<int, QByteArray> SettingsRowsModel::roleNames() const {
    return {{KeyRole, "key"},           {IconRole, "icon"},           {TitleRole, "title"},
            {ValueRole, "value"},       {SelectedRole, "selected"},   {AutoFocusRole, "autoFocus"},
            {IndexRole, "position"},       {RateRole, "rate"}};
}

QVariantMap SettingsRowsModel::get(int row) const {
    QVariantMap out;
    if (row < 0 || row >= m_rows.size()) return out;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return out;
}
